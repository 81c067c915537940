/*
 * Styles the white-on-image button, with the look chosen at compile time for each edition. The
 * constructors pass icon and text to the base and leave the rest to InitStyle, which names the
 * button, sets the sheet and attaches the parent. The main edition takes its sheet from
 * PrimaryStyleSheet and also sets palette and font.
 */
#include "QPushButtonExColor.h"

#include <QPalette>

QPushButtonExColor::QPushButtonExColor(QWidget* parent)
    : QIndexPushButton(QIcon(), QString())
{
    InitStyle(parent);
}

QPushButtonExColor::QPushButtonExColor(const QString& strText, QWidget* parent)
    : QIndexPushButton(QIcon(), strText)
{
    InitStyle(parent);
}

QPushButtonExColor::QPushButtonExColor(const QIcon& icon, const QString& strText, QWidget* parent)
    : QIndexPushButton(icon, strText)
{
    InitStyle(parent);
}

QPushButtonExColor::~QPushButtonExColor() = default;

// Builds the sheet for a given object name, so "okBtn" yields rules starting with "#okBtn". The
// name must match the widget's object name exactly, or no rule applies.
QString QPushButtonExColor::PrimaryStyleSheet(const QString& strObjectName)
{
    const QString n = QStringLiteral("#") + strObjectName;
    return n + QStringLiteral("{border-image:url(:/JAS/Resources/btn/btn.png) 2;border-width:2;}")
        + n + QStringLiteral(":hover{border-image:url(:/JAS/Resources/btn/btn_hov.png) 2;border-width:2;}")
        + n + QStringLiteral(":pressed{border-image:url(:/JAS/Resources/btn/btn_sel.png) 2;border-width:2;}")
        + n + QStringLiteral(":pressed:hover{border-image:url(:/JAS/Resources/btn/btn_sel.png) 2;border-width:2;}")
        + n + QStringLiteral(":disabled{border-image:url(:/JAS/Resources/btn/btn_dis.png) 2;border-width:2;}")
        + n + QStringLiteral("{border-radius:2px;color:white;font-size:14px;font-family:FZShuSong-Z01S;}");
}

void QPushButtonExColor::InitStyle(QWidget* parent)
{
    // Must come before the sheet is built, because the main edition reads objectName() for its
    // selectors.
    setObjectName(QStringLiteral("QPushButtonExColor"));
#if defined(JAS_EDITION_MAIN)
    setStyleSheet(PrimaryStyleSheet(objectName()));
#elif defined(JAS_EDITION_FIRMWARE)
    // Sets images and borders only; text colour and font are left to what the button otherwise
    // inherits.
    setStyleSheet(QStringLiteral(
        "#QPushButtonExColor{border-image:url(:/JAS/Resources/btn/btn.png) 2;border-width:2;}"
        "#QPushButtonExColor:hover{border-image:url(:/JAS/Resources/btn/btn_hov.png) 2;border-width:2;}"
        "#QPushButtonExColor:pressed{border-image:url(:/JAS/Resources/btn/btn_sel.png) 2;border-width:2;}"
        "#QPushButtonExColor:pressed:hover{border-image:url(:/JAS/Resources/btn/btn_sel.png) 2;border-width:2;}"
        "#QPushButtonExColor:disabled{border-image:url(:/JAS/Resources/btn/btn_dis.png) 2;border-width:2;}"));
#else
    // Here :pressed beats :hover by coming later, without a combined rule.
    setStyleSheet(QStringLiteral(
        "#QPushButtonExColor{border-image:url(:/JAS/Resources/btn/btn.png) 1 1 1 1 stretch stretch;border-width:1;}"
        "#QPushButtonExColor:hover{border-image:url(:/JAS/Resources/btn/btn_hov.png) 1 1 1 1 stretch stretch;border-width:1;}"
        "#QPushButtonExColor:pressed{border-image:url(:/JAS/Resources/btn/btn_sel.png) 1 1 1 1 stretch stretch;border-width:1;}"
        "#QPushButtonExColor:disabled{border-image:url(:/JAS/Resources/btn/btn_dis.png) 1 1 1 1 stretch stretch;border-width:1;}"
        "#QPushButtonExColor{color:white;font-size:14px;font-family:FZShuSong-Z01S;}"));
#endif
    // The base constructor receives no parent, so it is attached here; with null the button stays
    // parentless and the caller owns it.
    setParent(parent);
#ifdef JAS_EDITION_MAIN
    InitFont();
#endif
}

#ifdef JAS_EDITION_MAIN
void QPushButtonExColor::InitFont()
{
    // Starts from a default palette and overrides just the button text colour.
    QPalette pal;
    pal.setColor(QPalette::All, QPalette::ButtonText, Qt::white);
    setPalette(pal);
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(14);
    setFont(f);
}
#endif
