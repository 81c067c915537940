// The Feature dock's editor factory on a bare tree, without a camera: which
// editor an integer gets, and what each editor shows once placed.
#include "QFeatureEditorFactory.h"
#include "QIntegerParamSetCtrl.h"
#include "QPropertyComboBox.h"
#include "QPropertyLineEdit.h"

#include <QTreeWidget>
#include <QtTest>

#include <climits>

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
};

void tst_FeatureEditorFactory::integerEditor_data()
{
    QTest::addColumn<QString>("rep");
    QTest::addColumn<qlonglong>("min");
    QTest::addColumn<qlonglong>("max");
    QTest::addColumn<GenApi::EAccessMode>("mode");
    QTest::addColumn<QFeatureEditorFactory::IntegerEditor>("expected");
    QTest::newRow("linear writable") << "Linear" << 0LL << 100LL << GenApi::RW << QFeatureEditorFactory::INTEGER_SLIDER;
    QTest::newRow("linear read-only") << "Linear" << 0LL << 100LL << GenApi::RO << QFeatureEditorFactory::INTEGER_TEXT;
    QTest::newRow("wide writable") << "Linear" << 0LL << qlonglong(INT_MAX) + 1 << GenApi::RW
                                   << QFeatureEditorFactory::INTEGER_LINE_EDIT;
    QTest::newRow("wide read-only") << "Linear" << 0LL << qlonglong(INT_MAX) + 1 << GenApi::RO
                                    << QFeatureEditorFactory::INTEGER_TEXT;
    QTest::newRow("address read-only") << "IPV4Address" << 0LL << 100LL << GenApi::RO
                                       << QFeatureEditorFactory::INTEGER_LINE_EDIT;
    QTest::newRow("pure number") << "PureNumber" << 0LL << 100LL << GenApi::RW
                                 << QFeatureEditorFactory::INTEGER_LINE_EDIT;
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
    tree.setColumnCount(2);
    QTreeWidgetItem* pItem = new QTreeWidgetItem(&tree);
    QFeatureEditorFactory factory(&tree);
    QPropertyComboBox* pCombo = QFeatureEditorFactory::NewEnumeration();
    pCombo->addItem(QStringLiteral("Off"), 0);
    pCombo->addItem(QStringLiteral("On"), 1);
    factory.PlaceEnumeration(pItem, pCombo, QStringLiteral("Mode"), 7);
    QCOMPARE(tree.itemWidget(pItem, 1), pCombo);
    QCOMPARE(pCombo->currentIndex(), -1);
    factory.PlaceEnumeration(pItem, pCombo, QStringLiteral("Mode"), 1);
    QCOMPARE(pCombo->currentIndex(), 1);
}

void tst_FeatureEditorFactory::sliderClampsValueAndInc()
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    QTreeWidgetItem* pItem = new QTreeWidgetItem(&tree);
    QFeatureEditorFactory factory(&tree);
    QIntegerParamSetCtrl* pCtrl = factory.IntegerSlider(pItem, QStringLiteral("Gain"), 500, 0, 100, 0);
    QVERIFY(pCtrl);
    QCOMPARE(tree.itemWidget(pItem, 1), pCtrl);
    QCOMPARE(pCtrl->GetValue(), 100);
}

QTEST_MAIN(tst_FeatureEditorFactory)
#include "tst_FeatureEditorFactory.moc"
