#include "file_open.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

FILE *firm_fopen_regular(const char *path, struct stat *st)
{
    struct stat local;
    struct stat *s = st != NULL ? st : &local;
    int fd, flags;
    FILE *f;

    if (path == NULL || *path == '\0') {
        errno = EINVAL;
        return NULL;
    }
    /* O_NONBLOCK keeps open() from waiting for a FIFO's writer; it is cleared
     * again once the file is known to be regular. */
    fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return NULL;
    if (fstat(fd, s) != 0)
        goto fail;
    if (!S_ISREG(s->st_mode)) {
        errno = EINVAL;
        goto fail;
    }
    flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        goto fail;
    f = fdopen(fd, "rb");
    if (f == NULL)
        goto fail;
    return f;

fail: {
        int saved = errno;
        close(fd);
        errno = saved;
        return NULL;
    }
}

unsigned char *firm_read_regular_file(const char *path, uint64_t max_size, size_t *size)
{
    struct stat st;
    unsigned char *data;
    FILE *f;

    if (size == NULL) {
        errno = EINVAL;
        return NULL;
    }
    *size = 0;
    f = firm_fopen_regular(path, &st);
    if (f == NULL)
        return NULL;
    if (st.st_size <= 0) {
        fclose(f);
        errno = EINVAL;
        return NULL;
    }
    if ((uint64_t)st.st_size > max_size) {
        fclose(f);
        errno = EFBIG;
        return NULL;
    }
    data = malloc((size_t)st.st_size);
    if (data == NULL) {
        fclose(f);
        errno = ENOMEM;
        return NULL;
    }
    /* The size was taken before reading: a file that shrinks meanwhile is a
     * short read and refused; one that grows is read up to the checked size. */
    if (fread(data, 1, (size_t)st.st_size, f) != (size_t)st.st_size) {
        free(data);
        fclose(f);
        errno = EIO;
        return NULL;
    }
    fclose(f);
    *size = (size_t)st.st_size;
    return data;
}
