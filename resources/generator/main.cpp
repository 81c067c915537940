// Draws the resource tree of one program and writes its .qrc.
//
//   jas_resgen main|firmware|ipconfig <output folder>
//
// The output folder receives the images under their resource paths (for
// example "<out>/JAS/Resources/dialog/min_hov.png") and "<out>/<program>.qrc"
// listing them, ready for rcc.

#include "TreeWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>
#include <QVector>

#include <cstdio>
#include <functional>

namespace {


// Images of the widget library, in every program's tree under ":/JAS/Resources/".
void AddLibrary(TreeWriter& w, bool bMain)
{
    using P = ImagePainter;
    // No leading slash: Add joins the path to the output folder, and the "/" prefix in the .qrc
    // turns it into ":/JAS/Resources/".
    const QString r = "JAS/Resources/";
    // Frame tiles: the main program's rows are 34 and 45 pixels high, the
    // side programs' older frame 30 and 52.
    const int title = bMain ? 34 : 30;
    const int bottom = bMain ? 45 : 52;
    w.Add(r + "dialog/dialog_title_left.png", P::TitleTile(QSize(6, title), -1));
    w.Add(r + "dialog/dialog_title_middle.png", P::TitleTile(QSize(8, title), 0));
    w.Add(r + "dialog/dialog_title_right.png", P::TitleTile(QSize(6, title), 1));
    const char* edges[] = {"left", "middle", "right"};
    // The index gives both the name and the edge number: i = 0 is "left" with edge -1, i = 1
    // "middle" with 0, i = 2 "right" with 1. The middle tile is 8 pixels wide, the outer ones 6,
    // as in the title row above.
    for (int i = 0; i < 3; ++i) {
        const QSize size(i == 1 ? 8 : 6, bottom);
        w.Add(r + "dialog/dialog_bottom_" + edges[i] + ".png", P::BottomTile(size, i - 1, false));
        w.Add(r + "dialog/dialog_bottom2_" + edges[i] + ".png", P::BottomTile(size, i - 1, true));
    }
    const QSize tb(34, 34);
    // Of the four title buttons only this one passes bDanger as true. AddStates adds the state
    // suffix and ".png", so the base name carries neither.
    w.AddStates(r + "dialog/title_close", [&](S s) { return P::Button(tb, P::OnTitle, s, P::Close, true); });
    w.AddStates(r + "dialog/min", [&](S s) { return P::Button(tb, P::OnTitle, s, P::Minimise); });
    w.AddStates(r + "dialog/recovery", [&](S s) { return P::Button(tb, P::OnTitle, s, P::Restore); });
    // The last argument leaves out max_dis.png, so this button has three images where its
    // neighbours have four.
    w.AddStates(r + "dialog/max", [&](S s) { return P::Button(tb, P::OnTitle, s, P::Maximise); }, false);

    w.AddStates(r + "btn/btn", [&](S s) { return P::FlatButton(QSize(90, 30), true, s); });
    w.AddStates(r + "btn/btn1", [&](S s) { return P::FlatButton(QSize(90, 30), false, s); });

    // In the check and radio box names "_sel" means checked, not pressed, and a second suffix
    // gives the state. AddStates would read "_sel" as the pressed state, so the six files of each
    // box are named by hand.
    w.Add(r + "checkbox/checkbox.png", P::CheckBox(false, P::Normal));
    w.Add(r + "checkbox/checkbox_hov.png", P::CheckBox(false, P::Hover));
    w.Add(r + "checkbox/checkbox_dis.png", P::CheckBox(false, P::Disabled));
    w.Add(r + "checkbox/checkbox_sel.png", P::CheckBox(true, P::Normal));
    w.Add(r + "checkbox/checkbox_sel_hov.png", P::CheckBox(true, P::Hover));
    w.Add(r + "checkbox/checkbox_sel_dis.png", P::CheckBox(true, P::Disabled));
    w.Add(r + "radiobox/radiobox.png", P::RadioBox(false, P::Normal));
    w.Add(r + "radiobox/radiobox_hov.png", P::RadioBox(false, P::Hover));
    w.Add(r + "radiobox/radiobox_dis.png", P::RadioBox(false, P::Disabled));
    w.Add(r + "radiobox/radiobox_sel.png", P::RadioBox(true, P::Normal));
    w.Add(r + "radiobox/radiobox_sel_hov.png", P::RadioBox(true, P::Hover));
    w.Add(r + "radiobox/radiobox_sel_dis.png", P::RadioBox(true, P::Disabled));

    w.Add(r + "ComboBox/inputbox.png", P::InputBox(QSize(30, 26), P::Normal));
    w.Add(r + "ComboBox/inputbox_hov.png", P::InputBox(QSize(30, 26), P::Hover));
    w.Add(r + "ComboBox/inputbox_dis.png", P::InputBox(QSize(30, 26), P::Disabled));
    // The arrow fills only an 8 by 8 square around the centre of the rectangle. With the centre at
    // (13, 13) it spans 9 to 17 both ways, which leaves a margin inside the 26 pixel image.
    w.Add(r + "ComboBox/DownArrow.png", P::Glyph(QSize(26, 26), QColor(0x66, 0x66, 0x66), [](QPainter& p, const QRectF& rc, const QColor& c) {
              P::ArrowDown(p, QRectF(rc.center().x() - 4, rc.center().y() - 4, 8, 8), c); }));
    w.Add(r + "ComboBox/DownArrowDisable.png", P::Glyph(QSize(26, 26), QColor(0xc8, 0xc8, 0xc8), [](QPainter& p, const QRectF& rc, const QColor& c) {
              P::ArrowDown(p, QRectF(rc.center().x() - 4, rc.center().y() - 4, 8, 8), c); }));
    // The folder button keeps its face under the mouse and lights up only
    // while pressed.
    w.Add(r + "ComboBox/comboboxpathbtn.png", P::Button(QSize(26, 26), P::OnLight, P::Normal, P::Folder));
    // The file name says hover, but the image is the pressed one.
    w.Add(r + "ComboBox/comboboxpathbtnhov.png", P::Button(QSize(26, 26), P::OnLight, P::Pressed, P::Folder));
    w.Add(r + "ComboBox/ComboBoxPathBtnDis.png", P::Button(QSize(26, 26), P::OnLight, P::Disabled, P::Folder));

    w.Add(r + "slider/sliderbarnormal.png", P::SliderBar(QColor(0xd0, 0xd0, 0xd0)));
    // The "_act" bar differs from the normal one in colour alone: accent in place of grey.
    w.Add(r + "slider/sliderbarnormal_act.png", P::SliderBar(P::Accent()));
    w.Add(r + "slider/sliderbardis.png", P::SliderBar(QColor(0xe4, 0xe4, 0xe4)));
    w.AddStates(r + "slider/sliderhorizontalthumb", [&](S s) { return P::SliderThumb(s); });

    // These names end in "_hover" where ImagePainter's suffix is "_hov", so AddStates cannot
    // produce them.
    w.Add(r + "spinbox/spinbox.png", P::SpinBox(P::Normal));
    w.Add(r + "spinbox/spinbox_hover.png", P::SpinBox(P::Hover));
    w.Add(r + "spinbox/spinbox_sel.png", P::SpinBox(P::Pressed));
    w.Add(r + "spinbox/spinbox_dis.png", P::SpinBox(P::Disabled));
    // The spin arrows have name endings of their own, without an underscore. The empty one gives
    // "spinboxup.png" and "spinboxdown.png" for the normal state, "hover" gives
    // "spinboxuphover.png".
    const struct { const char* name; S state; } arrows[] = {
        {"", P::Normal}, {"hover", P::Hover}, {"selected", P::Pressed}, {"dis", P::Disabled}};
    for (const auto& a : arrows) {
        w.Add(r + "spinbox/spinboxup" + a.name + ".png", P::SpinArrow(true, a.state));
        w.Add(r + "spinbox/spinboxdown" + a.name + ".png", P::SpinArrow(false, a.state));
    }

    // The first flag picks the direction: "scrollbar" is vertical, "scrollbar2" horizontal.
    // Neither gets a disabled image.
    w.AddStates(r + "scrollbar/scrollbar", [&](S s) { return P::ScrollBar(true, s); }, false);
    w.AddStates(r + "scrollbar/scrollbar2", [&](S s) { return P::ScrollBar(false, s); }, false);

    w.Add(r + "tree/unfold.png", P::Glyph(QSize(12, 12), QColor(0x66, 0x66, 0x66), P::ArrowRight));
    w.Add(r + "tree/fold.png", P::Glyph(QSize(12, 12), QColor(0x66, 0x66, 0x66), P::ArrowDown));

    // The pressed state is drawn as hover, so search_sel.png and search_hov.png hold the same
    // picture, while the normal and disabled states pass through unchanged.
    w.AddStates(r + "search", [&](S s) { return P::Button(QSize(16, 16), P::OnLight, s == P::Pressed ? P::Hover : s, P::Magnifier); }, true);
}

// Builds the main program's tree: the library images with the main frame heights, then the images
// drawn here, then those of the area functions. They share one writer, so a path must be used only
// once across them.
void AddMain(TreeWriter& w)
{
    using P = ImagePainter;
    const QString r = "JAS/Resources/";
    AddLibrary(w, true);
    w.Add(r + "Hint/figure.png", P::HintIcon(0));
    w.Add(r + "Hint/error.png", P::HintIcon(1));
    w.Add(r + "Hint/warning.png", P::HintIcon(2));
    w.Add(r + "Hint/red.png", P::Dot(12, QColor(0xe0, 0x30, 0x30)));
    // Only hover and pressed have a navigation image; no normal or disabled one is written here.
    w.Add(r + "navigation/navigation_hov.png", P::NavigationFace(P::Hover));
    w.Add(r + "navigation/navigation_sel.png", P::NavigationFace(P::Pressed));

    const QSize small(20, 20);
    w.AddStates(r + "function btn/del", [&](S s) { return P::Button(QSize(16, 16), P::OnLight, s, P::Close); });
    w.AddStates(r + "function btn/refresh", [&](S s) { return P::Button(small, P::OnLight, s, P::Refresh); });
    w.AddStates(r + "function btn/copy", [&](S s) { return P::Button(small, P::OnLight, s, P::Copy); });
    w.AddStates(r + "function btn/del2", [&](S s) { return P::Button(small, P::OnLight, s, P::Trash); });
    w.AddStates(r + "function btn/add", [&](S s) { return P::Button(small, P::OnLight, s, P::Plus); });

    const QSize tool(44, 32);
    // Each entry becomes four files under "btn2/", such as "play.png", "play_hov.png",
    // "play_sel.png" and "play_dis.png". A new tool bar button needs just a name and a glyph
    // function here.
    const struct { const char* name; ImagePainter::GlyphFn fn; } toolbar[] = {
        {"connect", P::Plug}, {"play", P::Play}, {"stop", P::Stop}, {"capture", P::Camera},
        {"record", P::Record}, {"enlarge", P::ZoomIn}, {"narrow", P::ZoomOut},
        {"adaption", P::Fit}, {"oneone", P::OneToOne}};
    for (const auto& t : toolbar)
        w.AddStates(r + "btn2/" + t.name, [&](S s) { return P::Button(tool, P::OnToolbar, s, t.fn); });

    w.Add(r + "expand.png", P::Button(QSize(16, 16), P::OnLight, P::Normal, P::Chevrons));
    // Named "_sel" but drawn with the hover look.
    w.Add(r + "expand_sel.png", P::Button(QSize(16, 16), P::OnLight, P::Hover, P::Chevrons));
    w.Add(r + "backgroundImage.png", P::Background(QSize(979, 721)));
    w.Add(r + "JAS.png", P::AppIcon(24, P::Accent(), P::Aperture));
    QImage ico = P::AppIcon(48, P::Accent(), P::Aperture);
    // Add chooses the icon format from the ".ico" ending. The same picture is drawn at 24 pixels
    // for the .png and at 48 for this file.
    w.Add(r + "JAS.ico", ico);

    AddMainWindowImages(w);
    AddDeviceTreeImages(w);
    AddPreviewImages(w);
    AddFeatureTreeImages(w);
    AddFeatureSettingsImages(w);
    AddPanelsImages(w);
}

// The part that both side programs share: the library images with their frame heights of 30 and 52
// pixels, plus a refresh button. Each tool's own function calls this first and then adds its own
// images.
void AddToolCommon(TreeWriter& w)
{
    using P = ImagePainter;
    const QString r = "JAS/Resources/";
    AddLibrary(w, false);
    w.AddStates(r + "btn/refresh", [&](S s) { return P::Button(QSize(16, 16), P::OnLight, s, P::Refresh); });
}

// Builds the firmware tool's tree. Its own images go under a second folder beside
// "JAS/Resources/", and both end up in the same .qrc.
void AddFirmware(TreeWriter& w)
{
    using P = ImagePainter;
    AddToolCommon(w);
    // The tool's message box names ":/JAS/Resources/error.png", which this
    // tree deliberately does not hold: that box shows no icon.
    const QString t = "JAS_Firmware_Updator/Resources/";
    w.Add(t + "FirmUpdator.ico", P::AppIcon(48, QColor(0x2b, 0x9a, 0x6b), P::Chip));
    // The names follow whether a device can be used: "use" shows type 0, free, "notuse" type 1, in
    // use, and "notreach" type 2, unreachable.
    w.Add(t + "use.png", P::StatusIcon(0));
    w.Add(t + "notuse.png", P::StatusIcon(1));
    w.Add(t + "notreach.png", P::StatusIcon(2));
}

// Builds the address tool's tree. Unlike in the firmware tree, the three status icons lie in
// "JAS/Resources/", and only the program icon has the tool's own folder.
void AddIpConfig(TreeWriter& w)
{
    using P = ImagePainter;
    AddToolCommon(w);
    const QString r = "JAS/Resources/";
    w.AddStates(r + "btn/forceip", [&](S s) { return P::Button(QSize(16, 16), P::OnLight, s, P::Network); });
    // Only this tool's tree has the line edit's box images.
    w.Add(r + "inputbox/inputbox.png", P::InputBox(QSize(30, 26), P::Normal));
    w.Add(r + "inputbox/inputbox_hov.png", P::InputBox(QSize(30, 26), P::Hover));
    w.Add(r + "inputbox/inputbox_dis.png", P::InputBox(QSize(30, 26), P::Disabled));
    w.Add(r + "use.png", P::StatusIcon(0));
    w.Add(r + "notuse.png", P::StatusIcon(1));
    w.Add(r + "notreach.png", P::StatusIcon(2));
    const QString t = "JAS_Ip_Configrator/Resources/";
    w.Add(t + "IPConfig.ico", P::AppIcon(48, QColor(0x6a, 0x5a, 0xcd), P::Network));
}

} // namespace

