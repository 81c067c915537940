/*
 * Runs the saving and loading of feature files: the user picks a path in a dialog, the worker gets
 * the camera and the path and is started, and its result signal leads to the log and a message
 * box. Save and Load share one worker, so both turn a call away while it runs. They check it again
 * after the dialog, whose event loop may have let another operation start, because the worker's
 * settings must not change during a run.
 */
#include "QFeatureParameterFiles.h"

#include "QCameraRef.h"
#include "QFeaturesLoadSaveThread.h"
#include "QFunction.h"

#include <QDateTime>
#include <QFileDialog>

namespace {

bool CameraIsOpen(long lCameraID)
{
    // The answer counts only for the moment of the call, which is why Load asks both before and
    // after its dialog.
    return static_cast<bool>(QCameraRef::LookUp(lCameraID));
}

} // namespace

QFeatureParameterFiles::QFeatureParameterFiles(QWidget* pOwner, std::function<QWidget*()> fnMessageParent)
    : QObject(pOwner)
    , m_pOwner(pOwner)
    , m_fnMessageParent(std::move(fnMessageParent))
    , m_pWorker(new QFeaturesLoadSaveThread())
{
    connect(m_pWorker, &QFeaturesLoadSaveThread::SigFeaturesSaveRst, this, &QFeatureParameterFiles::OnFeaturesSaveRst);
    connect(m_pWorker, &QFeaturesLoadSaveThread::SigFeaturesLoadRst, this, &QFeatureParameterFiles::OnFeaturesLoadRst);
}

QFeatureParameterFiles::~QFeatureParameterFiles()
{
    // The link is cut first, so no result from the worker reaches this object while it is being
    // torn down.
    disconnect(m_pWorker, nullptr, this, nullptr);
    m_pWorker->exit(0);
    delete m_pWorker;
}

bool QFeatureParameterFiles::RefuseWhileRunning()
{
    if (!m_pWorker->isRunning())
        return false;
    QFunction::ShowMessage(m_fnMessageParent(), QWidget::tr("Thread is running."), QString(), QString(), 1);
    return true;
}

void QFeatureParameterFiles::Save(long lCameraID, const QMap<QString, QString>& mapFeatures)
{
    // The running check comes first, so a busy worker is reported even when there is nothing to
    // save.
    if (RefuseWhileRunning() || mapFeatures.isEmpty())
        return;
    // Gives a name of 17 digits, from the year down to the milliseconds, so names sort by time.
    const QString strDefault =
        QStringLiteral("%1.xml").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    const QString strPath = QFileDialog::getSaveFileName(m_pOwner, QWidget::tr("Save Attributes"), strDefault,
                                                         QStringLiteral("XML (*.xml)"));
    if (strPath.isEmpty() || m_pWorker->isRunning())
        return;
    QMap<QString, QString> mapSave = mapFeatures;
    m_pWorker->SetCameraID(lCameraID);
    m_pWorker->SetFeaturesSaveInfo(mapSave, strPath);
    m_pWorker->start(QThread::InheritPriority);
}

void QFeatureParameterFiles::Load(long lCameraID)
{
    if (!CameraIsOpen(lCameraID) || RefuseWhileRunning())
        return;
    const QString strPath =
        QFileDialog::getOpenFileName(m_pOwner, QWidget::tr("Load Attribute"), QString(), QStringLiteral("XML (*.xml)"));
    // The dialog ran its own event loop: the camera may be gone by now.
    if (strPath.isEmpty() || m_pWorker->isRunning() || !CameraIsOpen(lCameraID))
        return;
    m_pWorker->SetCameraID(lCameraID);
    m_pWorker->SetFeaturesLoadInfo(strPath);
    m_pWorker->start(QThread::InheritPriority);
}

void QFeatureParameterFiles::OnFeaturesSaveRst(bool bRst, QString strFileUrl)
{
    Q_UNUSED(strFileUrl);
    QFunction* pFunction = QFunction::Instance();
    // A save that worked stays silent; only a failure is logged and shown.
    if (!pFunction || bRst)
        return;
    const QString strText = QWidget::tr("Saving attributes failed.");
    QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL, strText);
    QFunction::ShowMessage(m_fnMessageParent(), strText, QString(), QString(), 1);
}

void QFeatureParameterFiles::OnFeaturesLoadRst(bool bRst)
{
    QFunction* pFunction = QFunction::Instance();
    if (!pFunction)
        return;
    if (bRst) {
        const QString strText = QWidget::tr("Loading attributes completed.");
        QFunction::Log(MESSAGE_LOG_LEVEL_MESSAGE, strText);
        QFunction::ShowMessage(m_fnMessageParent(), strText, QString(), QString::fromLatin1(kJasMessageSource), 0);
    } else {
        const QString strText = QWidget::tr("Loading attributes failed.");
        const QString strDetails = m_pWorker->GetLoadFailureDetails();
        // The log entry stays on one line: details of two lines "a" and "b" are appended as "a b".
        // The replacement works on a copy, so the box below still gets the line breaks.
        QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL,
                       strDetails.isEmpty() ? strText
                                            : strText + QLatin1Char(' ') +
                                                  QString(strDetails).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        QFunction::ShowMessage(m_fnMessageParent(), strText, strDetails, QString(), 1);
    }
    emit SigLoadEnded();
}
