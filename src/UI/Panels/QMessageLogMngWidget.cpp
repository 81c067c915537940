/*
 * Shows log lines as a column of cards and keeps a bounded history of them in memory. A line
 * arrives through QFunction's signal or a direct InsertMsgLog call, passes through InsertLine to
 * ShowCard, which fills a card from the pool and puts it on top, and is then recorded. Sorting and
 * copying work from m_vecHistory, not from the cards: a sort discards the cards and rebuilds them
 * from the reordered history. Clearing empties both. The cards' context menus come back to the
 * panel as signals that ShowCard connects.
 */
#include "QMessageLogMngWidget.h"

#include "QFunction.h"
#include "QMessageLogWidget.h"
#include "QMsgLogWidgetMng.h"
#include "QPanelRelease.h"
#include "QPropertyComboBox.h"
#include "QScrollAreaEx.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace {

const char* const kSortLabelStyle = "color:#666666;font-size:13px;font-family:FZShuSong-Z01S;";
// A card's 110 px and the column's spacing.
const int kCardPitch = 120;
// Marks a card whose menu signals already reach the panel: a recycled card
// is connected once, and a unique connection refuses the second attempt.
const char* const kConnectedProperty = "jasLogCardConnected";

void SetBackground(QWidget* pWidget, const QColor& color)
{
    QPalette pal = pWidget->palette();
    pal.setColor(pWidget->backgroundRole(), color);
    pWidget->setPalette(pal);
    // A child widget does not paint its palette background by default, so the colour would not
    // show without this.
    pWidget->setAutoFillBackground(true);
}

} // namespace

// Like the other three comparators, this is a strict "less than", as std::stable_sort requires;
// equal records must compare false both ways.
bool SortByDataTime(const _STRU_MSG_LOG_& a, const _STRU_MSG_LOG_& b)
{
    return a.time < b.time;
}

bool SortByLogLevel(const _STRU_MSG_LOG_& a, const _STRU_MSG_LOG_& b)
{
    return a.nLevel < b.nLevel;
}

bool SortByLogSource(const _STRU_MSG_LOG_& a, const _STRU_MSG_LOG_& b)
{
    return a.strSource < b.strSource;
}

bool SortByLogMsg(const _STRU_MSG_LOG_& a, const _STRU_MSG_LOG_& b)
{
    // QString's operator< compares character codes, so case counts: "Zoom" sorts before "apple".
    return a.strMsg < b.strMsg;
}

QMessageLogMngWidget::QMessageLogMngWidget(QWidget* parent)
    : QWidget(parent)
{
    if (!InitWidget()) {
        // On this path InitWidget has already released once, so Release has to tolerate a second
        // call.
        Release();
        throw std::bad_alloc();
    }
}

QMessageLogMngWidget::~QMessageLogMngWidget()
{
    Release();
}

bool QMessageLogMngWidget::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    return true;
}

void QMessageLogMngWidget::Release()
{
    ReleaseOrphans(m_pMainLayout);
    delete m_pCardPool;
    // Cleared so that a repeated Release deletes a null pointer, which does nothing.
    m_pCardPool = nullptr;
}

