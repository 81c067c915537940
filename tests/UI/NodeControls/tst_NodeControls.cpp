// Node-bound controls: what each shows and reports for what the user types,
// selects or releases.
#include "QIntegerParamSetCtrl.h"
#include "QPropertyComboBox.h"
#include "QPropertyLineEdit.h"
#include "QPropertyPushButton.h"
#include "QSliderEx.h"
#include "QTreeWidgetItemEx.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The two ways a user can finish an edit. CommitEdit turns each value into the matching widget
// event, so one table can run the same typed text through Return in one row and through loss of
// focus in another.
enum Commit
{
    CommitEnter,
    CommitFocusOut,
};

// Ends an edit by delivering the event directly to the widget. The line edits here are not put on
// screen, so they cannot lose real keyboard focus, and the focus case has to be made by hand. Both
// branches deliver synchronously: whatever the edit emits has reached the spies by the time this
// returns.
void CommitEdit(QLineEdit* pEdit, Commit eCommit)
{
    if (eCommit == CommitEnter) {
        QTest::keyClick(pEdit, Qt::Key_Return);
    } else {
        // The event can live on the stack because sendEvent delivers it before returning and does
        // not take ownership. Posting it instead would need a heap object.
        QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(pEdit, &ev);
    }
}

// One emitted signal of a line edit, flattened for comparison.
struct Emitted
{
    QString strKind;   // "float", "int", "string"
    // Holds argument 1 of the signal, whichever of the three signals it was. Keeping it as a
    // QVariant lets one list mix float, int and string results; lineEditCommits converts it back
    // according to strKind.
    QVariant vValue;
};

// Builds the long inputs for the string limit rows. The limit counts UTF-8 bytes while QString
// counts UTF-16 units, so those rows repeat plain ASCII letters, where one unit is one byte, and
// add wider characters by hand. Zero repeats give an empty string.
QString Repeat(const QString& strUnit, int nTimes)
{
    QString s;
    for (int i = 0; i < nTimes; ++i)
        s += strUnit;
    return s;
}

}

// Lets the enum travel through a QVariant, which addColumn and QFETCH need for the commit column.
// The macro specializes a Qt template, so it has to stand at global scope and not inside the
// unnamed namespace above.
Q_DECLARE_METATYPE(Commit)

class TestNodeControls : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the private slots through the meta-object and pairs a slot with the one of the
    // same name plus _data. The _data slot runs first, then the test slot runs once per row, each
    // time with newly built widgets.
    void lineEditShows_data();
    void lineEditShows();
    void lineEditCommits_data();
    void lineEditCommits();
    void lineEditCommitsOnce();
    void lineEditTooltips();

    void comboBox_data();
    void comboBox();
    void comboBoxUnmutedAfterMute();
    void comboBoxIgnoresWheel();
    void pushButton();

    void integerCtrl_data();
    void integerCtrl();
    void integerCtrlKeyboardDoesNotCommit();

    void treeItemVisibility_data();
    void treeItemVisibility();
    void treeItemResetData();
};

// The type column holds the raw numbers behind the TYPE_ constants of QPropertyLineEdit. Row type
// 1 has to equal TYPE_FLOAT for the branch in lineEditShows to pick the float setter, so
// renumbering those constants means renumbering these rows as well.
void TestNodeControls::lineEditShows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("string as is") << 0 << "cam 1" << "cam 1";
    QTest::newRow("integer as is") << 2 << "-12" << "-12";
    QTest::newRow("float two decimals") << 1 << "2.5" << "2.50";
    QTest::newRow("float just below a step rounds up") << 1 << "0.996" << "1.00";
    QTest::newRow("hex") << 3 << "16" << "0x10";
    // Only the low 32 bits are shown: -1 has every bit set, which leaves eight hex digits of f.
    // The next row shows the same cut from the other side, 4294967312 being 2^32 + 16, of which 16
    // or 0x10 remains.
    QTest::newRow("hex negative cut to 32 bits") << 3 << "-1" << "0xffffffff";
    QTest::newRow("hex above 32 bits") << 3 << "4294967312" << "0x10";
    // The most significant byte comes first: 192 * 2^24 + 168 * 2^16 + 1 * 256 + 10 = 3232235786.
    // The mask row follows the same order, 4294967040 being 0xffffff00.
    QTest::newRow("address") << 4 << "3232235786" << "192.168.1.10";
    QTest::newRow("mask") << 5 << "4294967040" << "255.255.255.0";
    // Six bytes, highest first, padded to two digits: the number is 0x010203040506. It needs more
    // than 32 bits, so the text has to be parsed as a 64-bit value.
    QTest::newRow("mac") << 6 << "1108152157446" << "01:02:03:04:05:06";
}

