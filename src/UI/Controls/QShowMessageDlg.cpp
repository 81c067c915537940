#include "QShowMessageDlg.h"

#include "QMessagePane.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <new>

QShowMessageDlg::QShowMessageDlg(QWidget* parent, int nBottomStyle)
    : QDialogEx(nBottomStyle, parent)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    m_pDetails->setEnabled(false);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::WindowModal);
}

QShowMessageDlg::~QShowMessageDlg()
{
    Release();
}

bool QShowMessageDlg::InitWidget()
{
    if (!CreateCtrl() || !CreateLayout() || !ConnectSlot())
        return false;
    setFixedSize(414, 210);
    return true;
}

bool QShowMessageDlg::CreateCtrl()
{
    if (!m_pUpper && !(m_pUpper = new (std::nothrow) QWidget(this)))
        return false;
    m_pUpper->setFixedHeight(176);
    if (!m_pIconLabel && !(m_pIconLabel = new (std::nothrow) QLabel(m_pUpper)))
        return false;
    if (!m_pMsgLabel) {
        m_pMsgLabel = QMessagePane::NewText(
            m_pUpper, QStringLiteral("QLabel{color:#333333;font-size:14px;font-family:FZShuSong-Z01S;}"));
        if (!m_pMsgLabel)
            return false;
    }
    if (!m_pBtnBar && !(m_pBtnBar = QMessagePane::NewButtonBar(m_pUpper)))
        return false;
    if (!m_pDetailsBtn) {
        m_pDetailsBtn = new (std::nothrow) QPushButtonExColor(tr("Show Details"), m_pBtnBar);
        if (!m_pDetailsBtn)
            return false;
        m_pDetailsBtn->setFixedSize(101, 30);
    }
    if (!m_pCloseBtn) {
        m_pCloseBtn = new (std::nothrow) QPushButtonEx(tr("Close"), m_pBtnBar);
        if (!m_pCloseBtn)
            return false;
        m_pCloseBtn->setFixedSize(101, 30);
    }
    if (!m_pLine) {
        m_pLine = QMessagePane::NewDetailsLine(this);
        if (!m_pLine)
            return false;
        m_pLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    if (!m_pDetails) {
        m_pDetails = QMessagePane::NewDetailsText(this);
        if (!m_pDetails)
            return false;
        m_pDetails->setStyleSheet(QStringLiteral("QTextEdit{color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}"));
        m_pDetails->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_pDetails->setEnabled(false);
    }
    return true;
}

bool QShowMessageDlg::CreateLayout()
{
    if (!m_pContentRow) {
        m_pContentRow = QMessagePane::NewIconRow(m_pIconLabel, m_pMsgLabel, 40, 22);
        if (!m_pContentRow)
            return false;
        m_pContentRow->addStretch();
    }
    if (!m_pBtnRow) {
        m_pBtnRow = QMessagePane::NewButtonRow(m_pDetailsBtn, m_pCloseBtn, 10);
        if (!m_pBtnRow)
            return false;
        m_pBtnBar->setLayout(m_pBtnRow);
    }
    if (!m_pUpperLayout) {
        m_pUpperLayout = new (std::nothrow) QVBoxLayout;
        if (!m_pUpperLayout)
            return false;
        m_pUpperLayout->setContentsMargins(0, 0, 0, 0);
        m_pUpperLayout->addLayout(m_pContentRow);
        m_pUpperLayout->addWidget(m_pBtnBar);
        m_pUpper->setLayout(m_pUpperLayout);
    }
    if (!m_pDetailsLayout && !(m_pDetailsLayout = QMessagePane::NewColumn({m_pLine, m_pDetails})))
        return false;
    if (!m_pMainLayout) {
        m_pMainLayout = QMessagePane::NewColumn({m_pUpper});
        if (!m_pMainLayout)
            return false;
        m_pMainLayout->addLayout(m_pDetailsLayout);
        SetLayoutEx(m_pMainLayout);
    }
    QString title = QStringLiteral("DRUX CAPTURE");
    SetTitleText(title);
    return true;
}

bool QShowMessageDlg::ConnectSlot()
{
    return connect(m_pDetailsBtn, SIGNAL(clicked()), this, SLOT(OnBtnDetails()))
        && connect(m_pCloseBtn, SIGNAL(clicked()), this, SLOT(OnBtnClose()));
}

void QShowMessageDlg::Release()
{
    // The children belong to the dialog through Qt's parent chain; only the
    // pointers are dropped here.
    m_pIconLabel = nullptr;
    m_pMsgLabel = nullptr;
    m_pDetailsBtn = nullptr;
    m_pCloseBtn = nullptr;
    m_pLine = nullptr;
    m_pDetails = nullptr;
}

void QShowMessageDlg::SetInfo(QString strText, QString strDetails, QString strTitle, int nType)
{
    if (!QMessagePane::SetTexts(this, m_pMsgLabel, m_pDetails, strText, strDetails, strTitle))
        return;
    if (strDetails.isEmpty() && m_pCloseBtn) {
        if (m_pDetailsBtn)
            m_pDetailsBtn->hide();
        // The only button left takes the primary look.
        m_pCloseBtn->setStyleSheet(QPushButtonExColor::PrimaryStyleSheet(QStringLiteral("QPushButtonEx")));
        m_pCloseBtn->setText(nType == 2 ? tr(" OK ") : tr("OK"));
    }
    if (m_pIconLabel && nType >= 0 && nType <= 2)
        m_pIconLabel->setPixmap(QPixmap(QMessagePane::IconPath(nType)));
    if (m_pCloseBtn) {
        m_pCloseBtn->setFocus();
        m_pCloseBtn->setShortcut(QKeySequence(QKeySequence::InsertParagraphSeparator));
    }
}

void QShowMessageDlg::OnBtnDetails()
{
    if (!m_pLine || !m_pDetails || !m_pDetailsBtn)
        return;
    m_bDetailsHidden = !m_bDetailsHidden;
    // The line above the details stays hidden in this dialog.
    QMessagePane::ShowDetails(this, !m_bDetailsHidden, nullptr, m_pDetails, m_pDetailsBtn,
                              m_bDetailsHidden ? tr("Show Details") : tr("Hide Details"), 414,
                              m_bDetailsHidden ? 210 : 340);
}

void QShowMessageDlg::OnBtnClose()
{
    accept();
}
