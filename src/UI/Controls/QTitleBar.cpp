/*
 * Builds the title bar's controls and arranges them in one grid row over a background, with the
 * edition macro choosing between two sets of controls. CreateCtrl must succeed before
 * CreateLayout, which adds the controls without testing them, apart from the optional minimise
 * button. Both create only what is still null, so a repeated call does not duplicate widgets or
 * rows.
 */
#include "QTitleBar.h"

#include "QImageButton.h"
#include "QUbuntuCheck.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <new>

namespace {
#ifdef JAS_EDITION_MAIN
// The square buttons fill the bar's height here, while in the other branch they are 2 pixels lower
// than the bar.
const int kBarHeight = 34;
const int kBtnSize = 34;
#else
const int kBarHeight = 32;
const int kBtnSize = 30;
#endif
} // namespace

#ifdef JAS_EDITION_MAIN
QTitleBar::QTitleBar(QWidget* parent)
{
    Q_UNUSED(parent);
    InitWidget();
}
#else
QTitleBar::QTitleBar(QWidget* parent, bool bShowMinBtn)
    : m_bShowMinBtn(bShowMinBtn)
{
    Q_UNUSED(parent);
    // CreateLayout reads this to choose the button order, so it must be set before the bar is
    // built.
    m_bUbuntu = QUbuntuCheck::IsUbuntu();
    InitWidget();
}
#endif

QTitleBar::~QTitleBar() = default;

bool QTitleBar::CreateCtrl()
{
    // The front widget comes first because the controls below are created as its children.
    if (!CreateFront(kBarHeight))
        return false;
    m_pFront->setAttribute(Qt::WA_TranslucentBackground);
    if (!m_pIconLabel) {
        m_pIconLabel = new (std::nothrow) QLabel(m_pFront);
        if (!m_pIconLabel)
            return false;
#ifdef JAS_EDITION_MAIN
        m_pIconLabel->setFixedSize(34, 24);
        m_pIconLabel->setPixmap(QPixmap(QStringLiteral(":/JAS/Resources/JAS.png")));
#else
        // The side programs show their application icon here.
        m_pIconLabel->setFixedSize(24, 24);
        const QIcon icon = QApplication::windowIcon();
        // Without an application icon the label stays empty but still takes its 24 by 24 pixels,
        // so the title does not shift.
        if (!icon.isNull())
            m_pIconLabel->setPixmap(icon.pixmap(20, 20));
        m_pIconLabel->setAlignment(Qt::AlignCenter);
#endif
    }
#ifdef JAS_EDITION_MAIN
    if (!m_pMinBtn && !(m_pMinBtn = MakeTitleButton(m_pFront, QStringLiteral("min"), kBtnSize)))
        return false;
    if (!m_pMaxBtn && !(m_pMaxBtn = MakeMaxButton(m_pFront, kBtnSize)))
        return false;
#else
    // When bShowMinBtn is false the pointer stays null, which CreateLayout takes as the sign to
    // leave the button out.
    if (m_bShowMinBtn && !m_pMinBtn && !(m_pMinBtn = MakeTitleButton(m_pFront, QStringLiteral("min"), kBtnSize)))
        return false;
    if (!m_pTitleLabel) {
        m_pTitleLabel = new (std::nothrow) QLabel(m_pFront);
        if (!m_pTitleLabel)
            return false;
        m_pTitleLabel->setTextFormat(Qt::PlainText);
        m_pTitleLabel->setFixedHeight(kBarHeight);
        m_pTitleLabel->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:14px;font-family:Segoe UI;}"));
    }
#endif
    if (!m_pCloseBtn && !(m_pCloseBtn = MakeTitleButton(m_pFront, QStringLiteral("title_close"), kBtnSize)))
        return false;
    return CreateBackground(kBarHeight);
}

