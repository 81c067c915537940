/*
 * Makes a dock widget without a native frame or visible border; its sheet matches through the
 * object name set here.
 */
#include "QDockWidgetEx.h"

QDockWidgetEx::QDockWidgetEx(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
{
    setObjectName(QStringLiteral("QDockWidgetEx"));
    setStyleSheet(QStringLiteral("#QDockWidgetEx{border-width:0px;border-style:solid;border-color:#b5b5b5;}"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

QDockWidgetEx::~QDockWidgetEx() = default;