void TestNodeControls::lineEditShows()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, shown);

    QPropertyLineEdit edit;
    // Floats go in through their own setter as a number, so the two-decimal formatting is done by
    // the control. The other types arrive as decimal text together with their type and are
    // converted inside SetText.
    if (type == QPropertyLineEdit::TYPE_FLOAT)
        edit.SetFloatText(value.toFloat());
    else
        edit.SetText(value, type);
    QCOMPARE(edit.text(), shown);
}

// Each row seeds a control with a previous value, types a new text and states what is then shown
// and what is emitted. The max column stands before min because SetRange takes its arguments in
// that order; for strings max carries the length limit and min is unused.
void TestNodeControls::lineEditCommits_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("max");     // float and integer bounds; string limit
    QTest::addColumn<double>("min");
    QTest::addColumn<QString>("previous");   // decimal value shown first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Commit>("commit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kind");   // emitted signal, empty for none
    QTest::addColumn<QVariant>("value");

    const QString n = QStringLiteral("Node");
    // An invalid QVariant for the rows that expect no signal. It is not compared, since
    // lineEditCommits returns as soon as it has confirmed that an empty kind means nothing was
    // emitted.
    const QVariant none;

    // Without a node name the typed text simply stays and no signal leaves the control. The row
    // after it is silent for another reason: the text equals the one already shown.
    QTest::newRow("no node name never commits") << QString() << 2 << 1023.0 << 0.0 << "5" << "7" << CommitEnter << "7" << "" << none;
    QTest::newRow("integer unchanged text") << n << 2 << 1023.0 << 0.0 << "5" << "5" << CommitEnter << "5" << "" << none;
    QTest::newRow("integer in range") << n << 2 << 1023.0 << 0.0 << "5" << "700" << CommitEnter << "700" << "int" << QVariant(700LL);
    // The clamp has to reach both sides: 2000 becomes 1023 in the box and in the signal. In the
    // next row -3 is raised to a minimum of 10, this time committed by leaving the field.
    QTest::newRow("integer above max") << n << 2 << 1023.0 << 0.0 << "5" << "2000" << CommitEnter << "1023" << "int" << QVariant(1023LL);
    QTest::newRow("integer below min") << n << 2 << 1023.0 << 10.0 << "15" << "-3" << CommitFocusOut << "10" << "int" << QVariant(10LL);
    // Text that is no number counts as 0, and 0 is then treated like typed input, so it is
    // committed here because it lies within 0 to 1023.
    QTest::newRow("integer not a number") << n << 2 << 1023.0 << 0.0 << "5" << "abc" << CommitEnter << "0" << "int" << QVariant(0LL);
    // An emptied number field falls back to its last value and still emits it, unlike the
    // unchanged text row, which shows the same 5 but stays silent.
    QTest::newRow("integer emptied resends last") << n << 2 << 1023.0 << 0.0 << "5" << "" << CommitEnter << "5" << "int" << QVariant(5LL);

    // Float values out of range are sent 0.001 inside the bound and not on it. 150 gives 99.999 in
    // the signal, while the box rounds the same value to two decimals and reads 100.00. At the
    // lower end -5 gives 0.001, shown as 0.00.
    QTest::newRow("float above range") << n << 1 << 100.0 << 0.0 << "10" << "150" << CommitEnter << "100.00" << "float" << QVariant(99.999f);
    QTest::newRow("float below range") << n << 1 << 100.0 << 0.0 << "10" << "-5" << CommitEnter << "0.00" << "float" << QVariant(0.001f);
    QTest::newRow("float not a number") << n << 1 << 100.0 << 0.0 << "10" << "abc" << CommitFocusOut << "0.00" << "float" << QVariant(0.001f);
    // Qt parses this text into a real NaN, which compares false with both bounds and would pass
    // through a plain clamp. The row demands that it ends at the lower end like any other text
    // that is no number.
    QTest::newRow("float nan") << n << 1 << 100.0 << 0.0 << "10" << "nan" << CommitEnter << "0.00" << "float" << QVariant(0.001f);
    QTest::newRow("float inside") << n << 1 << 100.0 << 0.0 << "10" << "42.5" << CommitEnter << "42.50" << "float" << QVariant(42.5f);
    QTest::newRow("float emptied resends last") << n << 1 << 100.0 << 0.0 << "10" << "" << CommitEnter << "10.00" << "float" << QVariant(10.0f);
    // The range is about as wide as the 0.001 margin, so moving both ends inward would make them
    // meet or cross. Here the bounds themselves are sent: 9 gives 5.001 and, in the next row, 1
    // gives 5.0.
    QTest::newRow("float range narrower than margins, above") << n << 1 << 5.001 << 5.0 << "5" << "9" << CommitEnter << "5.00" << "float" << QVariant(5.001f);
    QTest::newRow("float range narrower than margins, below") << n << 1 << 5.001 << 5.0 << "5" << "1" << CommitEnter << "5.00" << "float" << QVariant(5.0f);
    // With both bounds at 0 a margin would produce a value outside the range, so 3 has to come out
    // as exactly 0.
    QTest::newRow("float empty range") << n << 1 << 0.0 << 0.0 << "1" << "3" << CommitEnter << "0.00" << "float" << QVariant(0.0f);

    // Hex rows have no range, and an accepted text stays in the box as it was typed. 0x20 is sent
    // as 32, and 1f is sent as 31 without a prefix being added to the display.
    QTest::newRow("hex with prefix") << n << 3 << 0.0 << 0.0 << "16" << "0x20" << CommitEnter << "0x20" << "int" << QVariant(32LL);
    QTest::newRow("hex without prefix") << n << 3 << 0.0 << 0.0 << "16" << "1f" << CommitEnter << "1f" << "int" << QVariant(31LL);
    // Hex input is read as a signed 32-bit number, hence -1. One more digit, as in 0x100000000, no
    // longer fits and gives 0, the same result as text that is not hex at all.
    QTest::newRow("hex all ones is -1") << n << 3 << 0.0 << 0.0 << "16" << "0xffffffff" << CommitEnter << "0xffffffff" << "int" << QVariant(-1LL);
    QTest::newRow("hex above 32 bits") << n << 3 << 0.0 << 0.0 << "16" << "0x100000000" << CommitEnter << "0x100000000" << "int" << QVariant(0LL);
    QTest::newRow("hex not a number") << n << 3 << 0.0 << 0.0 << "16" << "xyz" << CommitEnter << "xyz" << "int" << QVariant(0LL);

    // Addresses are sent as unsigned values: 10 * 2^24 + 1 = 167772161. The previous address,
    // 3232235786, is above 2^31 and still has to come out positive when the emptied row sends it
    // again, in contrast to the hex rows.
    QTest::newRow("address accepted") << n << 4 << 0.0 << 0.0 << "3232235786" << "10.0.0.1" << CommitEnter << "10.0.0.1" << "int" << QVariant(167772161LL);
    // 300 does not fit in one byte, so the whole address is refused: the box returns to the
    // previous address and nothing is emitted. Emptying the field is different, as that also
    // restores the address but sends it once more.
    QTest::newRow("address refused and restored") << n << 4 << 0.0 << 0.0 << "3232235786" << "300.1.1.1" << CommitEnter << "192.168.1.10" << "" << none;
    QTest::newRow("address refused on focus out") << n << 4 << 0.0 << 0.0 << "3232235786" << "10.0.0" << CommitFocusOut << "192.168.1.10" << "" << none;
    QTest::newRow("address emptied resends last") << n << 4 << 0.0 << 0.0 << "3232235786" << "" << CommitEnter << "192.168.1.10" << "int" << QVariant(3232235786LL);
    QTest::newRow("mask accepted") << n << 5 << 0.0 << 0.0 << "4294967040" << "255.255.0.0" << CommitEnter << "255.255.0.0" << "int" << QVariant(4294901760LL);
    QTest::newRow("mask refused and restored") << n << 5 << 0.0 << 0.0 << "4294967040" << "255.255.0" << CommitEnter << "255.255.255.0" << "" << none;
    // The typed text is not checked, restored or emitted for this type, so even the incomplete
    // aa:bb remains in the box.
    QTest::newRow("mac is shown only") << n << 6 << 0.0 << 0.0 << "1108152157446" << "aa:bb" << CommitEnter << "aa:bb" << "" << none;

    // A string limit of N leaves room for N - 1 bytes of UTF-8. With a limit of 16 the 20 letters
    // are cut to 15, and a text of exactly 15 passes untouched, which pins the boundary from both
    // sides.
    const QString s20 = Repeat(QStringLiteral("a"), 20);
    const QString s15 = Repeat(QStringLiteral("b"), 15);
    QTest::newRow("string limit 16 cuts 20 characters to 15") << n << 0 << 16.0 << 0.0 << "old" << s20 << CommitEnter << s20.left(15) << "string" << QVariant(s20.left(15));
    QTest::newRow("string limit 16 passes 15 characters") << n << 0 << 16.0 << 0.0 << "old" << s15 << CommitEnter << s15 << "string" << QVariant(s15);
    const QString s14e = Repeat(QStringLiteral("c"), 14) + QString::fromUtf8("\xc3\xa9");   // 16 bytes, é split by the cut
    // A cut at 15 bytes would keep just the first byte of the last character, which is not valid
    // UTF-8. The whole character is dropped instead, leaving 14 bytes, one fewer than the limit
    // permits.
    QTest::newRow("string limit 16, two-byte character at the cut") << n << 0 << 16.0 << 0.0 << "old" << s14e << CommitEnter << s14e.left(14) << "string" << QVariant(s14e.left(14));
    const QString s13z = Repeat(QStringLiteral("d"), 13) + QString::fromUtf8("\xe4\xb8\xad") + QStringLiteral("x");   // 中 over bytes 13..15
    // The text is 13 + 3 + 1 = 17 bytes. Cutting at 15 would leave two of the three bytes, so the
    // cut has to step back twice to the 13 letters in front of the character.
    QTest::newRow("string limit 16, three-byte character at the cut") << n << 0 << 16.0 << 0.0 << "old" << s13z << CommitEnter << s13z.left(13) << "string" << QVariant(s13z.left(13));
    const QString s550 = Repeat(QStringLiteral("e"), 550);
    QTest::newRow("string limit 600 passes 550 bytes") << n << 0 << 600.0 << 0.0 << "old" << s550 << CommitEnter << s550 << "string" << QVariant(s550);
    const QString s700 = Repeat(QStringLiteral("f"), 700);
    QTest::newRow("string limit 600 cuts 700 bytes to 599") << n << 0 << 600.0 << 0.0 << "old" << s700 << CommitEnter << s700.left(599) << "string" << QVariant(s700.left(599));
    // 598 + 3 + 50 = 651 bytes against room for 599, so one byte of the wide character would
    // survive the cut and the text has to end at 598. Together with the 550 and 700 byte rows this
    // covers limits of several hundred bytes.
    const QString s598z = Repeat(QStringLiteral("g"), 598) + QString::fromUtf8("\xe4\xb8\xad") + Repeat(QStringLiteral("h"), 50);
    QTest::newRow("string limit 600, three-byte character at the cut") << n << 0 << 600.0 << 0.0 << "old" << s598z << CommitEnter << s598z.left(598) << "string" << QVariant(s598z.left(598));
    // An empty string is a value in its own right and is committed, whereas an emptied number or
    // address field falls back to the last value. With a limit of 0, as in the next row, typed
    // text is refused and the old text returns.
    QTest::newRow("string emptied is committed") << n << 0 << 16.0 << 0.0 << "old" << "" << CommitEnter << "" << "string" << QVariant(QString());
    QTest::newRow("string limit 0 takes no text") << n << 0 << 0.0 << 0.0 << "old" << "new" << CommitEnter << "old" << "" << none;
}

