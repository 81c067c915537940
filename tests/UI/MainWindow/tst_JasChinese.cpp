// The main program in Chinese: the main window, its menus, and every
// dialog reachable without a camera are walked, and each visible text
// (window titles, labels, buttons, group and tab titles, menu entries,
// tree headers) must hold no English word, except the names kept as they
// are in every language (units, file types, standards, the product name).
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QLocalCfg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Words every language shows as they are.
const QSet<QString>& KeptWords()
{
    static const QSet<QString> words = {
        // product and standards
        "JAS", "DRUX", "CAPTURE", "GigE", "USB", "USB3", "Vision", "GenICam", "GenApi", "IP", "MAC", "DHCP", "LLA", "TCP", "UDP",
        "OpenGL", "GDI", "XML", "ID", "SN", "CPU", "GPU", "HDR", "ROI", "AOI", "RGB", "YUV", "Bayer", "Mono",
        // file types
        "BMP", "JPG", "JPEG", "PNG", "TIF", "TIFF", "RAW", "AVI", "INI", "bmp", "jpg", "png", "tif", "raw", "avi",
        "xml", "ini", "zip",
        // units
        "ms", "us", "fps", "FPS", "MB", "KB", "GB", "Mbps", "Gbps", "Kbps", "Hz", "kHz", "MHz", "px", "MiB",
        "bit", "bits", "B",
    };
    return words;
}

// Whole texts the program shows as they are in every language.
const QSet<QString>& KeptTexts()
{
    static const QSet<QString> texts = {
        "DRUX CAPTURE(Linux)", "Open Directory", "Execute", "N/A", "Off", "Once", "Continuous",
        // the language menu names each language in that language
        "English",
    };
    return texts;
}

bool HasCjk(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// An English word left in the text: a Latin word of two letters or more
// that is not kept as it is, in a text without any Chinese.
bool IsEnglish(QString text)
{
    if (text.contains('<'))
        text = [&] {
            QTextDocument doc;
            doc.setHtml(text);
            return doc.toPlainText();
        }();
    text.remove('&');
    static const QRegularExpression version(QStringLiteral("^V\\d+\\.\\d+\\.\\d+ build\\s*\\d+$"));
    if (KeptTexts().contains(text.trimmed()) || text.startsWith("RGB:") || text.startsWith("YUV:") ||
        version.match(text.trimmed()).hasMatch())
        return false;
    if (HasCjk(text))
        return false;
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z]+"));
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QString w = it.next().captured();
        if (!KeptWords().contains(w))
            return true;
    }
    return false;
}

QStringList EnglishIn(QWidget* root)
{
    QStringList found;
    auto check = [&](const QString& where, const QString& text) {
        if (IsEnglish(text))
            found << QStringLiteral("%1: \"%2\"").arg(where, text);
    };
    auto name = [](QObject* o) {
        return QString::fromLatin1(o->metaObject()->className()) +
               (o->objectName().isEmpty() ? QString() : QStringLiteral("#") + o->objectName());
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->isWindow())
            check(name(w) + QStringLiteral(" title"), w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w))
            check(name(l), l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            check(name(b), b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            check(name(g), g->title());
        else if (auto* d = qobject_cast<QDockWidget*>(w))
            check(name(d) + QStringLiteral(" title"), d->windowTitle());
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                check(name(t) + QStringLiteral(" tab"), t->tabText(i));
        } else if (auto* m = qobject_cast<QMenu*>(w)) {
            check(name(m) + QStringLiteral(" title"), m->title());
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    check(name(m) + QStringLiteral(" entry"), a->text());
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            if (!tree->isHeaderHidden())
                for (int c = 0; c < tree->columnCount(); ++c)
                    check(name(tree) + QStringLiteral(" header"), tree->headerItem()->text(c));
        }
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class TestJasChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowInChinese();
    void dialogsInChinese_data();
    void dialogsInChinese();
    void cameraDialogsInChinese_data();
    void cameraDialogsInChinese();

private:
    void WalkDialogOf(int action);
    QTemporaryDir m_dir;
    std::unique_ptr<QJasMainWindow> m_window;
};

