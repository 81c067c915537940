/*
 * Turns a typed address into a camera id. OK first looks for a registered camera at that address
 * and otherwise asks the central window to add one, so a known camera is not registered twice.
 */
#include "QAddCameraWidget.h"

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QJasCentralWindow.h"
#include "QPushButtonExColor.h"

#include <QLineEdit>
#include <QVBoxLayout>

QAddCameraWidget::QAddCameraWidget(QWidget* parent, int nStyle)
    : QDialogEx(nStyle, parent)
    , m_pCentralWnd(parent)
{
}

bool QAddCameraWidget::InitWidget()
{
    m_pEdit = new QLineEdit(this);
    auto* pLayout = new QVBoxLayout();
    pLayout->addWidget(m_pEdit);
    SetLayoutEx(pLayout);
    return GetOKBtn() && connect(GetOKBtn(), &QPushButton::clicked, this, &QAddCameraWidget::OnBtnOK);
}

void QAddCameraWidget::Release()
{
    // A deleted child leaves its parent, so the dialog does not delete the edit again.
    delete m_pEdit;
    m_pEdit = nullptr;
}

QString QAddCameraWidget::GetCameraIP() const
{
    return m_pEdit ? m_pEdit->text() : QString();
}

void QAddCameraWidget::OnBtnOK()
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    QCameraRef camera(pRegistry ? pRegistry->GetCameraByIP(QFunction::GetIP(GetCameraIP())) : nullptr);
    if (camera)
        m_lCameraID = camera->GetCameraID();
    else if (auto* pCentral = qobject_cast<QJasCentralWindow*>(m_pCentralWnd))
        m_lCameraID = pCentral->AddCamera(GetCameraIP());
    // AddCamera returns -1 or 0 on failure; the dialog then stays open for another try.
    if (m_lCameraID > 0)
        accept();
}
