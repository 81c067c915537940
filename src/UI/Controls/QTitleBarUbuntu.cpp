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

namespace {
QImageButton* MakeTitleButton(QWidget* pParent, const QString& strBase)
{
    QImageButton* pBtn = new (std::nothrow) QImageButton(false);
    if (!pBtn)
        return nullptr;
    pBtn->setParent(pParent);
    pBtn->setFixedSize(34, 34);
    pBtn->setFocusPolicy(Qt::NoFocus);
    const QString base = QStringLiteral(":/JAS/Resources/dialog/") + strBase;
    pBtn->SetBtnImage(base + ".png", base + "_hov.png", base + "_sel.png", base + "_dis.png");
    return pBtn;
}
} // namespace

QTitleBarUbuntu::QTitleBarUbuntu(QWidget* parent)
    : QWidget(nullptr)
    , m_rcNormal(QPoint(0, 0), QPoint(1023, 767))
{
    Q_UNUSED(parent);
    QPalette pal = palette();
    pal.setColor(backgroundRole(), QColor(62, 134, 227));
    setPalette(pal);
    setAutoFillBackground(true);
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
    if (!m_pMinBtn && !(m_pMinBtn = MakeTitleButton(m_pFront, QStringLiteral("min"))))
        return false;
    if (!m_pMaxBtn) {
        m_pMaxBtn = MakeTitleButton(m_pFront, QStringLiteral("recovery"));
        if (!m_pMaxBtn)
            return false;
        m_pMaxBtn->SetCheckable(true, QStringLiteral(":/JAS/Resources/dialog/max.png"),
                                QStringLiteral(":/JAS/Resources/dialog/max_hov.png"),
                                QStringLiteral(":/JAS/Resources/dialog/max_sel.png"));
        m_pMaxBtn->SetCheck(true);
    }
    if (!m_pCloseBtn && !(m_pCloseBtn = MakeTitleButton(m_pFront, QStringLiteral("title_close"))))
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
    if (!m_pBackground) {
        m_pBackground = new (std::nothrow) QLabel(this);
        if (!m_pBackground)
            return false;
        m_pBackground->setFixedHeight(34);
        m_pBackground->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_pBackground->setObjectName(QStringLiteral("mainback"));
        m_pBackground->setStyleSheet(
            QStringLiteral("#mainback{border-image: url(:/JAS/Resources/dialog/dialog_title_middle.png);}"));
    }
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
    if (!m_pRootLayout) {
        m_pRootLayout = new (std::nothrow) QGridLayout;
        if (!m_pRootLayout)
            return false;
        m_pRootLayout->setContentsMargins(0, 0, 0, 0);
        m_pRootLayout->addWidget(m_pBackground, 0, 0);
        m_pRootLayout->addWidget(m_pFront, 0, 0);
        setLayout(m_pRootLayout);
    }
    return true;
}

bool QTitleBarUbuntu::ConnectSlot()
{
    return connect(m_pMinBtn, SIGNAL(clicked()), this, SLOT(OnClickedMinSize()))
        && connect(m_pMaxBtn, SIGNAL(clicked()), this, SLOT(OnClickedMaxSize()))
        && connect(m_pCloseBtn, SIGNAL(clicked()), this, SLOT(OnClickedClose()))
        && connect(m_pMinBtn, SIGNAL(SigButtonPressed(int)), this, SLOT(OnPressedMinSize(int)))
        && connect(m_pMaxBtn, SIGNAL(SigButtonPressed(int)), this, SLOT(OnPressedMaxSize(int)))
        && connect(m_pCloseBtn, SIGNAL(SigButtonPressed(int)), this, SLOT(OnPressedClose(int)));
}

QWidget* QTitleBarUbuntu::ParentWindow() const
{
    return parentWidget() ? parentWidget()->window() : nullptr;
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

bool QTitleBarUbuntu::IsMaximized()
{
    if (m_nMaxCount % 2 != 0)
        return false;
    m_nMaxCount = 0;
    return true;
}

void QTitleBarUbuntu::OnClickedMaxSize()
{
    QWidget* pWnd = ParentWindow();
    if (IsMaximized()) {
        emit SigTitleButtonClicked(1);
        if (pWnd) {
            pWnd->showNormal();
            pWnd->setGeometry(m_rcNormal);
        }
        m_pMaxBtn->SetCheck(true);
    } else {
        emit SigTitleButtonClicked(0);
        if (pWnd) {
            m_rcNormal = pWnd->geometry();
            // The whole desktop, panels included.
            if (QScreen* pScreen = QGuiApplication::primaryScreen())
                pWnd->setGeometry(pScreen->virtualGeometry());
        }
        m_pMaxBtn->SetCheck(false);
    }
    ++m_nMaxCount;
}

void QTitleBarUbuntu::OnClickedMinSize()
{
    emit SigTitleButtonClicked(2);
    if (QWidget* pWnd = ParentWindow())
        pWnd->showMinimized();
}

void QTitleBarUbuntu::OnClickedClose()
{
    emit SigTitleButtonClicked(3);
    if (QWidget* pWnd = ParentWindow())
        pWnd->close();
}

void QTitleBarUbuntu::OnPressedMinSize(int iButtonIndex)
{
    Q_UNUSED(iButtonIndex);
    m_bDrag = false;
}

void QTitleBarUbuntu::OnPressedMaxSize(int iButtonIndex)
{
    Q_UNUSED(iButtonIndex);
    m_bDrag = false;
}

void QTitleBarUbuntu::OnPressedClose(int iButtonIndex)
{
    Q_UNUSED(iButtonIndex);
    m_bDrag = false;
}

void QTitleBarUbuntu::mousePressEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    m_ptPress = event->localPos().toPoint();
    m_bDrag = rect().contains(m_ptPress);
}

void QTitleBarUbuntu::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* pWnd = ParentWindow();
    if (!pWnd || !event || !m_bDrag || (pWnd->windowState() & Qt::WindowMaximized) || IsMaximized())
        return;
    pWnd->move(event->globalPos() - m_ptPress);
}

void QTitleBarUbuntu::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!event)
        return;
    m_ptPress = event->localPos().toPoint();
    OnClickedMaxSize();
}
