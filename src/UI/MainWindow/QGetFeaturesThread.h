// Reads the values of a list of features on its own thread, one pass per
// start, and hands each one to the feature panel as a _FEATURE_VALUE_ record
// in a queued signal.
//
// Threads: SetThreadInfo and start run on the GUI thread, and only while no
// pass runs (the panel keeps its own busy state and merges requests made
// during a pass). run() touches nothing but its own copies of names and tags
// and the camera, which it looks up by id for every feature.
#ifndef QGETFEATURESTHREAD_H
#define QGETFEATURESTHREAD_H

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <atomic>

class QCamera;

// One feature's values as the reader found them; only the fields of the
// node's own kind are meaningful, the others are zero.
struct _FEATURE_VALUE_
{
    int nAccessMode;
    bool bBoolValue;
    qint64 nIntValue;
    qint64 nIntMax;
    qint64 nIntMin;
    float fFloatValue;
    float fFloatMax;
    float fFloatMin;
    int nEnumValue;
    char chStringValue[513];
    int nStringMaxLength;
    // The value of an Integer or Float came with its range.
    bool bRangeRead;
};
Q_DECLARE_METATYPE(_FEATURE_VALUE_)

enum _FEATURES_UPDATE_TYPE_
{
    FEATURES_UPDATE_ALL = 0,
    FEATURES_UPDATE_INVALIDATED = 1,
    FEATURES_UPDATE_TLPARAMSLOCKED = 2
};

class QGetFeaturesThread : public QThread
{
    Q_OBJECT
public:
    QGetFeaturesThread();
    // Waits for a running pass; a running QThread is never destroyed.
    ~QGetFeaturesThread() override;

    // Camera id, feature name -> element tag, update type, the names of the
    // tree, the favourites, the invalidated names and the TLParamsLocked
    // names. Ignored while a pass runs.
    void SetThreadInfo(long lCameraID, QMap<QString, QString> mapTags, _FEATURES_UPDATE_TYPE_ eType,
                       QStringList listTree, QStringList listFavorites, QList<QString> listInvalidated,
                       QList<QString> listTLParamsLocked);
    bool IsPassRunning() const { return m_bRunning.load(); }
    // The running pass stops before its next feature (any thread).
    void RequestStop() { m_bStop.store(true); }
    // Per feature, the integer nodes its editor needs besides its value
    // (its own and its entries' implemented, available and locked
    // conditions, its increment): read here with the feature and handed
    // over in SigFeatureNodes just before its SigUpdataFeature, so that the
    // panel never reads the camera on the GUI thread. Ignored while a pass
    // runs.
    void SetNodesToRead(QMap<QString, QStringList> mapNodes);

    // Reads one feature and emits one SigUpdataFeature.
    void UpdateFeature(QString strName, bool bFavorites);
    bool GetElementTag(const QString& strName, QString& strTag) const;

    static int RegisterTypes();
    // Whether a read of value and bounds (nResult its result) read all
    // three: also when it failed only because the bounds came back reversed
    // or not comparable (NaN). Such bounds are shown as they are.
    static bool RangeRead(int nResult, long long nMin, long long nMax) { return nResult || nMin > nMax; }
    static bool RangeRead(int nResult, float fMin, float fMax) { return nResult || !(fMin <= fMax); }
    // A node's value and bounds read from the camera (null: none), judged
    // by RangeRead once the read is done. The camera writes the minimum
    // last: one that failed before leaves the preset minimum, which never
    // makes the bounds look reversed.
    static bool ReadRange(QCamera* pCamera, const char* pName, long long& nValue, long long& nMax, long long& nMin);
    static bool ReadRange(QCamera* pCamera, const char* pName, float& fValue, float& fMax, float& fMin);

signals:
    void SigUpdataFeature(QString strFeatureName, QVariant dataVar, bool bFavorites);
    // Node name -> value (qlonglong), or an invalid value when the read failed.
    void SigFeatureNodes(QVariantMap nodeValues);
    void SigThreadStart();
    void SigThreadEnd();

protected:
    void run() override;

private:
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
    _FEATURES_UPDATE_TYPE_ m_eType = FEATURES_UPDATE_ALL;
    QStringList m_listTree;
    QStringList m_listFavorites;
    QMap<QString, QString> m_mapTags;
    QList<QString> m_listInvalidated;
    QList<QString> m_listTLParamsLocked;
    QMap<QString, QStringList> m_mapNodes;
    long m_lCameraID = -1;
    // A read that failed after this long: the camera does not answer.
    static const int kNotAnsweringMs = 500;
    bool m_bNotAnswering = false; // the reader thread only
};

#endif
