/*
 * Styles a group box with pictures for its check indicator and repeats each toggle as a signal
 * that carries an index, so one slot can serve several boxes. Both constructors hand the parent to
 * InitStyle, which attaches it and connects the toggle.
 */
#include "QGroupBoxEx.h"

QGroupBoxEx::QGroupBoxEx(QWidget* parent)
    : QGroupBox(nullptr)
{
    InitStyle(parent);
}

QGroupBoxEx::QGroupBoxEx(const QString& strTitle, QWidget* parent)
    : QGroupBox(nullptr)
{
    setTitle(strTitle);
    InitStyle(parent);
}

QGroupBoxEx::~QGroupBoxEx() = default;

void QGroupBoxEx::InitStyle(QWidget* parent)
{
    setParent(parent);
    // The group box shares the check box's object name; its rules use the
    // type selector and so also reach nested group boxes.
    setObjectName(QStringLiteral("QCheckBoxEx"));
    setStyleSheet(QStringLiteral(
        "QGroupBox{color:#333333;font-size:13px;font-family:FZShuSong-Z01S;}"
        "QGroupBox::indicator:unchecked{image:url(:/JAS/Resources/checkbox/checkbox.png);}"
        "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left:10px;}"
        "QGroupBox::indicator:unchecked:hover{image:url(:/JAS/Resources/checkbox/checkbox_hov.png);}"
        "QGroupBox::indicator:unchecked:disabled{image:url(:/JAS/Resources/checkbox/checkbox_dis.png);}"
        "QGroupBox::indicator:checked{image:url(:/JAS/Resources/checkbox/checkbox_sel.png);}"
        "QGroupBox::indicator:checked:hover{image:url(:/JAS/Resources/checkbox/checkbox_sel_hov.png);}"
        "QGroupBox::indicator:checked:disabled{image:url(:/JAS/Resources/checkbox/checkbox_sel_dis.png);}"));
    // Qt emits toggled only for a checkable box, so a plain one sends nothing.
    connect(this, SIGNAL(toggled(bool)), this, SLOT(OnToggled(bool)));
}

// Until this is called the index sent is -1. After SetIndex(3), unchecking the box emits
// Toggled(3, false).
void QGroupBoxEx::SetIndex(int nIndex)
{
    m_nIndex = nIndex;
}

void QGroupBoxEx::OnToggled(bool bChecked)
{
    emit Toggled(m_nIndex, bChecked);
}
