/*
 * Stands between feature pages and the camera currently bound by ID. OnSetCameraID() comes first:
 * it stores the ID and indexes a private copy of the camera's XML by node name. Value calls look
 * the camera up afresh and forward to it, while questions about support, locking, increments and
 * enumeration entries combine that index with reads from the camera. m_lock guards the document
 * and its index, m_playLock the note of which camera's stream was stopped; texts are copied out
 * under m_lock before the camera is asked.
 */
#include "QClassfiedFeatureManager.h"

#include "QCamera.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QPropertyComboBox.h"

#include <GenApi/Types.h>

#include <limits>
#include <new>
#include <vector>

namespace {

// The process-wide instance; null until the first Instance().
std::atomic<QClassfiedFeatureManager*> jas_pClassfiedFeatureManger{nullptr};

// Tag of an enumeration's choices, left out of the name index and collected by
// ReadEnumerationEntries().
const QString kEnumEntry = QStringLiteral("EnumEntry");

} // namespace

// ---- transaction lock ---------------------------------------------------------------------

QClassfiedFeatureManager::TransactionLock::TransactionLock(QClassfiedFeatureManager* pManager)
{
    if (!pManager)
        return;
    // The reference is kept in the object so that the destructor unlocks the same camera's lock,
    // even if another camera has been bound in between. Without a manager or a camera nothing is
    // locked, and the destructor then does nothing.
    m_camera = pManager->TakeCamera();
    if (m_camera)
        m_camera->GetTransactionLock().lock();
}

QClassfiedFeatureManager::TransactionLock::~TransactionLock()
{
    if (m_camera)
        m_camera->GetTransactionLock().unlock();
}

// ---- lifetime and binding -------------------------------------------------------------------

QClassfiedFeatureManager* QClassfiedFeatureManager::Instance()
{
    QClassfiedFeatureManager* p = jas_pClassfiedFeatureManger.load();
    if (p)
        return p;
    try {
        // A failed construction is stored as null, so the caller must test the result; the next
        // call tries again.
        p = new QClassfiedFeatureManager();
    } catch (...) {
        p = nullptr;
    }
    jas_pClassfiedFeatureManger.store(p);
    return p;
}

void QClassfiedFeatureManager::ReleaseInstance()
{
    // The pointer is swapped for null before the delete, so Instance() no longer hands out the
    // object being destroyed. Deleting null is harmless, and a later Instance() makes a new
    // manager.
    delete jas_pClassfiedFeatureManger.exchange(nullptr);
}

// Looks the camera up on every call instead of keeping it, so the result follows the latest
// binding and may be empty; test it before use.
QCameraRef QClassfiedFeatureManager::TakeCamera()
{
    return QCameraRef::LookUp(m_lCameraID.load());
}

void QClassfiedFeatureManager::OnSetCameraID(long lCameraID)
{
    // Stored before anything else, since TakeCamera() below already looks up the new ID.
    m_lCameraID.store(lCameraID);
    {
        // A stopped stream is resumed only on the camera that was stopped,
        // and only while that camera stays bound.
        std::lock_guard<std::mutex> lock(m_playLock);
        if (m_lStoppedCameraID != lCameraID)
            m_lStoppedCameraID = -1;
    }
    QCameraRef camera = TakeCamera();
    if (!camera)
        return;
    QDomDocument doc;
    camera->GetXMLDomDocument(doc);
    // A deep copy of our own: the pages' workers walk it (under m_lock)
    // while the GUI thread may walk the camera's document elsewhere, and a
    // shared document is not safe for that.
    QDomDocument copy = doc.cloneNode(true).toDocument();
    // Taken only now, so that fetching and cloning the document, which may take long, do not block
    // readers of the old index.
    std::lock_guard<std::mutex> lock(m_lock);
    m_domDocument = copy;
    // The index holds handles into the former document, so it is emptied before the new one is
    // entered.
    m_domElementMap.clear();
    GenerateDomElementMapLocked(m_domDocument.documentElement());
}

