// The Feature dock's editor factory on a bare tree, without a camera: which
// editor an integer gets, and what each editor shows once placed.
#include "QFeatureEditorFactory.h"
#include "QIntegerParamSetCtrl.h"
#include "QPropertyComboBox.h"
#include "QPropertyLineEdit.h"

#include <QTreeWidget>
#include <QtTest>

#include "QGetFeaturesThread.h"

#include <climits>
#include <cmath>
#include <limits>

// QtTest keeps the table's values in QVariant, which needs both types declared as metatypes. The
// declarations stand at global scope, ahead of the addColumn and QFETCH calls that use them.
Q_DECLARE_METATYPE(QFeatureEditorFactory::IntegerEditor)
Q_DECLARE_METATYPE(GenApi::EAccessMode)

class tst_FeatureEditorFactory : public QObject
{
    Q_OBJECT
private slots:
    void integerEditor_data();
    void integerEditor();
    void enumerationWithoutMatchingEntry();
    void sliderClampsValueAndInc();
    void absurdBoundsStillShowTheValue_data();
    void absurdBoundsStillShowTheValue();
};

void tst_FeatureEditorFactory::integerEditor_data()
{
    QTest::addColumn<QString>("rep");
    QTest::addColumn<qlonglong>("min");
    QTest::addColumn<qlonglong>("max");
    QTest::addColumn<GenApi::EAccessMode>("mode");
    QTest::addColumn<QFeatureEditorFactory::IntegerEditor>("expected");
    // The first two rows differ only in access mode: 0 to 100 gives a slider when writable and
    // plain text when read-only.
    QTest::newRow("linear writable") << "Linear" << 0LL << 100LL << GenApi::RW << QFeatureEditorFactory::INTEGER_SLIDER;
    QTest::newRow("linear read-only") << "Linear" << 0LL << 100LL << GenApi::RO << QFeatureEditorFactory::INTEGER_TEXT;
    // The cast comes before the addition, so the sum is made in 64 bits and does not overflow. The
    // maximum is 2147483648, one more than an int can hold, which rules out the slider.
    QTest::newRow("wide writable") << "Linear" << 0LL << qlonglong(INT_MAX) + 1 << GenApi::RW
                                   << QFeatureEditorFactory::INTEGER_LINE_EDIT;
    QTest::newRow("wide read-only") << "Linear" << 0LL << qlonglong(INT_MAX) + 1 << GenApi::RO
                                    << QFeatureEditorFactory::INTEGER_TEXT;
    // Here the representation outweighs the access mode: an address gets the line edit even when
    // it is read-only.
    QTest::newRow("address read-only") << "IPV4Address" << 0LL << 100LL << GenApi::RO
                                       << QFeatureEditorFactory::INTEGER_LINE_EDIT;
    // The range and mode are those of the slider row, so the representation alone leads to the
    // line edit.
    QTest::newRow("pure number") << "PureNumber" << 0LL << 100LL << GenApi::RW
                                 << QFeatureEditorFactory::INTEGER_LINE_EDIT;
    // The slider would show a value between its bounds, not the camera's.
    QTest::newRow("reversed writable") << "Linear" << 100LL << 10LL << GenApi::RW
                                       << QFeatureEditorFactory::INTEGER_LINE_EDIT;
    QTest::newRow("reversed read-only") << "Linear" << 100LL << 10LL << GenApi::RO
                                        << QFeatureEditorFactory::INTEGER_TEXT;
}

void tst_FeatureEditorFactory::integerEditor()
{
    QFETCH(QString, rep);
    QFETCH(qlonglong, min);
    QFETCH(qlonglong, max);
    QFETCH(GenApi::EAccessMode, mode);
    QFETCH(QFeatureEditorFactory::IntegerEditor, expected);
    QCOMPARE(QFeatureEditorFactory::ChooseIntegerEditor(rep, min, max, mode), expected);
}

void tst_FeatureEditorFactory::enumerationWithoutMatchingEntry()
{
    QTreeWidget tree;
    // Editors sit in column 1, beside the name, so the tree needs two columns.
    tree.setColumnCount(2);
    QTreeWidgetItem* pItem = new QTreeWidgetItem(&tree);
    QFeatureEditorFactory factory(&tree);
    QPropertyComboBox* pCombo = QFeatureEditorFactory::NewEnumeration();
    pCombo->addItem(QStringLiteral("Off"), 0);
    pCombo->addItem(QStringLiteral("On"), 1);
    // The entries carry the data 0 and 1, so 7 matches neither. A combo box selects its first
    // entry by itself when it is filled, so the factory has to clear the selection, or Off would
    // be shown as the current value.
    factory.PlaceEnumeration(pItem, pCombo, QStringLiteral("Mode"), 7);
    QCOMPARE(tree.itemWidget(pItem, 1), pCombo);
    QCOMPARE(pCombo->currentIndex(), -1);
    // Placing the same box again with 1 finds On, so an earlier miss does not stick.
    factory.PlaceEnumeration(pItem, pCombo, QStringLiteral("Mode"), 1);
    QCOMPARE(pCombo->currentIndex(), 1);
}

