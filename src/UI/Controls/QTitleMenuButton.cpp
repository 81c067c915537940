#include "QTitleMenuButton.h"

#include "QMenuEx.h"

#include <QCursor>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <new>

namespace {
const int kMenuBtnWidth = 65;
const int kMenuBtnHeight = 30;
// Room on each side of a menu name: the hover and pressed images have a
// 5-pixel border, and the names need a gap between them to read apart.
const int kMenuTextMargin = 8;
} // namespace

QTitleMenuButton::QTitleMenuButton()
    : QImageButton(false)
{
}

QSize QTitleMenuButton::sizeHint() const
{
    const int nText = fontMetrics().horizontalAdvance(text()) + 2 * kMenuTextMargin;
    return QSize(qMax(kMenuBtnWidth, nText), kMenuBtnHeight);
}

QSize QTitleMenuButton::minimumSizeHint() const
{
    return sizeHint();
}

// QPushButton keeps itself pressed until its menu's event loop returns,
// which is after the chosen entry has run: an entry that opens a modal
// dialog would leave the button pressed for the dialog's whole life. A press
// on this button only opens the menu, so with the menu closed the button is
// drawn at rest.
void QTitleMenuButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (menu() && !menu()->isVisible())
        option.state &= ~QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButton, option);
}

QImageButton* QTitleMenuButton::Create(const QString& strText, QMenuEx* pMenu)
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
