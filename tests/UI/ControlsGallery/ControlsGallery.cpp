// Renders every control and dialog of one edition of the widget library, in
// each state, into PNG files in the build tree (JAS_GALLERY_DIR) so that a
// reviewer can look at them: one file per control and state, plus the
// contact sheets "controls.png", "dialogs.png" and "resources.png".

#include "QCheckBoxEx.h"
#include "QComboBoxEx.h"
#include "QDialogEx.h"
#include "QGroupBoxEx.h"
#include "QImageButton.h"
#include "QLineEditEx.h"
#include "QMainWindowEx.h"
#include "QMessageBoxDlg.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QRadioButtonEx.h"
#include "QScrollAreaEx.h"
#include "QSliderEx.h"
#include "QSpinBoxEx.h"
#include "QStaticLabel.h"
#include "QStatusLabel.h"
#include "QTreeWidgetEx.h"
#include "QUbuntuCheck.h"
#ifdef JAS_EDITION_MAIN
#include "QDockTitleBar.h"
#include "QDockWidgetEx.h"
#include "QFolderSelectWidget.h"
#include "QHintAdjustDlg.h"
#include "QLoadingDlg.h"
#include "QMenuBarEx.h"
#include "QMenuEx.h"
#include "QSaveDoneHintDlg.h"
#include "QSearchWidget.h"
#include "QShowMessageDlg.h"
#endif

#include <QDir>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The order matters: StateName() uses the value as an index, and Apply() treats everything from
// Checked upwards as checked. A new checked state belongs after Checked, and every new state needs
// its name at the same place in the array.
enum State { Normal, Hover, Pressed, Disabled, Checked, CheckedHover, CheckedDisabled };
// The text becomes part of the label and so of the file name; CheckedHover, value 5, gives
// "checked_hover".
const char* StateName(State e)
{
    static const char* const names[] = {"normal", "hover", "pressed", "disabled", "checked", "checked_hover",
                                        "checked_disabled"};
    return names[e];
}

// Puts a widget into a state by setting attributes and properties, without pointer or keyboard, so
// the pictures do not depend on where the real pointer is. It runs before Grab() shows the widget.
void Apply(QWidget* pWidget, State e)
{
    if (e == Hover || e == CheckedHover) {
        // Qt's styles take the hover look from this attribute. The children get it too, because a
        // composite control paints parts of itself through child widgets.
        pWidget->setAttribute(Qt::WA_UnderMouse, true);
        for (QWidget* pChild : pWidget->findChildren<QWidget*>())
            pChild->setAttribute(Qt::WA_UnderMouse, true);
    }
    if (e == Disabled || e == CheckedDisabled)
        pWidget->setEnabled(false);
    if (auto* pBtn = qobject_cast<QAbstractButton*>(pWidget)) {
        // setDown() gives the pressed look without emitting pressed() or clicked(), so no action
        // of the button is started.
        if (e == Pressed)
            pBtn->setDown(true);
        if (e >= Checked) {
            // setChecked() is ignored on a button that is not checkable, so this call has to come
            // first.
            pBtn->setCheckable(true);
            pBtn->setChecked(true);
        }
    }
    // QGroupBox is not a QAbstractButton and needs its own branch. It is made checkable in every
    // state, and since that also checks it, the unchecked states have to clear the mark
    // explicitly.
    if (auto* pBox = qobject_cast<QGroupBox*>(pWidget)) {
        pBox->setCheckable(true);
        pBox->setChecked(e >= Checked);
    }
}

// Collects grabbed pictures, writes each one and a labelled contact sheet.
class Sheet
{
public:
    // The directory must already exist, as Sheet does not create it. The name is both the prefix
    // of the single pictures and the file name of the contact sheet.
    Sheet(const QString& strDir, const QString& strName) : m_strDir(strDir), m_strName(strName) {}

    // Saves the picture at once and keeps it for Write(). A null picture or a failed save marks
    // the test as failed and leaves the item off the sheet.
    void Add(const QString& strLabel, const QPixmap& pix)
    {
        QVERIFY2(!pix.isNull(), qPrintable(strLabel));
        QString file = strLabel;
        // Each run of other characters becomes one underscore: on the sheet "controls", the label
        // "QImageButton close hover" is saved as "controls_QImageButton_close_hover.png". Labels
        // on one sheet must still differ after this, or the later picture replaces the earlier
        // one.
        file.replace(QRegularExpression("[^A-Za-z0-9_.-]+"), "_");
        QVERIFY(pix.save(m_strDir + '/' + m_strName + '_' + file + ".png"));
        m_items.append({strLabel, pix});
    }

