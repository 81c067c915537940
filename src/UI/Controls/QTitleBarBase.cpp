/*
 * Builds and drives what title bars share. A derived bar calls InitWidget(), which runs that bar's
 * CreateCtrl() and CreateLayout() and then wires the buttons. CreateFront() has to come before
 * CreateBackground(), and both before LayOverBackground(), because each uses the widgets made
 * earlier. Afterwards the mouse handlers share m_ptPress and m_bDrag, and the button slots act on
 * the window that ParentWindow() finds at that moment.
 */
#include "QTitleBarBase.h"

#include "QImageButton.h"
#ifdef JAS_EDITION_MAIN
#include "QTitleMenuButton.h"
#endif

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <new>

// The two corner points are inclusive, so the first normal rectangle is 1024 x 768; maximising a
// window overwrites it. InitWidget() cannot be called from here: its creation steps are pure
// virtual until the derived constructor runs.
QTitleBarBase::QTitleBarBase()
    : QWidget(nullptr)
#ifdef JAS_EDITION_MAIN
    , m_rcNormal(QPoint(0, 0), QPoint(1023, 767))
#endif
{
    QPalette pal = palette();
    pal.setColor(backgroundRole(), QColor(62, 134, 227));
    setPalette(pal);
    // Without auto-fill the palette colour set above would not be painted.
    setAutoFillBackground(true);
}

QTitleBarBase::~QTitleBarBase() = default;

QWidget* QTitleBarBase::ParentWindow() const
{
    // Asked of the parent, because window() on a bar without a parent returns the bar itself, and
    // the slots would then minimise or close the bar. Null makes them do nothing.
    return parentWidget() ? parentWidget()->window() : nullptr;
}

QImageButton* QTitleBarBase::MakeTitleButton(QWidget* pParent, const QString& strBase, int nSize)
{
    QImageButton* pBtn = new (std::nothrow) QImageButton(false);
    if (!pBtn)
        return nullptr;
    pBtn->setParent(pParent);
    pBtn->setFixedSize(nSize, nSize);
    pBtn->setFocusPolicy(Qt::NoFocus);
    const QString base = QStringLiteral(":/JAS/Resources/dialog/") + strBase;
    // Four files share one stem: "min" gives min.png, min_hov.png, min_sel.png and min_dis.png, so
    // a new button needs the whole set in the resources.
    pBtn->SetBtnImage(base + ".png", base + "_hov.png", base + "_sel.png", base + "_dis.png");
    return pBtn;
}

bool QTitleBarBase::InitWidget()
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWindowFlags(Qt::FramelessWindowHint);
    if (!CreateCtrl() || !CreateLayout())
        return false;
    // Reached once per bar: a second pass would connect the same signals again and each click
    // would be handled twice.
    return ConnectWindowButtons();
}

// The null test makes a repeated call harmless; the height of the first call then stays.
bool QTitleBarBase::CreateFront(int nHeight)
{
    if (!m_pFront) {
        m_pFront = new (std::nothrow) QWidget(this);
        if (!m_pFront)
            return false;
        m_pFront->setFixedHeight(nHeight);
        m_pFront->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    return true;
}

// Needs CreateFront() to have succeeded, since the spacer becomes a child of the front and the
// front is raised at the end.
bool QTitleBarBase::CreateBackground(int nHeight)
{
    if (!m_pSpacer) {
        m_pSpacer = new (std::nothrow) QLabel(m_pFront);
        if (!m_pSpacer)
            return false;
        m_pSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    if (!m_pBackground) {
        m_pBackground = new (std::nothrow) QLabel(this);
        if (!m_pBackground)
            return false;
        m_pBackground->setFixedHeight(nHeight);
        m_pBackground->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_pBackground->setObjectName(QStringLiteral("mainback"));
        m_pBackground->setStyleSheet(
            QStringLiteral("#mainback{border-image: url(:/JAS/Resources/dialog/dialog_title_middle.png);}"));
    }
    // The controls lie over the background image.
    m_pFront->raise();
    return true;
}

// The row has no parent yet. Whoever asks for it must add it to another layout or set it on a
// widget, which then takes ownership.
QHBoxLayout* QTitleBarBase::NewTightRow()
{
    QHBoxLayout* pRow = new (std::nothrow) QHBoxLayout;
    if (!pRow)
        return nullptr;
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->setSpacing(0);
    return pRow;
}

bool QTitleBarBase::LayOverBackground()
{
    // The root layout doubles as the mark that this step is done, so a repeated call changes
    // nothing.
    if (m_pRootLayout)
        return true;
    m_pRootLayout = new (std::nothrow) QGridLayout;
    if (!m_pRootLayout)
        return false;
    m_pRootLayout->setContentsMargins(0, 0, 0, 0);
    // Both widgets share cell (0, 0) and so get the same area; which one is on top comes from the
    // stacking order set in CreateBackground(), not from the order here.
    m_pRootLayout->addWidget(m_pBackground, 0, 0);
    m_pRootLayout->addWidget(m_pFront, 0, 0);
    setLayout(m_pRootLayout);
    return true;
}

// The minimise and maximise buttons may be missing, but a bar without a close button fails. The
// string-based connects are resolved at run time, so a renamed signal or slot shows up here as
// false and not as a build error.
bool QTitleBarBase::ConnectWindowButtons()
{
    if (m_pMinBtn && !connect(m_pMinBtn, SIGNAL(clicked()), this, SLOT(OnClickedMinSize())))
        return false;
#ifdef JAS_EDITION_MAIN
    if (m_pMaxBtn && !connect(m_pMaxBtn, SIGNAL(clicked()), this, SLOT(OnClickedMaxSize())))
        return false;
#endif
    if (!m_pCloseBtn || !connect(m_pCloseBtn, SIGNAL(clicked()), this, SLOT(OnClickedClose())))
        return false;
    if (m_pMinBtn && !connect(m_pMinBtn, SIGNAL(SigButtonPressed(int)), this, SLOT(OnPressedMinSize(int))))
        return false;
#ifdef JAS_EDITION_MAIN
    if (m_pMaxBtn && !connect(m_pMaxBtn, SIGNAL(SigButtonPressed(int)), this, SLOT(OnPressedMaxSize(int))))
        return false;
#endif
    return connect(m_pCloseBtn, SIGNAL(SigButtonPressed(int)), this, SLOT(OnPressedClose(int)));
}

void QTitleBarBase::OnClickedMinSize()
{
    emit SigTitleButtonClicked(2);
    if (QWidget* pWnd = ParentWindow())
        pWnd->showMinimized();
}

void QTitleBarBase::OnClickedClose()
{
    emit SigTitleButtonClicked(3);
    // Closing may delete the window together with this bar if the window is set to delete itself
    // on close, so nothing may touch members after this call.
    if (QWidget* pWnd = ParentWindow())
        pWnd->close();
}

void QTitleBarBase::OnPressedMinSize(int iButtonIndex)
{
    Q_UNUSED(iButtonIndex);
    // The flag of an earlier drag is not reset on release, so a press on a button has to clear it
    // before the pointer moves.
    m_bDrag = false;
}

void QTitleBarBase::OnPressedClose(int iButtonIndex)
{
    Q_UNUSED(iButtonIndex);
    m_bDrag = false;
}

void QTitleBarBase::mousePressEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    // Kept in the bar's coordinates, as the distance between the pointer and the bar's corner that
    // mouseMoveEvent() preserves.
    m_ptPress = event->localPos().toPoint();
    m_bDrag = rect().contains(m_ptPress);
}

void QTitleBarBase::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* pWnd = ParentWindow();
    if (!pWnd || !event || !m_bDrag || (pWnd->windowState() & Qt::WindowMaximized))
        return;
#ifdef JAS_EDITION_MAIN
    // OnClickedMaxSize() maximises by setting a geometry, which does not set Qt::WindowMaximized,
    // so the window state tested above is not enough.
    if (IsMaximized())
        return;
#endif
    // Press at (100, 10), pointer now at global (500, 310): the window goes to (400, 300). This
    // treats the bar's corner as the window's corner, so the bar must sit at the window's top
    // left.
    pWnd->move(event->globalPos() - m_ptPress);
}

