/*
 * Styles a line edit according to the edition and sends its text out on Enter and on focus loss.
 * In the main edition a flag, cleared on focus gain and set by the selecting click, decides
 * whether a click selects everything or places the cursor.
 */
#include "QLineEditEx.h"

#include <QKeyEvent>
#include <QMouseEvent>

QLineEditEx::QLineEditEx(QWidget* parent)
    : QLineEdit(parent)
{
    InitStyle();
}

QLineEditEx::QLineEditEx(const QString& strText, QWidget* parent)
    : QLineEdit(strText, parent)
{
    InitStyle();
}

QLineEditEx::~QLineEditEx() = default;

void QLineEditEx::InitStyle()
{
    // The sheet's rules select by this name, so a renamed field loses them.
    setObjectName(QStringLiteral("QLineEditEx"));
    QString sheet = QStringLiteral(
        "#QLineEditEx{image:url(:/JAS/Resources/inputbox/inputbox.png);}"
        "#QLineEditEx:hover:focus{image:url(:/JAS/Resources/inputbox/inputbox_hov.png);}"
        "#QLineEditEx:disabled{image:url(:/JAS/Resources/inputbox/inputbox_dis.png);}");
#if defined(JAS_EDITION_MAIN)
    setStyleSheet(sheet);
    InitFont();
#elif defined(JAS_EDITION_FIRMWARE)
    sheet += QStringLiteral("#QLineEditEx{color:#666666;font-family:Segoe UI;font-size:14px;}");
    setStyleSheet(sheet);
#else
    sheet += QStringLiteral("#QLineEditEx{color:#666666;font-family:Segoe UI;font-size:13px;}");
    setStyleSheet(sheet);
#endif
}

#ifdef JAS_EDITION_MAIN
void QLineEditEx::InitFont()
{
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(14);
    setFont(f);
}

void QLineEditEx::mousePressEvent(QMouseEvent* event)
{
    if (!event)
        return;
    // If text is already selected, the click just places the cursor and the flag stays clear, so
    // the click after it selects everything.
    if (!hasSelectedText() && !m_bFirstClick) {
        // The first click after the field gains focus selects everything,
        // so a typed value replaces the old one.
        selectAll();
        m_bFirstClick = true;
        return;
    }
    setCursorPosition(cursorPositionAt(event->pos()));
}

void QLineEditEx::focusInEvent(QFocusEvent* event)
{
    m_bFirstClick = false;
    QLineEdit::focusInEvent(event);
}
#endif

void QLineEditEx::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. The signal goes out before
    // Qt handles the key, hence before returnPressed().
    if (event && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        emit SigEnterKeyPress(text());
    QLineEdit::keyPressEvent(event);
}

void QLineEditEx::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit SigFocusOutEvent(text());
}