bool QClassfiedFeatureManager::GetDomElementNode(QString strName, QDomElement& element)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_domElementMap.constFind(strName);
    if (it == m_domElementMap.constEnd())
        return false;
    // A QDomElement is a handle, not a copy: the caller receives the node of the manager's own
    // document.
    element = it.value();
    return !element.isNull();
}

// Takes the lock and leaves the work to the Locked variant. OnSetCameraID() already holds m_lock,
// which is not recursive, and so must call that variant directly. Names are added to the index
// without clearing it first.
void QClassfiedFeatureManager::GenerateDomElementMap(QDomElement& parent)
{
    std::lock_guard<std::mutex> lock(m_lock);
    GenerateDomElementMapLocked(parent);
}

// The caller holds m_lock. The root itself is not entered, only what lies below it.
void QClassfiedFeatureManager::GenerateDomElementMapLocked(const QDomElement& root)
{
    if (root.isNull())
        return;
    // Depth first in document order, without recursion: a deep document
    // cannot exhaust the stack. Entries and everything below them are
    // skipped; a later element of a name replaces an earlier one.
    std::vector<QDomElement> stack;
    // Pushed from last to first so that the first child is popped first. With children A and B,
    // where A contains A1, the stack yields A, A1, B.
    for (QDomElement c = root.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
        stack.push_back(c);
    while (!stack.empty()) {
        QDomElement e = stack.back();
        stack.pop_back();
        // Entry names can repeat across enumerations or match a feature's name, and would then
        // replace that feature in the index.
        if (e.tagName() == kEnumEntry)
            continue;
        const QString strName = e.attribute(QStringLiteral("Name"));
        // An element without a name is not indexed, but its children are still visited, so
        // features inside nameless groups are found.
        if (!strName.isEmpty())
            m_domElementMap.insert(strName, e);
        for (QDomElement c = e.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
            stack.push_back(c);
    }
}

// ---- node access ----------------------------------------------------------------------------

int QClassfiedFeatureManager::GetIntegerNodePropertyValue(const char* pName, long long* pValue)
{
    QCameraRef camera = TakeCamera();
    // Without a camera this and the accessors below return 0 and leave the outputs untouched. Code
    // in this class reads 0 from the node getters as failure and nonzero as success.
    return camera ? camera->GetIntegerNodePropertyValue(pName, pValue) : 0;
}

int QClassfiedFeatureManager::GetIntegerNodePropertyValue(const char* pName, long long* pValue, long long* pMax,
                                                          long long* pMin)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetIntegerNodePropertyValue(pName, pValue, pMax, pMin) : 0;
}

int QClassfiedFeatureManager::GetFloatNodePropertyValue(const char* pName, float* pValue)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetFloatNodePropertyValue(pName, pValue) : 0;
}

int QClassfiedFeatureManager::GetFloatNodePropertyValue(const char* pName, float* pValue, float* pMax, float* pMin)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetFloatNodePropertyValue(pName, pValue, pMax, pMin) : 0;
}

int QClassfiedFeatureManager::GetEnumerationNodePropertyValue(const char* pName, int* pValue)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetEnumerationNodePropertyValue(pName, pValue, nullptr, 0) : 0;
}

int QClassfiedFeatureManager::GetBooleanNodePropertyValue(const char* pName, int* pValue)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetBooleanNodePropertyValue(pName, pValue) : 0;
}

int QClassfiedFeatureManager::GetStringRegNodePropertyValue(const char* pName, char* pBuf, int nSize)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetStringRegNodePropertyValue(pName, pBuf, nSize) : 0;
}

int QClassfiedFeatureManager::SetIntegerNodePropertyValue(const char* pName, long long nValue)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->SetIntegerNodePropertyValue(pName, nValue) : 0;
}

int QClassfiedFeatureManager::SetFloatNodePropertyValue(const char* pName, float fValue)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->SetFloatNodePropertyValue(pName, fValue) : 0;
}

int QClassfiedFeatureManager::SetEnumerationNodePropertyValue(const char* pName, int nValue)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->SetEnumerationNodePropertyValue(pName, nValue) : 0;
}

