// The main window's layout store on a plain window with the same docks:
// view flags in and out, the layout kept once at close, nothing kept by a
// window that never reached the screen, and a stored layout restored.
#include "MainWindowTestKit.h"

#include "QJasLayoutStore.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// A main window with the docks and the toolbar the store keeps, named as
// the program names them so that a stored arrangement finds them again.
struct LayoutWindow {
    QMainWindow window;
    QToolBar* pToolBar = nullptr;
    QDockWidget* pDevice = nullptr;
    QDockWidget* pFeature = nullptr;
    QDockWidget* pLog = nullptr;
    QDockWidget* pEmbedded = nullptr;
    QJasLayoutStore store{window};

    LayoutWindow()
    {
        window.setCentralWidget(new QLabel(QStringLiteral("view"), &window));
        pToolBar = window.addToolBar(QStringLiteral("Tools"));
        pToolBar->setObjectName(QStringLiteral("ToolBar"));
        pDevice = AddDock(QStringLiteral("Device"), Qt::LeftDockWidgetArea);
        pFeature = AddDock(QStringLiteral("Feature"), Qt::LeftDockWidgetArea);
        pLog = AddDock(QStringLiteral("Log"), Qt::LeftDockWidgetArea);
        pEmbedded = AddDock(QStringLiteral("Embedded Image Info"), Qt::RightDockWidgetArea);
        store.SetDocks(pFeature, pLog, pEmbedded);
        window.resize(900, 600);
    }

    QDockWidget* AddDock(const QString& strName, Qt::DockWidgetArea area)
    {
        auto* pDock = new QDockWidget(strName, &window);
        pDock->setObjectName(strName);
        pDock->setWidget(new QLabel(strName, pDock));
        window.addDockWidget(area, pDock);
        return pDock;
    }

    bool Show()
    {
        window.show();
        store.OnShown();
        return QTest::qWaitForWindowExposed(&window);
    }
};

QByteArray ReadBytes(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestJasLayoutStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void viewFlagsHideDocksAndRecordWhatIsShown_data();
    void viewFlagsHideDocksAndRecordWhatIsShown();
    void closeStoresOnceWhatWasOnScreen();
    void neverShownStoresNothing();
    void storedLayoutIsRestored();

private:
    QString LayoutFile() const { return m_strDir + QStringLiteral("/user/Software Inc./Icon Editor.conf"); }
    QString CfgFile() const { return m_strDir + QStringLiteral("/LocalConfig.ini"); }

    QTemporaryDir m_dir;
    QString m_strDir;
};

void TestJasLayoutStore::init()
{
    QVERIFY(m_dir.isValid());
    m_strDir = m_dir.path() + QStringLiteral("/cfg");
    QDir(m_strDir).removeRecursively();
    QVERIFY(QDir().mkpath(m_strDir));
    UseSettingsFolder(m_strDir);
}

void TestJasLayoutStore::cleanup()
{
    QLocalCfg::ReleaseInstance();
}

void TestJasLayoutStore::viewFlagsHideDocksAndRecordWhatIsShown_data()
{
    QTest::addColumn<int>("nStored");
    QTest::addColumn<bool>("bFeature");
    QTest::addColumn<bool>("bLog");
    QTest::addColumn<bool>("bEmbedded");
    QTest::addColumn<int>("nSaved");
    QTest::newRow("15: all shown") << 15 << true << true << true << 15;
    QTest::newRow("7: embedded hidden") << 7 << true << true << false << 7;
    QTest::newRow("3: bit 2 clear hides the log") << 3 << true << false << false << 1;
    QTest::newRow("13: bit 1 clear hides the log") << 13 << true << false << true << 9;
    QTest::newRow("14: feature hidden") << 14 << false << true << true << 14;
    QTest::newRow("0: all hidden") << 0 << false << false << false << 0;
}