// Sets up one control from the row, types and commits, then gathers the signals of all three kinds
// into one list. Gathering them matters: a commit through the wrong signal, or through two at
// once, fails the size or kind check.
void TestNodeControls::lineEditCommits()
{
    QFETCH(QString, node);
    QFETCH(int, type);
    QFETCH(double, max);
    QFETCH(double, min);
    QFETCH(QString, previous);
    QFETCH(QString, typed);
    QFETCH(Commit, commit);
    QFETCH(QString, shown);
    QFETCH(QString, kind);
    QFETCH(QVariant, value);

    QPropertyLineEdit edit;
    edit.SetNodeName(node);
    // The casts choose between the float and the qlonglong overload of SetRange; a plain double
    // would convert equally well to either and not compile. The range is set before the previous
    // value, so the control already knows its bounds when it is seeded.
    if (type == QPropertyLineEdit::TYPE_FLOAT) {
        edit.SetRange(static_cast<float>(max), static_cast<float>(min));
        edit.SetFloatText(previous.toFloat());
    } else if (type == QPropertyLineEdit::TYPE_INTEGER) {
        edit.SetRange(static_cast<qlonglong>(max), static_cast<qlonglong>(min));
        edit.SetText(previous, type);
    } else {
        if (type == QPropertyLineEdit::TYPE_STRING)
            edit.SetStringLength(static_cast<int>(max));
        edit.SetText(previous, type);
    }

    // The spies are attached after the control has been seeded, so a signal caused by the setup
    // calls cannot be mistaken for the commit.
    QSignalSpy spyFloat(&edit, &QPropertyLineEdit::SigPropertyChanged);
    QSignalSpy spyInt(&edit, &QPropertyLineEdit::SigIntegerPropertyChanged);
    QSignalSpy spyString(&edit, &QPropertyLineEdit::SigStringRegPropertyChanged);

    // Replacing the text alone is not a commit. The control is expected to act on the Return key
    // or focus event that CommitEdit sends next.
    edit.setText(typed);
    CommitEdit(&edit, commit);

    QCOMPARE(edit.text(), shown);
    QList<Emitted> emitted;
    for (const QList<QVariant>& args : spyFloat)
        emitted.append({QStringLiteral("float"), args.at(1)});
    for (const QList<QVariant>& args : spyInt)
        emitted.append({QStringLiteral("int"), args.at(1)});
    for (const QList<QVariant>& args : spyString)
        emitted.append({QStringLiteral("string"), args.at(1)});
    // Argument 0 of every emitted signal has to be the node name, because a receiver can use it to
    // tell which node the value belongs to.
    for (const auto* spy : {&spyFloat, &spyInt, &spyString}) {
        for (const QList<QVariant>& args : *spy)
            QCOMPARE(args.at(0).toString(), node);
    }

    if (kind.isEmpty()) {
        QCOMPARE(emitted.size(), 0);
        return;
    }
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.at(0).strKind, kind);
    if (kind == QLatin1String("float"))
        QCOMPARE(emitted.at(0).vValue.toFloat(), value.toFloat());
    else if (kind == QLatin1String("int"))
        QCOMPARE(emitted.at(0).vValue.toLongLong(), value.toLongLong());
    else
        QCOMPARE(emitted.at(0).vValue.toString(), value.toString());
    // Measures the byte length directly, independently of how the expected text was written in the
    // table. The comparison just above has tied that text to the emitted one. The qMax keeps the
    // bound at 0 where max - 1 would be negative.
    if (kind == QLatin1String("string"))
        QVERIFY(value.toString().toUtf8().size() <= qMax(0, static_cast<int>(max) - 1));
}