int QClassfiedFeatureManager::SetBooleanNodePropertyValue(const char* pName, int nValue)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->SetBooleanNodePropertyValue(pName, nValue) : 0;
}

int QClassfiedFeatureManager::SetCommandNodePropertyValue(const char* pName)
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->SetCommandNodePropertyValue(pName) : 0;
}

// Has three outcomes: an empty string while no camera is bound, null when the bound ID finds no
// camera, and otherwise the camera's own result. In the first two pBuf is not written, so callers
// must use the returned pointer and not the buffer.
char* QClassfiedFeatureManager::GetLastErrorRemark(char* pBuf, int nSize)
{
    // Static so that the pointer stays valid after the return; it has room for the terminator only
    // and must not be written to.
    static char s_szEmpty[1] = {'\0'};
    if (m_lCameraID.load() == -1)
        return s_szEmpty;
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetLastErrorRemark(pBuf, nSize) : nullptr;
}

// ---- pass-throughs --------------------------------------------------------------------------

bool QClassfiedFeatureManager::IsShotting()
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->IsShotting() : false;
}

int QClassfiedFeatureManager::GetOptimalPacketSize()
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetCheckPacketSize() : 0;
}

bool QClassfiedFeatureManager::IsBayerFrame()
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->IsBayerFrame() : false;
}

int QClassfiedFeatureManager::GetBayerInterpolation()
{
    QCameraRef camera = TakeCamera();
    return camera ? camera->GetBayerInterpolation() : 0;
}

void QClassfiedFeatureManager::SetBayerInterpolation(int nValue)
{
    QCameraRef camera = TakeCamera();
    if (camera)
        camera->SetBayerInterpolation(nValue);
}

void QClassfiedFeatureManager::SetBayerWbMode(_BAYER_WB_MODE_ eMode)
{
    QCameraRef camera = TakeCamera();
    if (camera)
        camera->SetBayerWbMode(eMode);
}

void QClassfiedFeatureManager::GetBayerWb(_JA_WHITE_BALANCE_PARAM_& stParam)
{
    QCameraRef camera = TakeCamera();
    if (camera)
        camera->GetBayerWb(stParam);
}

void QClassfiedFeatureManager::SetBayerWb(_JA_WHITE_BALANCE_PARAM_ stParam)
{
    QCameraRef camera = TakeCamera();
    if (camera)
        camera->SetBayerWb(stParam);
}

void QClassfiedFeatureManager::OnTriggerModeChanged(int nMode)
{
    QCameraRef camera = TakeCamera();
    if (camera)
        camera->SetTriggerMode(nMode);
}

void QClassfiedFeatureManager::SetAutoSoftwareTrig(bool bEnable, unsigned int nPeriodMs)
{
    QCameraRef camera = TakeCamera();
    if (camera)
        camera->SetAutoSoftwareTrig(bEnable, nPeriodMs);
}

void QClassfiedFeatureManager::GetAutoSoftwareTrig(bool& bEnable, unsigned int& nPeriodMs)
{
    QCameraRef camera = TakeCamera();
    if (camera)
        camera->GetAutoSoftwareTrig(bEnable, nPeriodMs);
}

void QClassfiedFeatureManager::ExcuteAutoSoftwareTrigger()
{
    QCameraRef camera = TakeCamera();
    if (camera)
        camera->OnTimerSoftwareTrig();
}

// Returns -1 without a camera and 0 when the node cannot be read, so 0 may be a read value or a
// failed read.
int QClassfiedFeatureManager::GetCamSacnType()
{
    QCameraRef camera = TakeCamera();
    if (!camera)
        return -1;
    int nValue = 0;
    if (!camera->GetEnumerationNodePropertyValue("DeviceScanType", &nValue, nullptr, 0))
        return 0;
    return nValue;
}