void TestJasLayoutStore::viewFlagsHideDocksAndRecordWhatIsShown()
{
    QFETCH(int, nStored);
    QFETCH(bool, bFeature);
    QFETCH(bool, bLog);
    QFETCH(bool, bEmbedded);
    QFETCH(int, nSaved);
    WriteIni(CfgFile(), QStringLiteral("View/ViewShowFlage"), nStored);
    LayoutWindow w;
    w.store.LoadViewFlags();
    QCOMPARE(w.store.ViewFlags(), nStored);
    QVERIFY(w.Show());
    QCOMPARE(!w.pFeature->isHidden(), bFeature);
    QCOMPARE(!w.pLog->isHidden(), bLog);
    QCOMPARE(!w.pEmbedded->isHidden(), bEmbedded);
    QVERIFY(!w.pDevice->isHidden());

    w.store.SaveViewFlags();
    QCOMPARE(w.store.ViewFlags(), nSaved);
    QCOMPARE(QLocalCfg::Instance()->GetViewShowFlage(), nSaved);
}

// The close stores the docks as they are on screen; what the docks do
// while the window is torn down afterwards (a window manager's close hides
// them all) changes neither the flags nor the layout.
void TestJasLayoutStore::closeStoresOnceWhatWasOnScreen()
{
    WriteIni(CfgFile(), QStringLiteral("View/ViewShowFlage"), 15);
    LayoutWindow w;
    w.store.LoadViewFlags();
    QVERIFY(w.Show());
    w.pFeature->close();
    w.store.StoreAtClose();
    QCOMPARE(QLocalCfg::Instance()->GetViewShowFlage(), 14);
    const QByteArray stored = ReadBytes(LayoutFile());
    QVERIFY(stored.contains("state="));

    w.pLog->hide();
    w.pEmbedded->hide();
    w.pToolBar->hide();
    w.store.SaveViewFlags();
    w.store.StoreAtClose();
    w.store.StoreAtRelease();
    QCOMPARE(QLocalCfg::Instance()->GetViewShowFlage(), 14);
    QCOMPARE(w.store.ViewFlags(), 14);
    QCOMPARE(ReadBytes(LayoutFile()), stored);
}

// A window that never reached the screen (a start-up that failed) keeps
// the last run's layout and flags.
void TestJasLayoutStore::neverShownStoresNothing()
{
    WriteIni(CfgFile(), QStringLiteral("View/ViewShowFlage"), 15);
    {
        LayoutWindow w;
        QVERIFY(w.Show());
        w.store.StoreAtRelease();
    }
    const QByteArray stored = ReadBytes(LayoutFile());
    QVERIFY(stored.contains("state="));

    LayoutWindow w;
    w.store.LoadViewFlags();
    w.pFeature->hide();
    w.pToolBar->hide();
    w.store.StoreAtClose();
    w.store.StoreAtRelease();
    QCOMPARE(QLocalCfg::Instance()->GetViewShowFlage(), 15);
    QCOMPARE(ReadBytes(LayoutFile()), stored);
}

// What a shown window stores when it is released is what the next one
// reads: the toolbar hidden and a dock moved to the other side.
void TestJasLayoutStore::storedLayoutIsRestored()
{
    {
        LayoutWindow first;
        QVERIFY(first.Show());
        first.pToolBar->hide();
        first.window.addDockWidget(Qt::LeftDockWidgetArea, first.pEmbedded);
        first.window.addDockWidget(Qt::RightDockWidgetArea, first.pLog);
        first.store.StoreAtRelease();
    }
    LayoutWindow second;
    QVERIFY(!second.pToolBar->isHidden());
    second.store.ReadLayout();
    QVERIFY(second.pToolBar->isHidden());
    QCOMPARE(second.window.dockWidgetArea(second.pEmbedded), Qt::LeftDockWidgetArea);
    QCOMPARE(second.window.dockWidgetArea(second.pLog), Qt::RightDockWidgetArea);
    QCOMPARE(second.window.dockWidgetArea(second.pFeature), Qt::LeftDockWidgetArea);
}

QTEST_MAIN(TestJasLayoutStore)
#include "tst_JasLayoutStore.moc"
