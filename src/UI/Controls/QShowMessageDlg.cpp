/*
 * Builds a message dialog from the parts its base class supplies and adapts it to the message
 * shown. Construction creates the controls, lays them out and connects them, in that order, and
 * stops at the first failure. SetInfo then fills in the texts, the icon and the role of the close
 * button.
 */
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
    : QDetailsMessageDlg(nBottomStyle, parent)
{
    if (!InitWidget()) {
        Release();
        // A throwing constructor leaves no object behind, so callers never hold a half-built
        // dialog.
        throw std::bad_alloc();
    }
    m_pDetails->setEnabled(false);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::WindowModal);
}

QShowMessageDlg::~QShowMessageDlg() = default;

bool QShowMessageDlg::InitWidget()
{
    if (!CreateCtrl() || !CreateLayout() || !ConnectSlot())
        return false;
    setFixedSize(414, 210);
    return true;
}

bool QShowMessageDlg::CreateCtrl()
{
    if (!CreateParts(176, true, tr("Show Details"), tr("Close")))
        return false;
    m_pMsgLabel->setStyleSheet(QStringLiteral("QLabel{color:#333333;font-size:14px;font-family:FZShuSong-Z01S;}"));
    m_pMsgLabel->setAlignment(Qt::AlignCenter);
    m_pDetailsBtn->setFixedSize(101, 30);
    m_pCloseBtn->setFixedSize(101, 30);
    m_pLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pDetails->setStyleSheet(QStringLiteral("QTextEdit{color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}"));
    m_pDetails->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pDetails->setEnabled(false);
    return true;
}

bool QShowMessageDlg::CreateLayout()
{
    if (!LayOutParts(40, 22, QStringLiteral("DRUX CAPTURE")))
        return false;
    // Icon and message keep to the left; the button strip spans the upper
    // part from edge to edge.
    m_pContentRow->addStretch();
    m_pUpperLayout->setContentsMargins(0, 0, 0, 0);
    return true;
}

void QShowMessageDlg::SetInfo(QString strText, QString strDetails, QString strTitle, int nType)
{
    if (!SetTexts(strText, strDetails, strTitle))
        return;
    // With no details there is nothing to expand, so the details button goes and the close button
    // reads OK. Otherwise it keeps the text "Close".
    if (strDetails.isEmpty() && m_pCloseBtn) {
        if (m_pDetailsBtn)
            m_pDetailsBtn->hide();
        // The only button left takes the primary look.
        m_pCloseBtn->setStyleSheet(QPushButtonExColor::PrimaryStyleSheet(QStringLiteral("QPushButtonEx")));
        // Translations are looked up by the exact source text, so the spaces in " OK " are part of
        // its key.
        m_pCloseBtn->setText(nType == 2 ? tr(" OK ") : tr("OK"));
    }
    // A type outside 0 to 2 leaves the icon as it was.
    if (m_pIconLabel && nType >= 0 && nType <= 2)
        m_pIconLabel->setPixmap(QPixmap(QMessagePane::IconPath(nType)));
    if (m_pCloseBtn) {
        m_pCloseBtn->setFocus();
        // This has to follow setText, which replaces a button's shortcut with the one its text
        // defines.
        m_pCloseBtn->setShortcut(QKeySequence(QKeySequence::InsertParagraphSeparator));
    }
}

// The size passed here repeats the one InitWidget fixes, so the two must change together.
void QShowMessageDlg::OnBtnDetails()
{
    // The line above the details stays hidden in this dialog.
    ToggleDetails(false, tr("Show Details"), tr("Hide Details"), QSize(414, 210), 340);
}

void QShowMessageDlg::OnBtnClose()
{
    accept();
}
