#include "QRegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QRegularFile {

bool IsRegularOrMissing(const QString& strPath, bool bAllowMissing)
{
    if (strPath.isEmpty())
        return false;
    struct stat st;
    if (::stat(QFile::encodeName(strPath).constData(), &st) != 0)
        return bAllowMissing && errno == ENOENT;
    return S_ISREG(st.st_mode);
}

OpenResult Open(QFile& file, QIODevice::OpenMode mode)
{
    if (file.isOpen())
        file.close();
    const QString strPath = file.fileName();
    if (strPath.isEmpty() || !(mode & QIODevice::ReadWrite))
        return OpenFailed;

    int nFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        nFlags |= O_RDWR;
    else if (mode & QIODevice::WriteOnly)
        nFlags |= O_WRONLY;
    else
        nFlags |= O_RDONLY;
    if (mode & QIODevice::WriteOnly)
        nFlags |= O_CREAT;
    if (mode & QIODevice::Append)
        nFlags |= O_APPEND;

    // O_NONBLOCK: a FIFO opened for reading returns at once instead of
    // waiting for a writer; one opened for writing without a reader fails.
    const int fd = ::open(QFile::encodeName(strPath).constData(), nFlags, 0666);
    if (fd < 0)
        return errno == ENXIO ? NotRegular : OpenFailed;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return OpenFailed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotRegular;
    }
    // The file is opened once more by its path, so that QFile keeps its
    // name (remove(), the callers' messages); the path now names a regular
    // file, which opens at once. Should it have been swapped in between, the
    // two handles differ and the open is refused.
    const bool bOpened = file.open(mode);
    struct stat stOpened;
    const bool bSame = bOpened && ::fstat(file.handle(), &stOpened) == 0 && stOpened.st_dev == st.st_dev &&
                       stOpened.st_ino == st.st_ino;
    ::close(fd);
    if (!bSame) {
        file.close();
        return bOpened ? NotRegular : OpenFailed;
    }
    return Opened;
}

} // namespace QRegularFile
