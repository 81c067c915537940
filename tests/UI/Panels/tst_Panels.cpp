// The main window's panels and dialogs without a camera: the message log
// with its cards and pool, the embedded-information texts, the options
// dialog and its pages against the settings store, and the about dialog.
#include "QAboutDlg.h"
#include "QBufferCfg.h"
#include "QComboBoxEx.h"
#include "QEmbededdedImgInfoWidget.h"
#include "QFolderSelectWidget.h"
#include "QFunction.h"
#include "QGeneralCfgWidget.h"
#include "QIntegerParamSetCtrl.h"
#include "QLocalCfg.h"
#include "QMessageLogMngWidget.h"
#include "QMessageLogWidget.h"
#include "QMsgLogWidgetMng.h"
#include "QNetworkCfg.h"
#include "QOptionsWidget.h"
#include "QPanelRelease.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QRadioButtonEx.h"
#include "QRecordingCfg.h"
#include "QSpinBoxEx.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTranslator>
#include <QTreeWidgetItem>
#include <QtTest>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <thread>

namespace {

// One message as handed to the dialog hook. The type starts at -1 so that an entry that was not
// filled in differs from the types 0 and 1 that the tests expect.
struct ShownMessage {
    QString strText;
    QString strDetails;
    QString strTitle;
    int nType = -1;
};
// Filled by RecordMessage and emptied by init(), so a test finds just the messages of its own run.
// It has to be global because the hook is a plain function without access to the test object.
QList<ShownMessage> g_messages;

// Stands in for the modal message box, which would block a test until somebody closed it. It
// records the texts and returns at once, and the tests check g_messages afterwards.
bool RecordMessage(QWidget*, const QString& strText, const QString& strDetails, const QString& strTitle, int nType)
{
    g_messages.append({strText, strDetails, strTitle, nType});
    return true;
}

// Cards of the panel from top to bottom.
QList<QMessageLogWidget*> Cards(QMessageLogMngWidget& panel)
{
    QList<QMessageLogWidget*> cards;
    QScrollArea* pArea = panel.findChild<QScrollArea*>();
    if (!pArea || !pArea->widget() || !pArea->widget()->layout())
        return cards;
    QLayout* pLayout = pArea->widget()->layout();
    // The layout order is the order on screen. Entries that are not cards, such as a stretch, have
    // no widget, and qobject_cast turns that null into another null, so they are passed over.
    for (int i = 0; i < pLayout->count(); ++i)
        if (auto* pCard = qobject_cast<QMessageLogWidget*>(pLayout->itemAt(i)->widget()))
            cards << pCard;
    return cards;
}

// Reads a card's text through the object name of its label. A null card or an unknown name gives a
// marker text, so the comparison fails with something readable in place of a crash.
QString Value(QMessageLogWidget* pCard, const char* pName)
{
    QLabel* pLabel = pCard ? pCard->findChild<QLabel*>(QString::fromLatin1(pName)) : nullptr;
    return pLabel ? pLabel->text() : QStringLiteral("<missing>");
}

QStringList Messages(QMessageLogMngWidget& panel)
{
    QStringList list;
    for (QMessageLogWidget* pCard : Cards(panel))
        list << Value(pCard, "MsgValue");
    return list;
}

// Finds a menu entry by its visible text, so callers have to pass the text of the language in use.
// The result is null if there is no such entry, and the tests verify it before the first use.
QAction* ActionOf(QWidget* pCard, const QString& strText)
{
    for (QAction* pAction : pCard->findChildren<QAction*>())
        if (pAction->text() == strText)
            return pAction;
    return nullptr;
}

template <class T>
T* Child(QWidget* pRoot, const char* pName)
{
    return pRoot->findChild<T*>(QString::fromLatin1(pName));
}

// One key of an INI file as a user would type it.
void WriteIniValue(const QString& strPath, const QString& strKey, const QString& strValue)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const int nSlash = strKey.indexOf(QLatin1Char('/'));
    // The key is split at its first slash: Buffers/SDKBufferSize with the value -7 becomes a
    // [Buffers] section holding SDKBufferSize=-7. Opening for writing empties the file first, so
    // it ends up with this one key and the store has to supply defaults for the rest.
    file.write(QStringLiteral("[%1]\n%2=%3\n").arg(strKey.left(nSlash), strKey.mid(nSlash + 1), strValue).toUtf8());
}

// Shown on its page, whether or not the page itself is on screen.
bool Shown(QWidget* pWidget)
{
    // isHidden looks only at whether the widget itself was hidden. isVisible would also be false
    // for every control on a page that is not current or in a dialog that has not been shown.
    return pWidget && !pWidget->isHidden();
}

} // namespace

// Qt Test calls init() ahead of each test function and each data row, so tests can change the
// shared settings store freely. Those that hold a pointer to the store must fetch it again after
// releasing the instance.
class TestPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // release steps
    void releaseOrphansOwningEachOther();

    // message log
    void emptySourceOrTextIsDropped_data();
    void emptySourceOrTextIsDropped();
    void linesArriveNewestOnTopInEmissionOrder();
    void fiftyFirstLineRecyclesBottomCard();
    void poolRules();
    void reusedCardReachesPanelOnce();
    void sortIsStableAndTrimDropsSortedFirst();
    void sortByLevelAndBackToTime();
    void copyTexts();
    void levelOutsideTableShowsNoWord();
    void cameraTextIsPlainText();
    void clearFromCardMenu();

    // embedded information
    void embeddedEmptyTexts();
    void embeddedValueTexts_data();
    void embeddedValueTexts();
    void embeddedUnknownCameraOnlyStoresId();

    // options
    void optionsDefaults();
    void optionsClampsAndOutOfRangeModes();
    void optionsStoredCountsWithinControlRanges_data();
    void optionsStoredCountsWithinControlRanges();
    void optionsOkWritesBothFiles();
    void optionsRejectionsWriteNothing_data();
    void optionsRejectionsWriteNothing();
    void optionsPathCheck_data();
    void optionsPathCheck();
    void optionsHiddenRecordingPageNeitherCheckedNorSaved();
    void optionsFailedSaveKeepsDialogOpen();
    void optionsNetworkPageFirstAndNoCamera();
    void recordingPageControlSets();
    void recordingQualityPresets_data();
    void recordingQualityPresets();
    void recordingPrefixRule();
    void recordingColumnSpansByLanguage();

    // about
    void aboutTexts();
    void buildDateConversion_data();
    void buildDateConversion();

    void languageSwitch();

private:
    // The folder that stands in for the program directory. It has to outlive the store, which
    // keeps its files in it, and it is deleted together with the test object.
    QTemporaryDir m_dir;
    QString m_strLocal;
    QString m_strLang;
};

// The directory and the hook are set once for the whole run. SetProgramDir has to come before the
// first Instance() call, so that the store is created on the temporary folder.
void TestPanels::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    QFunction::SetMessageDialogHook(RecordMessage);
    m_strLocal = m_dir.path() + QStringLiteral("/LocalConfig.ini");
    m_strLang = m_dir.path() + QStringLiteral("/LangConfig.ini");
}

void TestPanels::init()
{
    g_messages.clear();
    QFile::remove(m_strLocal);
    QFile::remove(m_strLang);
    // A fresh store with the constructor defaults.
    QLocalCfg::ReleaseInstance();
    // The files are removed a second time in case the instance being released has written them.
    // The new instance then finds no file and starts from its defaults, and tests may conclude
    // from an existing file that something was saved during the test.
    QFile::remove(m_strLocal);
    QFile::remove(m_strLang);
    QVERIFY(QLocalCfg::Instance());
    QApplication::clipboard()->clear();
}

// The hook is taken out at the end so that no later message reaches a function writing to the
// test's list.
void TestPanels::cleanupTestCase()
{
    QLocalCfg::ReleaseInstance();
    QFunction::SetMessageDialogHook(nullptr);
}

// ---- message log --------------------------------------------------------------------------------

void TestPanels::emptySourceOrTextIsDropped_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("cards");
    QTest::newRow("both given") << "DRUX CAPTURE" << "Camera opened." << 1;
    QTest::newRow("empty source") << "" << "Camera opened." << 0;
    QTest::newRow("empty message") << "DRUX CAPTURE" << "" << 0;
}

void TestPanels::emptySourceOrTextIsDropped()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(int, cards);
    QMessageLogMngWidget panel(nullptr);
    // Logged on the GUI thread: shown before the call returns.
    QFunction::Instance()->InsertMessageLog(MESSAGE_LOG_LEVEL_MESSAGE, source, message);
    // The cards on screen and the records behind them are counted separately, since dropping a
    // line has to keep it out of both.
    QCOMPARE(Cards(panel).size(), cards);
    QCOMPARE(int(panel.History().size()), cards);
}

