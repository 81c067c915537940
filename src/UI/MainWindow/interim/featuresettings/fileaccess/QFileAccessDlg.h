// Stand-in "Camera File Access" dialog: an empty framed dialog.
#ifndef QFILEACCESSDLG_H
#define QFILEACCESSDLG_H

#include "QDialogEx.h"

class QFileAccessDlg : public QDialogEx
{
    Q_OBJECT
public:
    QFileAccessDlg(QWidget* parent, int nStyle) : QDialogEx(nStyle, parent)
    {
        setObjectName(QStringLiteral("FileAccessDialog"));
        resize(480, 360);
    }
    void SetCurCameraID(long lCameraID) { m_lCameraID = lCameraID; }

private:
    long m_lCameraID = -1;
};

#endif
