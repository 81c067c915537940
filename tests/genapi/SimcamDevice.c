#include "SimcamDevice.h"

struct _SimcamDevice {
    ArvDevice parent;
    SimCamera *camera;
};

G_DEFINE_TYPE(SimcamDevice, simcam_device, ARV_TYPE_DEVICE)

static gboolean result(int code, guint64 address, GError **error)
{
    if (code == 0)
        return TRUE;
    g_set_error(error, ARV_DEVICE_ERROR,
                code == -2 ? ARV_DEVICE_ERROR_PROTOCOL_ERROR_WRITE_PROTECT : ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_ADDRESS,
                "%s at 0x%" G_GINT64_MODIFIER "x", code == -2 ? "write refused" : "address not mapped", address);
    return FALSE;
}

static gboolean read_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer, GError **error)
{
    return result(simcam_read(SIMCAM_DEVICE(device)->camera, address, buffer, size), address, error);
}

static gboolean write_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer, GError **error)
{
    return result(simcam_write(SIMCAM_DEVICE(device)->camera, address, buffer, size), address, error);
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
    return simcam_xml(SIMCAM_DEVICE(device)->camera, size);
}

static void finalize(GObject *object)
{
    simcam_free(SIMCAM_DEVICE(object)->camera);
    G_OBJECT_CLASS(simcam_device_parent_class)->finalize(object);
}

static void simcam_device_init(SimcamDevice *self) { (void)self; }

static void simcam_device_class_init(SimcamDeviceClass *klass)
{
    G_OBJECT_CLASS(klass)->finalize = finalize;
    ArvDeviceClass *device_class = ARV_DEVICE_CLASS(klass);
    device_class->read_memory = read_memory;
    device_class->write_memory = write_memory;
    device_class->read_register = read_register;
    device_class->write_register = write_register;
    device_class->get_genicam_xml = get_genicam_xml;
}

SimcamDevice *simcam_device_new(SimCamera *camera)
{
    SimcamDevice *self = g_object_new(SIMCAM_TYPE_DEVICE, NULL);
    self->camera = camera;
    return self;
}

SimCamera *simcam_device_camera(SimcamDevice *device) { return device->camera; }
