#pragma once

#include <QVector>

class QMessageLogWidget;

// The message log's pool of cards: hands out cards, never holds more than
// kMaxCards, and at the limit recycles the card handed out longest ago.
// Cards are created without a parent; cards in use belong to whoever shows
// them, free cards (never shown) belong to the pool and die with it.
class QMsgLogWidgetMng
{
public:
    static const int kMaxCards = 50;

    // Throws std::bad_alloc when Initialize fails.
    QMsgLogWidgetMng();
    virtual ~QMsgLogWidgetMng();

    bool Initialize();
    void UnInitialize();

    // A card to show, or null. bRecycled (set false by the caller) becomes
    // true when the card is the oldest one in use and still shown: the
    // caller takes it out of view before filling it again.
    QMessageLogWidget* GetUnUsedMsgLogWidget(bool& bRecycled);
    // The cards in use, the oldest first.
    void GetMsgLogWidgetsUsed(QVector<QMessageLogWidget*>& vecWidgets);
    // Forgets the cards in use (their shower deletes them) and puts as many
    // fresh cards into the free list.
    void ClearMsgLog();
    int GetMsgLogNumUsed();
    int GetMsgLogNumFree() const { return m_vecFree.size(); }

private:
    QMsgLogWidgetMng(const QMsgLogWidgetMng&) = delete;
    QMsgLogWidgetMng& operator=(const QMsgLogWidgetMng&) = delete;

    static QMessageLogWidget* NewCard();

    QVector<QMessageLogWidget*> m_vecFree;
    QVector<QMessageLogWidget*> m_vecUsed;
};