// Return is pressed twice and then focus is lost, which is what happens when a user confirms a
// value and moves on. The first Return sends 800; after it the text equals the last value, so the
// other two events must add nothing.
void TestNodeControls::lineEditCommitsOnce()
{
    QPropertyLineEdit edit;
    edit.SetNodeName(QStringLiteral("Width"));
    edit.SetRange(qlonglong(4096), qlonglong(16));
    edit.SetText(QStringLiteral("640"), QPropertyLineEdit::TYPE_INTEGER);
    QSignalSpy spy(&edit, &QPropertyLineEdit::SigIntegerPropertyChanged);

    edit.setText(QStringLiteral("800"));
    CommitEdit(&edit, CommitEnter);
    CommitEdit(&edit, CommitEnter);
    CommitEdit(&edit, CommitFocusOut);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toLongLong(), 800LL);

    // The styled edit's own Enter and focus signals stay silent.
    QSignalSpy spyEnter(&edit, &QLineEditEx::SigEnterKeyPress);
    QSignalSpy spyFocus(&edit, &QLineEditEx::SigFocusOutEvent);
    edit.setText(QStringLiteral("900"));
    CommitEdit(&edit, CommitEnter);
    CommitEdit(&edit, CommitFocusOut);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spyEnter.count(), 0);
    QCOMPARE(spyFocus.count(), 0);
}

