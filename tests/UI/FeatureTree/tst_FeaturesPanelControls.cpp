// The Feature dock's controls built into a bare widget: what the user level
// starts from, where each part is drawn, the context menu, and that release
// deletes every control.
#include "QFeaturesPanelControls.h"
#include "QImageButton.h"
#include "QLineEditEx.h"
#include "QLocalCfg.h"
#include "QPropertyComboBox.h"
#include "QSearchWidget.h"
#include "QTreeWidgetEx.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

class tst_FeaturesPanelControls : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // The top edge of the widget in the panel's coordinates.
    static int Top(QWidget* pPanel, QWidget* pWidget) { return pWidget->mapTo(pPanel, QPoint(0, 0)).y(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void userLevelFromSettings_data();
    void userLevelFromSettings();
    void partsTopToBottom();
    void releaseDeletesEveryControl();
};

void tst_FeaturesPanelControls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
}

void tst_FeaturesPanelControls::cleanupTestCase()
{
    QLocalCfg::ReleaseInstance();
}

void tst_FeaturesPanelControls::userLevelFromSettings_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("Guru") << 0 << "Guru";
    QTest::newRow("Expert") << 1 << "Expert";
    QTest::newRow("Beginner") << 2 << "Beginner";
}

void tst_FeaturesPanelControls::userLevelFromSettings()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    QLocalCfg::Instance()->SetUserLevel(level);
    QWidget panel;
    QFeaturesPanelControls controls;
    QVERIFY(controls.BuildControls(&panel));
    QCOMPARE(controls.m_pUserLevel->count(), 3);
    QCOMPARE(controls.m_pUserLevel->currentText(), text);
    QCOMPARE(controls.m_pUserLevel->currentData(Qt::UserRole).toInt(), level);
    controls.ReleaseControls();
}

void tst_FeaturesPanelControls::partsTopToBottom()
{
    QWidget panel;
    QFeaturesPanelControls controls;
    QVERIFY(controls.BuildControls(&panel));
    panel.resize(320, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    // Search edit, tree, description title, description, user level: each
    // below the one before, all inside the panel.
    QWidget* const parts[] = {controls.m_pSearchEdit, controls.m_pTree, controls.m_pDescriptionTitle,
                              controls.m_pDescription, controls.m_pUserLevel};
    int nTop = -1;
    for (QWidget* pPart : parts) {
        QVERIFY(panel.isAncestorOf(pPart));
        QVERIFY(pPart->isVisible());
        QVERIFY2(Top(&panel, pPart) > nTop, pPart->metaObject()->className());
        nTop = Top(&panel, pPart);
    }
    QWidget* pUserLevelStrip = controls.m_pUserLevel->parentWidget();
    QCOMPARE(Top(&panel, pUserLevelStrip) + pUserLevelStrip->height(), panel.height());
    QVERIFY(panel.isAncestorOf(controls.m_pRefreshBtn));
    QCOMPARE(Top(&panel, controls.m_pUserLevelLabel), Top(&panel, controls.m_pUserLevel->parentWidget()));
    // The tree occupies most of the split; searching waits for a camera.
    QVERIFY(controls.m_pTree->height() > controls.m_pDescription->height());
    QCOMPARE(controls.m_pTree->columnCount(), 2);
    QCOMPARE(controls.m_pTree->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(!controls.m_pSearchBtn->isEnabled());
    QVERIFY(controls.m_pSearchEdit->isAncestorOf(controls.m_pSearchBtn));

    const QList<QAction*> actions = controls.m_pMenu->actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0), controls.m_pActionAdd);
    QCOMPARE(actions.at(1), controls.m_pActionRemove);
    QCOMPARE(actions.at(2), controls.m_pActionRemoveAll);
    QCOMPARE(controls.m_pActionAdd->text(), QStringLiteral("Add to Favorites"));
    controls.ReleaseControls();
}

void tst_FeaturesPanelControls::releaseDeletesEveryControl()
{
    // What the panel does not own (the menu) goes with the release, the
    // tree before the panel; the rest goes with the panel at the latest.
    QWidget* pPanel = new QWidget();
    QFeaturesPanelControls controls;
    QVERIFY(controls.BuildControls(pPanel));
    QPointer<QObject> pMenu = controls.m_pMenu;
    QPointer<QObject> pTree = controls.m_pTree;
    QPointer<QObject> pLayout = pPanel->layout();
    QList<QPointer<QObject>> made;
    for (QObject* pObject : std::initializer_list<QObject*>{
             controls.m_pUserLevelLabel, controls.m_pUserLevel, controls.m_pRefreshBtn, controls.m_pSearchEdit,
             controls.m_pSearchBtn, controls.m_pDescriptionTitle, controls.m_pDescription, controls.m_pActionAdd,
             controls.m_pActionRemove, controls.m_pActionRemoveAll})
        made.append(pObject);
    controls.ReleaseControls();
    QVERIFY(!pMenu);
    QVERIFY(!pTree);
    QVERIFY(!pLayout);
    QVERIFY(!controls.m_pTree && !controls.m_pDescription && !controls.m_pMenu && !controls.m_pActionAdd);
    // A second release finds nothing to do.
    controls.ReleaseControls();
    delete pPanel;
    for (const QPointer<QObject>& p : made)
        QVERIFY(!p);
}

QTEST_MAIN(tst_FeaturesPanelControls)
#include "tst_FeaturesPanelControls.moc"
