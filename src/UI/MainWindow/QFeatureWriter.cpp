/*
 * Sends edited feature values to the camera and tells the panel what to do afterwards. The write
 * methods go through BeginWrite(), which remembers the name and looks the camera up, and return
 * silently when there is no camera. A successful write starts the re-read timer, whose end emits
 * SigReReadDue; a failed one goes through WriteFailed() and emits SigWriteFailed instead. The
 * timer is shared by all kinds of write, so a later success restarts a wait still running.
 */
#include "QFeatureWriter.h"

#include "QCameraRef.h"
#include "QFunction.h"
#include "QPropertyComboBox.h"
#include "QPropertyPushButton.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cstring>

namespace {

// UTF-8 bytes of the text, at most nMax of them, never half a character.
QByteArray Utf8Cut(const QString& strText, int nMax)
{
    // Steps back from the cut while the byte there is a UTF-8 continuation byte (10xxxxxx). With
    // nMax 4, "abc€" has 6 bytes and byte 4 lies inside the "€", so the cut moves to 3 and "abc"
    // remains.
    QByteArray bytes = strText.toUtf8();
    if (bytes.size() > nMax) {
        int nCut = nMax;
        while (nCut > 0 && (static_cast<unsigned char>(bytes.at(nCut)) & 0xC0) == 0x80)
            --nCut;
        bytes.truncate(nCut);
    }
    return bytes;
}

} // namespace

QFeatureWriter::QFeatureWriter(QWidget* pOwner, std::function<QWidget*()> fnMessageParent)
    : QObject(pOwner)
    , m_pOwner(pOwner)
    , m_fnMessageParent(std::move(fnMessageParent))
    , m_pReReadTimer(new QTimer(this))
{
    // The timer repeats by default, so it is stopped to fire once per write. Stopping before the
    // signal also means IsReReadPending() is already false in the slots, and a write made there
    // can start the timer anew.
    connect(m_pReReadTimer, &QTimer::timeout, this, [this]() {
        m_pReReadTimer->stop();
        emit SigReReadDue();
    });
}

bool QFeatureWriter::IsReReadPending() const
{
    return m_pReReadTimer->isActive();
}

void QFeatureWriter::StopReRead()
{
    m_pReReadTimer->stop();
}

// Looks the camera up by itself instead of through BeginWrite(), so the name last written stays as
// it was.
void QFeatureWriter::SetTriggerMode(int nMode)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (camera)
        camera->SetTriggerMode(nMode);
}

void QFeatureWriter::WriteFailed(QCamera* pCamera, const QString& strName, const QString& strValue, bool bShowBox,
                                  bool bCommand)
{
    // One byte more than the length passed on, and zeroed, so that a remark filling all 512 bytes
    // still ends in a zero.
    char szError[513];
    std::memset(szError, 0, sizeof(szError));
    pCamera->GetLastErrorRemark(szError, 512);
    const QString strError = QString::fromUtf8(szError);
    if (bShowBox) {
        const QString strDetails = bCommand ? QWidget::tr("Node '%1': Execution failed. %2").arg(strName, strError)
                                            : QWidget::tr("Node '%1':failed to save value '%2'. %3")
                                                  .arg(strName, strValue, strError);
        QFunction::ShowMessage(m_fnMessageParent(), QWidget::tr("Failed to set the attribute value."), strDetails,
                               QString(), 1);
    }
    // Emitted whether or not a box was shown, since the editor still holds the refused value.
    emit SigWriteFailed(strName);
}

QCameraRef QFeatureWriter::BeginWrite(const QString& strNodeName)
{
    // Remembered before the camera is looked up, so LastWritten() changes even when nothing can be
    // written.
    m_strLastWritten = strNodeName;
    if (strNodeName.isEmpty())
        return QCameraRef();
    return QCameraRef::LookUp(m_lCameraID);
}

void QFeatureWriter::EndWrite(QCamera* pCamera, bool bWritten, const QString& strName, const QString& strValue,
                               bool bShowBox)
{
    if (bWritten) {
        m_pReReadTimer->start(100);
    } else {
        WriteFailed(pCamera, strName, strValue, bShowBox, false);
    }
}

void QFeatureWriter::WriteBoolean(const QString& strNodeName, int nValue)
{
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    // 0 is written as 1 and 1 as 0; another value goes out unchanged. A failure names the number
    // written, not the one passed in.
    int nWrite = nValue;
    if (nValue == 0)
        nWrite = 1;
    else if (nValue == 1)
        nWrite = 0;
    const QByteArray name = strNodeName.toUtf8();
    EndWrite(camera.Get(), camera->SetBooleanNodePropertyValue(name.constData(), nWrite), strNodeName,
             QString::number(nWrite), true);
}