void TestJasChinese::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    QJasCentralWindow::SetProgramDir(QCoreApplication::applicationDirPath());
    QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + "/VOVI_zu.qm"));
    QVERIFY(InitJAS());
    QLocalCfg::Instance()->SetLanguageVersion(1);
    m_window.reset(new QJasMainWindow(nullptr));
    QVERIFY2(m_window->InitWidget(), qPrintable(m_window->InitError()));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestJasChinese::cleanupTestCase()
{
    if (m_window)
        m_window->Release();
    m_window.reset();
    ClearJAS();
}

void TestJasChinese::mainWindowInChinese()
{
    // The catalogue took: the menu entries are in Chinese.
    int chinese = 0;
    QStringList english;
    for (QAction* a : m_window->findChildren<QAction*>()) {
        chinese += HasCjk(a->text()) ? 1 : 0;
        if (!a->isSeparator() && IsEnglish(a->text()))
            english << QStringLiteral("menu entry: \"%1\"").arg(a->text());
    }
    QVERIFY(chinese >= 10);
    // The menus have no parent: the title bar's buttons pop them up.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(top))
            english << EnglishIn(top);
    english << EnglishIn(m_window.get());
    QVERIFY2(english.isEmpty(), qPrintable(english.join('\n')));
    // And the check itself sees English: the same window in English fails it.
    QVERIFY(IsEnglish(QStringLiteral("Save Image")));
}

void TestJasChinese::dialogsInChinese_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("Add Remote Camera") << 27;
    QTest::newRow("Options") << 30;
    QTest::newRow("About") << 36;
}

void TestJasChinese::dialogsInChinese()
{
    QFETCH(int, action);
    WalkDialogOf(action);
}

void TestJasChinese::cameraDialogsInChinese_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("Features") << 29;
    QTest::newRow("Camera files") << 26;
}

// The dialogs that need an open camera: a simulated one of the build tree.
void TestJasChinese::cameraDialogsInChinese()
{
    QFETCH(int, action);
    QJasCentralWindow* pCentral = m_window->CentralWindow();
    QVERIFY(pCentral);
    if (!pCentral->GetCurCameraID() || !QCameraRef(QCameraContainer::Instance()->GetCamera(pCentral->GetCurCameraID()))) {
        QTRY_VERIFY_WITH_TIMEOUT(QCameraContainer::Instance()->GetTotalCameraNum() > 0, 15000);
        long lId = 0;
        {
            QCameraRef camera(QCameraContainer::Instance()->GetCameraByIndex(0));
            QVERIFY(camera);
            lId = camera->GetCameraID();
        }
        pCentral->OnClickedDeviceTreeItem(5, int(lId));
        pCentral->OnOpenCamera(lId);
        QTRY_VERIFY_WITH_TIMEOUT(QCameraRef(QCameraContainer::Instance()->GetCamera(lId))->IsConnect(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(pCentral->GetCurCameraID(), lId, 5000);
    }
    WalkDialogOf(action);
}

void TestJasChinese::WalkDialogOf(int action)
{
    // An id without a menu entry goes to the dispatcher as the toolbar
    // sends it.
    QAction local;
    local.setData(action);
    QAction* pAction = m_window->GetAction(action);
    if (pAction)
        pAction->setEnabled(true);
    QStringList english;
    QString title;
    bool seen = false;
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(top) && top->isVisible())
                    w = top;
        if (!w || seen)
            return;
        seen = true;
        title = w->windowTitle();
        english = EnglishIn(w);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    poll.start();
    QTimer::singleShot(10000, this, [&] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    if (pAction)
        pAction->trigger();
    else
        m_window->CentralWindow()->OnMenuActionTriggered(&local);
    QTRY_VERIFY_WITH_TIMEOUT(seen, 10000);
    poll.stop();
    QVERIFY2(english.isEmpty(), qPrintable(title + QStringLiteral(":\n") + english.join('\n')));
}

QTEST_MAIN(TestJasChinese)
#include "tst_JasChinese.moc"
