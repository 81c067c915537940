/*
 * Styles a spin box with images for the frame and both step buttons, and emits SigSaveParam when a
 * mouse release reaches it. Changes made by keyboard or wheel do not pass through that handler, so
 * they emit nothing here.
 */
#include "QSpinBoxEx.h"

QSpinBoxEx::QSpinBoxEx(QWidget* parent)
    : QSpinBox(parent)
{
    setObjectName(QStringLiteral("QSpinBoxEx"));
    // The right padding keeps the number clear of the step buttons, which are anchored to the top
    // and bottom right of the border.
    setStyleSheet(QStringLiteral(
        "#QSpinBoxEx{border-image:url(:/JAS/Resources/spinbox/spinbox.png);padding-right:12px;}"
        "#QSpinBoxEx:hover{border-image:url(:/JAS/Resources/spinbox/spinbox_hover.png);}"
        "#QSpinBoxEx:selected{border-image:url(:/JAS/Resources/spinbox/spinbox_sel.png);}"
        "#QSpinBoxEx:disabled{border-image:url(:/JAS/Resources/spinbox/spinbox_dis.png);color:#cccccc;}"
        "#QSpinBoxEx::up-button{subcontrol-origin:border;subcontrol-position:top right;"
        "border-image:url(:/JAS/Resources/spinbox/spinboxup.png) 1 1 1 1 stretch stretch;}"
        "#QSpinBoxEx::up-button:hover{border-image:url(:/JAS/Resources/spinbox/spinboxuphover.png) 1 1 1 1 stretch stretch;}"
        "#QSpinBoxEx::up-button:pressed{border-image:url(:/JAS/Resources/spinbox/spinboxupselected.png) 1 1 1 1 stretch stretch;}"
        "#QSpinBoxEx::up-button:disabled{border-image:url(:/JAS/Resources/spinbox/spinboxupdis.png) 1 1 1 1 stretch stretch;}"
        "#QSpinBoxEx::down-button{subcontrol-origin:border;subcontrol-position:bottom right;"
        "border-image:url(:/JAS/Resources/spinbox/spinboxdown.png) 1 1 1 1 stretch stretch;}"
        "#QSpinBoxEx::down-button:hover{border-image:url(:/JAS/Resources/spinbox/spinboxdownhover.png) 1 1 1 1 stretch stretch;}"
        "#QSpinBoxEx::down-button:pressed{border-image:url(:/JAS/Resources/spinbox/spinboxdownselected.png) 1 1 1 1 stretch stretch;}"
        "#QSpinBoxEx::down-button:disabled{border-image:url(:/JAS/Resources/spinbox/spinboxdowndis.png) 1 1 1 1 stretch stretch;}"));
    // The sheet above sets no font, so the family and size are given through setFont.
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(12);
    setFont(f);
    setFixedHeight(26);
}

QSpinBoxEx::~QSpinBoxEx() = default;

void QSpinBoxEx::mouseReleaseEvent(QMouseEvent* event)
{
    // The step is taken at the press, so value() already holds the new number when slots run. The
    // base call must still follow, because it ends the repeated stepping that a held button
    // starts.
    emit SigSaveParam();
    QSpinBox::mouseReleaseEvent(event);
}