void TestPanels::linesArriveNewestOnTopInEmissionOrder()
{
    QMessageLogMngWidget panel(nullptr);
    QFunction::Instance()->InsertMessageLog(MESSAGE_LOG_LEVEL_MESSAGE, "gui", "g0");
    std::thread worker([] {
        for (int i = 0; i < 20; ++i)
            QFunction::Instance()->InsertMessageLog(MESSAGE_LOG_LEVEL_WARNING, "save thread", QString("w%1").arg(i));
    });
    // Joining first means all twenty lines have been posted before the event loop runs. The check
    // after it is then decisive: had the worker touched the panel directly, its lines would
    // already be visible.
    worker.join();
    // Queued: nothing from the worker until the GUI thread's loop runs.
    QCOMPARE(Messages(panel), QStringList{"g0"});
    QCoreApplication::processEvents();
    QStringList expected;
    for (int i = 19; i >= 0; --i)
        expected << QString("w%1").arg(i);
    expected << "g0";
    QCOMPARE(Messages(panel), expected);
    // History runs the other way round from the cards: its back is the newest record, which is the
    // card on top. The level of 2 shows that the worker's warning kept its level across threads.
    QCOMPARE(panel.History().back().strMsg, QString("w19"));
    QCOMPARE(panel.History().back().nLevel, 2);
}

void TestPanels::fiftyFirstLineRecyclesBottomCard()
{
    QMessageLogMngWidget panel(nullptr);
    for (int i = 0; i < 50; ++i)
        panel.InsertMsgLog(0, "src", QString("m%1").arg(i));
    QList<QMessageLogWidget*> cards = Cards(panel);
    QCOMPARE(cards.size(), 50);
    QMessageLogWidget* pBottom = cards.last();
    QCOMPARE(Value(pBottom, "MsgValue"), QString("m0"));

    panel.InsertMsgLog(1, "src", "m50");
    cards = Cards(panel);
    QCOMPARE(cards.size(), 50);
    // Comparing pointers proves that the bottom card itself moved to the top with new content and
    // was not replaced by a new one. The record list is trimmed in step, so m0 leaves and m1
    // becomes the oldest in both.
    QCOMPARE(cards.first(), pBottom);
    QCOMPARE(Value(cards.first(), "MsgValue"), QString("m50"));
    QCOMPARE(Value(cards.last(), "MsgValue"), QString("m1"));
    QCOMPARE(int(panel.History().size()), 50);
    QCOMPARE(panel.History().front().strMsg, QString("m1"));
}

// Counts the cards in the whole application, including those that no panel owns yet. Because other
// cards may exist already, poolRules compares with a number taken at its start and not with zero.
int CardsAlive()
{
    int n = 0;
    for (QWidget* pWidget : QApplication::allWidgets())
        n += qobject_cast<QMessageLogWidget*>(pWidget) ? 1 : 0;
    return n;
}

// Exercises the card pool without a panel, with the test playing the panel's part: it owns the
// cards it was handed and deletes them itself. The number of live cards before and after shows
// that none is leaked and none is freed twice.
void TestPanels::poolRules()
{
    const int nAliveBefore = CardsAlive();
    auto* pPool = new QMsgLogWidgetMng();
    QVector<QMessageLogWidget*> handed;
    for (int i = 0; i < 50; ++i) {
        bool bRecycled = false;
        handed << pPool->GetUnUsedMsgLogWidget(bRecycled);
        QVERIFY(handed.last());
        QVERIFY(!bRecycled);
    }
    // Putting the pointers into a set shows that fifty different cards were handed out, since a
    // card given twice would make the set smaller.
    QCOMPARE(QSet<QMessageLogWidget*>(handed.begin(), handed.end()).size(), 50);
    // The 51st is the card handed out first, now the newest in use.
    bool bRecycled = false;
    QCOMPARE(pPool->GetUnUsedMsgLogWidget(bRecycled), handed.first());
    QVERIFY(bRecycled);
    QVector<QMessageLogWidget*> used;
    pPool->GetMsgLogWidgetsUsed(used);
    QCOMPARE(used.size(), 50);
    QCOMPARE(used.last(), handed.first());
    QCOMPARE(used.first(), handed.at(1));
    qDeleteAll(handed); // what the panel does with shown cards
    // At this point the cards in use have already been deleted, so clearing may forget their
    // pointers but must not follow them. Afterwards the pool reports fifty free cards, which it
    // owns itself.
    pPool->ClearMsgLog();
    QCOMPARE(pPool->GetMsgLogNumUsed(), 0);
    QCOMPARE(pPool->GetMsgLogNumFree(), 50);
    delete pPool;
    // The pool frees the cards it still holds.
    QCOMPARE(CardsAlive(), nAliveBefore);

    // After a clear of 10 used cards: 40 new cards first, then free ones.
    pPool = new QMsgLogWidgetMng();
    handed.clear();
    for (int i = 0; i < 10; ++i)
        handed << pPool->GetUnUsedMsgLogWidget(bRecycled);
    qDeleteAll(handed);
    pPool->ClearMsgLog();
    QCOMPARE(pPool->GetMsgLogNumFree(), 10);
    for (int i = 0; i < 40; ++i)
        QVERIFY(pPool->GetUnUsedMsgLogWidget(bRecycled));
    // The 40 cards just taken were created new, so the free ones are still untouched at 10. Only
    // when new and free cards together have reached fifty does the pool draw on its free list, and
    // that does not count as recycling.
    QCOMPARE(pPool->GetMsgLogNumFree(), 10);
    bRecycled = false;
    QVERIFY(pPool->GetUnUsedMsgLogWidget(bRecycled));
    QVERIFY(!bRecycled);
    QCOMPARE(pPool->GetMsgLogNumFree(), 9);
    // 41 cards handed out and 9 free make fifty alive. The test then deletes those in use and the
    // pool destroys its free ones, which has to bring the count back to where it started.
    QCOMPARE(CardsAlive(), nAliveBefore + 50);
    pPool->GetMsgLogWidgetsUsed(used);
    qDeleteAll(used);
    delete pPool;
    QCOMPARE(CardsAlive(), nAliveBefore);
}

void TestPanels::reusedCardReachesPanelOnce()
{
    QMessageLogMngWidget panel(nullptr);
    // Three lines more than the fifty the panel keeps, so the last three inserts each take over an
    // existing card, and the top card is the latest of these.
    for (int i = 0; i < 53; ++i)
        panel.InsertMsgLog(0, "src", QString("m%1").arg(i));
    QMessageLogWidget* pTop = Cards(panel).first(); // recycled three times
    QSignalSpy spy(QApplication::clipboard(), &QClipboard::dataChanged);
    QVERIFY(ActionOf(pTop, "Copy All"));
    ActionOf(pTop, "Copy All")->trigger();
    // A card that was connected to the panel again each time it was reused would run the copy
    // twice and change the clipboard twice. One change shows that a single connection is in place.
    QCOMPARE(spy.count(), 1);
    QVERIFY(QApplication::clipboard()->text().startsWith("Level: Message    Source: src    Time: "));
}

