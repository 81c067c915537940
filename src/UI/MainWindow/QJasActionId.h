// The ids of the main program's user commands. The menu actions carry them
// in QAction::data(), the toolbar's buttons are keyed by them in its button
// group, and QJasCentralWindow::OnToolBarBtnClicked runs them. The display,
// render and engine ids are handed on to the camera and the menus as they
// are, so the values are fixed.
#ifndef QJASACTIONID_H
#define QJASACTIONID_H

namespace JasAction {

enum Id : int {
    SaveImage = 0,
    Exit = 1,
    ZoomIn = 2,
    ZoomOut = 3,
    ZoomToFit = 4,
    ActualSize = 5,
    RotateLeft = 6,
    RotateRight = 7,
    // Display modes: the id is the mode the camera's display thread takes.
    Display30Fps = 8,
    Display60Fps = 9,
    DisplayOff = 10,
    // Render modes: the id is the mode the camera takes.
    SRMode1 = 11,
    SRMode2 = 12,
    SRMode3 = 13,
    SRMode4 = 14,
    SRMode5 = 15,
    SRMode6 = 16,
    SRModeEx1 = 17,
    SRModeEx2 = 18,
    // Render engines 0 and 2.
    SREngine0 = 19,
    SREngine2 = 20,
    Connect = 21,
    LiveView = 22,
    Record = 23,
    ImportFeatures = 24,
    ExportFeatures = 25,
    FileAccess = 26,
    AddRemoteCamera = 27,
    SaveGenIcamXml = 28,
    FeatureSettings = 29,
    Options = 30,
    IPConfigurator = 31,
    FirmwareUpdater = 32,
    LangEnglish = 33,
    LangChinese = 34,
    UserManual = 35,
    About = 36,
    Last = About
};

} // namespace JasAction

#endif