    // Lays the items out row by row in the order they were added. A first pass measures the
    // columns and rows, a second one draws. nColumns must be at least 1, since it is used as a
    // divisor.
    void Write(int nColumns, QColor background = QColor(0xd5, 0xd5, 0xd5))
    {
        const int pad = 12, labelH = 16;
        QVector<int> colW(nColumns, 0);
        // Rounds the number of rows up: 13 items in 6 columns give (13 + 5) / 6 = 3 rows.
        QVector<int> rowH((m_items.size() + nColumns - 1) / nColumns, 0);
        for (int i = 0; i < m_items.size(); ++i) {
            // On a scaled display a grabbed picture has more pixels than its logical size.
            // Dividing by the ratio gives the size at which drawPixmap() will paint it here.
            const QSize s = m_items[i].second.size() / m_items[i].second.devicePixelRatio();
            // A column is at least 90 wide so that small icons leave some room for their label.
            colW[i % nColumns] = qMax(colW[i % nColumns], qMax(s.width(), 90));
            rowH[i / nColumns] = qMax(rowH[i / nColumns], s.height() + labelH);
        }
        // One margin comes first and another after every column and row: columns of 90 and 160
        // give 12 + 102 + 172 = 286.
        int w = pad, h = pad;
        for (int c : colW)
            w += c + pad;
        for (int r : rowH)
            h += r + pad;
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(background);
        QPainter p(&img);
        QFont f = p.font();
        f.setPixelSize(11);
        p.setFont(f);
        int y = pad;
        for (int r = 0; r < rowH.size(); ++r) {
            int x = pad;
            for (int c = 0; c < nColumns; ++c) {
                const int i = r * nColumns + c;
                // The last row may be only partly filled; its empty cells just move x along.
                if (i < m_items.size()) {
                    p.setPen(QColor(0x33, 0x33, 0x33));
                    // Text wider than the column is clipped at the rectangle and does not run into
                    // the next cell.
                    p.drawText(QRect(x, y, colW[c], labelH), Qt::AlignLeft | Qt::AlignVCenter, m_items[i].first);
                    p.drawPixmap(x, y + labelH, m_items[i].second);
                }
                x += colW[c] + pad;
            }
            y += rowH[r] + pad;
        }
        // Drawing is finished before the image is written out.
        p.end();
        QVERIFY(img.save(m_strDir + '/' + m_strName + ".png"));
    }

private:
    QString m_strDir;
    QString m_strName;
    QVector<QPair<QString, QPixmap>> m_items;
};

// Shows the widget just long enough to take its picture. The default QSize() is invalid and
// selects adjustSize(), so a caller leaves the size out to get the widget's preferred one. The
// returned pixmap does not depend on the widget, which may be deleted afterwards.
QPixmap Grab(QWidget* pWidget, QSize size = QSize())
{
    if (size.isValid())
        pWidget->resize(size);
    else
        pWidget->adjustSize();
    pWidget->show();
    // Lets pending show, layout and style work run, so that the grab sees the finished widget.
    QCoreApplication::processEvents();
    QPixmap pix = pWidget->grab();
    pWidget->hide();
    return pix;
}

} // namespace

// Each slot after initTestCase() fills one Sheet and writes it at its end. A control goes from its
// maker through Apply() and Grab() to Sheet::Add(); dialogs skip Apply(), and resource images are
// drawn straight into tiles. The looks are not compared with anything: a run fails only on empty
// pictures, failed saves or too few resources.
class TestControlsGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void basicControls();
    void dialogs();
    void resourceImages();

private:
    QString m_strDir;
};

void TestControlsGallery::initTestCase()
{
    QUbuntuCheck::SetOverride(0);
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
    m_strDir = QStringLiteral(JAS_GALLERY_DIR);
    // mkpath() creates missing parent directories too and succeeds if the path is already there,
    // so repeated runs work.
    QVERIFY(QDir().mkpath(m_strDir));
}