bool QMessageLogMngWidget::InitCtrl()
{
    // The pool's constructor reports failure by throwing; it is turned into false here so that
    // InitWidget has one failure path. The sort combo below is handled the same way.
    try {
        m_pCardPool = new QMsgLogWidgetMng();
    } catch (const std::bad_alloc&) {
        m_pCardPool = nullptr;
        return false;
    }
    // Created without a parent; the scroll area takes ownership in InitLayout through setWidget.
    if (!(m_pCardColumn = new (std::nothrow) QWidget()))
        return false;
    if (!(m_pScrollArea = new (std::nothrow) QScrollAreaEx(this)))
        return false;
    if (!(m_pSortBar = new (std::nothrow) QWidget(this)))
        return false;
    if (!(m_pSortLabel = new (std::nothrow) QLabel(m_pSortBar)))
        return false;
    try {
        m_pSortCombo = new QPropertyComboBox(m_pSortBar);
    } catch (const std::bad_alloc&) {
        m_pSortCombo = nullptr;
        return false;
    }

    m_pScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetBackground(m_pScrollArea, QColor(255, 255, 255));
    SetBackground(m_pCardColumn, QColor(255, 255, 255));

    m_pSortLabel->setObjectName(QStringLiteral("SortLabel"));
    m_pSortCombo->setObjectName(QStringLiteral("SortCombo"));
    m_pSortLabel->setStyleSheet(QString::fromLatin1(kSortLabelStyle));
    m_pSortLabel->setText(tr("Sort by"));
    QFont font = m_pSortLabel->font();
    font.setFamily(QStringLiteral("FZShuSong-Z01S"));
    font.setPixelSize(13);
    m_pSortCombo->setFont(font);
    m_pSortCombo->setFixedWidth(80);
    // The last argument is the sort key that OnCombSortChanged reads back through itemData.
    // RefreshWidgetInfo addresses the same entries by position, so a change of order here must be
    // repeated there.
    m_pSortCombo->insertItem(m_pSortCombo->count(), QIcon(), tr("Time"), 0);
    m_pSortCombo->insertItem(m_pSortCombo->count(), QIcon(), tr("Level"), 1);
    m_pSortCombo->insertItem(m_pSortCombo->count(), QIcon(), tr("Source"), 2);
    m_pSortCombo->insertItem(m_pSortCombo->count(), QIcon(), tr("Information"), 3);
    m_pSortCombo->setCurrentIndex(0);

    m_pSortBar->setFixedHeight(25);
    SetBackground(m_pSortBar, QColor(236, 244, 244));
    return true;
}

bool QMessageLogMngWidget::InitLayout()
{
    m_pSortLayout = new (std::nothrow) QHBoxLayout();
    if (!m_pSortLayout)
        return false;
    m_pSortLayout->addWidget(m_pSortLabel);
    m_pSortLayout->addWidget(m_pSortCombo);
    m_pSortLayout->addStretch();
    m_pSortLayout->setContentsMargins(0, 0, 0, 0);
    m_pSortBar->setLayout(m_pSortLayout);

    m_pCardLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pCardLayout)
        return false;
    m_pCardLayout->setSpacing(10);
    m_pCardLayout->setContentsMargins(10, 10, 10, 10);
    m_pCardColumn->setLayout(m_pCardLayout);
    m_pScrollArea->setWidget(m_pCardColumn);
    // With resizing off, the scroll area does not size the column. InsertLine, OnClearMsgLog and
    // resizeEvent therefore set its height and width themselves.
    m_pScrollArea->setWidgetResizable(false);
    m_pScrollArea->setFrameStyle(0);

    m_pMainLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pMainLayout)
        return false;
    m_pMainLayout->addWidget(m_pScrollArea);
    m_pMainLayout->addWidget(m_pSortBar);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    setLayout(m_pMainLayout);
    SetBackground(this, QColor(218, 226, 230));
    return true;
}

bool QMessageLogMngWidget::InitSignals()
{
    QFunction* pFunction = QFunction::Instance();
    if (!pFunction)
        return false;
    // qOverload picks the three-argument slot, since InsertMsgLog also has a four-argument form.
    // Lines arriving this way are always recorded.
    if (!connect(pFunction, &QFunction::SigShowMessage, this,
                 qOverload<int, QString, QString>(&QMessageLogMngWidget::InsertMsgLog), Qt::AutoConnection))
        return false;
    // Qt emits activated when the user picks an entry, even the current one, and not on
    // setCurrentIndex. Picking the same key again therefore sorts in the lines that have arrived
    // since.
    if (!connect(m_pSortCombo, qOverload<int>(&QComboBox::activated), this, &QMessageLogMngWidget::OnCombSortChanged))
        return false;
    return true;
}

void QMessageLogMngWidget::InsertMsgLog(int nMsgLogLevel, QString strSource, QString strMsg)
{
    InsertLine(nMsgLogLevel, strSource, strMsg, true);
}