void TestPanels::sortIsStableAndTrimDropsSortedFirst()
{
    QMessageLogMngWidget panel(nullptr);
    QComboBox* pCombo = Child<QComboBox>(&panel, "SortCombo");
    QVERIFY(pCombo);
    // Many lines share a millisecond and one source: sorting by either keeps
    // their order of arrival.
    for (int i = 0; i < 50; ++i)
        panel.InsertMsgLog(i % 3, "same", QString("m%1").arg(i, 2, 10, QChar('0')));
    // 2 sorts by source and 0 by time. The source is the same for all lines and the times can
    // coincide, so an unstable sort would be free to shuffle them. The zero-padded numbers make
    // the expected arrival order easy to read.
    for (int nIndex : {2, 0}) {
        panel.OnCombSortChanged(nIndex);
        QStringList history;
        for (const _STRU_MSG_LOG_& r : panel.History())
            history << r.strMsg;
        QStringList expected;
        for (int i = 0; i < 50; ++i)
            expected << QString("m%1").arg(i, 2, 10, QChar('0'));
        QCOMPARE(history, expected);
        // Runs pending deleteLater calls now. The sort may leave replaced cards waiting for
        // deletion, and the test does not return to the event loop where that would normally
        // happen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Cards(panel).size(), 50);
        QCOMPARE(Value(Cards(panel).first(), "MsgValue"), QString("m49"));
    }

    // Sorted by message descending on screen; the next line lands on top
    // and the trim drops the record that sorted first, reusing its card.
    panel.OnClearMsgLog();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The sources arrive from s49 down to s00, the exact reverse of sorted order, so the sort by
    // source has to move the records for the checks below to hold.
    for (int i = 0; i < 50; ++i)
        panel.InsertMsgLog(0, QString("s%1").arg(49 - i, 2, 10, QChar('0')), QString("x%1").arg(i));
    panel.OnCombSortChanged(2); // Source
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(panel.History().front().strSource, QString("s00"));
    QMessageLogWidget* pBottom = Cards(panel).last();
    QCOMPARE(Value(pBottom, "SourceValue"), QString("s00"));
    // Sorted in, s25b would belong in the middle, but a new line goes on top regardless of the
    // chosen order. The trim removes the front record, s00, although it was not the oldest, and
    // the new line takes over its card at the bottom.
    panel.InsertMsgLog(0, "s25b", "new");
    QCOMPARE(Cards(panel).first(), pBottom);
    QCOMPARE(Value(Cards(panel).first(), "MsgValue"), QString("new"));
    QCOMPARE(panel.History().front().strSource, QString("s01"));
    QCOMPARE(Value(Cards(panel).last(), "SourceValue"), QString("s01"));
    // Everything below the new line keeps the sorted order, so s49, which was on top before, is
    // now second.
    QCOMPARE(Value(Cards(panel).at(1), "SourceValue"), QString("s49"));
}

void TestPanels::sortByLevelAndBackToTime()
{
    QMessageLogMngWidget panel(nullptr);
    const int levels[] = {0, 2, 1, 0, 2, 1};
    for (int i = 0; i < 6; ++i) {
        panel.InsertMsgLog(levels[i], "src", QString("l%1").arg(i));
        QTest::qWait(2); // distinct times
    }
    const QStringList timesBefore = [&] {
        QStringList t;
        for (QMessageLogWidget* p : Cards(panel))
            t << Value(p, "TimeValue");
        return t;
    }();
    panel.OnCombSortChanged(1);
    // Sorted by level the records run l0 l3 (0), l2 l5 (1), l1 l4 (2), with equal levels in order
    // of arrival. The cards show that list from its end, which gives l4 l1 l5 l2 l3 l0.
    QCOMPARE(Messages(panel), (QStringList{"l4", "l1", "l5", "l2", "l3", "l0"}));
    QStringList levelWords;
    for (QMessageLogWidget* p : Cards(panel))
        levelWords << Value(p, "LevelValue");
    QCOMPARE(levelWords, (QStringList{"Warning", "Warning", "Critical", "Critical", "Message", "Message"}));
    panel.OnCombSortChanged(0);
    QCOMPARE(Messages(panel), (QStringList{"l5", "l4", "l3", "l2", "l1", "l0"}));
    QStringList timesAfter;
    for (QMessageLogWidget* p : Cards(panel))
        timesAfter << Value(p, "TimeValue");
    // Returning to time order has to show the same time texts as before. A sort that stamped the
    // rebuilt cards with the current time would pass the message check but fail here.
    QCOMPARE(timesAfter, timesBefore);
}

void TestPanels::copyTexts()
{
    QMessageLogMngWidget panel(nullptr);
    // Copying an empty log must leave the clipboard without text. init() has cleared it, so
    // nothing from an earlier test can hide or fake the result.
    panel.OnCopyAllLog();
    QCOMPARE(QApplication::clipboard()->text(), QString());

    panel.InsertMsgLog(2, "DRUX CAPTURE", "Failed to save the image.");
    panel.InsertMsgLog(0, "DRUX CAPTURE", "Camera opened.");
    panel.OnCopyAllLog();
    const QString strAll = QApplication::clipboard()->text();
    // The date, the time of day and three digits of milliseconds. The pattern is used twice with a
    // capture each, so the second capture is the time of the older line, the warning.
    const QString strTime = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}";
    const QRegularExpression all("^Level: Message    Source: DRUX CAPTURE    Time: (" + strTime +
                                 ")    Message: Camera opened\\.\r\n"
                                 "Level: Warning    Source: DRUX CAPTURE    Time: (" + strTime +
                                 ")    Message: Failed to save the image\\.\r\n$");
    const QRegularExpressionMatch m = all.match(strAll);
    QVERIFY2(m.hasMatch(), qPrintable(strAll));
    QMessageLogWidget* pWarning = Cards(panel).last();
    QCOMPARE(m.captured(2), Value(pWarning, "TimeValue"));
    // The copied time is compared both with the card's label and with the stored record passed
    // through TimeText. All three have to come from one formatting, or the clipboard could
    // disagree with the screen.
    QCOMPARE(m.captured(2), QMessageLogWidget::TimeText(panel.History().front().time));

    // One card: its own line ends with four spaces before CR LF.
    ActionOf(pWarning, "Copy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), "Level: Warning    Source: DRUX CAPTURE    Time: " + m.captured(2) +
                                                    "    Message: Failed to save the image.    \r\n");
}

void TestPanels::levelOutsideTableShowsNoWord()
{
    QMessageLogMngWidget panel(nullptr);
    panel.InsertMsgLog(7, "src", "odd level");
    QCOMPARE(Value(Cards(panel).first(), "LevelValue"), QString());
    panel.OnCopyAllLog();
    // The line itself is kept, only its level word is empty. The five blanks are the one after the
    // colon and the four that separate the fields.
    QVERIFY(QApplication::clipboard()->text().startsWith("Level:     Source: src"));
}

void TestPanels::cameraTextIsPlainText()
{
    QMessageLogMngWidget panel(nullptr);
    const QString strSource = "<b>Line 3</b>";
    const QString strMsg = "<img src=x> & <a href='y'>z</a>";
    panel.InsertMsgLog(0, strSource, strMsg);
    QMessageLogWidget* pCard = Cards(panel).first();
    for (const char* pName : {"LevelValue", "SourceValue", "TimeValue", "MsgValue"}) {
        QLabel* pLabel = Child<QLabel>(pCard, pName);
        QVERIFY(pLabel);
        // By default a QLabel guesses the format from its text, and a message containing tags
        // would then be rendered as markup. All four value labels have to be set to plain text,
        // the message being just one of the places a tag could appear.
        QCOMPARE(pLabel->textFormat(), Qt::PlainText);
    }
    QCOMPARE(Value(pCard, "SourceValue"), strSource);
    QCOMPARE(Value(pCard, "MsgValue"), strMsg);
    // The tool tip is rich text that shows the message as written.
    QTextDocument doc;
    doc.setHtml(pCard->toolTip());
    // Tooltips do interpret markup, so the text has to be escaped there. Reading it as HTML and
    // taking the plain text back must return the message character for character.
    QCOMPARE(doc.toPlainText(), strMsg);
    panel.OnCopyAllLog();
    QVERIFY(QApplication::clipboard()->text().contains("Message: " + strMsg + "\r\n"));
}

