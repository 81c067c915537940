#pragma once

#include "JasDefine.h"

#include <QDateTime>
#include <QWidget>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;

// One card of the message log: level, source, time and message as four
// captioned rows, with a context menu to copy the card, copy the whole log
// or clear the log. Menu requests for the whole log leave the card only as
// signals. Every value is shown as plain text: sources and messages may
// carry camera-supplied text.
class QMessageLogWidget : public QWidget
{
    Q_OBJECT
public:
    // Throws std::bad_alloc when the card cannot be built.
    explicit QMessageLogWidget(QWidget* parent = nullptr);
    ~QMessageLogWidget() override;

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    void Release();

    // Fills the card, stamped with the current local time.
    void SetMsgLogInfo(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg);
    // Fills the card with a stored record's time.
    void ReSetMsgLogInfoBySort(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg, QDateTime time);
    // The same for a level as it arrived with a log line: a value outside
    // the level table shows an empty level.
    void ReSetMsgLogInfoBySort(int nLevel, QString strSource, QString strMsg, QDateTime time);

    // "yyyy-MM-dd hh:mm:ss.zzz" with the year in plain decimal.
    static QString TimeText(const QDateTime& time);

signals:
    void SigCopyAll();
    void SigClearLog();

private slots:
    void OnShowContextMenu(const QPoint& qPos);
    void OnActionCopy(bool bChecked);
    void OnActionCopy();
    void RefreshWidgetInfo();

protected:
    void changeEvent(QEvent* e) override;

private:
    void Fill(int nLevel, const QString& strSource, const QString& strMsg, const QDateTime& time);
    QLabel* NewLabel(const QString& strText);

    QLabel* m_pLevelCaption = nullptr;
    QLabel* m_pLevelValue = nullptr;
    QLabel* m_pSourceCaption = nullptr;
    QLabel* m_pSourceValue = nullptr;
    QLabel* m_pTimeCaption = nullptr;
    QLabel* m_pTimeValue = nullptr;
    QLabel* m_pMsgCaption = nullptr;
    QLabel* m_pMsgValue = nullptr;
    QGridLayout* m_pCaptionGrid = nullptr;
    QWidget* m_pCaptionColumn = nullptr;
    QGridLayout* m_pValueGrid = nullptr;
    QWidget* m_pValueColumn = nullptr;
    QHBoxLayout* m_pRowLayout = nullptr;
    QAction* m_pActionCopy = nullptr;
    QAction* m_pActionCopyAll = nullptr;
    QAction* m_pActionClear = nullptr;
    QMenu* m_pMenu = nullptr;
};
