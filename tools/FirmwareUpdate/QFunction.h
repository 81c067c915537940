#pragma once

#include <QObject>
#include <QString>

// The firmware updater's own utility class: the texts of the camera SDK's
// result codes. The main program has a class of the same name with other
// tables; the two never meet in one binary.
class QFunction : public QObject
{
    Q_OBJECT
public:
    // Internal error code of an SDK result code; -105 for a code that the
    // table does not list (0 included).
    static int GenerateJASErrCode(int nSdkCode);

    // Translated sentence of an internal error code; "Operation failed." for
    // a code without its own sentence.
    static QString GenerateCameraOperateError(int nErrCode);
};