void TestPanels::clearFromCardMenu()
{
    QMessageLogMngWidget panel(nullptr);
    for (int i = 0; i < 5; ++i)
        panel.InsertMsgLog(0, "src", QString("m%1").arg(i));
    // QPointer turns null when its card is destroyed, so the test can ask whether a card is still
    // alive without touching freed memory.
    QList<QPointer<QMessageLogWidget>> shown;
    for (QMessageLogWidget* p : Cards(panel))
        shown << p;
    QAction* pClear = ActionOf(shown.at(2), "Clear Message Log");
    QVERIFY(pClear);
    pClear->trigger();
    // The card that asked is still alive while its menu unwinds.
    QVERIFY(shown.at(2));
    // The cards leave the layout and the records go at once, and the area shrinks to height 0,
    // although the card objects themselves still exist. They disappear when the deferred deletions
    // run below.
    QCOMPARE(Cards(panel).size(), 0);
    QVERIFY(panel.History().empty());
    QScrollArea* pArea = panel.findChild<QScrollArea*>();
    QCOMPARE(pArea->widget()->height(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& p : shown)
        QVERIFY(!p);
    panel.InsertMsgLog(1, "src", "after");
    QCOMPARE(Messages(panel), QStringList{"after"});
    // One card after the clear makes the area 120 high again, which shows that the height is
    // recalculated from the cards present and does not stay at the zero set by the clear.
    QCOMPARE(pArea->widget()->height(), 120);
}

// ---- embedded information -----------------------------------------------------------------------

void TestPanels::embeddedEmptyTexts()
{
    QEmbededdedImgInfoWidget panel(nullptr);
    // One text for each of the nine rows, in the order of the mask bits. Rows with several fields
    // keep their labels and put a dash pair in place of each value, so they stay recognizable
    // without data.
    const QStringList expected = {"Second_count: --  Cycle_count: --  Cycle_offset: --",
                                  "--",
                                  "--",
                                  "--",
                                  "R: --  G: --  B: --",
                                  "--",
                                  "--",
                                  "Input: --  Output: --",
                                  "OffsetX: -- OffsetY: --  Width: -- Height: --"};
    const QStringList captions = {"Timestamp",    "Gain",         "Exposure",          "Brightness",        "White Balance",
                                  "Frame Number", "Triggering Number", "Alarm Input/Output", "ROI"};
    for (int i = 0; i < 9; ++i) {
        QVERIFY(panel.CaptionItem(i) && panel.ValueItem(i));
        QCOMPARE(panel.CaptionItem(i)->text(0), captions.at(i));
        QCOMPARE(panel.ValueItem(i)->text(0), expected.at(i));
        QVERIFY(!panel.CaptionItem(i)->isHidden());
    }
    QVERIFY(!panel.IsRefreshing());
}

void TestPanels::embeddedValueTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<long>("mask");
    // The field index counts 32-bit words from the start of the structure, and embeddedValueTexts
    // writes each value there. A row thus depends on the order of the structure's fields, and a
    // field inserted in the middle would shift those after it.
    QTest::addColumn<QVector<double>>("fields"); // field index, value pairs
    QTest::addColumn<QString>("text");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("timestamp") << 0 << 1L << QVector<double>{0, 2, 1, 0x08D1, 2, 0x1678}
                               << "Second_count: 2  Cycle_count: 2257  Cycle_offset: 5752";
    QTest::newRow("gain 1.5") << 1 << 2L << QVector<double>{3, 1.5} << "1.500000";
    // A gain below zero shows the placeholder and not a number. NaN has to be caught separately,
    // because every comparison with it is false and a test for negative values alone would let it
    // through.
    QTest::newRow("gain negative") << 1 << 2L << QVector<double>{3, -0.25} << "--";
    QTest::newRow("gain NaN") << 1 << 2L << QVector<double>{3, nan} << "--";
    QTest::newRow("gain large, no exponent") << 1 << 2L << QVector<double>{3, 1e7} << "10000000.000000";
    QTest::newRow("exposure times factor") << 2 << 4L << QVector<double>{4, 250, 5, 2} << "500.000000";
    // The sign is judged on the product: 250 * -1 is negative, so the placeholder appears even
    // though the exposure itself is a valid 250.
    QTest::newRow("exposure product negative") << 2 << 4L << QVector<double>{4, 250, 5, -1} << "--";
    QTest::newRow("brightness unsigned") << 3 << 8L << QVector<double>{6, 4294967295.0} << "4294967295";
    QTest::newRow("white balance") << 4 << 16L << QVector<double>{7, 1, 8, 2, 9, 70000} << "R: 1  G: 2  B: 70000";
    QTest::newRow("frame number") << 5 << 32L << QVector<double>{10, 123456} << "123456";
    QTest::newRow("trigger count") << 6 << 64L << QVector<double>{11, 7} << "7";
    // Eight binary digits, highest bit first: 133 = 128 + 4 + 1 gives 10000101, and 2 gives
    // 00000010. The leading zeros stay, so a digit keeps its place for a given line.
    QTest::newRow("lines 133 and 2") << 7 << 128L << QVector<double>{12, 133, 13, 2}
                                     << "Input: 10000101  Output: 00000010";
    QTest::newRow("lines above bit 7 not shown") << 7 << 128L << QVector<double>{12, 0x1FF, 13, 0}
                                                 << "Input: 11111111  Output: 00000000";
    // As a signed number 0x80000000 is negative, and one such value blanks the whole row,
    // including the output value of 1 that would be valid on its own.
    QTest::newRow("line state negative") << 7 << 128L << QVector<double>{12, 0x80000000u, 13, 1}
                                         << "Input: --  Output: --";
    QTest::newRow("roi") << 8 << 256L << QVector<double>{14, 16, 15, 8, 16, 640, 17, 480}
                         << "OffsetX: 16 OffsetY: 8  Width: 640 Height: 480";
    // Mask 5 is binary 101 and sets the rows 0 and 2. The gain in row 1 holds 1.5 but its flag is
    // clear, so it must not be shown; the next row confirms that the exposure is.
    QTest::newRow("mask 5, gain row empty") << 1 << 5L << QVector<double>{3, 1.5} << "--";
    QTest::newRow("mask 5, exposure row set") << 2 << 5L << QVector<double>{4, 3, 5, 1} << "3.000000";
    // 512 is bit 9, one past the last of the nine rows, so it must neither show the brightness nor
    // reach outside the row table.
    QTest::newRow("flag beyond the rows ignored") << 3 << 512L << QVector<double>{6, 9} << "--";
}

void TestPanels::embeddedValueTexts()
{
    QFETCH(int, row);
    QFETCH(long, mask);
    QFETCH(QVector<double>, fields);
    QFETCH(QString, text);
    _EMBEDDED_IMAGE_INFO_ info;
    memset(&info, 0, sizeof(info));
    uint32_t* pWords = reinterpret_cast<uint32_t*>(&info);
    for (int i = 0; i + 1 < fields.size(); i += 2) {
        const int nField = int(fields.at(i));
        // Words 3 to 5 are floats and are copied bit by bit. Plain assignment would convert the
        // number to an integer, and the panel would then read those bits as a completely different
        // float.
        if (nField >= 3 && nField <= 5) {
            const float f = float(fields.at(i + 1));
            memcpy(&pWords[nField], &f, sizeof(f));
        } else {
            pWords[nField] = uint32_t(fields.at(i + 1));
        }
    }
    QEmbededdedImgInfoWidget panel(nullptr);
    panel.OnEmbeddedImageInfo(info, mask);
    QCOMPARE(panel.ValueItem(row)->text(0), text);
    // Rows whose flag is clear show their empty-state texts.
    for (int i = 0; i < 9; ++i)
        if (!(mask & (1L << i)))
            QCOMPARE(panel.ValueItem(i)->text(0), QEmbededdedImgInfoWidget::EmptyText(i));
}

void TestPanels::embeddedUnknownCameraOnlyStoresId()
{
    QEmbededdedImgInfoWidget panel(nullptr);
    // No camera with this number is connected. The panel remembers the number but does not start
    // refreshing or hide any row, and a timer tick after the close has to pass without filling in
    // a value.
    panel.OnCameraOpen(4711);
    QCOMPARE(panel.CameraID(), 4711L);
    QVERIFY(!panel.IsRefreshing());
    for (int i = 0; i < 9; ++i)
        QVERIFY(!panel.CaptionItem(i)->isHidden());
    panel.OnCameraClose(4711);
    panel.OnEmbeddedTimer();
    QCOMPARE(panel.ValueItem(5)->text(0), QString("--"));
}

// ---- options ------------------------------------------------------------------------------------