void TestControlsGallery::basicControls()
{
    Sheet sheet(m_strDir, "controls");
    const QList<State> buttonStates = {Normal, Hover, Pressed, Disabled};
    // Pressed is left out for the checkable controls, while the push buttons get no checked
    // states, as Apply() would turn them into checkable buttons.
    const QList<State> checkStates = {Normal, Hover, Disabled, Checked, CheckedHover, CheckedDisabled};

    // Calls the maker anew for every state, so nothing Apply() has set carries over into the next
    // picture. The maker must return a new widget without a parent, because the unique_ptr deletes
    // it at the end of each pass.
    auto each = [&](const QString& strName, const QList<State>& states, QSize size,
                    const std::function<QWidget*()>& make) {
        for (State e : states) {
            std::unique_ptr<QWidget> pWidget(make());
            Apply(pWidget.get(), e);
            sheet.Add(strName + ' ' + StateName(e), Grab(pWidget.get(), size));
        }
    };

    each("QPushButtonEx", buttonStates, QSize(90, 30), [] { return new QPushButtonEx(QStringLiteral("Cancel")); });
    each("QPushButtonExColor", buttonStates, QSize(90, 30), [] { return new QPushButtonExColor(QStringLiteral("OK")); });
    // The four images are given in the order normal, hover, pressed, disabled.
    each("QImageButton close", buttonStates, QSize(34, 34), [] {
        auto* b = new QImageButton(false);
        b->SetBtnImage(":/JAS/Resources/dialog/title_close.png", ":/JAS/Resources/dialog/title_close_hov.png",
                       ":/JAS/Resources/dialog/title_close_sel.png", ":/JAS/Resources/dialog/title_close_dis.png");
        return b;
    });
    // With true, the same four places take colours in place of image paths.
    each("QImageButton colour", buttonStates, QSize(34, 34), [] {
        auto* b = new QImageButton(true);
        b->SetBtnImage("#3e86e3", "#5a9cf0", "#2d5fa4", "#cccccc");
        return b;
    });
#ifdef JAS_EDITION_MAIN
    const char* const toolbar[] = {"connect", "play", "stop", "capture", "record", "enlarge", "narrow", "adaption", "oneone"};
    for (const char* name : toolbar) {
        each(QStringLiteral("toolbar %1").arg(name), buttonStates, QSize(44, 32), [name] {
            auto* b = new QImageButton(false);
            // The path is put together from the name: "play" gives
            // ":/JAS/Resources/btn2/play.png", and the hover image adds "_hov" before the
            // extension.
            const QString base = QStringLiteral(":/JAS/Resources/btn2/") + name;
            b->SetBtnImage(base + ".png", base + "_hov.png", base + "_sel.png", base + "_dis.png");
            // The background is appended to the existing style sheet. Setting it alone would throw
            // away the image rules that are already there.
            b->setStyleSheet(b->styleSheet() + "QPushButton{background-color:rgb(119, 119, 112);}");
            return b;
        });
    }
    const char* const small[] = {"refresh", "copy", "del2", "add"};
    for (const char* name : small) {
        each(QStringLiteral("device list %1").arg(name), buttonStates, QSize(20, 20), [name] {
            auto* b = new QImageButton(false);
            const QString base = QStringLiteral(":/JAS/Resources/function btn/") + name;
            b->SetBtnImage(base + ".png", base + "_hov.png", base + "_sel.png", base + "_dis.png");
            return b;
        });
    }
#endif
    each("QCheckBoxEx", checkStates, QSize(), [] { return new QCheckBoxEx(QStringLiteral("Enable")); });
    each("QGroupBoxEx", checkStates, QSize(160, 60), [] { return new QGroupBoxEx(QStringLiteral("Trigger")); });
#ifdef JAS_EDITION_MAIN
    // Only the main edition's radio button takes a style; the other editions use the default
    // constructor below.
    for (int style : {0, 1, 2, 3}) {
        each(QStringLiteral("QRadioButtonEx style %1").arg(style), checkStates, QSize(), [style] {
            auto* r = new QRadioButtonEx(nullptr, QRADIO_STYLE(style));
            r->setText(QStringLiteral("Continuous"));
            return r;
        });
    }
#else
    each("QRadioButtonEx", checkStates, QSize(), [] {
        auto* r = new QRadioButtonEx;
        r->setText(QStringLiteral("Static IP"));
        return r;
    });
#endif
    for (int style : {0, 1, 2}) {
        // Pressed is missing for controls that are not buttons, since Apply() does nothing for
        // them in that state and the picture would equal the normal one.
        each(QStringLiteral("QComboBoxEx style %1").arg(style), {Normal, Hover, Disabled}, QSize(160, 26), [style] {
            auto* c = new QComboBoxEx(nullptr, COMBOBOX_STYLE(style));
            c->addItems({"Mono8", "BayerRG8"});
            return c;
        });
    }
    each("QLineEditEx", {Normal, Hover, Disabled}, QSize(160, 26), [] { return new QLineEditEx(QStringLiteral("192.168.1.20")); });
    each("QSliderEx", {Normal, Hover, Disabled}, QSize(160, 26), [] {
        auto* s = new QSliderEx(Qt::Horizontal);
        s->setRange(0, 100);
        s->setValue(40);
        return s;
    });
    each("QSpinBoxEx", {Normal, Hover, Disabled}, QSize(100, 26), [] {
        auto* s = new QSpinBoxEx;
        s->setValue(42);
        return s;
    });
    each("QStaticLabel", {Normal}, QSize(), [] { return new QStaticLabel(QStringLiteral("Exposure time (us)")); });
    each("QStatusLabel", {Normal}, QSize(120, 24), [] {
        auto* s = new QStatusLabel;
        s->setText(QStringLiteral("FPS: 30.0"));
        return s;
    });
    // One branch is open with a selected child and the other is closed over its child, so a single
    // picture shows both kinds of branch and the selection. The items belong to the tree and are
    // deleted with it.
    each("QTreeWidgetEx", {Normal}, QSize(220, 160), [] {
        auto* t = new QTreeWidgetEx;
        t->setHeaderHidden(true);
        auto* root = new QTreeWidgetItem(t, {"Image Format Control"});
        new QTreeWidgetItem(root, {"Width"});
        auto* sel = new QTreeWidgetItem(root, {"Height"});
        auto* other = new QTreeWidgetItem(t, QStringList{"Acquisition Control"});
        new QTreeWidgetItem(other, QStringList{"Exposure"});
        root->setExpanded(true);
        t->setCurrentItem(sel);
        return t;
    });
    each("QScrollAreaEx", {Normal}, QSize(160, 120), [] {
        auto* a = new QScrollAreaEx;
        auto* w = new QWidget;
        // The content is larger than the 160 by 120 area in both directions, so there is something
        // to scroll on each axis.
        w->setMinimumSize(400, 400);
        a->setWidget(w);
        return a;
    });
#ifdef JAS_EDITION_MAIN
    each("QFolderSelectWidget", {Normal, Disabled}, QSize(240, 26), [] {
        auto* f = new QFolderSelectWidget;
        f->setText(QStringLiteral("/home/user/Data"));
        return f;
    });
    // The line edit is returned, not the search widget, so Apply() and Grab() work on the edit
    // that the search widget was given.
    each("QSearchWidget", {Normal, Hover, Disabled}, QSize(200, 26), [] {
        auto* edit = new QLineEditEx(QStringLiteral("Gain"));
        new QSearchWidget(nullptr, edit);
        return edit;
    });
    each("QMenuBarEx", {Normal}, QSize(240, 34), [] {
        auto* bar = new QMenuBarEx;
        // Appended for the same reason as the toolbar background: the control's own rules must
        // stay.
        bar->setStyleSheet(bar->styleSheet() + "QMenuBar{background-color:rgb(62, 134, 227);color:white;}");
        bar->addMenu(QStringLiteral("File"));
        bar->addMenu(QStringLiteral("View"));
        return bar;
    });
    each("QMenuEx", {Normal}, QSize(), [] {
        auto* m = new QMenuEx;
        m->addAction(QStringLiteral("Open Camera"));
        m->addAction(QStringLiteral("Close Camera"));
        // Highlights the second entry without a pointer, so one picture shows both a plain and an
        // active entry.
        m->setActiveAction(m->actions().at(1));
        return m;
    });
    each("QDockWidgetEx with QDockTitleBar", {Normal}, QSize(260, 120), [] {
        auto* d = new QDockWidgetEx;
        auto* bar = new QDockTitleBar(d);
        bar->SetTitle(QStringLiteral("Device List"));
        // The dock widget takes over both the title bar and the content, so deleting it frees them
        // too.
        d->setTitleBarWidget(bar);
        d->setWidget(new QLabel(QStringLiteral("  GigE\n  USB3")));
        return d;
    });
#endif
    // The grid is filled without breaks: a control with four states leaves two places in its row
    // to the next control.
    sheet.Write(6);
}