// The setters take the maximum first but the tooltip reads from minimum to maximum. A later call
// replaces the earlier tooltip, and a string limit is announced as the usable length, 15 for a
// limit of 16, with 0 staying 0 and not turning into -1.
void TestNodeControls::lineEditTooltips()
{
    QPropertyLineEdit edit;
    edit.SetRange(100.0f, 0.0f);
    QCOMPARE(edit.toolTip(), QStringLiteral("Range: 0.000000 to 100.000000"));
    edit.SetRange(qlonglong(1023), qlonglong(-4));
    QCOMPARE(edit.toolTip(), QStringLiteral("Range: -4 to 1023"));
    edit.SetStringLength(16);
    QCOMPARE(edit.toolTip(), QStringLiteral("Length Limit: 15"));
    edit.SetStringLength(0);
    QCOMPARE(edit.toolTip(), QStringLiteral("Length Limit: 0"));
}

// The items carry the values 0, 1, 1 and 3 at the indexes 0 to 3, so index and value differ where
// it matters. The current column is an index, while emitted lists the item values in the order
// they were reported.
void TestNodeControls::comboBox_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("action");   // "index N", "sel N", "clear", "refill"
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("emitted");

    const QString n = QStringLiteral("TriggerMode");
    QTest::newRow("user choice") << n << false << "index 1" << 1 << QList<int>{1};
    QTest::newRow("unnamed never reports") << QString() << false << "index 1" << 1 << QList<int>{};
    QTest::newRow("muted changes silently") << n << true << "index 2" << 2 << QList<int>{};
    QTest::newRow("value set by program") << n << false << "sel 3" << 3 << QList<int>{3};
    // Value 1 belongs to indexes 1 and 2, and the search has to stop at the first. The row after
    // it looks for 7, finds nothing and leaves index 0 selected without a report.
    QTest::newRow("equal values pick the first") << n << false << "sel 1" << 1 << QList<int>{1};
    QTest::newRow("no match keeps selection") << n << false << "sel 7" << 0 << QList<int>{};
    QTest::newRow("current value again") << n << false << "sel 0" << 0 << QList<int>{};
    QTest::newRow("emptied") << n << false << "clear" << -1 << QList<int>{};
    QTest::newRow("emptied while muted") << n << true << "clear" << -1 << QList<int>{};
    // Clearing drops the selection to -1, and the first item added afterwards becomes current by
    // itself. Both index changes come from the program, so neither may be reported.
    QTest::newRow("first item after emptying") << n << false << "refill" << 0 << QList<int>{};
}

