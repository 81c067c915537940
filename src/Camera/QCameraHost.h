// What a camera's worker threads may ask of the application controller (the
// central window). Every entry is thread-safe: it answers from an atomic
// flag or hands the work to the GUI thread by a queued signal, and never
// touches a widget on the calling thread.
#ifndef QCAMERAHOST_H
#define QCAMERAHOST_H

#include <QString>

class QCameraHost
{
public:
    virtual ~QCameraHost() = default;

    // Save thread: a message box (title, text, icon type).
    virtual void OnShowMsg(QString strTitle, QString strDetail, int nIconType) = 0;
    // Save thread: the short notice that images were saved to a folder.
    virtual void OnShowSaveMsg(QString strMsg, QString strSavePath) = 0;
    // Save thread: capture started or ended by itself.
    virtual void UpdateCaptureBtnAndAction(bool bCapturing) = 0;
    // Save thread: recording or capture must end.
    virtual void OnStopRecording() = 0;
    // Grab thread: whether the embedded-information panel is shown.
    virtual bool IsEmbedWidgetVisible() = 0;
};

#endif
