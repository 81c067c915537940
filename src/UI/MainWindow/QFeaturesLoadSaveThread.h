// Saves a camera's user-set features into a feature parameter file, or
// writes such a file back into a camera, on its own thread; one operation
// per start.
//
// File: "<?xml ... encoding="GB2312"?>", <Features>, an optional
// <DeviceModelName>, then one <Feature> block (Name, Type, Value) per
// feature, CR LF after every line but the last. Markup characters are
// escaped and characters outside ASCII are written as character references,
// so the bytes are ASCII and read the same under the declared encoding.
//
// Threads: the setters run on the GUI thread while no operation runs; run()
// holds a camera reference and the camera's transaction lock for the whole
// operation (the white-balance selector sequence must not interleave with
// the settings pages). Results come back through the two queued signals.
#ifndef QFEATURESLOADSAVETHREAD_H
#define QFEATURESLOADSAVETHREAD_H

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

class QDomElement;

class QFeaturesLoadSaveThread : public QThread
{
    Q_OBJECT
public:
    QFeaturesLoadSaveThread();
    ~QFeaturesLoadSaveThread() override;

    void SetCameraID(long lCameraID);
    void SetFeaturesLoadInfo(QString strPath);
    // Feature name -> element tag of the features to save.
    void SetFeaturesSaveInfo(QMap<QString, QString>& mapFeatures, QString strPath);

    bool SaveFeatures();
    bool LoadFeatures();
    // The names of the blocks whose last write the camera refused, after a
    // load (a block whose feature already held the file's value counts as
    // written).
    QStringList GetRefusedFeatures();
    // The names of the blocks whose value text is not of their type; nothing
    // was written for them.
    QStringList GetInvalidFeatures();
    // Why the last load failed, one line per reason (file refused, invalid
    // values, refused writes); empty when no reason is known.
    QString GetLoadFailureDetails();

    QString GenerateFeatureValueInfo(QString strName, QString strType, QString strValue);
    bool LoadBoolFeature(QDomElement& element);
    bool LoadEnumeFeature(QDomElement& element);
    bool LoadInterFloatStringFeature(QDomElement& element);

    // Markup escaped, characters outside ASCII as character references.
    static QString EscapeText(const QString& strText);

signals:
    void SigFeaturesSaveRst(bool bRst, QString strFileUrl);
    void SigFeaturesLoadRst(bool bRst);

protected:
    void run() override;

private:
    enum LoadKind { LoadBool, LoadEnum, LoadOther };
    enum BlockResult { BlockWritten, BlockRefused, BlockInvalid };
    bool LoadFeature(QDomElement& element, LoadKind eKind);

    long m_lCameraID = -1;
    int m_nOperation = 0;
    QMutex m_lock;
    QMap<QString, QString> m_mapFeatures;
    QString m_strSavePath;
    QString m_strLoadPath;
    // Outcome of the last write of each block name during a load; an
    // invalid value marks its name for the rest of the load.
    QMap<QString, BlockResult> m_mapLoadResults;
    // Why the file itself was refused (QBoundedXml::Result), with the
    // parser's message and line for a malformed file.
    int m_nFileResult = 0;
    QString m_strParserMessage;
    qint64 m_nParserLine = 0;
    // The model the file was saved from and the camera's, when they differ.
    QString m_strFileModel;
    QString m_strCameraModel;
};

#endif