void QMessageLogMngWidget::InsertMsgLog(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg, bool bRecord)
{
    InsertLine(static_cast<int>(eLevel), strSource, strMsg, bRecord);
}

bool QMessageLogMngWidget::ShowCard(int nLevel, const QString& strSource, const QString& strMsg,
                                    const QDateTime& time)
{
    bool bRecycled = false;
    QMessageLogWidget* pCard = m_pCardPool->GetUnUsedMsgLogWidget(bRecycled);
    if (!pCard)
        return false;
    if (!pCard->property(kConnectedProperty).toBool()) {
        if (!connect(pCard, &QMessageLogWidget::SigCopyAll, this, &QMessageLogMngWidget::OnCopyAllLog,
                     Qt::UniqueConnection) ||
            !connect(pCard, &QMessageLogWidget::SigClearLog, this, &QMessageLogMngWidget::OnClearMsgLog,
                     Qt::UniqueConnection))
            return false;
        pCard->setProperty(kConnectedProperty, true);
    }
    if (bRecycled)
        m_pCardLayout->removeWidget(pCard);
    // Filled before it is inserted, so a recycled card does not come up with its previous line.
    pCard->ReSetMsgLogInfoBySort(nLevel, strSource, strMsg, time);
    m_pCardLayout->insertWidget(0, pCard);
    return true;
}

void QMessageLogMngWidget::InsertLine(int nLevel, const QString& strSource, const QString& strMsg, bool bRecord)
{
    // The main layout is the last one InitLayout creates, so a null there means that the panel is
    // incomplete. Lines with an empty source or message are dropped, neither shown nor recorded.
    if (!m_pCardPool || !m_pMainLayout || !m_pCardLayout || strMsg.isEmpty() || strSource.isEmpty())
        return;
    // One stamp for the card and the record, so that the card, a later
    // re-sort and copy-all all show the same time.
    const QDateTime now = QDateTime::currentDateTime();
    // A line that could not be shown is not recorded either.
    if (!ShowCard(nLevel, strSource, strMsg, now))
        return;
    if (bRecord) {
        _STRU_MSG_LOG_ record;
        record.time = now;
        record.nLevel = nLevel;
        record.strSource = strSource;
        record.strMsg = strMsg;
        m_vecHistory.push_back(record);
        // Trims from the front: the 51st record raises the size to 51, one is erased and 50
        // remain.
        while (m_vecHistory.size() > static_cast<size_t>(kMaxRecords))
            m_vecHistory.erase(m_vecHistory.begin());
    }
    // The height follows the number of records, not of cards: 3 records give 360 pixels, and a
    // full history of 50 gives 6000.
    m_pCardColumn->setFixedHeight(kCardPitch * static_cast<int>(m_vecHistory.size()));
    m_pCardColumn->setFixedWidth(m_pScrollArea->width() - 10);
}

void QMessageLogMngWidget::ReInsertMsgLogBySort(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg,
                                                QDateTime time)
{
    if (!m_pCardPool || !m_pMainLayout || !m_pCardLayout || strMsg.isEmpty() || strSource.isEmpty())
        return;
    // Adds no record and leaves the column's size alone, because the line is expected to be in the
    // history already.
    ShowCard(static_cast<int>(eLevel), strSource, strMsg, time);
}

void QMessageLogMngWidget::DiscardShownCards()
{
    QVector<QMessageLogWidget*> vecUsed;
    // The list has to be fetched before ClearMsgLog below, while the pool still reports these
    // cards as used.
    m_pCardPool->GetMsgLogWidgetsUsed(vecUsed);
    for (QMessageLogWidget* pCard : vecUsed) {
        m_pCardLayout->removeWidget(pCard);
        // Deletion waits for the event loop, so without hiding, the old cards could stay visible
        // beside the new ones.
        pCard->hide();
        // The card whose menu asked for this may still be inside that
        // menu's event loop.
        pCard->deleteLater();
    }
    m_pCardPool->ClearMsgLog();
}

