// Opening a file named by a path without being held by what is no file.
//
// A path the user picks, or a settings file in the program directory, may
// name a FIFO, a socket or a device. open() on a FIFO waits for the other
// end, and reading a device may never end, so the program would hang in a
// plain QFile::open(). Every file the program opens by a path goes through
// here first: the path is opened without blocking, checked to be a regular
// file (symbolic links followed) and only then handed to the caller.
#ifndef QREGULARFILE_H
#define QREGULARFILE_H

#include <QFile>
#include <QString>

namespace QRegularFile {

// True when the path names a regular file, or (bAllowMissing) nothing at
// all. Only looks at the path (stat), never opens it, so it suits callers
// that open the file themselves (QSettings, QSaveFile).
bool IsRegularOrMissing(const QString& strPath, bool bAllowMissing = true);

enum OpenResult {
    Opened,
    OpenFailed, // missing, no permission, ...: as QFile::open() would fail
    NotRegular  // there, but a FIFO, socket, device or directory
};

// Opens file.fileName() with the mode given, but only when it is a regular
// file; a write mode creates a missing file. Truncate takes effect only after
// the check, so nothing else is ever cut. The file keeps its name. On failure
// the file stays closed.
OpenResult Open(QFile& file, QIODevice::OpenMode mode);

} // namespace QRegularFile

#endif