void TestPanels::optionsDefaults()
{
    QOptionsWidget dlg(nullptr, 0);
    QVERIFY(dlg.InitWidget(false, -1, false, 0));
    QCOMPARE(dlg.windowTitle().trimmed(), QString("Option"));
    QCOMPARE(dlg.size(), QSize(720, 520));
    QCOMPARE(dlg.PageList()->count(), 4);
    QCOMPARE(dlg.PageList()->item(0)->text(), QString("     General"));
    QCOMPARE(dlg.PageList()->item(3)->text(), QString("     Buffer"));
    QCOMPARE(dlg.PageList()->currentRow(), 0);
    QCOMPARE(dlg.PageStack()->currentWidget(), static_cast<QWidget*>(dlg.GeneralPage()));

    // General: Guru, no auto-refresh.
    QList<QRadioButton*> radios = dlg.GeneralPage()->findChildren<QRadioButton*>();
    QStringList checked;
    for (QRadioButton* p : radios)
        if (p->isChecked())
            checked << p->text();
    QCOMPARE(checked, QStringList{"Guru"});
    QVERIFY(!dlg.GeneralPage()->findChild<QCheckBox*>()->isChecked());
    // Buffers 6 and 3.
    QCOMPARE(dlg.BufferPage()->StreamSpinBox()->value(), 6);
    QCOMPARE(dlg.BufferPage()->CaptureSpinBox()->value(), 3);
    // Network: both boxes checked, no bandwidth block without a camera.
    QList<QCheckBox*> boxes = dlg.NetworkPage()->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes.at(0)->isChecked() && boxes.at(1)->isChecked());
    QVERIFY(dlg.NetworkPage()->findChild<QGroupBox*>()->isHidden());

    // Recording: only the folder row, the separator, the two modes and the
    // video format are shown.
    QRecordingCfg* pRec = dlg.RecordingPage();
    QVERIFY(Child<QRadioButton>(pRec, "RecordingRadio")->isChecked());
    QStringList shown;
    // Only direct children with an object name are listed, which leaves out the inner parts of
    // composite controls and the unnamed labels. The names are sorted so that the order of
    // creation does not matter.
    for (QWidget* p : pRec->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (Shown(p) && !p->objectName().isEmpty())
            shown << p->objectName();
    shown.sort();
    QCOMPARE(shown, (QStringList{"CapturingRadio", "RecordingRadio", "SaveFolder", "VideoFormatCombo",
                                 "VideoFormatLabel"}));
    QCOMPARE(Child<QComboBox>(pRec, "VideoFormatCombo")->currentText(), QString("RAW"));
    QCOMPARE(Child<QFolderSelectWidget>(pRec, "SaveFolder")->text(), m_dir.path() + "/Data");
}

void TestPanels::optionsClampsAndOutOfRangeModes()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    // Puts values outside the controls' ranges and modes without a matching choice straight into
    // the store. The dialog must open with something selectable: 45 becomes 30, 0 becomes 1, 20000
    // becomes 10000 and 120 becomes 99.
    pCfg->SetSDKBufferSize(45);
    pCfg->SetImgSaveBufferSize(0);
    pCfg->SetImgSaveSpanFrames(20000);
    pCfg->SetFixedPlaybackSpeed(120);
    pCfg->SetSaveMode(5);
    pCfg->SetImgSaveMode(9);
    pCfg->SetUserLevel(7);
    pCfg->SetImgSaveFormat(8);
    pCfg->SetRecdingVideoFormat(0);
    pCfg->SetImgSaveSpanTimeUnit(7);
    QOptionsWidget dlg(nullptr, 0);
    QVERIFY(dlg.InitWidget(false, -1, false, 0));
    QRecordingCfg* pRec = dlg.RecordingPage();
    QCOMPARE(dlg.BufferPage()->StreamSpinBox()->value(), 30);
    QCOMPARE(dlg.BufferPage()->CaptureSpinBox()->value(), 1);
    QCOMPARE(Child<QSpinBox>(pRec, "FrameIntervalSpin")->value(), 10000);
    QCOMPARE(Child<QSpinBox>(pRec, "FrameRateSpin")->value(), 99);
    // Modes outside their lists open as the first choice.
    QVERIFY(Child<QRadioButton>(pRec, "RecordingRadio")->isChecked());
    QVERIFY(Child<QRadioButton>(pRec, "ByFrameRadio")->isChecked());
    QCOMPARE(dlg.GeneralPage()->findChildren<QRadioButton*>().first()->text(), QString("Beginner"));
    QVERIFY(dlg.GeneralPage()->findChildren<QRadioButton*>().first()->isChecked());

    // OK writes back what the controls show, so the out-of-range values are replaced by the
    // corrected ones in the file even though the user changed nothing.
    dlg.OnBtnOK();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QSettings ini(m_strLocal, QSettings::IniFormat);
    QCOMPARE(ini.value("Buffers/SDKBufferSize").toInt(), 30);
    QCOMPARE(ini.value("Buffers/ImgSaveBufferSize").toInt(), 1);
    QCOMPARE(ini.value("Recording/ImgSaveSpanFrames").toInt(), 10000);
    QCOMPARE(ini.value("Recording/FixedPlaybackSpeed").toInt(), 99);
    QCOMPARE(ini.value("Recording/SaveMode").toInt(), 0);
    QCOMPARE(ini.value("Recording/ImgSaveMode").toInt(), 0);
    // The stored number is not the button's position: Beginner is the first button and is saved as
    // 2, while Expert, the second, is saved as 1 in optionsOkWritesBothFiles. The same numbering
    // makes a higher level show fewer tree items.
    QCOMPARE(ini.value("General/UserLevel").toInt(), 2);
    // Combos that match no stored value keep their first entry.
    QCOMPARE(ini.value("Recording/ImgFormat").toInt(), 0);
    QCOMPARE(ini.value("Recording/RecdingVedioFormat").toInt(), 2);
    QCOMPARE(ini.value("Recording/ImgSaveSpanTimeUnit").toInt(), 1);
}

// A count or quality edited in LocalConfig.ini reaches the store (and from
// there the cameras) within the range of its control on the Options pages.
void TestPanels::optionsStoredCountsWithinControlRanges_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("stored");
    const char* const rows[][2] = {
        {"Buffers/SDKBufferSize", "stream"},
        {"Buffers/ImgSaveBufferSize", "capture"},
        {"Recording/FixedPlaybackSpeed", "FrameRateSpin"},
        {"Recording/ImgSaveSpanFrames", "FrameIntervalSpin"},
        {"Recording/ImgSaveFixedFramesNum", "FrameLimitSpin"},
        {"Recording/ImgSaveSpanTime", "TimeIntervalSpin"},
        {"Recording/ImgSaveFixedTimeNum", "TimeLimitSpin"},
    };
    for (const auto& row : rows) {
        // Two rows for each key: the largest int, well beyond the upper end, and a negative number
        // below the lower end. The row name is joined from key and case so that a failure names
        // the setting.
        QTest::newRow(QByteArray(row[0]) + " huge") << row[0] << row[1] << "2147483647";
        QTest::newRow(QByteArray(row[0]) + " negative") << row[0] << row[1] << "-7";
    }
}

void TestPanels::optionsStoredCountsWithinControlRanges()
{
    QFETCH(QString, key);
    QFETCH(QString, control);
    QFETCH(QString, stored);
    // The file is written while no store exists. The instance is released first so that it cannot
    // overwrite the prepared key, and the following Instance() call reads the file anew.
    QLocalCfg::ReleaseInstance();
    QFile::remove(m_strLocal);
    WriteIniValue(m_strLocal, key, stored);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    QVERIFY(pCfg);
    const QMap<QString, std::function<int()>> getters = {
        {"Buffers/SDKBufferSize", [pCfg] { return pCfg->GetSDKBufferSize(); }},
        {"Buffers/ImgSaveBufferSize", [pCfg] { return pCfg->GetImgSaveBufferSize(); }},
        {"Recording/FixedPlaybackSpeed", [pCfg] { return pCfg->GetFixedPlaybackSpeed(); }},
        {"Recording/ImgSaveSpanFrames", [pCfg] { return pCfg->GetImgSaveSpanFrames(); }},
        {"Recording/ImgSaveFixedFramesNum", [pCfg] { return pCfg->GetImgSaveFixedFramesNum(); }},
        {"Recording/ImgSaveSpanTime", [pCfg] { return pCfg->GetImgSaveSpanTime(); }},
        {"Recording/ImgSaveFixedTimeNum", [pCfg] { return pCfg->GetImgSaveFixedTimeNum(); }},
    };
    QOptionsWidget dlg(nullptr, 0);
    QVERIFY(dlg.InitWidget(false, -1, false, 0));
    QSpinBox* pSpin = control == "stream"    ? dlg.BufferPage()->StreamSpinBox()
                      : control == "capture" ? dlg.BufferPage()->CaptureSpinBox()
                                             : Child<QSpinBox>(dlg.RecordingPage(), qPrintable(control));
    QVERIFY(pSpin);
    // The expected end is taken from the control and not written as a number. A changed range in
    // the control therefore fails here unless the store's limits are changed with it.
    const int nEnd = stored.startsWith('-') ? pSpin->minimum() : pSpin->maximum();
    QCOMPARE(getters.value(key)(), nEnd);
    QCOMPARE(pSpin->value(), nEnd);
}

