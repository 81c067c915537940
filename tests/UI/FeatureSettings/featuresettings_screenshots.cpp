// Grabs every page of the Features dialog, bound to one simulated camera,
// into PNG files (a look for people, not a test):
//   featuresettings_screenshots <serial> <output folder>
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QClassifiedFeaturesWidget.h"
#include "QFunction.h"
#include "QImageDisplayThread.h"
#include "QImageDisplayWidget.h"
#include "QLUTThread.h"
#include "QLUTWidget.h"
#include "QLocalCfg.h"
#include "QROISettingThread.h"
#include "QROISettingWidget.h"
#include "QClassfiedFeatureManager.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

void Settle(QClassifiedFeaturesWidget& dlg)
{
    for (int i = 0; i < 20; ++i) {
        dlg.ImageDisplayPage()->Reader()->wait();
        dlg.ROIPage()->Reader()->wait();
        dlg.LUTPage()->Worker()->wait();
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <serial> <output folder>\n", argv[0]);
        return 2;
    }
    // The temporary folder is named as the program directory before the first Instance() call, so
    // the configuration singleton starts from it.
    QTemporaryDir dir;
    QLocalCfg::SetProgramDir(dir.path());
    QLocalCfg::Instance();
    QFunction::Instance();
    JA_CC_DEVICE_INFO_LIST stList;
    memset(&stList, 0, sizeof(stList));
    JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &stList);
    QCamera* pCamera = nullptr;
    // Bounded by the array size as well as by the reported count.
    for (unsigned int i = 0; i < stList.nDeviceNum && i < JA_MAX_DEVICE_NUM; ++i) {
        const JA_CC_DEVICE_INFO* p = stList.pDeviceInfo[i];
        // The serial number sits in a different member of SpecialInfo for each transport, so the
        // layer type picks which one to read. The comparison covers at most 16 characters.
        const char* pSerial = p->nTLayerType == JA_GIGE_DEVICE
                                  ? reinterpret_cast<const char*>(p->SpecialInfo.stGigEInfo.chSerialNumber)
                                  : reinterpret_cast<const char*>(p->SpecialInfo.stUsb3VInfo.chSerialNumber);
        if (strncmp(pSerial, argv[1], 16) == 0) {
            pCamera = QCamera::NewInstance();
            pCamera->SetCameraID(QFunction::GetCameraIDIndex());
            pCamera->SetJACCDevInfo(*p);
        }
    }
    if (!pCamera) {
        std::fprintf(stderr, "no camera %s\n", argv[1]);
        return 1;
    }
    QCameraContainer::Instance()->AddCamera(pCamera);
    if (pCamera->OpenCamera() != 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const QString strOut = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(strOut);
    int nResult = 0;
    {
        // The inner block destroys the dialog and its pages before the feature manager, the camera
        // and the container are taken down below.
        QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
        dlg.InitWidget();
        dlg.SetCurCamera(pCamera->GetCameraID());
        dlg.show();
        for (int nRow = 0; nRow < QClassifiedFeaturesWidget::RowCount; ++nRow) {
            dlg.ListWidget()->setCurrentRow(nRow);
            if (nRow == 0)
                dlg.UpdateCurrentPage(); // row 0 is current from the start
            Settle(dlg);
            // A row image that cannot be saved makes the exit code 1, yet the remaining rows are
            // still grabbed.
            if (!dlg.grab().save(QStringLiteral("%1/row%2.png").arg(strOut).arg(nRow)))
                nResult = 1;
            if (nRow == 0) {
                QTabWidget* pTabs = dlg.ImageDisplayPage()->TabWidget();
                // Starts at 1 because tab 0 was already saved as row0.png. Tab 0 is put back
                // afterwards.
                for (int t = 1; t < pTabs->count(); ++t) {
                    pTabs->setCurrentIndex(t);
                    Settle(dlg);
                    dlg.grab().save(QStringLiteral("%1/row0_tab%2.png").arg(strOut).arg(t));
                }
                pTabs->setCurrentIndex(0);
                Settle(dlg);
            }
        }
        dlg.ImageDisplayPage()->PageOut();
    }
    QClassfiedFeatureManager::ReleaseInstance();
    pCamera->CloseCamera();
    QCameraContainer::ReleaseInstance();
    return nResult;
}