// The dialogs differ between the editions, so the middle part is chosen by the preprocessor; the
// QDialogEx pictures and the final sheet are common to all.
void TestControlsGallery::dialogs()
{
    Sheet sheet(m_strDir, "dialogs");
    // Takes ownership of the widget and deletes it on return, so a caller must have finished
    // setting it up and must not use the pointer afterwards.
    auto add = [&](const QString& strName, QWidget* pWidget, QSize size = QSize()) {
        std::unique_ptr<QWidget> holder(pWidget);
        sheet.Add(strName, Grab(pWidget, size));
    };
    for (int style : {0, 1, 2}) {
        auto* d = new QDialogEx(style);
        QString title = QStringLiteral("Bottom style %1").arg(style);
        d->SetTitleText(title);
        add(QStringLiteral("QDialogEx style %1").arg(style), d, QSize(360, 200));
    }
    // The override stays in force while the dialog is both built and grabbed, and is then reset
    // for the dialogs that follow.
    QUbuntuCheck::SetOverride(1);
    {
        auto* d = new QDialogEx(0);
        QString title = QStringLiteral("Ubuntu desktop");
        d->SetTitleText(title);
        add(QStringLiteral("QDialogEx Ubuntu"), d, QSize(360, 120));
    }
    QUbuntuCheck::SetOverride(0);

#if defined(JAS_EDITION_MAIN)
    for (int type : {0, 1, 2}) {
        auto* m = new QMessageBoxDlg;
        // The third argument is true for type 1 only, so that box differs from the other two in
        // more than its type.
        m->SetMsgText(QStringLiteral("DRUX CAPTURE"), QStringLiteral("Failed to open the camera."), type == 1, type);
        add(QStringLiteral("QMessageBoxDlg type %1").arg(type), m);
    }
    {
        auto* m = new QShowMessageDlg(nullptr, 0);
        m->SetInfo(QStringLiteral("Failed to save the captured image."), QStringLiteral("Error code:0x80000005"),
                   QString(), 1);
        add(QStringLiteral("QShowMessageDlg with details"), m);
    }
    {
        auto* m = new QShowMessageDlg(nullptr, 0);
        m->SetInfo(QStringLiteral("Failed to save the captured image."), QStringLiteral("Error code:0x80000005"),
                   QString(), 1);
        // Calls the slot directly instead of clicking the button. No size is passed to add(), so
        // Grab() adjusts the size after the details have been opened.
        m->OnBtnDetails();
        add(QStringLiteral("QShowMessageDlg details shown"), m);
    }
    for (int type : {0, 2}) {
        auto* m = new QShowMessageDlg(nullptr, 0);
        // Empty texts take the place of the details, the counterpart to the two boxes above.
        m->SetInfo(QStringLiteral("Images captured."), QString(), QString(), type);
        add(QStringLiteral("QShowMessageDlg no details type %1").arg(type), m);
    }
    add("QHintAdjustDlg", new QHintAdjustDlg(nullptr, QStringLiteral("Hint"),
                                             QStringLiteral("Frames are being lost. Adjust the network settings?")));
    add("QSaveDoneHintDlg", new QSaveDoneHintDlg(nullptr, QStringLiteral("Images captured."), QStringLiteral("/tmp")),
        QSize(420, 70));
    add("QLoadingDlg", new QLoadingDlg, QSize(120, 60));
    // Builds the same window under both settings of the override, which is set before the window
    // is constructed.
    for (int ubuntu : {0, 1}) {
        QUbuntuCheck::SetOverride(ubuntu);
        auto* w = new QMainWindowEx;
        QString title = QStringLiteral("DRUX CAPTURE 1.0.0");
        w->SetTitleText(title);
        // The menus have the window as parent and are deleted together with it inside add().
        auto* menuFile = new QMenuEx(w);
        auto* menuView = new QMenuEx(w);
        w->AddTitleBarMenu(QStringLiteral("File"), menuFile);
        w->AddTitleBarMenu(QStringLiteral("View"), menuView);
        add(ubuntu ? QStringLiteral("QMainWindowEx Ubuntu title bar") : QStringLiteral("QMainWindowEx"), w,
            QSize(640, 240));
    }
    QUbuntuCheck::SetOverride(0);
#elif defined(JAS_EDITION_FIRMWARE)
    {
        auto* m = new QMessageBoxDlg(nullptr, 0);
        m->SetInfo(QStringLiteral("Upgrade failed."), QStringLiteral("Error code:-3"), QStringLiteral("DRUX"));
        add("QMessageBoxDlg", m);
        auto* n = new QMessageBoxDlg(nullptr, 0);
        n->SetInfo(QStringLiteral("Upgrade failed."), QStringLiteral("Error code:-3"), QStringLiteral("DRUX"));
        // Same contents as the box before, with the details opened before the picture is taken.
        n->OnBtnDetails();
        add("QMessageBoxDlg details shown", n);
        auto* e = new QMessageBoxDlg(nullptr, 0);
        e->SetInfo(QStringLiteral("Please select a camera."), QString(), QStringLiteral("DRUX"));
        add("QMessageBoxDlg no details", e);
    }
    for (int ubuntu : {0, 1}) {
        QUbuntuCheck::SetOverride(ubuntu);
        auto* w = new QMainWindowEx;
        QString title = QStringLiteral("DRUX Firmware Update");
        w->SetTitleText(title);
        add(ubuntu ? QStringLiteral("QMainWindowEx Ubuntu") : QStringLiteral("QMainWindowEx"), w, QSize(560, 200));
    }
    QUbuntuCheck::SetOverride(0);
#else
    add("QMessageBoxDlg OK", new QMessageBoxDlg(nullptr, QStringLiteral("Modify IP"),
                                                QStringLiteral("The IP address was changed."), false));
    add("QMessageBoxDlg OK Cancel", new QMessageBoxDlg(nullptr, QStringLiteral("Modify IP"),
                                                       QStringLiteral("Apply the new address?"), true));
    // The flag picks the window with or without the minimise button, and the title and label
    // follow it.
    for (bool bMin : {true, false}) {
        auto* w = new QMainWindowEx(nullptr, bMin);
        QString title = bMin ? QStringLiteral("DRUX IP Config") : QStringLiteral("Set Address");
        w->SetTitleText(title);
        add(bMin ? QStringLiteral("QMainWindowEx") : QStringLiteral("QMainWindowEx without minimise"), w,
            QSize(560, 200));
    }
#endif
    sheet.Write(3);
}

