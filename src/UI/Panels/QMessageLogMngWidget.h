#pragma once

#include "JasDefine.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QMessageLogWidget;
class QMsgLogWidgetMng;
class QPropertyComboBox;
class QScrollAreaEx;
class QVBoxLayout;

// One message-log history record.
struct _STRU_MSG_LOG_ {
    QDateTime time;   // local time at which the panel recorded the line (ms)
    int nLevel = 0;   // a _MESSAGE_LOG_LEVEL_ value as it arrived
    QString strSource;
    QString strMsg;
};

bool SortByDataTime(const _STRU_MSG_LOG_& a, const _STRU_MSG_LOG_& b);
bool SortByLogLevel(const _STRU_MSG_LOG_& a, const _STRU_MSG_LOG_& b);
bool SortByLogSource(const _STRU_MSG_LOG_& a, const _STRU_MSG_LOG_& b);
bool SortByLogMsg(const _STRU_MSG_LOG_& a, const _STRU_MSG_LOG_& b);

// The dock panel of the client's log lines: a column of cards, newest on
// top, over the last kMaxRecords lines kept in memory. Sorts on request,
// copies the whole history to the clipboard and clears it. Nothing is
// written to disk.
//
// Threads: GUI thread only. Lines logged on other threads reach
// InsertMsgLog queued, in emission order.
class QMessageLogMngWidget : public QWidget
{
    Q_OBJECT
public:
    static const int kMaxRecords = 50;

    // Throws std::bad_alloc when the panel cannot be built.
    explicit QMessageLogMngWidget(QWidget* parent = nullptr);
    ~QMessageLogMngWidget() override;

    bool InitWidget();
    void Release();

    // Shows one line and, with bRecord, records it.
    void InsertMsgLog(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg, bool bRecord);
    // Shows a card for an existing record with the record's own time.
    void ReInsertMsgLogBySort(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg, QDateTime time);
    void ClearMsgLog();
    void RefreshWidgetInfo();

    // The history, oldest first (after a sort: in sorted order).
    const std::vector<_STRU_MSG_LOG_>& History() const { return m_vecHistory; }
    // The text that copy-all puts on the clipboard.
    QString CopyAllText();

public slots:
    void InsertMsgLog(int nMsgLogLevel, QString strSource, QString strMsg);
    void OnCombSortChanged(int nIndex);
    void OnCopyAllLog();
    void OnClearMsgLog();

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    // Takes a card from the pool, connects it and puts it on top filled
    // with the given line; false when the line could not be shown.
    bool ShowCard(int nLevel, const QString& strSource, const QString& strMsg, const QDateTime& time);
    void InsertLine(int nLevel, const QString& strSource, const QString& strMsg, bool bRecord);
    // Takes every shown card out of the column and hands it to deferred
    // deletion; the pool then replaces them with fresh free cards.
    void DiscardShownCards();
    QString LevelText(int nLevel);

    std::vector<_STRU_MSG_LOG_> m_vecHistory;
    QMsgLogWidgetMng* m_pCardPool = nullptr;
    QWidget* m_pCardColumn = nullptr;
    QScrollAreaEx* m_pScrollArea = nullptr;
    QWidget* m_pSortBar = nullptr;
    QLabel* m_pSortLabel = nullptr;
    QPropertyComboBox* m_pSortCombo = nullptr;
    QVBoxLayout* m_pCardLayout = nullptr;
    QHBoxLayout* m_pSortLayout = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
};
