/*
 * Arranges the shared title bar pieces with the window buttons and menus at the left, 34 pixels
 * high. The constructor runs InitWidget(), which calls back into CreateCtrl() and then
 * CreateLayout(); the second relies on the buttons and front made by the first. A double-click
 * goes through the same slot as the maximise button, and MaximizedGeometry() tells that slot which
 * area to fill.
 */
#include "QTitleBarUbuntu.h"

#include "QImageButton.h"
#include "QMenuBarEx.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <new>

QTitleBarUbuntu::QTitleBarUbuntu(QWidget* parent)
{
    Q_UNUSED(parent);
    // Called here and not in the base constructor, because only now do the virtual calls reach
    // this class's CreateCtrl() and CreateLayout().
    InitWidget();
}

QTitleBarUbuntu::~QTitleBarUbuntu() = default;

bool QTitleBarUbuntu::CreateCtrl()
{
    if (!m_pMenuBar) {
        // Outside every layout, beneath the background image.
        m_pMenuBar = new (std::nothrow) QMenuBarEx(this);
        if (!m_pMenuBar)
            return false;
        m_pMenuBar->setFixedHeight(34);
    }
    // The buttons below are children of the front, so it has to exist before them.
    if (!CreateFront(34))
        return false;
    if (!m_pMinBtn && !(m_pMinBtn = MakeTitleButton(m_pFront, QStringLiteral("min"), 34)))
        return false;
    if (!m_pMaxBtn && !(m_pMaxBtn = MakeMaxButton(m_pFront, 34)))
        return false;
    if (!m_pCloseBtn && !(m_pCloseBtn = MakeTitleButton(m_pFront, QStringLiteral("title_close"), 34)))
        return false;
    if (!CreateBackground(34))
        return false;
    // No layout of this bar places the spacer: shown, it would sit at the
    // front's top-left corner, above the buttons there, and take their
    // clicks and hovers.
    m_pSpacer->hide();
    // Comes after the background is made, so that the menu bar ends up at the bottom of the stack,
    // covered by the image.
    m_pMenuBar->lower();
    return true;
}

// Each part is built only while its pointer is null and its owner takes it over through
// addLayout() or setLayout().
bool QTitleBarUbuntu::CreateLayout()
{
    if (!m_pBtnLayout) {
        if (!(m_pBtnLayout = NewTightRow()))
            return false;
        m_pBtnLayout->addWidget(m_pCloseBtn);
        m_pBtnLayout->addWidget(m_pMinBtn);
        m_pBtnLayout->addWidget(m_pMaxBtn);
        // Three buttons of 34 pixels and this gap make the button row 105 pixels wide.
        m_pBtnLayout->addSpacing(3);
    }
    if (!m_pMenuLayout && !(m_pMenuLayout = NewTightRow()))
        return false;
    if (!m_pFrontLayout) {
        m_pFrontLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pFrontLayout)
            return false;
        m_pFrontLayout->setContentsMargins(0, 0, 3, 0);
        m_pFrontLayout->addLayout(m_pBtnLayout);
        m_pFrontLayout->addLayout(m_pMenuLayout);
        // The stretches take the remaining width and so keep buttons and menus at the left; menus
        // added later go into the row before them.
        m_pFrontLayout->addStretch();
        m_pFrontLayout->addStretch();
        m_pFront->setLayout(m_pFrontLayout);
    }
    return LayOverBackground();
}

void QTitleBarUbuntu::SetTitleText(QString& strTitle)
{
    setWindowTitle(strTitle);
}

// The rectangle spans every screen of the virtual desktop: two 1920 x 1080 screens side by side
// give a window of 3840 x 1080.
QRect QTitleBarUbuntu::MaximizedGeometry(QScreen* pScreen) const
{
    // The whole desktop, panels included.
    return pScreen->virtualGeometry();
}

void QTitleBarUbuntu::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!event)
        return;
    // The second press of a double-click arrives here and not in mousePressEvent(), so the drag
    // offset is refreshed for a move that follows with the button still down.
    m_ptPress = event->localPos().toPoint();
    OnClickedMaxSize();
}