void tst_FeatureEditorFactory::sliderClampsValueAndInc()
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    QTreeWidgetItem* pItem = new QTreeWidgetItem(&tree);
    QFeatureEditorFactory factory(&tree);
    // The value 500 lies above the maximum of 100, so the control must hold 100. The increment of
    // 0 at the end has to be coped with as well.
    QIntegerParamSetCtrl* pCtrl = factory.IntegerSlider(pItem, QStringLiteral("Gain"), 500, 0, 100, 0);
    QVERIFY(pCtrl);
    QCOMPARE(tree.itemWidget(pItem, 1), pCtrl);
    QCOMPARE(pCtrl->GetValue(), 100);
}

// The two functions defined below still run, because QtTest finds its slots through the class
// declaration and not by their place in the file.
QTEST_MAIN(tst_FeatureEditorFactory)
void tst_FeatureEditorFactory::absurdBoundsStillShowTheValue_data()
{
    // A ranged read fails when its bounds do not order; its value and bounds
    // were read all the same. One that failed before the bounds were read
    // leaves them at 0.
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("read");
    // Every ordered comparison with NaN is false, so such bounds cannot pass as ordered.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("ordered") << 1 << 0.0 << 10.0 << true;
    // The result is 0 but the bounds are not both 0, which is the sign that they were read before
    // the ordering failed.
    QTest::newRow("reversed") << 0 << 100.0 << 10.0 << true;
    QTest::newRow("NaN bounds") << 0 << nan << nan << true;
    QTest::newRow("NaN maximum") << 0 << 0.0 << nan << true;
    QTest::newRow("infinite bounds") << 1 << -inf << inf << true;
    // A result of 0 with both bounds still 0 is the one combination here that counts as not read.
    QTest::newRow("failed early") << 0 << 0.0 << 0.0 << false;
}

void tst_FeatureEditorFactory::absurdBoundsStillShowTheValue()
{
    QFETCH(int, result);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, read);
    // This call passes float bounds. NaN and infinity keep their nature in the cast from double,
    // so all rows can go through it.
    QCOMPARE(QGetFeaturesThread::RangeRead(result, static_cast<float>(min), static_cast<float>(max)), read);
    // The integer bounds: only those an integer can hold.
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    // The same rule is checked with long long bounds. NaN and infinity had to leave before this
    // point, since converting them to an integer is undefined in C++.
    QCOMPARE(QGetFeaturesThread::RangeRead(result, static_cast<long long>(min), static_cast<long long>(max)), read);
    if (!read)
        return;
    // A value of 50 between reversed integer bounds shows as 50 in its
    // editor, whose tooltip gives the bounds as they are.
    QTreeWidget tree;
    tree.setColumnCount(2);
    QTreeWidgetItem* pItem = new QTreeWidgetItem(&tree);
    QFeatureEditorFactory factory(&tree);
    const long long nMin = static_cast<long long>(min), nMax = static_cast<long long>(max);
    // Two rows get this far: 0 to 10 takes the slider, and 100 to 10 takes the line edit.
    QCOMPARE(QFeatureEditorFactory::ChooseIntegerEditor(QStringLiteral("Linear"), nMin, nMax, GenApi::RW),
             nMin > nMax ? QFeatureEditorFactory::INTEGER_LINE_EDIT : QFeatureEditorFactory::INTEGER_SLIDER);
    if (nMin > nMax) {
        // The value 50 is below the minimum of 100 and above the maximum of 10, so clamping to
        // either bound would change the text.
        QPropertyLineEdit* pEdit = factory.IntegerLineEdit(pItem, QStringLiteral("Backwards"), QString(), 50, nMin, nMax);
        QVERIFY(pEdit);
        QCOMPARE(pEdit->text(), QStringLiteral("50"));
        // Neither the value 50 nor the maximum 10 contains "100", so finding it shows that the
        // minimum is given unaltered.
        QVERIFY2(pEdit->toolTip().contains(QStringLiteral("100")), qPrintable(pEdit->toolTip()));
    }
}

#include "tst_FeatureEditorFactory.moc"
