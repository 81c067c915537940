/*
 * Combo box with a fixed look and height that can select an item by its user data. The constructor
 * joins the box rules, the shared scroll bar rules and one text colour into a single style sheet.
 */
#include "QComboBoxEx.h"

#include "QScrollAreaEx.h"

#include <QWheelEvent>

QComboBoxEx::QComboBoxEx(QWidget* parent, COMBOBOX_STYLE eStyle)
    : QComboBox(parent)
{
    // Every box rule below selects by this name; a caller that gives the box another one loses the
    // styling.
    setObjectName(QStringLiteral("QComboBoxEx"));
    QString sheet = QStringLiteral(
        "#QComboBoxEx{padding-left:2px;padding-right:0px;border-image:url(:/JAS/Resources/ComboBox/inputbox.png) 5;border-width:5;}"
        "#QComboBoxEx:pressed{padding-left:2px;padding-right:0px;border-image:url(:/JAS/Resources/ComboBox/inputbox_hov.png) 5;border-width:5;}"
        "#QComboBoxEx:hover{padding-left:2px;padding-right:0px;border-image:url(:/JAS/Resources/ComboBox/inputbox_hov.png) 5;border-width:5;}"
        "#QComboBoxEx:disabled{padding-left:2px;padding-right:0px;border-image:url(:/JAS/Resources/ComboBox/inputbox_dis.png) 5;border-width:5;}"
        "#QComboBoxEx::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:15px;"
        "border-left-style:solid;border-left-color:darkgray;border-left-width:0px;}"
        "#QComboBoxEx::down-arrow{subcontrol-origin:content;subcontrol-position:center;position:relative;left:1px;"
        "image:url(:/JAS/Resources/ComboBox/DownArrow.png);width:26px;height:26px;}"
        "#QComboBoxEx::down-arrow:disabled,#QComboBoxEx::down-arrow:off{image:url(:/JAS/Resources/ComboBox/DownArrowDisable.png);}");
    sheet += QScrollAreaEx::ScrollBarStyleSheet();
    if (eStyle == COMBOBOX_STYLE_DARK)
        sheet += QStringLiteral("#QComboBoxEx{color:#333333;font-size:13px;font-family:FZShuSong-Z01S;}");
    else if (eStyle == COMBOBOX_STYLE_GRAY)
        sheet += QStringLiteral("#QComboBoxEx{color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}");
    // Set once, after all parts are joined, because each setStyleSheet call replaces the sheet
    // before it.
    setStyleSheet(sheet);
    setFixedHeight(26);
}

QComboBoxEx::~QComboBoxEx() = default;

// Searches from the top and stops at the first match, so with duplicate data the lowest index
// wins: data 5, 7, 7 searched for 7 selects index 1. An empty box is left unchanged.
void QComboBoxEx::SetCurrentIndexByData(QVariant vData)
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i, Qt::UserRole) == vData) {
            setCurrentIndex(i);
            return;
        }
    }
}

void QComboBoxEx::wheelEvent(QWheelEvent* e)
{
    // Swallowed: the wheel neither changes the item nor scrolls the page
    // that holds the box.
    if (e)
        e->accept();
}
