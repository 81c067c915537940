/*
 * Hands out log cards from two lists, free and in use, whose sizes together stay within kMaxCards.
 * A request creates a card until that total is reached, then takes a free one, and with none free
 * reuses the oldest in use. Clearing forgets the used cards and stocks the free list.
 */
#include "QMsgLogWidgetMng.h"

#include "QMessageLogWidget.h"

#include <new>

QMsgLogWidgetMng::QMsgLogWidgetMng()
{
    if (!Initialize())
        throw std::bad_alloc();
}

QMsgLogWidgetMng::~QMsgLogWidgetMng()
{
    // Free cards were never shown and have no parent: nobody else frees them.
    qDeleteAll(m_vecFree);
    m_vecFree.clear();
    m_vecUsed.clear();
}

bool QMsgLogWidgetMng::Initialize()
{
    return true;
}

void QMsgLogWidgetMng::UnInitialize()
{
}

QMessageLogWidget* QMsgLogWidgetMng::NewCard()
{
    try {
        return new QMessageLogWidget(nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

QMessageLogWidget* QMsgLogWidgetMng::GetUnUsedMsgLogWidget(bool& bRecycled)
{
    if (m_vecUsed.size() + m_vecFree.size() < kMaxCards) {
        QMessageLogWidget* pCard = NewCard();
        if (pCard)
            m_vecUsed.append(pCard);
        return pCard;
    }
    if (m_vecFree.isEmpty()) {
        if (m_vecUsed.isEmpty())
            return nullptr;
        // Moving the card from front to back keeps the list in order of handing out, so the next
        // recycle takes the next oldest.
        QMessageLogWidget* pCard = m_vecUsed.takeFirst();
        bRecycled = true;
        m_vecUsed.append(pCard);
        return pCard;
    }
    QMessageLogWidget* pCard = m_vecFree.takeFirst();
    m_vecUsed.append(pCard);
    return pCard;
}

void QMsgLogWidgetMng::GetMsgLogWidgetsUsed(QVector<QMessageLogWidget*>& vecWidgets)
{
    vecWidgets = m_vecUsed;
}

void QMsgLogWidgetMng::ClearMsgLog()
{
    // One new card per used card keeps the total: 50 used become 50 free.
    for (int i = 0; i < m_vecUsed.size(); ++i) {
        QMessageLogWidget* pCard = NewCard();
        if (!pCard)
            break;
        m_vecFree.append(pCard);
    }
    m_vecUsed.clear();
}

int QMsgLogWidgetMng::GetMsgLogNumUsed()
{
    return m_vecUsed.size();
}
