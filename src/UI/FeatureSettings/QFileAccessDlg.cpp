/*
 * Shows the camera's FileSelector entries in a combo box of a small fixed-size dialog and writes
 * the chosen entry back. The constructor builds the controls, connections and layout but leaves
 * the list empty. SetCurCameraID has to follow, since it stores the id the other calls work with
 * and fills the list. The feature manager supplies the entries, while the selection and the file
 * size go straight to the camera found by that id.
 */
#include "QFileAccessDlg.h"

#include "QCamera.h"
#include "QCameraRef.h"
#include "QClassfiedFeatureManager.h"
#include "QPropertyComboBox.h"
#include "QPushButtonExColor.h"

#include <QGridLayout>
#include <QLabel>

QFileAccessDlg::QFileAccessDlg(QWidget* parent, int nStyle)
    : QDialogEx(nStyle, parent)
{
    m_lCameraID = -1;
    InitWidget();
}

QFileAccessDlg::~QFileAccessDlg()
{
    // Built but never placed: it has no parent to free it.
    delete m_pCloseBtn;
}

bool QFileAccessDlg::InitWidget()
{
    // The steps stop at the first failure and must keep this order: the connections and the layout
    // use the controls that InitCtrls creates.
    const bool bOk = InitCtrls() && InitSignals() && InitLayout();
    // Enter in the list must not press Upload or Download.
    for (QPushButtonExColor* pButton : {m_pUploadBtn, m_pDownloadBtn, m_pCloseBtn})
        if (pButton)
            pButton->setAutoDefault(false);
    setFixedSize(300, 150);
    QString strTitle = tr("Camera File Access");
    SetTitleText(strTitle);
    return bOk;
}

bool QFileAccessDlg::InitCtrls()
{
    try {
        m_pCaption = new QLabel(tr("Camera file:"));
        m_pCaption->setStyleSheet(QStringLiteral("color:#666666;font-size:13px;font-family:Segoe UI;"));
        m_pFileCombo = new QPropertyComboBox();
        m_pFileCombo->SetNodeName(QStringLiteral("FileSelector"));
        m_pFileCombo->setFixedHeight(25);
        m_pDownloadBtn = new QPushButtonExColor(tr("Download"));
        m_pDownloadBtn->setFixedSize(80, 25);
        m_pUploadBtn = new QPushButtonExColor(tr("Upload"));
        m_pUploadBtn->setFixedSize(80, 25);
        m_pCloseBtn = new QPushButtonExColor(tr("Close"));
        m_pCloseBtn->setFixedSize(80, 25);
        m_pLayout = new QGridLayout();
    } catch (...) {
        return false;
    }
    return true;
}

bool QFileAccessDlg::InitSignals()
{
    if (!connect(m_pUploadBtn, &QPushButton::clicked, this, &QFileAccessDlg::OnUpLoadBtn))
        return false;
    if (!connect(m_pDownloadBtn, &QPushButton::clicked, this, &QFileAccessDlg::OnDownLoadBtn))
        return false;
    return bool(connect(m_pFileCombo, &QPropertyComboBox::SigPropertyChanged, this, &QFileAccessDlg::OnCommbUserSet));
}

bool QFileAccessDlg::InitLayout()
{
    m_pLayout->setContentsMargins(10, 10, 10, 10);
    m_pLayout->setSpacing(20);
    m_pLayout->addWidget(m_pCaption, 0, 0);
    m_pLayout->addWidget(m_pFileCombo, 1, 0, 1, 5);
    m_pLayout->addWidget(m_pUploadBtn, 2, 1, 1, 2);
    m_pLayout->addWidget(m_pDownloadBtn, 2, 3, 1, 2);
    SetLayoutEx(m_pLayout);
    return true;
}

void QFileAccessDlg::SetCurCameraID(long lCameraID)
{
    m_lCameraID = lCameraID;
    UpdateUserSetCommb();
}

void QFileAccessDlg::UpdateUserSetCommb()
{
    if (!m_pFileCombo)
        return;
    // The refill is muted because OnCommbUserSet answers the box's change signal by calling this
    // method, which could otherwise start the cycle again.
    m_pFileCombo->SetNoSigChangedFlage(true);
    m_pFileCombo->clear();
    if (QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance()) {
        p->OnSetCameraID(m_lCameraID);
        p->UpdateEnumerationNode(m_pFileCombo, QStringLiteral("FileSelector"));
    }
    m_pFileCombo->SetNoSigChangedFlage(false);
}

void QFileAccessDlg::OnCommbUserSet(QString, int nSelect, QPropertyComboBox*)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return;
    // The refill that follows runs whether or not this write succeeds, so the list is rebuilt from
    // the node and not from the click.
    camera->SetEnumerationNodePropertyValue("FileSelector", nSelect);
    UpdateUserSetCommb();
}

void QFileAccessDlg::OnUpLoadBtn() {}

void QFileAccessDlg::OnDownLoadBtn() {}

// Returns the FileSize node as an int, or -1 without a camera or when the read fails. A larger
// size is capped, so 3000000000 is returned as 2147483647.
int QFileAccessDlg::GetFileLength()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return -1;
    long long nValue = -1;
    if (!camera->GetIntegerNodePropertyValue("FileSize", &nValue))
        return -1;
    return nValue > 0x7FFFFFFF ? 0x7FFFFFFF : int(nValue);
}