void TestControlsGallery::resourceImages()
{
    // Every image of this program's tree, twice its size, on a light and a
    // dark ground so that white glyphs show too.
    QStringList paths;
    // The root also holds resources that Qt itself compiles in, so the loop keeps only .png and
    // .ico files below a "/Resources/" directory.
    QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if ((path.endsWith(".png") || path.endsWith(".ico")) && path.contains("/Resources/"))
            paths << path;
    }
    // Sorting makes the order on the sheet independent of the order in which the iterator finds
    // the files.
    paths.sort();
    // With an empty or largely missing resource tree the loop below would have little or nothing
    // to check and would still pass.
    QVERIFY(paths.size() > 50);
    Sheet sheet(m_strDir, "resources");
    for (const QString& path : paths) {
        QImage img(path);
        QVERIFY2(!img.isNull(), qPrintable(path));
        // Only images up to 200 wide are doubled; wider ones are reduced to 200. The widest result
        // is therefore 400, from an image exactly 200 wide, and the widest tile 806.
        if (img.width() > 200)
            img = img.scaledToWidth(200, Qt::SmoothTransformation);
        else
            img = img.scaled(img.size() * 2);
        // Two copies with a gap of 6: an icon 30 wide becomes 60, the tile 126, and the dark half
        // starts at 66.
        QPixmap tile(img.width() * 2 + 6, img.height());
        // A new pixmap has undefined contents. The transparent fill lets the sheet's background
        // show through the gap.
        tile.fill(Qt::transparent);
        QPainter p(&tile);
        p.fillRect(QRect(0, 0, img.width(), img.height()), Qt::white);
        p.fillRect(QRect(img.width() + 6, 0, img.width(), img.height()), QColor(0x55, 0x55, 0x55));
        p.drawImage(0, 0, img);
        p.drawImage(img.width() + 6, 0, img);
        // Painting has to end before the tile is handed to the sheet, which saves and copies it.
        p.end();
        QString label = path;
        // Shortens ":/JAS/Resources/btn/refresh_dis.png" to "btn/refresh_dis.png", which keeps the
        // subdirectory so that images of the same name in different ones stay apart.
        label.remove(QRegularExpression("^:/[A-Za-z_]+/Resources/"));
        sheet.Add(label, tile);
    }
    sheet.Write(8, QColor(0xee, 0xee, 0xee));
}

QTEST_MAIN(TestControlsGallery)
#include "ControlsGallery.moc"