void QMessageLogMngWidget::OnCombSortChanged(int nIndex)
{
    if (!m_pSortCombo || !m_pCardPool || !m_pCardLayout)
        return;
    std::vector<_STRU_MSG_LOG_> vecSorted = m_vecHistory;
    bool (*pLess)(const _STRU_MSG_LOG_&, const _STRU_MSG_LOG_&) = nullptr;
    // An index without an entry yields an invalid QVariant, whose toInt is 0, so it sorts by time.
    switch (m_pSortCombo->itemData(nIndex).toInt()) {
    case 0:
        pLess = SortByDataTime;
        break;
    case 1:
        pLess = SortByLogLevel;
        break;
    case 2:
        pLess = SortByLogSource;
        break;
    case 3:
        pLess = SortByLogMsg;
        break;
    default:
        break;
    }
    // Stable: lines with equal keys keep their order of arrival.
    if (pLess)
        std::stable_sort(vecSorted.begin(), vecSorted.end(), pLess);

    DiscardShownCards();
    // Each card goes in at the top, so the ascending order appears reversed on screen: sources A,
    // B, C end with C uppermost, and a sort by time puts the newest line first.
    for (const _STRU_MSG_LOG_& record : vecSorted)
        if (!record.strMsg.isEmpty() && !record.strSource.isEmpty())
            ShowCard(record.nLevel, record.strSource, record.strMsg, record.time);
    // Keeping the sorted order makes CopyAllText match the cards. The number of records is
    // unchanged, so the column keeps its height.
    m_vecHistory = vecSorted;
}

QString QMessageLogMngWidget::LevelText(int nLevel)
{
    switch (nLevel) {
    case MESSAGE_LOG_LEVEL_MESSAGE:
        return tr("Message");
    case MESSAGE_LOG_LEVEL_CRITICAL:
        return tr("Critical");
    case MESSAGE_LOG_LEVEL_WARNING:
        return tr("Warning");
    default:
        // An unlisted level gives an empty text; the line is still copied, with nothing after its
        // level caption.
        return QString();
    }
}

QString QMessageLogMngWidget::CopyAllText()
{
    QString strText;
    const QString strGap = QStringLiteral("    ");
    // Walks backwards because the last record belongs to the top card, so the text reads in the
    // same order as the column.
    for (auto it = m_vecHistory.rbegin(); it != m_vecHistory.rend(); ++it) {
        strText += tr("Level: ") + LevelText(it->nLevel) + strGap;
        strText += tr("Source: ") + it->strSource + strGap;
        strText += tr("Time: ") + QMessageLogWidget::TimeText(it->time) + strGap;
        strText += tr("Message: ") + it->strMsg + QStringLiteral("\r\n");
    }
    return strText;
}

void QMessageLogMngWidget::OnCopyAllLog()
{
    QClipboard* pClipboard = QApplication::clipboard();
    if (pClipboard)
        pClipboard->setText(CopyAllText(), QClipboard::Clipboard);
}

void QMessageLogMngWidget::OnClearMsgLog()
{
    if (!m_pCardPool || !m_pCardLayout)
        return;
    // This slot can run from a card's own menu, which is why the cards go through deferred
    // deletion and are not deleted here.
    DiscardShownCards();
    m_pCardColumn->setFixedHeight(0);
    m_vecHistory.clear();
}

void QMessageLogMngWidget::ClearMsgLog()
{
    OnClearMsgLog();
}

void QMessageLogMngWidget::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QMessageLogMngWidget::RefreshWidgetInfo()
{
    if (!m_pSortLabel || !m_pSortCombo)
        return;
    m_pSortLabel->setText(tr("Sort by"));
    // Changes only the visible text; the sort keys stored with the entries and the current
    // selection stay as they are.
    m_pSortCombo->setItemText(0, tr("Time"));
    m_pSortCombo->setItemText(1, tr("Level"));
    m_pSortCombo->setItemText(2, tr("Source"));
    m_pSortCombo->setItemText(3, tr("Information"));
}

void QMessageLogMngWidget::resizeEvent(QResizeEvent* e)
{
    if (e && m_pCardColumn)
        m_pCardColumn->setFixedWidth(width());
}