// Returns 0 on success, 1 when an image or the .qrc could not be written, and 2 for wrong
// arguments, so a calling build step can tell them apart.
int main(int argc, char** argv)
{
    // Created before any drawing, as Qt's font and text painting needs the application object. It
    // also takes Qt's own options, such as -platform, out of the argument list before the count
    // below.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Three entries: the executable, the program name and the output folder.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: jas_resgen main|firmware|ipconfig <output folder>\n");
        return 2;
    }
    const QString program = args.at(1);
    TreeWriter writer(args.at(2));
    if (program == "main")
        AddMain(writer);
    else if (program == "firmware")
        AddFirmware(writer);
    else if (program == "ipconfig")
        AddIpConfig(writer);
    else {
        // Nothing is on disk yet at this point, since creating the writer only stores the folder.
        std::fprintf(stderr, "jas_resgen: unknown program %s\n", qPrintable(program));
        return 2;
    }
    // Called after the images are added, because it lists what Add has collected. The program name
    // becomes the file name, so "main" gives "main.qrc". The result also covers images that failed
    // earlier, each already reported by Add.
    if (!writer.WriteQrc(program)) {
        std::fprintf(stderr, "jas_resgen: failed to write the %s tree\n", qPrintable(program));
        return 1;
    }
    return 0;
}