void TestPanels::optionsOkWritesBothFiles()
{
    QOptionsWidget dlg(nullptr, 0);
    // Changes something on every page and then presses OK, to see that all pages are collected
    // into one save. The file is read back through a separate QSettings object, so the values are
    // known to have reached the disk and not just the store.
    QVERIFY(dlg.InitWidget(false, -1, false, 1));
    dlg.GeneralPage()->findChildren<QRadioButton*>().at(1)->setChecked(true); // Expert
    dlg.GeneralPage()->findChild<QCheckBox*>()->setChecked(true);
    dlg.BufferPage()->StreamSpinBox()->setValue(12);
    dlg.BufferPage()->CaptureSpinBox()->setValue(150);
    dlg.NetworkPage()->findChildren<QCheckBox*>().at(1)->setChecked(false);
    QRecordingCfg* pRec = dlg.RecordingPage();
    Child<QRadioButton>(pRec, "CapturingRadio")->click();
    Child<QComboBoxEx>(pRec, "ImgFormatCombo")->SetCurrentIndexByData(0);
    Child<QRadioButton>(pRec, "ByTimeRadio")->click();
    Child<QSpinBox>(pRec, "TimeIntervalSpin")->setValue(30);
    // The item is chosen by its stored number, not by its position or text, and that number is
    // what the file has to contain. The same goes for the image format and the naming rule.
    Child<QComboBoxEx>(pRec, "TimeIntervalUnit")->SetCurrentIndexByData(3);
    Child<QLineEdit>(pRec, "PrefixEdit")->setText("Cam");
    Child<QComboBoxEx>(pRec, "NamingCombo")->SetCurrentIndexByData(1);
    Child<QFolderSelectWidget>(pRec, "SaveFolder")->setText(m_dir.path());
    QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(g_messages.isEmpty());

    QSettings ini(m_strLocal, QSettings::IniFormat);
    QCOMPARE(ini.value("General/UserLevel").toInt(), 1);
    QCOMPARE(ini.value("General/AutoScanNewDev").toBool(), true);
    QCOMPARE(ini.value("Buffers/SDKBufferSize").toInt(), 12);
    QCOMPARE(ini.value("Buffers/ImgSaveBufferSize").toInt(), 150);
    QCOMPARE(ini.value("NetWorkCfg/AutoCheckNetwork").toBool(), true);
    QCOMPARE(ini.value("NetWorkCfg/AutoLostPacketConfig").toBool(), false);
    QCOMPARE(ini.value("Recording/SaveMode").toInt(), 1);
    QCOMPARE(ini.value("Recording/ImgFormat").toInt(), 0);
    QCOMPARE(ini.value("Recording/ImgSaveMode").toInt(), 1);
    QCOMPARE(ini.value("Recording/ImgSaveSpanTime").toInt(), 30);
    QCOMPARE(ini.value("Recording/ImgSaveSpanTimeUnit").toInt(), 3);
    QCOMPARE(ini.value("Recording/ImgSavePreFileName").toString(), QString("Cam"));
    QCOMPARE(ini.value("Recording/ImgSaveFileNameIndex").toInt(), 1);
    QCOMPARE(ini.value("Recording/OutputFolder").toString(), m_dir.path());
    // The language file is written on OK along with the settings. The tests for rejected dialogs
    // use the absence of both files as their sign that nothing was saved.
    QVERIFY(QFileInfo::exists(m_strLang));
}

void TestPanels::optionsRejectionsWriteNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("title-bar close") << 1;
    QTest::newRow("Escape") << 2;
}

void TestPanels::optionsRejectionsWriteNothing()
{
    QFETCH(int, way);
    QOptionsWidget dlg(nullptr, 0);
    QVERIFY(dlg.InitWidget(false, -1, false, 0));
    // A pending change that must be lost. The stored count is still 6 at the end, so neither way
    // of leaving the dialog may pass the 17 on to the store.
    dlg.BufferPage()->StreamSpinBox()->setValue(17);
    dlg.show();
    // The window has to be up before keys and clicks are sent, and for Escape the visibility
    // afterwards is the result, which would mean nothing for a dialog that was not shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (way == 0)
        QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    else if (way == 1)
        dlg.OnClickedClose();
    else
        QTest::keyClick(&dlg, Qt::Key_Escape);
    if (way == 2)
        QVERIFY(dlg.isVisible()); // the frameless base swallows Escape
    else
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!QFileInfo::exists(m_strLocal));
    QVERIFY(!QFileInfo::exists(m_strLang));
    QCOMPARE(QLocalCfg::Instance()->GetSDKBufferSize(), 6);
}

void TestPanels::optionsPathCheck_data()
{
    QTest::addColumn<QString>("folder"); // "%1" is the test directory
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("existing folder") << "%1" << true << "%1";
    // An empty folder is accepted and saved as the directory of the executable. @app marks this in
    // the table, because that path is known only at run time and differs from the temporary
    // directory given to the store.
    QTest::newRow("empty is the program directory") << "" << true << "@app";
    QTest::newRow("missing folder") << "%1/missing/deeper" << false << "";
    QTest::newRow("a file given as the folder") << "%1/LocalConfig.txt" << false << "";
}

void TestPanels::optionsPathCheck()
{
    QFETCH(QString, folder);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    // Creates the file that the last row gives as a folder. The path then exists, so a check for
    // mere existence would accept it; it has to be a directory.
    QFile file(m_dir.path() + "/LocalConfig.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The directory is inserted only where the placeholder is present, since QString::arg prints a
    // warning when there is nothing to replace.
    const QString strFolder = folder.contains("%1") ? folder.arg(m_dir.path()) : folder;
    QOptionsWidget dlg(nullptr, 0);
    QVERIFY(dlg.InitWidget(false, -1, false, 0));
    Child<QFolderSelectWidget>(dlg.RecordingPage(), "SaveFolder")->setText(strFolder);
    // A change on another page. When the folder is refused this value must not be stored either,
    // which shows that the check runs before any page is saved.
    dlg.BufferPage()->StreamSpinBox()->setValue(9);
    dlg.OnBtnOK();
    QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
    if (accepted) {
        QVERIFY(g_messages.isEmpty());
        QSettings ini(m_strLocal, QSettings::IniFormat);
        const QString strExpected = stored == "@app" ? QCoreApplication::applicationDirPath() : stored.arg(m_dir.path());
        QCOMPARE(ini.value("Recording/OutputFolder").toString(), strExpected);
    } else {
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.first().strText, QString("The saving path doesn't exist."));
        QCOMPARE(g_messages.first().strTitle, QString("DRUX CAPTURE"));
        QCOMPARE(g_messages.first().nType, 0);
        QVERIFY(!QFileInfo::exists(m_strLocal));
        QCOMPARE(QLocalCfg::Instance()->GetSDKBufferSize(), 6);
    }
}

void TestPanels::optionsHiddenRecordingPageNeitherCheckedNorSaved()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    pCfg->SetDataOutputFolder(m_dir.path() + "/gone");
    pCfg->SetImgSavePreFileName("Before");
    QOptionsWidget dlg(nullptr, 0);
    QVERIFY(dlg.InitWidget(true, -1, false, 0));
    // The entry is hidden but stays in the list. Row numbers therefore keep their meaning, and row
    // 2 is still the network page while recording is under way.
    QVERIFY(dlg.PageList()->item(1)->isHidden());
    QCOMPARE(dlg.PageList()->count(), 4);
    dlg.PageList()->setCurrentRow(2);
    QCOMPARE(dlg.PageStack()->currentWidget(), static_cast<QWidget*>(dlg.NetworkPage()));
    // Edits that the hidden page might still hold are not stored, and its
    // missing folder does not refuse OK.
    Child<QLineEdit>(dlg.RecordingPage(), "PrefixEdit")->setText("After");
    dlg.BufferPage()->StreamSpinBox()->setValue(8);
    dlg.OnBtnOK();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(g_messages.isEmpty());
    QSettings ini(m_strLocal, QSettings::IniFormat);
    QCOMPARE(ini.value("Buffers/SDKBufferSize").toInt(), 8);
    QCOMPARE(ini.value("Recording/ImgSavePreFileName").toString(), QString("Before"));
    // The store holds a folder that does not exist, and it has to come out unchanged. With the
    // page in use this folder would have refused the OK, as optionsPathCheck shows.
    QCOMPARE(ini.value("Recording/OutputFolder").toString(), m_dir.path() + "/gone");
}

