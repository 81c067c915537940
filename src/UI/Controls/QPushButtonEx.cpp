/*
 * Gives a push button its images, text colours and font through one style sheet built at compile
 * time. The three constructors differ only in icon and text and share InitStyle.
 */
#include "QPushButtonEx.h"

namespace {
#ifdef JAS_EDITION_FIRMWARE
#define JAS_BTN_FONT "Segoe UI"
#else
#define JAS_BTN_FONT "FZShuSong-Z01S"
#endif
// Adjacent literals join into one rule; state is empty for the normal look or a pseudo-state such
// as ":hover".
#define JAS_BTN_RULE(state, image, color)                                                          \
    "#QPushButtonEx" state "{border-image:url(:/JAS/Resources/btn/" image ") 1 1 1 1 stretch stretch;" \
    "border-width:2;font-size:14px;border-radius:2px;font-family:" JAS_BTN_FONT ";color:" color ";}"
// A pressed button under the cursor matches both :hover and :pressed; the later rule wins, so
// :pressed must follow.
const char* const kSheet = JAS_BTN_RULE("", "btn1.png", "#666666") JAS_BTN_RULE(":hover", "btn1_hov.png", "#3876cb")
    JAS_BTN_RULE(":pressed", "btn1_sel.png", "#2d5fa4") JAS_BTN_RULE(":disabled", "btn1_dis.png", "#cccccc");
} // namespace

QPushButtonEx::QPushButtonEx(QWidget* parent)
    : QIndexPushButton(QIcon(), QString())
{
    InitStyle(parent);
}

QPushButtonEx::QPushButtonEx(const QString& strText, QWidget* parent)
    : QIndexPushButton(QIcon(), strText)
{
    InitStyle(parent);
}

QPushButtonEx::QPushButtonEx(const QIcon& icon, const QString& strText, QWidget* parent)
    : QIndexPushButton(icon, strText)
{
    InitStyle(parent);
}

QPushButtonEx::~QPushButtonEx() = default;

void QPushButtonEx::InitStyle(QWidget* parent)
{
    // The sheet selects by this object name, so renaming the button drops its styling.
    setObjectName(QStringLiteral("QPushButtonEx"));
    setStyleSheet(QString::fromLatin1(kSheet));
    setParent(parent);
#ifdef JAS_EDITION_MAIN
    InitFont();
#endif
}

#ifdef JAS_EDITION_MAIN
void QPushButtonEx::InitFont()
{
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(14);
    setFont(f);
}
#endif
