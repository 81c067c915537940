#include "TestDevice.h"

#include <string.h>

struct _TestDevice {
    ArvDevice parent;
    guint8 memory[TEST_DEVICE_MEMORY_SIZE];
    char *xml;
    size_t xml_size;
    gboolean failing;
    gint inside;
    gint max_overlap;
};

G_DEFINE_TYPE(TestDevice, test_device, ARV_TYPE_DEVICE)

static gboolean check(TestDevice *self, guint64 address, guint32 size, GError **error)
{
    if (self->failing) {
        g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_TRANSFER_ERROR, "transfer failed at 0x%" G_GINT64_MODIFIER "x",
                    address);
        return FALSE;
    }
    if (address + size > TEST_DEVICE_MEMORY_SIZE) {
        g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_ADDRESS, "address 0x%" G_GINT64_MODIFIER "x not mapped",
                    address);
        return FALSE;
    }
    return TRUE;
}

/* Relaxed atomics: they create no ordering between threads, so they hide
 * no race of the callers from ThreadSanitizer. */
static void enter(TestDevice *self)
{
    gint now = __atomic_add_fetch(&self->inside, 1, __ATOMIC_RELAXED);
    if (now > __atomic_load_n(&self->max_overlap, __ATOMIC_RELAXED))
        __atomic_store_n(&self->max_overlap, now, __ATOMIC_RELAXED);
    g_usleep(1); /* widen the window in which an unserialised caller overlaps */
}

static void leave(TestDevice *self) { __atomic_sub_fetch(&self->inside, 1, __ATOMIC_RELAXED); }

static gboolean read_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer, GError **error)
{
    TestDevice *self = TEST_DEVICE(device);
    if (!check(self, address, size, error))
        return FALSE;
    enter(self);
    memcpy(buffer, self->memory + address, size);
    leave(self);
    return TRUE;
}

static gboolean write_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer, GError **error)
{
    TestDevice *self = TEST_DEVICE(device);
    if (!check(self, address, size, error))
        return FALSE;
    enter(self);
    memcpy(self->memory + address, buffer, size);
    leave(self);
    return TRUE;
}

static gboolean read_register(ArvDevice *device, guint64 address, guint32 *value, GError **error)
{
    return read_memory(device, address, 4, value, error);
}

static gboolean write_register(ArvDevice *device, guint64 address, guint32 value, GError **error)
{
    return write_memory(device, address, 4, &value, error);
}

static const char *get_genicam_xml(ArvDevice *device, size_t *size)
{
    TestDevice *self = TEST_DEVICE(device);
    *size = self->xml_size;
    return self->xml;
}

static void finalize(GObject *object)
{
    g_free(TEST_DEVICE(object)->xml);
    G_OBJECT_CLASS(test_device_parent_class)->finalize(object);
}

static void test_device_init(TestDevice *self) { (void)self; }

static void test_device_class_init(TestDeviceClass *klass)
{
    GObjectClass *object_class = G_OBJECT_CLASS(klass);
    ArvDeviceClass *device_class = ARV_DEVICE_CLASS(klass);
    object_class->finalize = finalize;
    device_class->read_memory = read_memory;
    device_class->write_memory = write_memory;
    device_class->read_register = read_register;
    device_class->write_register = write_register;
    device_class->get_genicam_xml = get_genicam_xml;
}

TestDevice *test_device_new(const char *xml, size_t size)
{
    TestDevice *self = g_object_new(TEST_TYPE_DEVICE, NULL);
    self->xml = g_strndup(xml, size);
    self->xml_size = size;
    return self;
}

guint8 *test_device_memory(TestDevice *device) { return device->memory; }

void test_device_set_failing(TestDevice *device, gboolean failing) { device->failing = failing; }

int test_device_max_overlap(TestDevice *device) { return __atomic_load_n(&device->max_overlap, __ATOMIC_RELAXED); }
