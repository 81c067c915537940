// Stand-in options dialog: no pages; OK writes the settings files.
#ifndef QOPTIONSWIDGET_H
#define QOPTIONSWIDGET_H

#include "QDialogEx.h"

class QOptionsWidget : public QDialogEx
{
    Q_OBJECT
public:
    QOptionsWidget(QWidget* parent, int nStyle);
    bool InitWidget(bool bRecording, long lCameraID, bool bNetworkPage, int nLanguage);

private slots:
    void OnBtnOK();
};

#endif
