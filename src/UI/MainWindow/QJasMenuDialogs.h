// Opens what the menus offer besides the camera roads: the Features
// settings dialog (kept while its camera stays open), the Options, File
// Access, About and Add Remote Camera dialogs, the side programs and the
// user manual. The panels it updates afterwards are the central window's.
#ifndef QJASMENUDIALOGS_H
#define QJASMENUDIALOGS_H

#include <QString>

class QClassifiedFeaturesWidget;
class QJasCameraRoads;
class QJasCentralWindow;

class QJasMenuDialogs
{
public:
    QJasMenuDialogs(QJasCentralWindow& window, const QJasCameraRoads& roads);
    ~QJasMenuDialogs();

    QJasMenuDialogs(const QJasMenuDialogs&) = delete;
    QJasMenuDialogs& operator=(const QJasMenuDialogs&) = delete;

    // The Features settings dialog of the open camera; refused while it
    // records or captures.
    void OpenFeatureSettings();
    QClassifiedFeaturesWidget* FeatureSettings() const { return m_pFeatureSettingDlg; }
    // Shows the camera in the dialog, when one is kept and the open camera
    // is connected.
    void ShowFeatureSettingsOf(long lCamID);
    // Closes the dialog and deletes it once control returns to the event
    // loop (a road may run inside its event loop).
    void DropFeatureSettings();
    // Deletes the dialog at once (the window closes).
    void DeleteFeatureSettings();

    // bNetworkPage opens the Options on the network page (the packet-loss
    // hint's "adjust").
    void Options(bool bNetworkPage);
    void FileAccess();
    void About();
    void AddRemoteCamera();
    // Starts a side program of the program directory in the GUI's language.
    void StartSideTool(const QString& strName);
    void OpenUserManual();

private:
    QJasCentralWindow& m_window;
    const QJasCameraRoads& m_roads;
    QClassifiedFeaturesWidget* m_pFeatureSettingDlg = nullptr;
};

#endif
