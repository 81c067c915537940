/*
 * Gives the bar its look in one sheet: the item spacing is bound to this object's name, the
 * pressed and hover images to the QMenuBar type.
 */
#include "QMenuBarEx.h"

QMenuBarEx::QMenuBarEx(QWidget* parent)
    : QMenuBar(parent)
{
    setObjectName(QStringLiteral("QMenuBarEx"));
    setStyleSheet(QStringLiteral(
        "#QMenuBarEx::item{spacing:30px;padding:1px 4px 1px 4px;background:transparent;border-radius:2px;}"
        "QMenuBar::item:pressed{image:url(:/JAS/Resources/navigation/navigation_sel.png);}"
        "QMenuBar::item:hover{image:url(:/JAS/Resources/navigation/navigation_hov.png);}"));
}

QMenuBarEx::~QMenuBarEx() = default;
