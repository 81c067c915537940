// Writes the values the Feature dock's editors report through the open
// camera: each kind's own rules (the inverted boolean list, the packet-size
// advice, the trigger-mode wait, UTF-8 strings cut to 256 bytes), the
// failure shown with the camera's own remark, and the short timer after
// which the features the write invalidated are read again.
//
// Threads: the GUI thread only; the camera is looked up by id for every
// write.
#ifndef QFEATUREWRITER_H
#define QFEATUREWRITER_H

#include <QObject>
#include <QString>

#include <functional>

class QCamera;
class QCameraRef;
class QPropertyComboBox;
class QPropertyPushButton;
class QTimer;
class QWidget;

class QFeatureWriter : public QObject
{
    Q_OBJECT
public:
    // pOwner: the panel, parent of the camera's own notices; fnMessageParent
    // gives the parent of the failure boxes at the time they show.
    QFeatureWriter(QWidget* pOwner, std::function<QWidget*()> fnMessageParent);

    void SetCameraID(long lCameraID) { m_lCameraID = lCameraID; }
    // Set when the application stopped the stream: the next AcquisitionStart
    // command only re-arms.
    void SetStreamStopped(bool bStopped) { m_bStreamStopped = bStopped; }
    // The feature last written (or asked to be), whose dependents the re-read
    // reads again.
    QString LastWritten() const { return m_strLastWritten; }

    void WriteBoolean(const QString& strNodeName, int nValue);
    void WriteCommand(const QString& strNodeName, QPropertyPushButton* pCommandBtn);
    void WriteInteger(const QString& strNodeName, qlonglong nValue);
    void WriteFloat(const QString& strNodeName, float fValue);
    void WriteEnumeration(const QString& strNodeName, int nValue, QPropertyComboBox* pCombo);
    void WriteStringReg(const QString& strNodeName, const QString& strValue);
    void SetTriggerMode(int nMode);

    // True while a write's re-read waits for its timer.
    bool IsReReadPending() const;
    void StopReRead();

signals:
    // The re-read timer ran out: LastWritten's dependents are to be read.
    void SigReReadDue();
    // A write failed (its box, if any, already shown): the feature is to be
    // read again to show the camera's value.
    void SigWriteFailed(QString strFeatureName);
    void SigCompressionModeChanged();
    void SigTriggerModeChanged();
    void SigAcquisitionModeChanged();
    void SigUpdateTargetFrameRate();

private:
    // The name remembered, the camera when the name is not empty.
    QCameraRef BeginWrite(const QString& strNodeName);
    // The end of a value write: the re-read timer, or the failure shown.
    void EndWrite(QCamera* pCamera, bool bWritten, const QString& strName, const QString& strValue, bool bShowBox);
    void WriteFailed(QCamera* pCamera, const QString& strName, const QString& strValue, bool bShowBox,
                     bool bCommand);

    QWidget* m_pOwner;
    std::function<QWidget*()> m_fnMessageParent;
    QTimer* m_pReReadTimer;
    long m_lCameraID = -1;
    bool m_bStreamStopped = false;
    QString m_strLastWritten;
};

#endif
