/*
 * Turns a click into a signal carrying the node name and the button itself, so one slot can serve
 * several buttons. Until SetNodeName gives a non-empty name, clicks are dropped silently.
 */
#include "QPropertyPushButton.h"

#include <new>

QPropertyPushButton::QPropertyPushButton(QWidget* parent)
    : QPushButtonEx(parent)
{
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(13);
    setFont(f);

    if (!connect(this, &QPushButton::clicked, this, &QPropertyPushButton::OnBtnClicked))
        throw std::bad_alloc();
}

QPropertyPushButton::~QPropertyPushButton() = default;

void QPropertyPushButton::SetNodeName(QString strNodeName)
{
    m_strNodeName = strNodeName;
}

void QPropertyPushButton::OnBtnClicked()
{
    if (!m_strNodeName.isEmpty())
        emit SigBtnClicked(m_strNodeName, this);
}
