#include "QTitleBarUbuntu.h"

#include "QImageButton.h"
#include "QTitleBar.h"
#include "QMenuBarEx.h"
#include "QMenuEx.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <new>

QTitleBarUbuntu::QTitleBarUbuntu(QWidget* parent)
{
    Q_UNUSED(parent);
    InitWidget();
}

QTitleBarUbuntu::~QTitleBarUbuntu() = default;

bool QTitleBarUbuntu::InitWidget()
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWindowFlags(Qt::FramelessWindowHint);
    if (!CreateCtrl() || !CreateLayout())
        return false;
    return ConnectSlot();
}

bool QTitleBarUbuntu::CreateCtrl()
{
    if (!m_pMenuBar) {
        // Outside every layout, beneath the background image.
        m_pMenuBar = new (std::nothrow) QMenuBarEx(this);
        if (!m_pMenuBar)
            return false;
        m_pMenuBar->setFixedHeight(34);
    }
    if (!m_pFront) {
        m_pFront = new (std::nothrow) QWidget(this);
        if (!m_pFront)
            return false;
        m_pFront->setFixedHeight(34);
        m_pFront->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    if (!m_pMinBtn && !(m_pMinBtn = MakeTitleButton(m_pFront, QStringLiteral("min"), 34)))
        return false;
    if (!m_pMaxBtn && !(m_pMaxBtn = MakeMaxButton(m_pFront, 34)))
        return false;
    if (!m_pCloseBtn && !(m_pCloseBtn = MakeTitleButton(m_pFront, QStringLiteral("title_close"), 34)))
        return false;
    if (!m_pSpacer) {
        m_pSpacer = new (std::nothrow) QLabel(m_pFront);
        if (!m_pSpacer)
            return false;
        m_pSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // No layout of this bar places the spacer: shown, it would sit at
        // the front's top-left corner, above the buttons there, and take
        // their clicks and hovers.
        m_pSpacer->hide();
    }
    if (!m_pBackground && !(m_pBackground = MakeBackground(34)))
        return false;
    // The controls lie over the background image.
    m_pFront->raise();
    m_pMenuBar->lower();
    return true;
}

bool QTitleBarUbuntu::CreateLayout()
{
    if (!m_pBtnLayout) {
        m_pBtnLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pBtnLayout)
            return false;
        m_pBtnLayout->setContentsMargins(0, 0, 0, 0);
        m_pBtnLayout->setSpacing(0);
        m_pBtnLayout->addWidget(m_pCloseBtn);
        m_pBtnLayout->addWidget(m_pMinBtn);
        m_pBtnLayout->addWidget(m_pMaxBtn);
        m_pBtnLayout->addSpacing(3);
    }
    if (!m_pMenuLayout) {
        m_pMenuLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pMenuLayout)
            return false;
        m_pMenuLayout->setContentsMargins(0, 0, 0, 0);
        m_pMenuLayout->setSpacing(0);
    }
    if (!m_pFrontLayout) {
        m_pFrontLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pFrontLayout)
            return false;
        m_pFrontLayout->setContentsMargins(0, 0, 3, 0);
        m_pFrontLayout->addLayout(m_pBtnLayout);
        m_pFrontLayout->addLayout(m_pMenuLayout);
        m_pFrontLayout->addStretch();
        m_pFrontLayout->addStretch();
        m_pFront->setLayout(m_pFrontLayout);
    }
    if (!m_pRootLayout && !(m_pRootLayout = LayOverBackground(m_pBackground, m_pFront)))
        return false;
    return true;
}

bool QTitleBarUbuntu::ConnectSlot()
{
    return ConnectWindowButtons();
}

void QTitleBarUbuntu::SetTitleText(QString& strTitle)
{
    setWindowTitle(strTitle);
}

QImageButton* QTitleBarUbuntu::AddTitleBarMenu(QString strText, QMenuEx* pMenu)
{
    if (!pMenu || !m_pMenuLayout)
        return nullptr;
    QImageButton* pBtn = QTitleBar::NewMenuButton(strText, pMenu);
    if (pBtn)
        m_pMenuLayout->addWidget(pBtn);
    return pBtn;
}

QRect QTitleBarUbuntu::MaximizedGeometry(QScreen* pScreen) const
{
    // The whole desktop, panels included.
    return pScreen->virtualGeometry();
}

void QTitleBarUbuntu::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!event)
        return;
    m_ptPress = event->localPos().toPoint();
    OnClickedMaxSize();
}
