/*
 * Gives a scroll area image-based scroll bars by installing a style sheet at construction. The
 * rules come from a static method, so other widgets can install the same look without being a
 * QScrollAreaEx.
 */
#include "QScrollAreaEx.h"

QScrollAreaEx::QScrollAreaEx(QWidget* parent)
    : QScrollArea(parent)
{
    setStyleSheet(ScrollBarStyleSheet());
}

QScrollAreaEx::~QScrollAreaEx() = default;

QString QScrollAreaEx::ScrollBarStyleSheet()
{
    // For each orientation the pressed rule follows the hover rule. Both match while the handle is
    // held under the mouse, and with equal weight the later one wins, so this order keeps the
    // pressed image visible. The line buttons and arrows are given zero size, leaving the handle
    // the whole length of the bar. The 20-pixel minimum keeps the handle large enough to grab when
    // the content is very long.
    return QStringLiteral(
        "QScrollBar:vertical{border-image:url(:/JAS/Resources/scrollbar/scrollbar.png);width:10px;margin:0px 0px 0px 0px;}"
        "QScrollBar::handle:vertical{border-image:url(:/JAS/Resources/scrollbar/scrollbar.png);border-radius:0px;min-height:20px;}"
        "QScrollBar::handle:vertical:hover{border-image:url(:/JAS/Resources/scrollbar/scrollbar_hov.png);border-radius:0px;}"
        "QScrollBar::handle:vertical:pressed{border-image:url(:/JAS/Resources/scrollbar/scrollbar_sel.png);border-radius:0px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{width:0px;height:0px;}"
        "QScrollBar::add-line:vertical:hover,QScrollBar::sub-line:vertical:hover{width:0px;height:0px;}"
        "QScrollBar::up-arrow:vertical,QScrollBar::down-arrow:vertical{width:0px;height:0px;}"
        "QScrollBar::up-arrow:vertical:hover,QScrollBar::down-arrow:vertical:hover{width:0px;height:0px;}"
        "QScrollBar:horizontal{border-image:url(:/JAS/Resources/scrollbar/scrollbar2.png);height:10px;margin:0px 0px 0px 0px;}"
        "QScrollBar::handle:horizontal{border-image:url(:/JAS/Resources/scrollbar/scrollbar2.png);border-radius:0px;min-width:20px;}"
        "QScrollBar::handle:horizontal:hover{border-image:url(:/JAS/Resources/scrollbar/scrollbar2_hov.png);border-radius:0px;}"
        "QScrollBar::handle:horizontal:pressed{border-image:url(:/JAS/Resources/scrollbar/scrollbar2_sel.png);border-radius:0px;}"
        "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0px;height:0px;}"
        "QScrollBar::add-line:horizontal:hover,QScrollBar::sub-line:horizontal:hover{width:0px;height:0px;}"
        "QScrollBar::up-arrow:horizontal,QScrollBar::down-arrow:horizontal{width:0px;height:0px;}"
        "QScrollBar::up-arrow:horizontal:hover,QScrollBar::down-arrow:horizontal:hover{width:0px;height:0px;}");
}
