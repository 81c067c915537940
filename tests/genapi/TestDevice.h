/*
 * A test-only device for the node access tests: Aravis's ArvDevice over a
 * plain byte array, serving a given GenICam XML. It can be told to fail
 * every transfer, and it records how many transfers ever overlapped.
 *
 * Threads: the memory is unguarded on purpose; callers (the node map) must
 * serialise transfers, and max_overlap reports when they did not.
 */
#ifndef GENAPI_TEST_DEVICE_H
#define GENAPI_TEST_DEVICE_H

#include <arv.h>

G_BEGIN_DECLS

#define TEST_DEVICE_MEMORY_SIZE 0x1000

#define TEST_TYPE_DEVICE (test_device_get_type())
G_DECLARE_FINAL_TYPE(TestDevice, test_device, TEST, DEVICE, ArvDevice)

TestDevice *test_device_new(const char *xml, size_t size);
guint8 *test_device_memory(TestDevice *device);
void test_device_set_failing(TestDevice *device, gboolean failing);
int test_device_max_overlap(TestDevice *device);

G_END_DECLS

#endif
