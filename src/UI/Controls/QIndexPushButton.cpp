/*
 * Passes Qt's clicked() on with the index as it stands at that moment, so one slot can serve a
 * group of buttons.
 */
#include "QIndexPushButton.h"

QIndexPushButton::QIndexPushButton(const QIcon& icon, const QString& strText)
    : QPushButton(nullptr)
{
    if (!icon.isNull())
        setIcon(icon);
    setText(strText);
    connect(this, SIGNAL(clicked()), this, SLOT(OnClickedBtn()));
}

QIndexPushButton::~QIndexPushButton() = default;

void QIndexPushButton::SetIndex(int nIndex)
{
    m_nIndex = nIndex;
}

void QIndexPushButton::OnClickedBtn()
{
    emit SigOnClickedButton(m_nIndex);
}
