/*
 * Runs the dialog that turns a typed address into a camera id. InitWidget builds the controls and
 * ties the OK button to OnBtnOK, which checks the text, looks for a registered camera with that
 * address and otherwise asks the parent to register one. The dialog is accepted once an id of 1 or
 * more results. Release drops the controls and nulls their pointers, which the methods using them
 * test first.
 */
#include "QAddCameraWidget.h"

#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QPushButtonExColor.h"
#include "QRemoteCameraRegistrar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <new>

// The cast gives null for a parent that is not a registrar, and OnBtnOK tests for that before it
// adds a camera.
QAddCameraWidget::QAddCameraWidget(QWidget* parent, int nBottomStyle)
    : QDialogEx(nBottomStyle, parent), m_pCentralWnd(dynamic_cast<QRemoteCameraRegistrar*>(parent))
{
    setWindowModality(Qt::WindowModal);
}

QAddCameraWidget::~QAddCameraWidget()
{
    // Runs however the dialog was closed, so a cancelled address is kept too. The edit is a child
    // widget and still exists here, unless Release has already nulled it; then nothing is stored.
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (pCfg && m_pIPEdit)
        pCfg->SetRemoteCamIP(m_pIPEdit->text());
}

bool QAddCameraWidget::InitWidget()
{
    m_pLabel = new (std::nothrow) QLabel(this);
    m_pIPEdit = new (std::nothrow) QLineEdit(this);
    // Made without a parent, so until SetLayoutEx takes it, Release has to free it after a failed
    // start.
    m_pLayout = new (std::nothrow) QHBoxLayout();
    if (!m_pLabel || !m_pIPEdit || !m_pLayout)
        return false;
    m_pLabel->setText(tr("Camera IP Address:"));
    if (!GetOKBtn() || !connect(GetOKBtn(), SIGNAL(clicked()), this, SLOT(OnBtnOK())))
        return false;
    m_pLabel->setStyleSheet(QStringLiteral("QLabel{color:#333333;                    font-size:13px;"
                                           "                    font-family: FZShuSong-Z01S;}"));
    // 120 pixels hold the text in the designed font; the fallback family is
    // wider and must not cut it.
    m_pLabel->setFixedWidth(qMax(120, m_pLabel->sizeHint().width()));
    m_pIPEdit->setFixedHeight(26);
    m_pLayout->setSpacing(20);
    m_pLayout->addWidget(m_pLabel);
    m_pLayout->addWidget(m_pIPEdit);
    m_pLayout->addStretch();
    SetLayoutEx(m_pLayout);
    setFixedSize(372, 169);
    if (QLocalCfg* pCfg = QLocalCfg::Instance())
        m_pIPEdit->setText(pCfg->GetRemoteCamIP());
    QString strTitle = tr("Add Remote Camera");
    SetTitleText(strTitle);
    return true;
}

QString QAddCameraWidget::GetCameraIP()
{
    return m_pIPEdit ? m_pIPEdit->text() : QString();
}

void QAddCameraWidget::Release()
{
    // Deleting a layout leaves its widgets alive, so label and edit are deleted on their own. The
    // nulled pointers make a second call harmless.
    delete m_pLayout;
    m_pLayout = nullptr;
    delete m_pLabel;
    m_pLabel = nullptr;
    delete m_pIPEdit;
    m_pIPEdit = nullptr;
}

void QAddCameraWidget::RefreshWidgetInfo()
{
    if (!m_pLabel)
        return;
    m_pLabel->setText(tr("Camera IP Address:"));
    QString strTitle = tr("Add Remote Camera");
    SetTitleText(strTitle);
}

void QAddCameraWidget::changeEvent(QEvent* event)
{
    QDialogEx::changeEvent(event);
    if (event && event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QAddCameraWidget::OnBtnOK()
{
    QFunction* pFunction = QFunction::Instance();
    if (!m_pIPEdit || !pFunction)
        return;
    const QString strText = m_pIPEdit->text();
    if (!pFunction->CheckIPAddress(strText)) {
        QFunction::ShowMessage(this, tr("Please make sure the IP address is valid."), QString(), QString(), 1);
        return;
    }
    QCameraContainer* pContainer = QCameraContainer::Instance();
    if (!pContainer)
        return;
    {
        // The reference ends with this block, before the dialog is accepted or a message box
        // opens.
        QCameraRef camera(pContainer->GetCameraByIP(QFunction::GetIP(strText)));
        if (camera) {
            m_llCameraID = camera->GetCameraID();
        } else {
            if (!m_pCentralWnd)
                return;
            // Talks to the device: blocks until it answers or the layer
            // gives up.
            m_llCameraID = m_pCentralWnd->AddCamera(strText);
        }
    }
    // An id below 1 counts as failure: the message appears and the dialog stays open for another
    // try.
    if (m_llCameraID >= 1) {
        accept();
        return;
    }
    QFunction::ShowMessage(
        this, tr("Failed to add the camera. Please make sure the\ncamera has been connected to the network."),
        QString(), QString(), 1);
}
