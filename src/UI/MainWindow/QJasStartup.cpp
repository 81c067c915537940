/*
 * Brackets the event loop: plug-in path, font and utility singleton are set up before it, the
 * process-wide singletons are torn down after it. ClearJAS ends the side programs through
 * EndToolProcess while QSideToolProcess still holds their ids, so the release of that singleton
 * must follow both calls.
 */
#include "QJasStartup.h"

#include "QCameraContainer.h"
#include "QClassfiedFeatureManager.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QModalGuard.h"
#include "QProgramFont.h"
#include "QSideToolProcess.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <new>

// Needs the application object: without one applicationDirPath() is empty and the path added would
// be "/plugins".
void InitializeCodec()
{
    // Against the program directory: a relative path would let the working
    // directory decide which plug-ins are loaded.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
}

bool InitJAS()
{
    if (!QFunction::GetMessageDialogHook())
        QFunction::SetMessageDialogHook(&ShowPlainMessage);
    return QFunction::Instance() != nullptr;
}

bool ShowPlainMessage(QWidget* pParent, const QString& strText, const QString& strDetails, const QString& strTitle,
                      int nType)
{
    // exec() runs a nested event loop in which pParent can be deleted; the QPointer then turns
    // null, which the final return reports.
    const QPointer<QWidget> parent(pParent);
    // Widgets need a QApplication; under a plain QCoreApplication the message is dropped and
    // counts as shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    QModalGuard<QMessageBox> box(new (std::nothrow) QMessageBox(pParent));
    if (!box)
        return true;
    box->setIcon(nType == 1 ? QMessageBox::Critical : nType == 2 ? QMessageBox::Warning : QMessageBox::Information);
    box->setWindowTitle(strTitle);
    box->setText(strText);
    if (!strDetails.isEmpty())
        box->setDetailedText(strDetails);
    box->setWindowModality(pParent ? Qt::WindowModal : Qt::ApplicationModal);
    box->exec();
    return !pParent || parent;
}

bool EndToolProcess(QString strName)
{
    QSideToolProcess* pTools = QSideToolProcess::Instance();
    return pTools && pTools->End(strName);
}

void ClearJAS()
{
    EndToolProcess(QStringLiteral("DRUX_IP_Config"));
    EndToolProcess(QStringLiteral("DRUX_Firmware_Update"));
    QSideToolProcess::ReleaseInstance();
    QFunction::Release();
    QLocalCfg::ReleaseInstance();
    QCameraContainer::ReleaseInstance();
    QClassfiedFeatureManager::ReleaseInstance();
}

void LoadApplicationFont(const QString& strProgramDir)
{
    QProgramFont::Load(strProgramDir);
}