void QFeatureWriter::WriteCommand(const QString& strNodeName, QPropertyPushButton* pCommandBtn)
{
    // After the stream was stopped here, the first AcquisitionStart only
    // re-arms: the camera is already stopped by the application's own road.
    if (strNodeName == QLatin1String("AcquisitionStart") && m_bStreamStopped) {
        // The flag is used up by one command, so the next AcquisitionStart reaches the camera.
        // This return comes before BeginWrite(): the button stays enabled, the last written name
        // is kept and no re-read is started.
        m_bStreamStopped = false;
        return;
    }
    if (pCommandBtn)
        pCommandBtn->setEnabled(false);
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    const QByteArray name = strNodeName.toUtf8();
    if (camera->SetCommandNodePropertyValue(name.constData())) {
        if (strNodeName == QLatin1String("DeviceReset"))
            QFunction::ShowMessage(m_pOwner, QWidget::tr("The camera will reboot. Please reconnect the\ncamera later."),
                                   QString(), QString(), 0);
        m_pReReadTimer->start(100);
    } else {
        WriteFailed(camera.Get(), strNodeName, QString(), true, true);
    }
}

void QFeatureWriter::WriteInteger(const QString& strNodeName, qlonglong nValue)
{
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    if (strNodeName == QLatin1String("GevSCPSPacketSize") ||
        strNodeName == QLatin1String("DeviceStreamChannelPacketSize")) {
        // The advised size is worked out on this thread only: the camera
        // rebuilds its own element map for it without a lock.
        const int nAdvice = camera->GetCheckPacketSize();
        // Widened to 64 bits so that the sum cannot overflow an int. An advice of 1500 accepts
        // 1000 to 2000 without a notice, while 2001 brings one. The notice does not hold the write
        // back, and an advice of 0 or less gives none.
        const qint64 nUpper = static_cast<qint64>(nAdvice) + 500;
        const qint64 nLower = static_cast<qint64>(nAdvice) - 500;
        if (nAdvice > 0 && (nValue > nUpper || nValue < nLower) && !camera->IsShotting())
            QFunction::ShowMessage(m_fnMessageParent(), QWidget::tr("Recommended value: %1").arg(nAdvice), QString(),
                                   QString(), 2);
    }
    const QByteArray name = strNodeName.toUtf8();
    // Whether a failure is shown is asked after the write, as it ends.
    const bool bWritten = camera->SetIntegerNodePropertyValue(name.constData(), nValue);
    EndWrite(camera.Get(), bWritten, strNodeName, QString::number(nValue), !bWritten && !camera->IsShotting());
}

void QFeatureWriter::WriteFloat(const QString& strNodeName, float fValue)
{
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    const QByteArray name = strNodeName.toUtf8();
    if (camera->SetFloatNodePropertyValue(name.constData(), fValue)) {
        // Announced only after the camera took the rate; a refused value leaves the target as it
        // was.
        if (strNodeName == QLatin1String("AcquisitionFrameRate"))
            emit SigUpdateTargetFrameRate();
        m_pReReadTimer->start(100);
    } else {
        WriteFailed(camera.Get(), strNodeName, QString::number(static_cast<double>(fValue), 'g', 6),
                    !camera->IsShotting(), false);
    }
}

void QFeatureWriter::WriteEnumeration(const QString& strNodeName, int nValue, QPropertyComboBox* pCommbo)
{
    // The editor may already have been replaced by a re-read; the choice
    // the user made is still written.
    if (pCommbo)
        pCommbo->setEnabled(false);
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    const bool bTriggerMode = strNodeName == QLatin1String("TriggerMode");
    // The order differs by direction: for 0 the trigger mode is switched before the node is
    // written, for 1 only after the write succeeded and the wait below is over.
    if (bTriggerMode && nValue == 0) {
        SetTriggerMode(0);
        emit SigTriggerModeChanged();
    }
    const QByteArray name = strNodeName.toUtf8();
    if (camera->SetEnumerationNodePropertyValue(name.constData(), nValue)) {
        if (bTriggerMode && nValue == 1) {
            // The camera needs the time to switch before frames are awaited
            // in triggered mode; the GUI waits, sleeping.
            QElapsedTimer timer;
            timer.start();
            // Loops in case a sleep ends early. The lower bound of 1 matters when the 500 ms pass
            // between the loop test and the subtraction: 500 - 501 would turn into a huge unsigned
            // sleep.
            while (timer.elapsed() < 500)
                QThread::msleep(static_cast<unsigned long>(qMax<qint64>(1, 500 - timer.elapsed())));
            SetTriggerMode(1);
            emit SigTriggerModeChanged();
        }
        if (strNodeName == QLatin1String("AcquisitionMode"))
            emit SigAcquisitionModeChanged();
        if (strNodeName == QLatin1String("ImageCompressionMode"))
            emit SigCompressionModeChanged();
        m_pReReadTimer->start(300);
    } else {
        WriteFailed(camera.Get(), strNodeName, QString::number(nValue), true, false);
    }
}

void QFeatureWriter::WriteStringReg(const QString& strNodeName, const QString& strValue)
{
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    // UTF-8, at most 256 bytes, never half a character.
    const QByteArray value = Utf8Cut(strValue, 256);
    const QByteArray name = strNodeName.toUtf8();
    // A failure quotes the whole text the user entered, not the cut bytes.
    EndWrite(camera.Get(), camera->SetStringRegNodePropertyValue(name.constData(), value.constData()), strNodeName,
             strValue, true);
}
