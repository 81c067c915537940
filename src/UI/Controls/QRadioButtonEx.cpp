/*
 * Builds a radio button whose indicator is drawn from resource images. The constructors start the
 * base without a parent and leave the rest to InitStyle, which attaches the parent, names the
 * object and installs one style sheet. The edition macro decides which constructors exist and
 * whether a text colour is added.
 */
#include "QRadioButtonEx.h"

#ifdef JAS_EDITION_MAIN
QRadioButtonEx::QRadioButtonEx(const QString& strText, QWidget* parent)
    : QRadioButton(nullptr)
{
    setText(strText);
    InitStyle(parent, QRADIO_STYLE_DARK);
}

QRadioButtonEx::QRadioButtonEx(QWidget* parent, QRADIO_STYLE eStyle)
    : QRadioButton(nullptr)
{
    InitStyle(parent, eStyle);
}
#else
QRadioButtonEx::QRadioButtonEx(QWidget* parent)
    : QRadioButton(nullptr)
{
    // -1 equals none of the QRADIO_STYLE values, so no text rule is appended and the sheet styles
    // the indicator alone.
    InitStyle(parent, -1);
}
#endif

QRadioButtonEx::~QRadioButtonEx() = default;

void QRadioButtonEx::InitStyle(QWidget* parent, int nStyle)
{
    setParent(parent);
    // The selectors below match on this object name, so renaming the button later would drop its
    // whole look.
    setObjectName(QStringLiteral("QRadioButtonEx"));
    // The plain :disabled rule comes after unchecked:disabled, so it is what
    // a disabled checked button shows.
    QString sheet = QStringLiteral(
        "#QRadioButtonEx::indicator:unchecked{image:url(:/JAS/Resources/radiobox/radiobox.png);}"
        "#QRadioButtonEx::indicator:unchecked:hover{image:url(:/JAS/Resources/radiobox/radiobox_hov.png);}"
        "#QRadioButtonEx::indicator:unchecked:disabled{image:url(:/JAS/Resources/radiobox/radiobox_dis.png);}"
        "#QRadioButtonEx::indicator:checked{image:url(:/JAS/Resources/radiobox/radiobox_sel.png);}"
        "#QRadioButtonEx::indicator:checked:hover{image:url(:/JAS/Resources/radiobox/radiobox_sel_hov.png);}"
        "#QRadioButtonEx::indicator:disabled{image:url(:/JAS/Resources/radiobox/radiobox_sel_dis.png);}");
    if (nStyle == QRADIO_STYLE_DARK)
        sheet += QStringLiteral("#QRadioButtonEx{color:#333333;font-size:13px;font-family:FZShuSong-Z01S;}");
    else if (nStyle == QRADIO_STYLE_GRAY)
        sheet += QStringLiteral("#QRadioButtonEx{color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}");
    else if (nStyle == QRADIO_STYLE_GRAY_BOLD)
        sheet += QStringLiteral("#QRadioButtonEx{color:#666666;font-weight:bold;font-size:13px;font-family:FZShuSong-Z01S;}");
    setStyleSheet(sheet);
}