void TestNodeControls::comboBox()
{
    QFETCH(QString, node);
    QFETCH(bool, muted);
    QFETCH(QString, action);
    QFETCH(int, current);
    QFETCH(QList<int>, emitted);

    QPropertyComboBox box;
    box.SetNodeName(node);
    QSignalSpy spy(&box, &QPropertyComboBox::SigPropertyChanged);
    // Filling an empty box selects its first item: that is not a choice.
    box.AddItem(QStringLiteral("Off"), 0);
    box.AddItem(QStringLiteral("On"), 1);
    box.AddItem(QStringLiteral("Also on"), 1);
    box.AddItem(QStringLiteral("Three"), 3);
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(spy.count(), 0);

    // The mute flag is set once the box is filled, so the silence while filling, checked just
    // before, has to come from the control's own handling and not from the flag.
    box.SetNoSigChangedFlage(muted);
    // The clear and refill actions have no argument and split into a single part. Element 1 may
    // therefore be read only in the index and sel branches.
    const QStringList parts = action.split(QLatin1Char(' '));
    if (parts.at(0) == QLatin1String("index")) {
        box.setCurrentIndex(parts.at(1).toInt());
    } else if (parts.at(0) == QLatin1String("sel")) {
        box.SetCurrentSel(QVariant(parts.at(1).toInt()));
    } else if (parts.at(0) == QLatin1String("clear")) {
        box.clear();
    } else {
        box.clear();
        box.AddItem(QStringLiteral("Five"), 5);
    }

    QCOMPARE(box.currentIndex(), current);
    QList<int> got;
    for (const QList<QVariant>& args : spy) {
        QCOMPARE(args.at(0).toString(), node);
        QCOMPARE(args.at(2).value<QPropertyComboBox*>(), &box);
        got.append(args.at(1).toInt());
    }
    QCOMPARE(got, emitted);
}

// Muting discards a change, it does not postpone it. Selecting value 2 while muted is not reported
// once the flag is lifted, and the next real change reports its own value, 1, and nothing else.
void TestNodeControls::comboBoxUnmutedAfterMute()
{
    QPropertyComboBox box;
    box.SetNodeName(QStringLiteral("GainAuto"));
    box.AddItem(QStringLiteral("Off"), 0);
    box.AddItem(QStringLiteral("Once"), 1);
    box.AddItem(QStringLiteral("Continuous"), 2);
    QSignalSpy spy(&box, &QPropertyComboBox::SigPropertyChanged);

    box.SetNoSigChangedFlage(true);
    box.SetCurrentSel(QVariant(2));
    box.SetNoSigChangedFlage(false);
    QCOMPARE(spy.count(), 0);
    box.setCurrentIndex(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 1);
}

void TestNodeControls::comboBoxIgnoresWheel()
{
    QPropertyComboBox box;
    box.SetNodeName(QStringLiteral("GainAuto"));
    box.AddItem(QStringLiteral("Off"), 0);
    box.AddItem(QStringLiteral("Once"), 1);
    QSignalSpy spy(&box, &QPropertyComboBox::SigPropertyChanged);
    // The angle delta of -120 is one wheel notch downwards, which would normally move a combo box
    // from index 0 to 1. Index and spy must both stay as they were.
    QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &ev);
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(spy.count(), 0);
}

// A button without a node name swallows the click. Once named it reports every click, so two
// clicks give two signals with no suppression of repeats, each carrying the name and the button
// itself.
void TestNodeControls::pushButton()
{
    QPropertyPushButton button;
    QSignalSpy spy(&button, &QPropertyPushButton::SigBtnClicked);
    button.click();
    QCOMPARE(spy.count(), 0);

    button.SetNodeName(QStringLiteral("TriggerSoftware"));
    button.click();
    button.click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("TriggerSoftware"));
    QCOMPARE(spy.at(0).at(1).value<QPropertyPushButton*>(), &button);
}