// Returns -1 without a camera, 0 when nothing is running or the stop worked, and otherwise the
// camera's error code.
int QClassfiedFeatureManager::StopPlay()
{
    QCameraRef camera = TakeCamera();
    if (!camera)
        return -1;
    // Returns without noting the camera, so RecoverPlay() does not start a stream that was idle
    // before. A second StopPlay() also ends here and leaves the first note in place.
    if (!camera->IsShotting())
        return 0;
    const int nResult = camera->StopGettingFrame();
    if (nResult == 0) {
        std::lock_guard<std::mutex> lock(m_playLock);
        // Takes the ID from the camera that was actually stopped; m_lCameraID may have changed
        // during the stop.
        m_lStoppedCameraID = camera->GetCameraID();
    }
    return nResult;
}

// Counterpart of StopPlay(). It returns 0 when there is nothing to resume. After -1 or a failed
// start the note stays, so the call can be repeated.
int QClassfiedFeatureManager::RecoverPlay()
{
    long lStopped = -1;
    {
        std::lock_guard<std::mutex> lock(m_playLock);
        // Copied out so that m_playLock is not held during the camera calls below.
        lStopped = m_lStoppedCameraID;
    }
    if (lStopped == -1)
        return 0;
    // If camera 3 was stopped and camera 5 is bound now, the note is dropped and neither camera is
    // started.
    if (lStopped != m_lCameraID.load()) {
        std::lock_guard<std::mutex> lock(m_playLock);
        m_lStoppedCameraID = -1;
        return 0;
    }
    QCameraRef camera = TakeCamera();
    if (!camera)
        return -1;
    if (!camera->IsConnect()) {
        // Closed meanwhile: there is no stream to resume.
        std::lock_guard<std::mutex> lock(m_playLock);
        m_lStoppedCameraID = -1;
        return 0;
    }
    const int nResult = camera->OnStartGettingFrame(false);
    if (nResult == 0) {
        std::lock_guard<std::mutex> lock(m_playLock);
        // Another thread may have noted a different camera during the start; only the note handled
        // here is cleared.
        if (m_lStoppedCameraID == lStopped)
            m_lStoppedCameraID = -1;
    }
    return nResult;
}

// ---- XML questions --------------------------------------------------------------------------

bool QClassfiedFeatureManager::ReadReference(const QString& strReference, bool& bNonZero)
{
    bNonZero = false;
    QCameraRef camera = TakeCamera();
    if (!camera)
        return false;
    long long nValue = 0;
    // Held in a variable because constData() points into it and must stay valid during the call.
    const QByteArray name = strReference.toLatin1();
    if (!camera->GetIntegerNodePropertyValue(name.constData(), &nValue))
        return false;
    bNonZero = nValue != 0;
    return true;
}

bool QClassfiedFeatureManager::CheckFeatureImplemented(QString strReference)
{
    // A node without such a reference has no condition to meet and counts as implemented. A
    // reference that cannot be read counts as not implemented.
    if (strReference.isEmpty())
        return true;
    bool bNonZero = false;
    return ReadReference(strReference, bNonZero) && bNonZero;
}

bool QClassfiedFeatureManager::CheckFeatureAvailable(QString strReference)
{
    // Availability follows the same rule: no reference means yes, otherwise the value must be
    // readable and nonzero.
    return CheckFeatureImplemented(strReference);
}

bool QClassfiedFeatureManager::CheckFeatureLocked(QString strReference)
{
    // The opposite default to the checks above: without a reference the feature is free. A failed
    // read also gives "not locked".
    if (strReference.isEmpty())
        return false;
    bool bNonZero = false;
    return ReadReference(strReference, bNonZero) && bNonZero;
}

// Fetches several child texts under one lock. texts always gets the length of tags, even when the
// name is unknown, so callers can index it. For tags pIsImplemented and pIsAvailable on a node
// that has only the second, the result is an empty text and that child's text. Only direct
// children count, and the last one of a repeated tag wins.
bool QClassfiedFeatureManager::ChildTexts(const QString& strName, const QStringList& tags, QStringList& texts)
{
    texts.clear();
    for (int i = 0; i < tags.size(); ++i)
        texts.append(QString());
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_domElementMap.constFind(strName);
    if (it == m_domElementMap.constEnd())
        return false;
    for (QDomElement c = it.value().firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const int nTag = tags.indexOf(c.tagName());
        if (nTag >= 0)
            texts[nTag] = c.text().trimmed();
    }
    return true;
}

