#include "QTitleBar.h"

#include "QImageButton.h"
#include "QUbuntuCheck.h"
#ifdef JAS_EDITION_MAIN
#include "QMenuEx.h"
#endif

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <new>

namespace {
#ifdef JAS_EDITION_MAIN
const int kBarHeight = 34;
const int kBtnSize = 34;
#else
const int kBarHeight = 32;
const int kBtnSize = 30;
#endif

#ifdef JAS_EDITION_MAIN
const int kMenuBtnWidth = 65;
const int kMenuBtnHeight = 30;
// Room on each side of a menu name: the hover and pressed images have a
// 5-pixel border, and the names need a gap between them to read apart.
const int kMenuTextMargin = 8;

// A drop-down menu button of the bar: 65 x 30, or wider when its name needs
// it; follows its name when the language changes.
class QTitleMenuButton : public QImageButton
{
public:
    QTitleMenuButton()
        : QImageButton(false)
    {
    }

    QSize sizeHint() const override
    {
        const int nText = fontMetrics().horizontalAdvance(text()) + 2 * kMenuTextMargin;
        return QSize(qMax(kMenuBtnWidth, nText), kMenuBtnHeight);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // QPushButton keeps itself pressed until its menu's event loop returns,
    // which is after the chosen entry has run: an entry that opens a modal
    // dialog would leave the button pressed for the dialog's whole life. A
    // press on this button only opens the menu, so with the menu closed the
    // button is drawn at rest.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (menu() && !menu()->isVisible())
            option.state &= ~QStyle::State_Sunken;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};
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
    m_bUbuntu = QUbuntuCheck::IsUbuntu();
    InitWidget();
}
#endif

QTitleBar::~QTitleBar() = default;

bool QTitleBar::InitWidget()
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWindowFlags(Qt::FramelessWindowHint);
    if (!CreateCtrl() || !CreateLayout())
        return false;
    return ConnectSlot();
}

bool QTitleBar::CreateCtrl()
{
    if (!m_pFront) {
        m_pFront = new (std::nothrow) QWidget(this);
        if (!m_pFront)
            return false;
        m_pFront->setFixedHeight(kBarHeight);
        m_pFront->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_pFront->setAttribute(Qt::WA_TranslucentBackground);
    }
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
    if (!m_pSpacer) {
        m_pSpacer = new (std::nothrow) QLabel(m_pFront);
        if (!m_pSpacer)
            return false;
        m_pSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    if (!m_pBackground && !(m_pBackground = MakeBackground(kBarHeight)))
        return false;
    // The controls lie over the background image.
    m_pFront->raise();
    return true;
}

bool QTitleBar::CreateLayout()
{
    if (!m_pBtnLayout) {
        m_pBtnLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pBtnLayout)
            return false;
        m_pBtnLayout->setContentsMargins(0, 0, 0, 0);
        m_pBtnLayout->setSpacing(0);
#ifdef JAS_EDITION_MAIN
        m_pBtnLayout->addStretch();
        m_pBtnLayout->addWidget(m_pMinBtn);
        m_pBtnLayout->addWidget(m_pMaxBtn);
        m_pBtnLayout->addWidget(m_pCloseBtn);
        m_pBtnLayout->addSpacing(3);
#else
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
        m_pMenuLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pMenuLayout)
            return false;
        m_pMenuLayout->setSpacing(0);
        m_pMenuLayout->setContentsMargins(0, 0, 0, 0);
        m_pMenuLayout->addSpacing(8);
        m_pMenuLayout->addWidget(m_pIconLabel);
#ifndef JAS_EDITION_MAIN
        m_pMenuLayout->addSpacing(4);
        m_pMenuLayout->addWidget(m_pTitleLabel);
#endif
    }
    if (!m_pLeftLayout) {
        m_pLeftLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pLeftLayout)
            return false;
        m_pLeftLayout->setContentsMargins(0, 0, 0, 0);
        m_pLeftLayout->setSpacing(0);
        m_pLeftLayout->addLayout(m_pMenuLayout);
        m_pLeftLayout->addStretch();
    }
    if (!m_pFrontLayout) {
        m_pFrontLayout = new (std::nothrow) QGridLayout;
        if (!m_pFrontLayout)
            return false;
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
    if (!m_pRootLayout && !(m_pRootLayout = LayOverBackground(m_pBackground, m_pFront)))
        return false;
    return true;
}

bool QTitleBar::ConnectSlot()
{
    return ConnectWindowButtons();
}

void QTitleBar::SetTitleText(QString& strTitle)
{
    setWindowTitle(strTitle);
#ifndef JAS_EDITION_MAIN
    if (m_pTitleLabel)
        m_pTitleLabel->setText(strTitle);
#endif
}

#ifdef JAS_EDITION_MAIN
QImageButton* QTitleBar::NewMenuButton(const QString& strText, QMenuEx* pMenu)
{
    QImageButton* pBtn = new (std::nothrow) QTitleMenuButton();
    if (!pBtn)
        return nullptr;
    pBtn->setFlat(true);
    pBtn->SetBtnImage(QString(), QStringLiteral(":/JAS/Resources/navigation/navigation_hov.png"),
                      QStringLiteral(":/JAS/Resources/navigation/navigation_sel.png"), QString());
    pBtn->setText(strText);
    pBtn->setMenu(pMenu);
    pBtn->setFocusPolicy(Qt::NoFocus);
    // 65 x 30; a name too wide for that (a wide fallback family) widens its
    // own button instead of touching its neighbour's.
    pBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pBtn->setMinimumSize(kMenuBtnWidth, kMenuBtnHeight);
    pBtn->setMaximumHeight(kMenuBtnHeight);
    QPalette pal = pBtn->palette();
    pal.setColor(QPalette::All, QPalette::ButtonText, Qt::white);
    pBtn->setPalette(pal);
    QFont f = pBtn->font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(16);
    pBtn->setFont(f);
    // The menu holds the pointer while it is open, so the button never sees
    // the pointer leave: without this it keeps its hover image after the
    // menu closed somewhere else. Queued: the button's own press state ends
    // only after the menu's event loop has returned.
    QObject::connect(pMenu, &QMenu::aboutToHide, pBtn,
                     [pBtn]() {
                         if (!pBtn->rect().contains(pBtn->mapFromGlobal(QCursor::pos())))
                             pBtn->setAttribute(Qt::WA_UnderMouse, false);
                         pBtn->update();
                     },
                     Qt::QueuedConnection);
    return pBtn;
}

QImageButton* QTitleBar::AddTitleBarMenu(QString strText, QMenuEx* pMenu)
{
    if (!pMenu || !m_pMenuLayout)
        return nullptr;
    QImageButton* pBtn = NewMenuButton(strText, pMenu);
    if (pBtn)
        m_pMenuLayout->addWidget(pBtn);
    return pBtn;
}

void QTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    m_ptPress = event->localPos().toPoint();
    const QSize iconSize = m_pIconLabel ? m_pIconLabel->size() : QSize(34, 24);
    if (QRect(QPoint(0, 0), iconSize).contains(m_ptPress))
        OnClickedClose();
    else if (rect().contains(m_ptPress))
        OnClickedMaxSize();
}
#endif
