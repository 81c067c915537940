/*
 * Builds a message dialog with a foldable details text in steps for a derived class: CreateParts
 * makes the widgets, LayOutParts arranges them, ConnectSlot wires the buttons and SetTexts fills
 * in the content. CreateParts must come first, since the later steps use the pointers it sets.
 * ToggleDetails then flips the shared m_bDetailsHidden and hands the matching caption and size to
 * QMessagePane.
 */
#include "QDetailsMessageDlg.h"

#include "QMessagePane.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <new>

QDetailsMessageDlg::QDetailsMessageDlg(int nBottomStyle, QWidget* parent)
    : QDialogEx(nBottomStyle, parent)
{
}

QDetailsMessageDlg::~QDetailsMessageDlg()
{
    Release();
}

bool QDetailsMessageDlg::CreateParts(int nUpperHeight, bool bButtonBar, const QString& strDetailsBtn,
                                     const QString& strCloseBtn)
{
    // Each part is made only while its pointer is null, so a repeated call keeps what already
    // exists.
    if (!m_pUpper && !(m_pUpper = new (std::nothrow) QWidget(this)))
        return false;
    m_pUpper->setFixedHeight(nUpperHeight);
    if (!m_pIconLabel && !(m_pIconLabel = new (std::nothrow) QLabel(m_pUpper)))
        return false;
    if (!m_pMsgLabel) {
        m_pMsgLabel = new (std::nothrow) QLabel(m_pUpper);
        if (!m_pMsgLabel)
            return false;
        // Messages carry device and SDK texts: shown as they are.
        m_pMsgLabel->setTextFormat(Qt::PlainText);
    }
    if (bButtonBar && !m_pBtnBar && !(m_pBtnBar = QMessagePane::NewButtonBar(m_pUpper)))
        return false;
    // The strip has to be made before this choice, as it becomes the parent of both buttons when
    // present.
    QWidget* pBtnParent = m_pBtnBar ? m_pBtnBar : m_pUpper;
    if (!m_pDetailsBtn && !(m_pDetailsBtn = new (std::nothrow) QPushButtonExColor(strDetailsBtn, pBtnParent)))
        return false;
    if (!m_pCloseBtn && !(m_pCloseBtn = new (std::nothrow) QPushButtonEx(strCloseBtn, pBtnParent)))
        return false;
    if (!m_pLine && !(m_pLine = QMessagePane::NewDetailsLine(this)))
        return false;
    return m_pDetails || (m_pDetails = QMessagePane::NewDetailsText(this));
}

bool QDetailsMessageDlg::LayOutParts(int nLead, int nGap, QString strTitle)
{
    if (!m_pContentRow && !(m_pContentRow = QMessagePane::NewIconRow(m_pIconLabel, m_pMsgLabel, nLead, nGap)))
        return false;
    if (!m_pBtnRow) {
        m_pBtnRow = QMessagePane::NewButtonRow(m_pDetailsBtn, m_pCloseBtn, 10);
        if (!m_pBtnRow)
            return false;
        // The button row gets exactly one owner: the strip here, or the upper layout below when
        // there is no strip.
        if (m_pBtnBar)
            m_pBtnBar->setLayout(m_pBtnRow);
    }
    if (!m_pUpperLayout) {
        m_pUpperLayout = new (std::nothrow) QVBoxLayout;
        if (!m_pUpperLayout)
            return false;
        m_pUpperLayout->addLayout(m_pContentRow);
        if (m_pBtnBar)
            m_pUpperLayout->addWidget(m_pBtnBar);
        else
            m_pUpperLayout->addLayout(m_pBtnRow);
        m_pUpper->setLayout(m_pUpperLayout);
    }
    if (!m_pMainLayout) {
        m_pMainLayout = QMessagePane::NewColumn({m_pUpper, m_pLine, m_pDetails});
        if (!m_pMainLayout)
            return false;
        SetLayoutEx(m_pMainLayout);
    }
    SetTitleText(strTitle);
    return true;
}

bool QDetailsMessageDlg::ConnectSlot()
{
    // Call once: Qt keeps duplicate connections, so a second call would make one click run
    // OnBtnDetails twice.
    return connect(m_pDetailsBtn, SIGNAL(clicked()), this, SLOT(OnBtnDetails()))
        && connect(m_pCloseBtn, SIGNAL(clicked()), this, SLOT(OnBtnClose()));
}

bool QDetailsMessageDlg::SetTexts(const QString& strText, const QString& strDetails, const QString& strTitle)
{
    return QMessagePane::SetTexts(this, m_pMsgLabel, m_pDetails, strText, strDetails, strTitle);
}

void QDetailsMessageDlg::ToggleDetails(bool bWithLine, const QString& strShow, const QString& strHide,
                                       QSize szHidden, int nShownHeight)
{
    if (!m_pLine || !m_pDetails || !m_pDetailsBtn)
        return;
    // Flipped first, so the choices below read the new state. With szHidden 400x200 and
    // nShownHeight 350, the first call passes strHide and 400x350, the next strShow and 400x200.
    m_bDetailsHidden = !m_bDetailsHidden;
    QMessagePane::ShowDetails(this, !m_bDetailsHidden, bWithLine ? m_pLine : nullptr, m_pDetails, m_pDetailsBtn,
                              m_bDetailsHidden ? strShow : strHide, szHidden.width(),
                              m_bDetailsHidden ? szHidden.height() : nShownHeight);
}

void QDetailsMessageDlg::Release()
{
    // Nothing is deleted here; once these are null, ToggleDetails returns at its first check.
    m_pIconLabel = nullptr;
    m_pMsgLabel = nullptr;
    m_pDetailsBtn = nullptr;
    m_pCloseBtn = nullptr;
    m_pLine = nullptr;
    m_pDetails = nullptr;
}