bool QClassfiedFeatureManager::IsFeatureSupport(QString strName)
{
    QStringList texts;
    if (!ChildTexts(strName, {QStringLiteral("pIsImplemented"), QStringLiteral("pIsAvailable")}, texts))
        return false;
    // ChildTexts() has released m_lock by now, so these reads from the camera do not hold up other
    // users of the index.
    return CheckFeatureImplemented(texts[0]) && CheckFeatureAvailable(texts[1]);
}

// Both results are string literals, so the pointer stays valid and must not be freed. The second
// name is used whenever the first is absent from the index or not usable on this camera.
const char* QClassfiedFeatureManager::PacketSizeNode()
{
    return IsFeatureSupport(QStringLiteral("DeviceStreamChannelPacketSize")) ? "DeviceStreamChannelPacketSize"
                                                                               : "GevSCPSPacketSize";
}

bool QClassfiedFeatureManager::IsFeatureLocked(QString strName)
{
    QStringList texts;
    if (!ChildTexts(strName, {QStringLiteral("pIsLocked")}, texts))
        return false;
    // A name missing from the index was answered as not locked above, the same as a node without a
    // lock reference.
    return CheckFeatureLocked(texts[0]);
}

// The first usable increment in document order decides. On false nInc is left as it was, so the
// caller should set a default beforehand.
bool QClassfiedFeatureManager::GetPincNode(QString strName, int& nInc)
{
    QCameraRef camera = TakeCamera();
    if (!camera)
        return false;
    // The children are copied out first: the pInc reads go to the camera,
    // and the manager's mutex is never held across a camera call. The
    // document is the private copy taken at binding; the map points into it.
    QList<QPair<QString, QString>> children;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_domElementMap.constFind(strName);
        if (it == m_domElementMap.constEnd())
            return false;
        for (QDomElement c = it.value().firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            children.append(qMakePair(c.tagName(), c.text().trimmed()));
    }
    for (const auto& child : children) {
        if (child.first == QLatin1String("Inc")) {
            bool bOk = false;
            const long long nValue = child.second.toLongLong(&bOk, 10);
            // The text is read as decimal: "4" passes on 4, while an unreadable or overflowing
            // text passes on 1.
            nInc = QFunction::IncrementToInt(bOk ? nValue : 1);
            return true;
        }
        if (child.first == QLatin1String("pInc")) {
            long long nValue = 0;
            const QByteArray name = child.second.toLatin1();
            // A failed read does not end the search; a later child may still supply the increment.
            if (camera->GetIntegerNodePropertyValue(name.constData(), &nValue)) {
                nInc = QFunction::IncrementToInt(nValue);
                return true;
            }
        }
    }
    return false;
}

// Copies an entry's texts into a plain structure without asking the camera. When the entry belongs
// to the shared document, the caller must hold m_lock.
QClassfiedFeatureManager::EntryInfo QClassfiedFeatureManager::ReadEntry(const QDomElement& entry)
{
    EntryInfo info;
    QString strDisplay;
    for (QDomElement c = entry.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString strTag = c.tagName();
        if (strTag == QLatin1String("DisplayName"))
            strDisplay = c.text();
        else if (strTag == QLatin1String("Value"))
            info.nValue = QString2Int(c.text().trimmed());
        else if (strTag == QLatin1String("pIsImplemented"))
            info.strImplemented = c.text().trimmed();
        else if (strTag == QLatin1String("pIsAvailable"))
            info.strAvailable = c.text().trimmed();
        else if (strTag == QLatin1String("pIsLocked"))
            info.strLocked = c.text().trimmed();
    }
    // An entry without a display name, or with an empty one, is shown under its Name attribute.
    info.strText = strDisplay.isEmpty() ? entry.attribute(QStringLiteral("Name")) : strDisplay;
    return info;
}

// May read up to three nodes from the camera, so call it after m_lock has been released. The
// checks stop at the first one that rules the entry out.
bool QClassfiedFeatureManager::OfferEntry(const EntryInfo& entry)
{
    return CheckFeatureImplemented(entry.strImplemented) && CheckFeatureAvailable(entry.strAvailable) &&
           !CheckFeatureLocked(entry.strLocked);
}