#ifdef JAS_EDITION_MAIN
// Not a pure query: an even counter is set back to 0. Asking again gives the same answer, since 0
// is even too.
bool QTitleBarBase::IsMaximized()
{
    if (m_nMaxCount % 2 != 0)
        return false;
    m_nMaxCount = 0;
    return true;
}

QImageButton* QTitleBarBase::MakeMaxButton(QWidget* pParent, int nSize)
{
    QImageButton* pBtn = MakeTitleButton(pParent, QStringLiteral("recovery"), nSize);
    if (!pBtn)
        return nullptr;
    pBtn->SetCheckable(true, QStringLiteral(":/JAS/Resources/dialog/max.png"),
                       QStringLiteral(":/JAS/Resources/dialog/max_hov.png"),
                       QStringLiteral(":/JAS/Resources/dialog/max_sel.png"));
    // Checked stands for a window at its normal size; OnClickedMaxSize() unchecks the button after
    // maximising.
    pBtn->SetCheck(true);
    return pBtn;
}

QImageButton* QTitleBarBase::AddTitleBarMenu(QString strText, QMenuEx* pMenu)
{
    // The menu row exists only after CreateLayout(), so menus can be added only to a finished bar.
    if (!pMenu || !m_pMenuLayout)
        return nullptr;
    QImageButton* pBtn = QTitleMenuButton::Create(strText, pMenu);
    if (pBtn)
        m_pMenuLayout->addWidget(pBtn);
    return pBtn;
}

QRect QTitleBarBase::MaximizedGeometry(QScreen* pScreen) const
{
    return pScreen->availableGeometry();
}

// The counter carries the state: it starts at 1 (normal), becomes 2 after maximising, is set to 0
// by IsMaximized() on the next click and ends at 1 again after restoring.
void QTitleBarBase::OnClickedMaxSize()
{
    QWidget* pWnd = ParentWindow();
    if (IsMaximized()) {
        emit SigTitleButtonClicked(1);
        if (pWnd) {
            pWnd->showNormal();
            pWnd->setGeometry(m_rcNormal);
        }
        if (m_pMaxBtn)
            m_pMaxBtn->SetCheck(true);
    } else {
        emit SigTitleButtonClicked(0);
        if (pWnd) {
            // Must be read before the window is resized, or restoring would bring back the
            // maximised rectangle.
            m_rcNormal = pWnd->geometry();
            if (QScreen* pScreen = QGuiApplication::primaryScreen())
                pWnd->setGeometry(MaximizedGeometry(pScreen));
        }
        if (m_pMaxBtn)
            m_pMaxBtn->SetCheck(false);
    }
    // Counted even when there is no parent window, so the button's look and the counter stay in
    // step.
    ++m_nMaxCount;
}

void QTitleBarBase::OnPressedMaxSize(int iButtonIndex)
{
    Q_UNUSED(iButtonIndex);
    m_bDrag = false;
}
#endif
