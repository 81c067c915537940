/*
 * Sets up the features dialog, passes the current camera id on to the shared feature manager and
 * signals when the dialog closes.
 */
#include "QClassifiedFeaturesWidget.h"

#include "QClassfiedFeatureManager.h"

QClassifiedFeaturesWidget::QClassifiedFeaturesWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDialogEx(0, parent)
{
    // Zero flags keep the window flags the base class chose.
    if (flags)
        setWindowFlags(flags);
}

bool QClassifiedFeaturesWidget::InitWidget()
{
    setObjectName(QStringLiteral("FeaturesDialog"));
    resize(640, 480);
    return true;
}

void QClassifiedFeaturesWidget::SetCurCamera(long lCameraID)
{
    if (QClassfiedFeatureManager* pManager = QClassfiedFeatureManager::Instance())
        pManager->SetCameraID(lCameraID);
}

void QClassifiedFeaturesWidget::closeEvent(QCloseEvent* event)
{
    // The base handles the event first, so listeners hear of it afterwards.
    QDialogEx::closeEvent(event);
    emit SigClosedWidget();
}

void QClassifiedFeaturesWidget::done(int nResult)
{
    QDialogEx::done(nResult);
    emit SigClosedWidget();
}