void TestNodeControls::integerCtrl_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("inc");
    QTest::addColumn<int>("previous");
    QTest::addColumn<QString>("action");   // "release N" or "type TEXT"
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<qlonglong>>("emitted");

    const QString n = QStringLiteral("GevSCPD");
    // The value snaps down to the increment grid, not to the nearest point: 57 becomes 50. The
    // grid is counted from the minimum, so in the next row 27 becomes 3 + 2 * 10 = 23.
    QTest::newRow("snaps down onto the grid") << n << 0 << 100 << 10 << 40 << "release 57" << 50 << "50" << QList<qlonglong>{50};
    QTest::newRow("grid starts at the minimum") << n << 3 << 100 << 10 << 3 << "release 27" << 23 << "23" << QList<qlonglong>{23};
    // 47 snaps back to the 40 that was there before the drag, and it is still sent. Staying silent
    // is reserved for a release on the value that was already shown, as in the row with 70.
    QTest::newRow("snaps back onto the last value and still sends it") << n << 0 << 100 << 10 << 40 << "release 47" << 40 << "40" << QList<qlonglong>{40};
    QTest::newRow("increment 1 does not snap") << n << 0 << 100 << 1 << 40 << "release 57" << 57 << "57" << QList<qlonglong>{57};
    // An increment of 0 must be taken as no grid at all, since snapping by division or remainder
    // would divide by zero.
    QTest::newRow("increment 0 does not snap") << n << 0 << 100 << 0 << 40 << "release 57" << 57 << "57" << QList<qlonglong>{57};
    QTest::newRow("release on the shown value") << n << 0 << 100 << 10 << 70 << "release 70" << 70 << "70" << QList<qlonglong>{};
    // Without a node name there is neither a snap nor a signal: slider and box both stay at the
    // raw 57.
    QTest::newRow("unnamed follows the slider only") << QString() << 0 << 100 << 10 << 40 << "release 57" << 57 << "57" << QList<qlonglong>{};
    QTest::newRow("typed above the range") << n << 0 << 100 << 1 << 40 << "type 1000" << 100 << "100" << QList<qlonglong>{100};
    QTest::newRow("typed value snaps") << n << 0 << 100 << 10 << 40 << "type 57" << 50 << "50" << QList<qlonglong>{50};
    // The distance from INT_MIN to INT_MAX is 4294967295 and overflows an int, so the snap needs
    // 64-bit arithmetic. Cut to the grid it is 4294967000, and adding INT_MIN back gives
    // 2147483352.
    QTest::newRow("full int range") << n << INT_MIN << INT_MAX << 1000 << 0 << "release 2147483647" << 2147483352 << "2147483352" << QList<qlonglong>{2147483352LL};
}

void TestNodeControls::integerCtrl()
{
    QFETCH(QString, node);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, inc);
    QFETCH(int, previous);
    QFETCH(QString, action);
    QFETCH(int, slider);
    QFETCH(QString, shown);
    QFETCH(QList<qlonglong>, emitted);

    QIntegerParamSetCtrl ctrl;
    ctrl.SetNodeName(node);
    ctrl.SetRange(min, max);
    ctrl.SetInc(inc);
    ctrl.SetValue(previous);
    // The slider and the box are inner parts of the control and are found by type, so the test
    // depends on these lookups reaching the right ones. The spy sits on the control itself, where
    // the result of either part comes out.
    QSliderEx* pSlider = ctrl.findChild<QSliderEx*>();
    QPropertyLineEdit* pEdit = ctrl.findChild<QPropertyLineEdit*>();
    QVERIFY(pSlider);
    QVERIFY(pEdit);
    QCOMPARE(pSlider->toolTip(), QStringLiteral("Range:%1 to %2").arg(min).arg(max));
    QSignalSpy spy(&ctrl, &QIntegerParamSetCtrl::SigValueChanged);

    const int nSpace = action.indexOf(QLatin1Char(' '));
    const QString strVerb = action.left(nSpace);
    const QString strArg = action.mid(nSpace + 1);
    if (strVerb == QLatin1String("release")) {
        // A drag: the value follows the mouse, then the release arrives both
        // as sliderReleased and as the styled slider's mouse-release signal.
        pSlider->setSliderDown(true);
        // While the slider is held down the box has to follow it live, before any snapping. The
        // two release notices afterwards must together yield one signal at most, which the
        // comparison with the emitted list enforces.
        pSlider->setValue(strArg.toInt());
        QCOMPARE(pEdit->text(), QString::number(pSlider->value()));
        pSlider->setSliderDown(false);
        QTest::mouseRelease(pSlider, Qt::LeftButton);
    } else {
        pEdit->setText(strArg);
        QTest::keyClick(pEdit, Qt::Key_Return);
    }

    QCOMPARE(pSlider->value(), slider);
    QCOMPARE(ctrl.GetValue(), slider);
    QCOMPARE(pEdit->text(), shown);
    QList<qlonglong> got;
    for (const QList<QVariant>& args : spy) {
        QCOMPARE(args.at(0).toString(), node);
        got.append(args.at(1).toLongLong());
    }
    QCOMPARE(got, emitted);
}

