/*
 * Styles the menu by its class name, so that classes derived from it take the same look.
 */
#include "QMenuEx.h"

QMenuEx::QMenuEx(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("QMenuEx"));
    setStyleSheet(QStringLiteral("QMenuEx {background-color: #FFFFFF;font-size:13px;font-family:FZShuSong-Z01S}"
                                 "QMenuEx::item:selected{background-color: #3e86e3;}"));
}

QMenuEx::~QMenuEx() = default;
