#include "QJasStartup.h"

#include "QCameraContainer.h"
#include "QClassfiedFeatureManager.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QProgramFont.h"
#include "QSideToolProcess.h"

#include <QApplication>

void InitializeCodec()
{
    // Against the program directory: a relative path would let the working
    // directory decide which plug-ins are loaded.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
}

bool InitJAS()
{
    return QFunction::Instance() != nullptr;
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