// Arrow keys move the slider by one increment, from 20 to 25, and update the box without sending
// anything. Return in the box adds nothing either, because its text already matches the shown
// value. The value stays pending until a mouse release on the slider.
void TestNodeControls::integerCtrlKeyboardDoesNotCommit()
{
    QIntegerParamSetCtrl ctrl;
    ctrl.SetNodeName(QStringLiteral("Brightness"));
    ctrl.SetRange(0, 100);
    ctrl.SetInc(5);
    ctrl.SetValue(20);
    QSliderEx* pSlider = ctrl.findChild<QSliderEx*>();
    QPropertyLineEdit* pEdit = ctrl.findChild<QPropertyLineEdit*>();
    QVERIFY(pSlider && pEdit);
    QSignalSpy spy(&ctrl, &QIntegerParamSetCtrl::SigValueChanged);

    QTest::keyClick(pSlider, Qt::Key_Right);
    QCOMPARE(pSlider->value(), 25);
    QCOMPARE(pEdit->text(), QStringLiteral("25"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(spy.count(), 0);

    // The next mouse release commits what the keyboard left.
    QTest::mouseRelease(pSlider, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toLongLong(), 25LL);
}

// A level shows an item when the item's rank reaches at least that far: Beginner is visible at
// levels 0 to 2, Expert at 0 and 1, Guru at 0 alone. The levels 5 and -1 lie outside that scale
// and hide all three.
void TestNodeControls::treeItemVisibility_data()
{
    QTest::addColumn<QString>("visibility");
    QTest::addColumn<QList<bool>>("visibleAtLevels");   // levels 0, 1, 2, 5, -1

    // The text <new> is a marker, not a visibility: the test then skips SetVisibility and looks at
    // what the constructor set. The result has to match Beginner.
    QTest::newRow("new item") << QString("<new>") << QList<bool>{true, true, true, false, false};
    QTest::newRow("Beginner") << "Beginner" << QList<bool>{true, true, true, false, false};
    QTest::newRow("Expert") << "Expert" << QList<bool>{true, true, false, false, false};
    QTest::newRow("Guru") << "Guru" << QList<bool>{true, false, false, false, false};
    QTest::newRow("Invisible") << "Invisible" << QList<bool>{false, false, false, false, false};
    // An empty visibility means no restriction, even at levels outside the scale. Any other text
    // that is not matched exactly hides the item everywhere, and the match is case-sensitive, as
    // the lower-case row shows.
    QTest::newRow("empty") << "" << QList<bool>{true, true, true, true, true};
    QTest::newRow("lower-case beginner") << "beginner" << QList<bool>{false, false, false, false, false};
    QTest::newRow("unknown text") << "Master" << QList<bool>{false, false, false, false, false};
}

void TestNodeControls::treeItemVisibility()
{
    QFETCH(QString, visibility);
    QFETCH(QList<bool>, visibleAtLevels);

    QTreeWidgetItemEx item(0);
    if (visibility != QLatin1String("<new>"))
        item.SetVisibility(visibility);
    // The same order as the lists in the table, which are read by the same index. The failure
    // message prints the level, since the row name alone would not tell which of the five went
    // wrong.
    const int levels[] = {0, 1, 2, 5, -1};
    for (int i = 0; i < 5; ++i)
        QVERIFY2(item.IsItemVisible(levels[i]) == visibleAtLevels.at(i), qPrintable(QString::number(levels[i])));
}

void TestNodeControls::treeItemResetData()
{
    QTreeWidget tree;
    QTreeWidgetItemEx* pCategory = new QTreeWidgetItemEx(0);
    tree.addTopLevelItem(pCategory);
    // This first child fills index 0, so that finding the next item at index 1 proves that the
    // constructor appends to its parent. The items need no delete here, as the tree frees its
    // top-level item and that one frees its children.
    new QTreeWidgetItemEx(pCategory, 0);
    QTreeWidgetItemEx* pRow = new QTreeWidgetItemEx(pCategory, 0);
    QCOMPARE(pCategory->childCount(), 2);
    QCOMPARE(pCategory->child(1), pRow);

    pRow->SetXMLNodeName(QStringLiteral("ExposureTime"));
    pRow->SetDisplayName(QStringLiteral("Exposure Time"));
    pRow->SetParentItem(pCategory);
    pRow->SetVisibility(QStringLiteral("Guru"));
    // One flag is taken away and another added before the reset, so the checks after it can tell
    // restoring the enabled state from resetting all the flags.
    pRow->setFlags(pRow->flags() & ~Qt::ItemIsEnabled);
    pRow->setFlags(pRow->flags() | Qt::ItemIsEditable);
    QVERIFY(!pRow->IsItemVisible(2));

    // A reset makes the row enabled again and puts its visibility back to the default, visible at
    // level 2 where Guru was not. The editable flag and both names survive; it is Initialize
    // further down that empties the names.
    pRow->ResetData();
    QVERIFY(pRow->flags() & Qt::ItemIsEnabled);
    QVERIFY(pRow->flags() & Qt::ItemIsEditable);
    QVERIFY(pRow->IsItemVisible(2));
    QCOMPARE(pRow->GetXMLNodeName(), QStringLiteral("ExposureTime"));
    QCOMPARE(pRow->GetDisplayName(), QStringLiteral("Exposure Time"));

    QVERIFY(pRow->Initialize());
    QCOMPARE(pRow->GetXMLNodeName(), QString());
    QCOMPARE(pRow->GetDisplayName(), QString());
}

QTEST_MAIN(TestNodeControls)
#include "tst_NodeControls.moc"