void TestPanels::optionsFailedSaveKeepsDialogOpen()
{
    // A program directory that cannot hold files.
    const QString strBlocked = m_dir.path() + "/blocked";
    // A plain file takes the place of the program directory, so LocalConfig.ini cannot be created
    // below it. This makes the save fail for any user, where removing write permission would not
    // stop an administrator.
    QFile file(strBlocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QLocalCfg::ReleaseInstance();
    QLocalCfg::SetProgramDir(strBlocked);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    QVERIFY(pCfg);
    const QString strFolderBefore = pCfg->GetDataOutputFolder();
    const QString strPrefixBefore = pCfg->GetImgSavePreFileName();
    const int nBuffersBefore = pCfg->GetSDKBufferSize();
    const bool bAutoScanBefore = pCfg->GetAutoScanNewDev();
    {
        // The block ends the dialog's life before the store is released below, so the dialog does
        // not outlive the instance it was working with.
        QOptionsWidget dlg(nullptr, 0);
        QVERIFY(dlg.InitWidget(false, -1, false, 0));
        Child<QFolderSelectWidget>(dlg.RecordingPage(), "SaveFolder")->setText(m_dir.path());
        Child<QLineEdit>(dlg.RecordingPage(), "PrefixEdit")->setText("Cancelled");
        // Derived from the current value so that it is sure to differ. With a fixed number the
        // comparison after Cancel could succeed without anything having been put back.
        dlg.BufferPage()->StreamSpinBox()->setValue(nBuffersBefore + 2);
        dlg.GeneralPage()->findChild<QCheckBox*>()->setChecked(!bAutoScanBefore);
        dlg.show();
        dlg.OnBtnOK();
        QVERIFY(dlg.isVisible());
        // 0 is also the value of Rejected, so this line alone would not tell an open dialog from a
        // cancelled one. The visibility check before it is what shows that the dialog stayed open.
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.first().strText, QString("Failed to save the options."));
        QVERIFY(g_messages.first().strDetails.contains("LocalConfig.ini"));
        QCOMPARE(g_messages.first().nType, 1);
        // Cancel then leaves the store as it was before the dialog opened:
        // recording and capture read it, and the program writes it at exit.
        dlg.OnBtnCancel();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(pCfg->GetDataOutputFolder(), strFolderBefore);
        QCOMPARE(pCfg->GetImgSavePreFileName(), strPrefixBefore);
        QCOMPARE(pCfg->GetSDKBufferSize(), nBuffersBefore);
        QCOMPARE(pCfg->GetAutoScanNewDev(), bAutoScanBefore);
    }
    QLocalCfg::ReleaseInstance();
    // init() does not set the program directory, so it has to be put back here or the tests that
    // follow would run on the blocked path.
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
}

void TestPanels::optionsNetworkPageFirstAndNoCamera()
{
    QOptionsWidget dlg(nullptr, 0);
    // The third argument opens the dialog on the network page, row 2, in place of the first page.
    // The list must still drive the pages afterwards, which the switch to row 3 checks.
    QVERIFY(dlg.InitWidget(false, -1, true, 0));
    QCOMPARE(dlg.PageList()->currentRow(), 2);
    QCOMPARE(dlg.PageStack()->currentWidget(), static_cast<QWidget*>(dlg.NetworkPage()));
    dlg.PageList()->setCurrentRow(3);
    QCOMPARE(dlg.PageStack()->currentWidget(), static_cast<QWidget*>(dlg.BufferPage()));
}

void TestPanels::recordingPageControlSets()
{
    QRecordingCfg page(nullptr, 0);
    auto shown = [&](const char* p) { return Shown(Child<QWidget>(&page, p)); };
    Child<QRadioButton>(&page, "CapturingRadio")->click();
    QVERIFY(!shown("VideoFormatCombo"));
    QCOMPARE(Child<QComboBox>(&page, "ImgFormatCombo")->currentText(), QString("JPG"));
    QVERIFY(shown("ImgQualityCtrl") && shown("ImgPresetCombo") && shown("ImgQualityLabel"));
    // The quality controls belong to JPG, stored as 1. Choosing 0 and 2 has to hide them, and
    // returning to 1 has to bring them back, so the change is tested in both directions.
    Child<QComboBoxEx>(&page, "ImgFormatCombo")->SetCurrentIndexByData(0);
    QVERIFY(!shown("ImgQualityCtrl"));
    Child<QComboBoxEx>(&page, "ImgFormatCombo")->SetCurrentIndexByData(2);
    QVERIFY(!shown("ImgQualityCtrl"));
    Child<QComboBoxEx>(&page, "ImgFormatCombo")->SetCurrentIndexByData(1);
    QVERIFY(shown("ImgQualityCtrl"));

    // By frame: frame rows only; the limit is disabled until its box is on.
    QVERIFY(shown("FrameIntervalSpin") && !shown("TimeIntervalSpin") && !shown("TimeLimitUnit"));
    QVERIFY(!Child<QWidget>(&page, "FrameLimitSpin")->isEnabled());
    Child<QCheckBox>(&page, "FrameLimitCheck")->setChecked(true);
    QVERIFY(Child<QWidget>(&page, "FrameLimitSpin")->isEnabled());
    QVERIFY(Child<QWidget>(&page, "FrameLimitLabel")->isEnabled());
    Child<QRadioButton>(&page, "ByTimeRadio")->click();
    // Frame and time controls exist side by side and just one set is shown. The limit of the time
    // set starts out disabled too, because ticking the frame limit earlier must not carry over to
    // it.
    QVERIFY(!shown("FrameIntervalSpin") && shown("TimeIntervalSpin") && shown("TimeLimitUnit"));
    QVERIFY(!Child<QWidget>(&page, "TimeLimitSpin")->isEnabled());
    QVERIFY(!Child<QWidget>(&page, "TimeLimitUnit")->isEnabled());
    QVERIFY(shown("PrefixEdit") && shown("NamingCombo") && shown("Separator2"));

    Child<QRadioButton>(&page, "RecordingRadio")->click();
    QVERIFY(shown("VideoFormatCombo"));
    // Going back to video recording has to hide the controls of both capture modes, whichever was
    // active last. The name is passed along as the failure message because the loop checks many
    // controls in one place.
    for (const char* p : {"ImgFormatCombo", "ImgQualityCtrl", "TimeIntervalSpin", "FrameIntervalSpin", "PrefixEdit",
                          "VideoQualityCtrl", "FrameRateSpin", "PlaybackLabel"})
        QVERIFY2(!shown(p), p);
}

void TestPanels::recordingQualityPresets_data()
{
    QTest::addColumn<int>("preset");    // chosen first (-1: none)
    QTest::addColumn<int>("committed"); // then committed in the control (-1: none)
    QTest::addColumn<QString>("presetText");
    QTest::addColumn<int>("quality");
    QTest::newRow("Better sets 70") << 1 << -1 << "Better" << 70;
    QTest::newRow("Best sets 100") << 2 << -1 << "Best" << 100;
    // The link works in both directions and must not run in a circle. Committing 85 moves the
    // preset to Best, whose own value is 100, and that selection must not push 100 back over the
    // 85.
    QTest::newRow("85 selects Best and stays") << 0 << 85 << "Best" << 85;
    // These four rows fix the borders: up to 40 is Normal, 41 to 70 is Better and from 71 on it is
    // Best. Each starts from a different preset, so the text has to change for the row to pass.
    QTest::newRow("40 selects Normal") << 2 << 40 << "Normal" << 40;
    QTest::newRow("41 selects Better") << 0 << 41 << "Better" << 41;
    QTest::newRow("70 selects Better") << 2 << 70 << "Better" << 70;
    QTest::newRow("71 selects Best") << 0 << 71 << "Best" << 71;
}

void TestPanels::recordingQualityPresets()
{
    QFETCH(int, preset);
    QFETCH(int, committed);
    QFETCH(QString, presetText);
    QFETCH(int, quality);
    QRecordingCfg page(nullptr, 0);
    QComboBoxEx* pPreset = Child<QComboBoxEx>(&page, "ImgPresetCombo");
    QIntegerParamSetCtrl* pCtrl = Child<QIntegerParamSetCtrl>(&page, "ImgQualityCtrl");
    if (preset >= 0)
        pPreset->SetCurrentIndexByData(preset);
    // Calls the slot that receives a committed value directly, in place of typing into the inner
    // box. The preset is chosen first, so the commit has an earlier choice to replace.
    if (committed >= 0)
        pCtrl->OnIntegerPropertyChanged("Quality", committed); // typed into the control's box
    QCOMPARE(pPreset->currentText(), presetText);
    QCOMPARE(pCtrl->GetValue(), quality);
}

