// The Feature dock's feature parameter files: the file dialogs, one save or
// load at a time on QFeaturesLoadSaveThread, and the outcome told in the
// message log and a box. After a load the panel reads the camera again.
//
// Threads: the GUI thread; the worker reports through queued signals.
#ifndef QFEATUREPARAMETERFILES_H
#define QFEATUREPARAMETERFILES_H

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QFeaturesLoadSaveThread;
class QWidget;

class QFeatureParameterFiles : public QObject
{
    Q_OBJECT
public:
    // pOwner: the panel, parent of the file dialogs; fnMessageParent gives
    // the parent of the boxes at the time they show.
    QFeatureParameterFiles(QWidget* pOwner, std::function<QWidget*()> fnMessageParent);
    ~QFeatureParameterFiles() override;

    QFeaturesLoadSaveThread* Worker() const { return m_pWorker; }

    // Asks for a file and saves the features (name -> element tag) of the
    // camera into it; nothing when there are none.
    void Save(long lCameraID, const QMap<QString, QString>& mapFeatures);
    // Asks for a file and loads it into the camera.
    void Load(long lCameraID);

signals:
    // A load ended, well or not: the camera's values are to be read again.
    void SigLoadEnded();

public slots:
    void OnFeaturesSaveRst(bool bRst, QString strFileUrl);
    void OnFeaturesLoadRst(bool bRst);

private:
    // Says so when an operation still runs.
    bool RefuseWhileRunning();

    QWidget* m_pOwner;
    std::function<QWidget*()> m_fnMessageParent;
    QFeaturesLoadSaveThread* m_pWorker;
};

#endif
