// Stand-in about dialog: an empty framed dialog.
#ifndef QABOUTDLG_H
#define QABOUTDLG_H

#include "QDialogEx.h"

class QAboutDlg : public QDialogEx
{
    Q_OBJECT
public:
    QAboutDlg(QWidget* parent, int nStyle) : QDialogEx(nStyle, parent)
    {
        setObjectName(QStringLiteral("AboutDialog"));
        resize(420, 260);
    }
};

#endif
