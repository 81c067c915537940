// Stand-in feature panel: an empty tree that follows the camera hooks.
#ifndef QFEATURESWIDGET_H
#define QFEATURESWIDGET_H

#include <QString>
#include <QWidget>

enum _FEATURES_UPDATE_TYPE_ { FEATURES_UPDATE_ALL = 0, FEATURES_UPDATE_INVALIDATORS = 1 };

class QFeaturesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QFeaturesWidget(QWidget* parent);

    void OnCameraOpen(long lCameraID) { m_lCameraID = lCameraID; }
    // Forgets the bound camera whichever id is passed in.
    void OnCameraClose(long) { m_lCameraID = -1; }
    void OnCameraStartShot() {}
    void OnCameraStopShot() {}
    // This and the other empty hooks accept the main window's calls and change nothing.
    void UpdateFeatures(_FEATURES_UPDATE_TYPE_, QString) {}
    void LoadCamFeatures() {}
    void SaveCamFeatures() {}
    void OnOptionsChanged() {}

signals:
    void SigCompressionModeChanged();

private:
    // Holds -1 while no camera is open.
    long m_lCameraID = -1;
};

#endif
