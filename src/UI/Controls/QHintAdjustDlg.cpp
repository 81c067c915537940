/*
 * Shows a message with two buttons, Ignore and To Adjust, in a fixed 400 by 200 dialog. The base
 * constructor builds the frame first, then InitWidget here fills the content tile through
 * SetLayoutEx. Both buttons emit SigBtnAccepted and then accept the dialog, so the signal's flag,
 * and not the result of exec, tells which was pressed.
 */
#include "QHintAdjustDlg.h"

#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <new>

QHintAdjustDlg::QHintAdjustDlg(QWidget* parent, QString strTitle, QString strMsg)
    : QDialogEx(0, parent)
{
    if (!InitWidget())
        return;
    // Comes after InitWidget, which makes the label that takes the message.
    SetMsgText(strTitle, strMsg);
    setFocus();
}

QHintAdjustDlg::~QHintAdjustDlg()
{
    Release();
}

bool QHintAdjustDlg::InitWidget()
{
    setObjectName(QStringLiteral("QHintAdjustDlg"));
    setFixedSize(400, 200);
    m_pMsgLabel = new (std::nothrow) QLabel(this);
    m_pIgnoreBtn = new (std::nothrow) QPushButtonEx(tr("Ignore"), this);
    m_pAdjustBtn = new (std::nothrow) QPushButtonExColor(tr("To Adjust"), this);
    if (!m_pMsgLabel || !m_pIgnoreBtn || !m_pAdjustBtn)
        return false;
    m_pMsgLabel->setTextFormat(Qt::PlainText);
    m_pMsgLabel->setStyleSheet(QStringLiteral("QLabel{color:#333333;font-size:13px;font-family:Segoe UI;}"));
    m_pAdjustBtn->setFixedSize(90, 30);
    m_pIgnoreBtn->setFixedSize(90, 30);
    if (!connect(m_pAdjustBtn, SIGNAL(clicked()), this, SLOT(OnAdjustBtnClicked()))
        || !connect(m_pIgnoreBtn, SIGNAL(clicked()), this, SLOT(OnCancelBtnClicked())))
        return false;
    m_pBtnRow = new (std::nothrow) QHBoxLayout;
    m_pMainLayout = new (std::nothrow) QVBoxLayout;
    if (!m_pBtnRow || !m_pMainLayout)
        return false;
    m_pBtnRow->addStretch();
    m_pBtnRow->addWidget(m_pIgnoreBtn);
    m_pBtnRow->addWidget(m_pAdjustBtn);
    m_pMainLayout->addWidget(m_pMsgLabel);
    m_pMainLayout->addLayout(m_pBtnRow);
    // Moves the label and buttons from the dialog into the content tile, which owns them from here
    // on.
    SetLayoutEx(m_pMainLayout);
    return true;
}

void QHintAdjustDlg::Release()
{
    // Owned by the dialog through Qt's parent chain.
    m_pMainLayout = nullptr;
    m_pMsgLabel = nullptr;
    m_pIgnoreBtn = nullptr;
    m_pAdjustBtn = nullptr;
}

void QHintAdjustDlg::SetMsgText(QString strTitle, QString strMsg)
{
    // strTitle is this method's own copy, so the space SetTitleText puts in front does not reach
    // the caller's string.
    SetTitleText(strTitle);
    if (m_pMsgLabel)
        m_pMsgLabel->setText(strMsg);
}

void QHintAdjustDlg::OnAdjustBtnClicked()
{
    // Sent before accept(), so a directly connected slot runs while exec is still waiting. Closing
    // by the title button sends no such signal.
    emit SigBtnAccepted(true);
    accept();
}

void QHintAdjustDlg::OnCancelBtnClicked()
{
    emit SigBtnAccepted(false);
    accept();
}

void QHintAdjustDlg::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event && event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QHintAdjustDlg::RefreshWidgetInfo()
{
    if (m_pAdjustBtn)
        m_pAdjustBtn->setText(tr("To Adjust"));
    if (m_pIgnoreBtn)
        m_pIgnoreBtn->setText(tr("Ignore"));
}