void TestPanels::recordingPrefixRule()
{
    // The stored prefix contains a blank and a dot, which the field does not accept from the
    // keyboard. Loading must not filter it, or opening the page would silently alter a user's
    // setting.
    QLocalCfg::Instance()->SetImgSavePreFileName("a b.c");
    QRecordingCfg page(nullptr, 0);
    QLineEdit* pEdit = Child<QLineEdit>(&page, "PrefixEdit");
    // A stored prefix is shown as stored.
    QCOMPARE(pEdit->text(), QString("a b.c"));
    pEdit->clear();
    // Typed key by key, as a keyboard (or an input method) delivers them.
    for (const QChar ch : QString::fromUtf8(u8"ab c-d.e/f_\u56fe\u50cf9")) {
        // Each character comes as its own key event with text and no key code, so a refused
        // character drops out alone. Blank, hyphen, dot and slash disappear, while letters, the
        // digit, the underscore and the two Chinese characters remain.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(pEdit, &press);
    }
    QCOMPARE(pEdit->text(), QString::fromUtf8(u8"abcdef_\u56fe\u50cf9"));
}

void TestPanels::recordingColumnSpansByLanguage()
{
    for (int nLanguage : {0, 1}) {
        QRecordingCfg page(nullptr, nLanguage);
        QGridLayout* pGrid = page.findChild<QGridLayout*>();
        QVERIFY(pGrid);
        int row, col, rowSpan, colSpan;
        pGrid->getItemPosition(pGrid->indexOf(Child<QWidget>(&page, "FrameIntervalSpin")), &row, &col, &rowSpan,
                               &colSpan);
        QCOMPARE(row, 13);
        // Language 0 gives the captions two more columns, so the control after them starts at
        // column 5 instead of 3, and the unit box at 7 instead of 5. The rows are the same for
        // both languages.
        QCOMPARE(col, nLanguage == 0 ? 5 : 3);
        pGrid->getItemPosition(pGrid->indexOf(Child<QWidget>(&page, "TimeLimitUnit")), &row, &col, &rowSpan,
                               &colSpan);
        QCOMPARE(row, 17);
        QCOMPARE(col, nLanguage == 0 ? 7 : 5);
    }
}

// ---- about --------------------------------------------------------------------------------------

void TestPanels::aboutTexts()
{
    QAboutDlg dlg(nullptr, 0);
    QStringList texts;
    // Collects whatever the labels say, trimmed and without the empty ones, so the test does not
    // depend on where a text stands or how it is padded. On failure the joined list shows what was
    // found.
    for (QLabel* p : dlg.findChildren<QLabel*>())
        if (!p->text().trimmed().isEmpty())
            texts << p->text().trimmed();
    QVERIFY2(texts.contains("Name:"), qPrintable(texts.join('|')));
    QVERIFY(texts.contains("DRUX CAPTURE(Linux)"));
    QVERIFY(texts.contains("Version:"));
    QVERIFY(texts.contains("V1.0.0 build20170327"));
    QCOMPARE(dlg.windowTitle().trimmed(), QString("About"));
    QCOMPARE(dlg.height(), 180);
}

void TestPanels::buildDateConversion_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("converted");
    // The compiler's date pads a one-digit day with a second blank, so splitting at blanks gives
    // four parts with an empty one, against three parts for a two-digit day. Both forms are
    // accepted and the day is filled up to two digits.
    QTest::newRow("one-digit day, two blanks") << "Mar  7 2017" << "20170307";
    QTest::newRow("two-digit day") << "Dec 25 2016" << "20161225";
    // A month that is not in the table is passed through as text, while the order of the parts and
    // the padding of the day still apply: 2000, Foo, 01.
    QTest::newRow("unknown month stays") << "Foo 1 2000" << "2000Foo01";
    QTest::newRow("two parts") << "Mar 2017" << "";
    QTest::newRow("five parts") << "Mar  7  2017" << "";
    QTest::newRow("build date has eight digits") << "@build" << "";
}

void TestPanels::buildDateConversion()
{
    QFETCH(QString, date);
    QFETCH(QString, converted);
    if (date == "@build") {
        // The real build date changes with every build and cannot be listed in the table. Its
        // shape is checked instead: 20 followed by six digits.
        QVERIFY(QRegularExpression("^20\\d{6}$").match(QAboutDlg::GetSoftwareBuildDate()).hasMatch());
        return;
    }
    QCOMPARE(QAboutDlg::ConvertDateFormat(date), converted);
}

// ---- language -----------------------------------------------------------------------------------

void TestPanels::languageSwitch()
{
    QTranslator translator;
    QVERIFY(translator.load(QCoreApplication::applicationDirPath() + "/VOVI_zu.qm"));
    QMessageLogMngWidget log(nullptr);
    log.InsertMsgLog(2, "src", "before");
    QEmbededdedImgInfoWidget embedded(nullptr);
    QAboutDlg about(nullptr, 0);
    QOptionsWidget options(nullptr, 0);
    QVERIFY(options.InitWidget(false, -1, false, 0));
    const QString strSortBefore = Child<QLabel>(&log, "SortLabel")->text();

    QCoreApplication::installTranslator(&translator);
    QCoreApplication::processEvents();
    const QString strSortBy = QCoreApplication::translate("QMessageLogMngWidget", "Sort by");
    // Makes sure that the translation file really has this entry. Without it translate() would
    // return the source text, and the comparisons that follow would hold even if nothing had been
    // translated.
    QVERIFY(strSortBy != "Sort by");
    QVERIFY(Child<QLabel>(&log, "SortLabel")->text() != strSortBefore);
    QCOMPARE(Child<QComboBox>(&log, "SortCombo")->itemText(2), QCoreApplication::translate("QMessageLogMngWidget", "Source"));
    // Shown level words stay; copy-all uses the new language.
    QCOMPARE(Value(Cards(log).first(), "LevelValue"), QString("Warning"));
    log.OnCopyAllLog();
    QVERIFY(QApplication::clipboard()->text().startsWith(
        QCoreApplication::translate("QMessageLogMngWidget", "Level: ") +
        QCoreApplication::translate("QMessageLogMngWidget", "Warning")));
    QCOMPARE(embedded.CaptionItem(5)->text(0),
             QCoreApplication::translate("QEmbededdedImgInfoWidget", "Frame Number"));
    QVERIFY(embedded.CaptionItem(5)->text(0) != "Frame Number");
    QCOMPARE(embedded.ValueItem(7)->text(0), QString("Input: --  Output: --"));
    QCOMPARE(about.windowTitle().trimmed(), QCoreApplication::translate("QAboutDlg", "About"));
    QCOMPARE(options.PageList()->item(2)->text(), "     " + QCoreApplication::translate("QOptionsWidget", "Network"));
    QCOMPARE(options.OKButton()->text(), QCoreApplication::translate("QOptionsWidget", "OK"));
    // The Recording page keeps the texts it was built with.
    QCOMPARE(Child<QRadioButton>(options.RecordingPage(), "ByTimeRadio")->text(), QString("Capture by Time"));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    // Removing the translator has to bring the source text back, which shows that the label is set
    // anew on each change and not just on the first.
    QCOMPARE(Child<QLabel>(&log, "SortLabel")->text(), QString("Sort by"));
}

// ---- release steps ------------------------------------------------------

void TestPanels::releaseOrphansOwningEachOther()
{
    // An orphan deleted first takes a member it owns with it; that member is
    // then neither read nor deleted again (the address sanitizer build
    // reports a read of freed memory), and every object goes exactly once.
    int nDestroyed = 0;
    auto* pLayout = new QVBoxLayout();
    auto* pInner = new QHBoxLayout();
    // Adding the inner layout makes the outer one its owner, and the label further down owns
    // another through its parent. Each pair is passed with the owner first, so deleting it also
    // destroys the next argument.
    pLayout->addLayout(pInner);
    auto* pLabel = new QLabel();
    auto* pOwned = new QLabel(pLabel);
    for (QObject* p : std::initializer_list<QObject*>{pLayout, pInner, pLabel, pOwned})
        connect(p, &QObject::destroyed, this, [&nDestroyed] { ++nDestroyed; });
    QWidget owner;
    // This label has a parent and so is no orphan. It is passed along to show the difference: its
    // pointer is cleared like the others, but the object survives and is still found under its
    // owner. It has no counter attached, so the expected number is 4.
    auto* pKept = new QLabel(&owner);
    ReleaseOrphans(pLayout, pInner, pLabel, pOwned, pKept);
    QCOMPARE(nDestroyed, 4);
    QVERIFY(!pLayout && !pInner && !pLabel && !pOwned && !pKept);
    QCOMPARE(owner.findChildren<QLabel*>().size(), 1);
}

QTEST_MAIN(TestPanels)
#include "tst_Panels.moc"