bool QTitleBar::CreateLayout()
{
    if (!m_pBtnLayout) {
        if (!(m_pBtnLayout = NewTightRow()))
            return false;
#ifdef JAS_EDITION_MAIN
        m_pBtnLayout->addStretch();
        m_pBtnLayout->addWidget(m_pMinBtn);
        m_pBtnLayout->addWidget(m_pMaxBtn);
        m_pBtnLayout->addWidget(m_pCloseBtn);
        m_pBtnLayout->addSpacing(3);
#else
        // On Ubuntu close comes first and no stretch precedes it, so the buttons sit at the left.
        // Elsewhere the leading stretch pushes them to the right, with close last.
        if (m_bUbuntu) {
            m_pBtnLayout->addWidget(m_pCloseBtn);
            if (m_pMinBtn)
                m_pBtnLayout->addWidget(m_pMinBtn);
            m_pBtnLayout->addSpacing(3);
        } else {
            m_pBtnLayout->addStretch();
            if (m_pMinBtn)
                m_pBtnLayout->addWidget(m_pMinBtn);
            m_pBtnLayout->addWidget(m_pCloseBtn);
            m_pBtnLayout->addSpacing(3);
        }
#endif
    }
    if (!m_pMenuLayout) {
        if (!(m_pMenuLayout = NewTightRow()))
            return false;
        m_pMenuLayout->addSpacing(8);
        m_pMenuLayout->addWidget(m_pIconLabel);
#ifndef JAS_EDITION_MAIN
        m_pMenuLayout->addSpacing(4);
        m_pMenuLayout->addWidget(m_pTitleLabel);
#endif
    }
    if (!m_pLeftLayout) {
        if (!(m_pLeftLayout = NewTightRow()))
            return false;
        m_pLeftLayout->addLayout(m_pMenuLayout);
        // The trailing stretch takes up the spare width and keeps the icon, and the title where
        // there is one, at the left of the column.
        m_pLeftLayout->addStretch();
    }
    if (!m_pFrontLayout) {
        m_pFrontLayout = new (std::nothrow) QGridLayout;
        if (!m_pFrontLayout)
            return false;
        // The grid keeps 3 pixels free at each side, in addition to the spacing inside the rows.
        m_pFrontLayout->setContentsMargins(3, 0, 3, 0);
#ifdef JAS_EDITION_MAIN
        m_pFrontLayout->addLayout(m_pLeftLayout, 0, 0);
        // The spacer fills the middle column only: made after the buttons, it
        // lies above them, and over their column it would take every click
        // and hover meant for minimise, maximise and close.
        m_pFrontLayout->addWidget(m_pSpacer, 0, 1);
        m_pFrontLayout->addLayout(m_pBtnLayout, 0, 2);
#else
        // On Ubuntu the buttons lead and the title follows them.
        if (m_bUbuntu) {
            m_pFrontLayout->addLayout(m_pBtnLayout, 0, 0);
            m_pFrontLayout->addLayout(m_pLeftLayout, 0, 1);
            m_pFrontLayout->addWidget(m_pSpacer, 0, 2);
        } else {
            m_pFrontLayout->addLayout(m_pLeftLayout, 0, 0);
            m_pFrontLayout->addWidget(m_pSpacer, 0, 1);
            m_pFrontLayout->addLayout(m_pBtnLayout, 0, 2);
        }
#endif
        m_pFront->setLayout(m_pFrontLayout);
    }
    return LayOverBackground();
}

// The window title is set in every edition, but only the side programs have a label to show it in
// the bar. The parameter is a non-const reference, so a temporary string cannot be passed, though
// the text is not changed.
void QTitleBar::SetTitleText(QString& strTitle)
{
    setWindowTitle(strTitle);
#ifndef JAS_EDITION_MAIN
    if (m_pTitleLabel)
        m_pTitleLabel->setText(strTitle);
#endif
}

#ifdef JAS_EDITION_MAIN
// Handles a left double-click by position; other buttons are ignored.
void QTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    m_ptPress = event->localPos().toPoint();
    // The closing zone has the icon's size and starts at the bar's top left corner. With 34 by 24,
    // a double-click at (33, 10) closes, while (34, 10) or (10, 24) goes to OnClickedMaxSize. The
    // fixed size stands in when there is no icon label.
    const QSize iconSize = m_pIconLabel ? m_pIconLabel->size() : QSize(34, 24);
    if (QRect(QPoint(0, 0), iconSize).contains(m_ptPress))
        OnClickedClose();
    else if (rect().contains(m_ptPress))
        OnClickedMaxSize();
}
#endif
