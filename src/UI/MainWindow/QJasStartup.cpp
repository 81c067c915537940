#include "QJasStartup.h"

#include "QCameraContainer.h"
#include "QClassfiedFeatureManager.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QSideToolProcess.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>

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

void ShowPlainMessage(QWidget* pParent, const QString& strText, const QString& strDetails, const QString& strTitle,
                      int nType)
{
    QMessageBox box(pParent);
    box.setIcon(nType == 1 ? QMessageBox::Critical : nType == 2 ? QMessageBox::Warning : QMessageBox::Information);
    box.setWindowTitle(strTitle);
    box.setText(strText);
    if (!strDetails.isEmpty())
        box.setDetailedText(strDetails);
    box.setWindowModality(pParent ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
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
    const int nFontId = QFontDatabase::addApplicationFont(strProgramDir + QStringLiteral("/segoeui.ttf"));
    if (nFontId == -1) {
        qDebug() << "addApplicationFont failed";
        QFont font;
        font.setFamily(QStringLiteral("Fangsong Ti"));
        QApplication::setFont(font);
        return;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(nFontId);
    if (!families.isEmpty())
        QApplication::setFont(QFont(families.first(), 13));
    qDebug() << "addApplicationFont success";
}