void QClassfiedFeatureManager::AddEnumerationEntry(QPropertyComboBox* pCommbox, QDomElement* pEntry)
{
    if (!pCommbox || !pEntry)
        return;
    EntryInfo info;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        info = ReadEntry(*pEntry);
    }
    if (!OfferEntry(info))
        return;
    // Needed although OfferEntry() has passed: an entry without any references is accepted there
    // even with no camera bound.
    QCameraRef camera = TakeCamera();
    if (!camera)
        return;
    pCommbox->AddItem(info.strText, info.nValue);
}

void QClassfiedFeatureManager::UpdateEnumerationNode(QPropertyComboBox* pCommbox, QString strName)
{
    if (!pCommbox)
        return;
    QList<QPair<QString, int>> entries;
    int nCurrent = 0;
    const bool bCurrent = ReadEnumerationEntries(strName, entries, nCurrent);
    // Entries are appended without clearing the box, so a caller that refills it must empty it
    // first. They are added even when the current value could not be read.
    for (const auto& entry : qAsConst(entries))
        pCommbox->AddItem(entry.first, entry.second);
    // Selecting comes last because the value can only match an item that is already in the box.
    if (bCurrent)
        pCommbox->SetCurrentSel(QVariant(nCurrent));
}

// Gives two separate results: the list of offered entries and, through the return value, whether
// nCurrent was read. A false return can therefore come with a filled list, for example when the
// node itself is not implemented.
bool QClassfiedFeatureManager::ReadEnumerationEntries(const QString& strName, QList<QPair<QString, int>>& offered,
                                                      int& nCurrent)
{
    offered.clear();
    QCameraRef camera = TakeCamera();
    if (!camera)
        return false;
    QString strNode;
    QString strImplemented;
    QList<EntryInfo> entries;
    {
        // The document is walked once and everything needed is copied out; the reads from the
        // camera start only after this block.
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_domElementMap.constFind(strName);
        if (it == m_domElementMap.constEnd())
            return false;
        strNode = it.value().attribute(QStringLiteral("Name"));
        for (QDomElement c = it.value().firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == kEnumEntry)
                entries.append(ReadEntry(c));
            else if (c.tagName() == QLatin1String("pIsImplemented"))
                strImplemented = c.text().trimmed();
        }
    }
    for (const EntryInfo& entry : entries) {
        if (OfferEntry(entry))
            offered.append(qMakePair(entry.strText, entry.nValue));
    }
    if (!CheckFeatureImplemented(strImplemented))
        return false;
    const QByteArray name = strNode.toLatin1();
    GenApi_3_0::_EAccessMode eMode = GenApi_3_0::_UndefinedAccesMode;
    if (!camera->GetBaseNodeAccessMode(name.constData(), eMode))
        return false;
    // The value is requested only for a node whose access mode is one of these three; the initial
    // undefined mode or any other ends here without a current value.
    if (eMode != GenApi_3_0::WO && eMode != GenApi_3_0::RO && eMode != GenApi_3_0::RW)
        return false;
    return camera->GetEnumerationNodePropertyValue(name.constData(), &nCurrent, nullptr, 0);
}

int QClassfiedFeatureManager::QString2Int(QString strText)
{
    bool bOk = false;
    // "0x10" is read in base 16 and gives 16, "10" gives 10. The prefix test is case-sensitive, so
    // "0X10" goes to the decimal branch, fails there and gives 0.
    const qlonglong nValue = strText.contains(QLatin1String("0x")) ? strText.toLongLong(&bOk, 16)
                                                                   : strText.toLongLong(&bOk, 10);
    // Parsed in 64 bits first so that a value beyond int is noticed and not cut off: "0x80000000"
    // is 2147483648, one above the largest int, and gives 0. The caller cannot tell this 0 from a
    // real one.
    if (!bOk || nValue < std::numeric_limits<int>::min() || nValue > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(nValue);
}
