/*
 * Holds three message boxes under one class name, of which the preprocessor keeps one. The first
 * and the last ask for a confirmation: OK accepts and Cancel rejects, so the caller reads the
 * answer from the dialog's result. The middle one shows a message with details that can be
 * unfolded, and is simply closed. In each, InitWidget makes the widgets first, since connecting
 * and arranging them need them, and stops at the first step that fails. The first takes its text
 * through SetMsgText, the middle one through SetInfo and the last through its constructor.
 */
#include "QMessageBoxDlg.h"

#include "QMessagePane.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <new>

#if defined(JAS_EDITION_MAIN)

QMessageBoxDlg::QMessageBoxDlg(QWidget* parent)
    : QDialogEx(0, parent)
{
    InitWidget();
    setFocus();
}

QMessageBoxDlg::~QMessageBoxDlg() = default;

bool QMessageBoxDlg::InitWidget()
{
    if (!CreateCtrl() || !ConnectSlot() || !CreateLayout())
        return false;
    setFixedSize(414, 210);
    return true;
}

bool QMessageBoxDlg::CreateCtrl()
{
    // The assignment inside the test keeps an existing widget, makes a missing one and returns
    // false if that fails. The same pattern serves the other parts.
    if (!m_pContent && !(m_pContent = new (std::nothrow) QWidget(this)))
        return false;
    m_pContent->setFixedHeight(134);
    if (!m_pIconLabel && !(m_pIconLabel = new (std::nothrow) QLabel(m_pContent)))
        return false;
    if (!m_pMsgLabel) {
        m_pMsgLabel = QMessagePane::NewText(
            m_pContent, QStringLiteral("QLabel{color:#666666;font-size:16px;font-family:FZShuSong-Z01S;}"));
        if (!m_pMsgLabel)
            return false;
        m_pMsgLabel->setWordWrap(true);
        m_pMsgLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    if (!m_pBtnBar && !(m_pBtnBar = QMessagePane::NewButtonBar(this)))
        return false;
    if (!m_pOKBtn) {
        m_pOKBtn = new (std::nothrow) QPushButtonExColor(tr("OK"), m_pBtnBar);
        if (!m_pOKBtn)
            return false;
        m_pOKBtn->setDefault(true);
        m_pOKBtn->setFocus();
        // This standard key is Enter, so the key triggers OK even while another widget of the
        // window has the focus.
        m_pOKBtn->setShortcut(QKeySequence(QKeySequence::InsertParagraphSeparator));
        m_pOKBtn->setFixedSize(82, 27);
    }
    if (!m_pCancelBtn) {
        m_pCancelBtn = new (std::nothrow) QPushButtonEx(tr("Cancel"), m_pBtnBar);
        if (!m_pCancelBtn)
            return false;
        m_pCancelBtn->setFixedSize(82, 27);
    }
    return true;
}

bool QMessageBoxDlg::ConnectSlot()
{
    // The second connection is tried after the first has succeeded, and a failure of either stops
    // InitWidget before the layout.
    return connect(m_pOKBtn, SIGNAL(clicked()), this, SLOT(OnOkBtnClicked()))
        && connect(m_pCancelBtn, SIGNAL(clicked()), this, SLOT(OnCancelBtnClicked()));
}

// Works from the inside out: the icon row goes into the content widget and the button row into the
// bar, then the column stacks those two containers. The labels and buttons were made as children
// of the container that now arranges them.
bool QMessageBoxDlg::CreateLayout()
{
    if (!m_pContentRow) {
        m_pContentRow = QMessagePane::NewIconRow(m_pIconLabel, m_pMsgLabel, 0, 0);
        if (!m_pContentRow)
            return false;
        m_pContentRow->setContentsMargins(20, 20, 20, 20);
        m_pContent->setLayout(m_pContentRow);
    }
    if (!m_pBtnRow) {
        m_pBtnRow = QMessagePane::NewButtonRow(m_pOKBtn, m_pCancelBtn, 0);
        if (!m_pBtnRow)
            return false;
        m_pBtnBar->setLayout(m_pBtnRow);
    }
    if (!m_pMainLayout) {
        m_pMainLayout = QMessagePane::NewColumn({m_pContent, m_pBtnBar});
        if (!m_pMainLayout)
            return false;
        SetLayoutEx(m_pMainLayout);
    }
    return true;
}

void QMessageBoxDlg::Release()
{
}

// Can be called again to reuse the box. Types 0 to 2 choose the icon: type 2 shows its icon and
// the padded caption, type 0 hides the icon, and a type such as 5 gets the plain caption and
// leaves the icon as it was.
void QMessageBoxDlg::SetMsgText(QString strTitle, QString strText, bool bShowCancel, int nType)
{
    SetTitleText(strTitle);
    if (!m_pMsgLabel)
        return;
    m_pMsgLabel->setText(strText);
    if (!m_pCancelBtn)
        return;
    m_pCancelBtn->setVisible(bShowCancel);
    if (!bShowCancel && !m_pOKBtn)
        return;
    if (m_pOKBtn)
        m_pOKBtn->setText(nType == 2 ? tr(" OK ") : tr("OK"));
    if (!m_pIconLabel || nType < 0 || nType > 2)
        return;
    m_pIconLabel->setPixmap(QPixmap(QMessagePane::IconPath(nType)));
    // An information message shows no icon.
    m_pIconLabel->setVisible(nType != 0);
}

void QMessageBoxDlg::OnOkBtnClicked()
{
    accept();
}

void QMessageBoxDlg::OnCancelBtnClicked()
{
    reject();
}

#elif defined(JAS_EDITION_FIRMWARE)

QMessageBoxDlg::QMessageBoxDlg(QWidget* parent, int nBottomStyle)
    : QDetailsMessageDlg(nBottomStyle, parent)
{
    // A build that fails ends in an exception, so a caller that gets the object has one with its
    // parts made, arranged and connected.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QMessageBoxDlg::~QMessageBoxDlg() = default;

bool QMessageBoxDlg::InitWidget()
{
    if (!CreateCtrl() || !CreateLayout() || !ConnectSlot())
        return false;
    setFixedSize(420, 205);
    // Blocks the windows this box belongs to, not the whole application.
    setWindowModality(Qt::WindowModal);
    return true;
}

bool QMessageBoxDlg::CreateCtrl()
{
    // Has to succeed first, because the lines below use the inherited widget pointers without
    // testing them.
    if (!CreateParts(160, false, tr("Show Details"), tr("Close")))
        return false;
    // This image is not part of the tool's resources, so no icon shows.
    m_pIconLabel->setPixmap(QPixmap(QStringLiteral(":/JAS/Resources/error.png")));
    m_pMsgLabel->setText(tr("Hint"));
    m_pMsgLabel->setWordWrap(true);
    m_pDetailsBtn->setFixedSize(110, 30);
    m_pCloseBtn->setFixedSize(100, 30);
    m_pDetails->setReadOnly(true);
    return true;
}

bool QMessageBoxDlg::CreateLayout()
{
    // Comes before the stretch factor, which can be set only on a row that already holds the
    // label.
    if (!LayOutParts(20, 10, QStringLiteral("DRUX")))
        return false;
    // The message takes the width the icon leaves.
    m_pContentRow->setStretchFactor(m_pMsgLabel, 1);
    return true;
}

void QMessageBoxDlg::SetInfo(QString strText, QString strDetails, QString strTitle)
{
    if (!SetTexts(strText, strDetails, strTitle))
        return;
    // Nothing to show behind an empty details text.
    if (m_pDetailsBtn)
        m_pDetailsBtn->setVisible(!strDetails.isEmpty());
}

void QMessageBoxDlg::OnBtnDetails()
{
    // The closed size repeats the one in InitWidget and the first caption the one in CreateCtrl,
    // so these have to be changed together.
    ToggleDetails(true, tr("Show Details"), tr("Hide Details"), QSize(420, 205), 380);
}

void QMessageBoxDlg::OnBtnClose()
{
    close();
}

#else // JAS_EDITION_IPCONFIG

QMessageBoxDlg::QMessageBoxDlg(QWidget* parent, QString strTitle, QString strText, bool bShowCancel)
    : QDialogEx(0, parent)
    , m_strTitle(strTitle)
    , m_strText(strText)
    , m_bShowCancel(bShowCancel)
{
    // Runs after the members are stored, because CreateCtrl reads the text and the cancel choice
    // from them.
    InitWidget();
}

QMessageBoxDlg::~QMessageBoxDlg() = default;

bool QMessageBoxDlg::InitWidget()
{
    if (!CreateCtrl() || !CreateLayout() || !ConnectSlot())
        return false;
    SetTitleText(m_strTitle);
    setFixedSize(400, 200);
    return true;
}

bool QMessageBoxDlg::CreateCtrl()
{
    if (!m_pMsgLabel) {
        m_pMsgLabel = QMessagePane::NewText(this);
        if (!m_pMsgLabel)
            return false;
        m_pMsgLabel->setText(m_strText);
        m_pMsgLabel->setWordWrap(true);
    }
    if (!m_pOKBtn) {
        m_pOKBtn = new (std::nothrow) QPushButtonEx(tr("OK"), this);
        if (!m_pOKBtn)
            return false;
        m_pOKBtn->setDefault(true);
        m_pOKBtn->setFocus();
        m_pOKBtn->setFixedSize(82, 27);
    }
    // Without the cancel choice the pointer stays null. CreateLayout then passes that null on to
    // the button row, and ConnectSlot tests for it.
    if (m_bShowCancel && !m_pCancelBtn) {
        m_pCancelBtn = new (std::nothrow) QPushButtonEx(tr("Cancel"), this);
        if (!m_pCancelBtn)
            return false;
        m_pCancelBtn->setFixedSize(82, 27);
    }
    return true;
}

bool QMessageBoxDlg::CreateLayout()
{
    if (!m_pBtnRow && !(m_pBtnRow = QMessagePane::NewButtonRow(m_pOKBtn, m_pCancelBtn, 0)))
        return false;
    if (!m_pMainLayout) {
        m_pMainLayout = new (std::nothrow) QVBoxLayout;
        if (!m_pMainLayout)
            return false;
        // The stretch of 1 gives spare height to the message, which keeps the button row at its
        // natural height below it.
        m_pMainLayout->addWidget(m_pMsgLabel, 1);
        m_pMainLayout->addLayout(m_pBtnRow);
        SetLayoutEx(m_pMainLayout);
    }
    return true;
}

bool QMessageBoxDlg::ConnectSlot()
{
    if (!connect(m_pOKBtn, SIGNAL(clicked()), this, SLOT(OnOkBtnClicked())))
        return false;
    // A box without Cancel counts as connected: the null pointer makes the left side true and
    // connect is not called.
    return !m_pCancelBtn || connect(m_pCancelBtn, SIGNAL(clicked()), this, SLOT(OnCancelBtnClicked()));
}

void QMessageBoxDlg::Release()
{
}

void QMessageBoxDlg::OnOkBtnClicked()
{
    accept();
}

void QMessageBoxDlg::OnCancelBtnClicked()
{
    reject();
}

#endif
