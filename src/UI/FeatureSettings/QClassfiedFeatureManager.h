// The one door through which the Features dialog's pages reach a camera: a
// process-wide singleton bound to one camera id at a time. It forwards node
// access and the camera object's client-side settings, stops and resumes
// grabbing around changes that need a stopped stream, and answers questions
// about the bound camera's GenICam XML.
//
// Threads
// - Instance(), ReleaseInstance() and OnSetCameraID() run on the GUI thread.
// - Every other operation may be called from the GUI thread and from the
//   pages' reader threads at once. Each call looks the camera up anew and
//   holds its own reference for the span of the call.
// - The manager's document, element map and XML walks are serialised by its
//   own mutex, held only around them and never across a camera call. A
//   caller that holds a camera's transaction lock may call in; the order is
//   always transaction lock first, then the manager's mutex.
#ifndef QCLASSFIEDFEATUREMANAGER_H
#define QCLASSFIEDFEATUREMANAGER_H

#include "JasDefine.h"
#include "QCameraRef.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

class QCamera;
class QPropertyComboBox;

class QClassfiedFeatureManager
{
public:
    // Holds the bound camera's transaction lock (and a reference on the
    // camera) for the span of a scope, so that a selector sequence (select,
    // read or write, select back) is not interleaved with another thread's.
    // Holds nothing when no camera is bound or it is gone.
    class TransactionLock
    {
    public:
        explicit TransactionLock(QClassfiedFeatureManager* pManager);
        ~TransactionLock();
        TransactionLock(const TransactionLock&) = delete;
        TransactionLock& operator=(const TransactionLock&) = delete;
        bool IsLocked() const { return static_cast<bool>(m_camera); }

    private:
        QCameraRef m_camera;
    };

    static QClassfiedFeatureManager* Instance();
    static void ReleaseInstance();

    void OnSetCameraID(long lCameraID);
    long GetCameraID() const { return m_lCameraID.load(); }
    bool GetDomElementNode(QString strName, QDomElement& element);
    void GenerateDomElementMap(QDomElement& parent);

    // ---- node access: 1 success, 0 failure ----
    int GetIntegerNodePropertyValue(const char* pName, long long* pValue);
    int GetIntegerNodePropertyValue(const char* pName, long long* pValue, long long* pMax, long long* pMin);
    int GetFloatNodePropertyValue(const char* pName, float* pValue);
    int GetFloatNodePropertyValue(const char* pName, float* pValue, float* pMax, float* pMin);
    int GetEnumerationNodePropertyValue(const char* pName, int* pValue);
    int GetBooleanNodePropertyValue(const char* pName, int* pValue);
    int GetStringRegNodePropertyValue(const char* pName, char* pBuf, int nSize);
    int SetIntegerNodePropertyValue(const char* pName, long long nValue);
    int SetFloatNodePropertyValue(const char* pName, float fValue);
    int SetEnumerationNodePropertyValue(const char* pName, int nValue);
    int SetBooleanNodePropertyValue(const char* pName, int nValue);
    int SetCommandNodePropertyValue(const char* pName);
    // The camera's last node-access error text in pBuf; a static empty text
    // when unbound; null when the camera is gone or holds no text that fits.
    char* GetLastErrorRemark(char* pBuf, int nSize);

    // ---- pass-throughs to the bound camera ----
    bool IsShotting();
    int GetOptimalPacketSize();
    bool IsBayerFrame();
    int GetBayerInterpolation();
    void SetBayerInterpolation(int nValue);
    void SetBayerWbMode(_BAYER_WB_MODE_ eMode);
    void GetBayerWb(_JA_WHITE_BALANCE_PARAM_& stParam);
    void SetBayerWb(_JA_WHITE_BALANCE_PARAM_ stParam);
    void OnTriggerModeChanged(int nMode);
    void SetAutoSoftwareTrig(bool bEnable, unsigned int nPeriodMs);
    void GetAutoSoftwareTrig(bool& bEnable, unsigned int& nPeriodMs);
    void ExcuteAutoSoftwareTrigger();
    int GetCamSacnType();

    // Stops grabbing of the bound camera and remembers that it did; 0 when
    // the camera was not grabbing, -1 when it is gone, else the stop result.
    int StopPlay();
    // Restarts the camera StopPlay stopped, only while it is still bound and
    // open; 0 when there is nothing to do or on success.
    int RecoverPlay();

    // ---- XML questions ----
    bool CheckFeatureImplemented(QString strReference);
    bool CheckFeatureAvailable(QString strReference);
    bool CheckFeatureLocked(QString strReference);
    bool IsFeatureSupport(QString strName);
    bool IsFeatureLocked(QString strName);
    // The bound camera's stream packet-size node: the standard
    // "DeviceStreamChannelPacketSize" where the camera offers it, else
    // "GevSCPSPacketSize". Readers and writers of the packet size use the
    // same one.
    const char* PacketSizeNode();
    bool GetPincNode(QString strName, int& nInc);
    void UpdateEnumerationNode(QPropertyComboBox* pCommbox, QString strName);
    // What UpdateEnumerationNode puts into a combo, for a thread that has
    // no combo: the entries offered (text, value) and, when it could be
    // read, the current value (true).
    bool ReadEnumerationEntries(const QString& strName, QList<QPair<QString, int>>& entries, int& nCurrent);
    void AddEnumerationEntry(QPropertyComboBox* pCommbox, QDomElement* pEntry);
    static int QString2Int(QString strText);

private:
    // One enumeration entry as the XML describes it, copied out of the
    // document under the manager's mutex.
    struct EntryInfo
    {
        QString strText;
        int nValue = 0;
        QString strImplemented;
        QString strAvailable;
        QString strLocked;
    };

    QClassfiedFeatureManager() = default;
    ~QClassfiedFeatureManager() = default;
    QClassfiedFeatureManager(const QClassfiedFeatureManager&) = delete;
    QClassfiedFeatureManager& operator=(const QClassfiedFeatureManager&) = delete;

    // The bound camera, held; empty when unbound or gone.
    QCameraRef TakeCamera();
    bool ReadReference(const QString& strReference, bool& bNonZero);
    // The texts of the element's direct children with the given tag (the
    // last one counts); the empty text when absent.
    bool ChildTexts(const QString& strName, const QStringList& tags, QStringList& texts);
    static EntryInfo ReadEntry(const QDomElement& entry);
    bool OfferEntry(const EntryInfo& entry);
    void GenerateDomElementMapLocked(const QDomElement& parent);

    std::atomic<long> m_lCameraID{-1};
    std::mutex m_lock; // guards the document and the element map
    QMap<QString, QDomElement> m_domElementMap;
    QDomDocument m_domDocument;
    std::mutex m_playLock;
    long m_lStoppedCameraID = -1; // the camera StopPlay stopped; -1 none
};

#endif
