/*
 * Check box drawn from image resources that passes on every toggle together with an index. Both
 * constructors go through InitStyle, which sets the parent, the style and the connection from
 * toggled to OnToggled; that slot emits Toggled with the stored index, -1 until SetIndex is
 * called.
 */
#include "QCheckBoxEx.h"

QCheckBoxEx::QCheckBoxEx(QWidget* parent)
    : QCheckBox(nullptr)
{
    InitStyle(parent);
}

QCheckBoxEx::QCheckBoxEx(const QString& strText, QWidget* parent)
    : QCheckBox(nullptr)
{
    setText(strText);
    InitStyle(parent);
}

QCheckBoxEx::~QCheckBoxEx() = default;

void QCheckBoxEx::InitStyle(QWidget* parent)
{
    setParent(parent);
    // The rules below select by this object name, so renaming the box afterwards would drop its
    // images and font.
    setObjectName(QStringLiteral("QCheckBoxEx"));
    setStyleSheet(QStringLiteral(
        "#QCheckBoxEx::indicator:unchecked{image:url(:/JAS/Resources/checkbox/checkbox.png);}"
        "#QCheckBoxEx::indicator:unchecked:hover{image:url(:/JAS/Resources/checkbox/checkbox_hov.png);}"
        "#QCheckBoxEx::indicator:unchecked:disabled{image:url(:/JAS/Resources/checkbox/checkbox_dis.png);}"
        "#QCheckBoxEx::indicator:checked{image:url(:/JAS/Resources/checkbox/checkbox_sel.png);}"
        "#QCheckBoxEx::indicator:checked:hover{image:url(:/JAS/Resources/checkbox/checkbox_sel_hov.png);}"
        "#QCheckBoxEx::indicator:checked:disabled{image:url(:/JAS/Resources/checkbox/checkbox_sel_dis.png);}"
        "#QCheckBoxEx{color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}"));
    connect(this, SIGNAL(toggled(bool)), this, SLOT(OnToggled(bool)));
}

void QCheckBoxEx::SetIndex(int nIndex)
{
    m_nIndex = nIndex;
}

void QCheckBoxEx::OnToggled(bool bChecked)
{
    emit Toggled(m_nIndex, bChecked);
}
