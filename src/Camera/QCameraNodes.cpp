// GenICam node access and the readings built on it (packet size, rates,
// trigger mode, pixel format, the saved description).
#include "QCamera.h"
#include "QCameraImpl.h"
#include "QCameraInternal.h"
#include "QFunction.h"

#include <GenApi/GenApi.h>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

using namespace QCameraInternal;

// ---- GenICam node access ------------------------------------------------------------------------
//
// Every wrapper looks its node up by name again (no node pointer is kept);
// the node map's own lock serialises node calls, the read lock here only
// keeps the map alive for the span of one call.

void QCamera::SetLastError(const char* pText)
{
    // The getter copies the text under the same lock, so a reader sees either the whole old text
    // or the whole new one, not a mixture.
    std::lock_guard<std::mutex> lock(m_errorLock);
    memset(m_szLastError, 0, sizeof(m_szLastError));
    CopyBounded(m_szLastError, sizeof(m_szLastError), pText);
}

// Returns pBuf when a text was copied and null otherwise. Reading does not clear the text, so the
// same one comes back until the next SetLastError.
char* QCamera::GetLastErrorRemark(char* pBuf, int nSize)
{
    if (!pBuf)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_errorLock);
    const size_t n = strnlen(m_szLastError, sizeof(m_szLastError));
    // The buffer must hold the text and its terminator: a 5-character text needs nSize 6 or more,
    // and nothing is cut to fit. The sign is tested first because a negative size cast to size_t
    // would look huge.
    if (n == 0 || nSize < 0 || static_cast<size_t>(nSize) <= n)
        return nullptr;
    memcpy(pBuf, m_szLastError, n + 1);
    return pBuf;
}

// Common frame of all the setters: look the node up as TPtr, let fnWrite change it, and turn the
// outcome into 1 or 0. Only an exception leaves a text for GetLastErrorRemark; a null name, a
// closed camera or an unknown node returns 0 and keeps the former text.
template <class TPtr, class Fn>
int QCamera::WriteNode(const char* pName, bool bRefreshEmbedded, Fn&& fnWrite)
{
    // ReleaseNodeMap takes this lock exclusively, so fnWrite must not lead to it: the thread would
    // wait for itself.
    std::shared_lock<std::shared_mutex> lock(m_nodeMapLock);
    if (!pName || !m_pNodeMap)
        return 0;
    // Raised before the write is tried, so the flag stays set even when the node is missing or the
    // write throws.
    if (bRefreshEmbedded)
        m_bRefreshEmbeddedInfo.store(true);
    try {
        TPtr pNode = m_pNodeMap->_GetNode(pName);
        // The GenApi pointer casts to its own interface, so it is invalid both for an unknown name
        // and for a node of another type.
        if (!pNode.IsValid())
            return 0;
        fnWrite(pNode);
        return 1;
    } catch (const GenICam::GenericException& e) {
        char szText[512];
        snprintf(szText, sizeof(szText), "what:%s SourceFileName:%s", e.what(), e.GetSourceFileName());
        SetLastError(szText);
    } catch (int nCode) {
        char szText[64];
        snprintf(szText, sizeof(szText), "Error code:0x%x", static_cast<unsigned int>(nCode));
        SetLastError(szText);
    } catch (...) {
        SetLastError("Unknow error.");
    }
    return 0;
}

static bool IsNodeName(const char* pName, const char* pWanted)
{
    // Runs before WriteNode has checked the name, hence its own null test ahead of strcmp.
    return pName && strcmp(pName, pWanted) == 0;
}

int QCamera::SetBooleanNodePropertyValue(const char* pName, int nValue)
{
    return WriteNode<GenApi::CBooleanPtr>(pName, IsNodeName(pName, "FrameSpecInfo"),
                                          [nValue](GenApi::CBooleanPtr& p) { p->SetValue(nValue != 0, true); });
}

int QCamera::SetCommandNodePropertyValue(const char* pName)
{
    // Returning 1 means that the command was issued; its completion is not polled here.
    return WriteNode<GenApi::CCommandPtr>(pName, false, [](GenApi::CCommandPtr& p) { p->Execute(true); });
}

int QCamera::SetEnumerationNodePropertyValue(const char* pName, int nValue)
{
    // nValue is the integer value of the entry, not its position in the list.
    return WriteNode<GenApi::CEnumerationPtr>(pName, false,
                                              [nValue](GenApi::CEnumerationPtr& p) { p->SetIntValue(nValue, true); });
}

int QCamera::SetFloatNodePropertyValue(const char* pName, float fValue)
{
    return WriteNode<GenApi::CFloatPtr>(
        pName, false, [fValue](GenApi::CFloatPtr& p) { p->SetValue(static_cast<double>(fValue), true); });
}

int QCamera::SetIntegerNodePropertyValue(const char* pName, long long nValue)
{
    return WriteNode<GenApi::CIntegerPtr>(
        pName, IsNodeName(pName, "FrameSpecInfo_Reg"),
        [nValue](GenApi::CIntegerPtr& p) { p->SetValue(static_cast<int64_t>(nValue), true); });
}

int QCamera::SetStringRegNodePropertyValue(const char* pName, const char* pValue)
{
    // Refused here because the lambda would otherwise build a gcstring from a null pointer.
    if (!pValue)
        return 0;
    return WriteNode<GenApi::CStringPtr>(
        pName, false, [pValue](GenApi::CStringPtr& p) { p->SetValue(GenICam::gcstring(pValue), true); });
}

// Counterpart of WriteNode for the getters. The lambda's result is passed on, so a getter can
// still report 0 after a successful lookup, and any exception becomes 0 without touching the last
// error text.
template <class TPtr, class Fn>
int QCamera::ReadNode(const char* pName, Fn&& fnRead)
{
    std::shared_lock<std::shared_mutex> lock(m_nodeMapLock);
    if (!pName || !m_pNodeMap)
        return 0;
    try {
        TPtr pNode = m_pNodeMap->_GetNode(pName);
        if (!pNode.IsValid())
            return 0;
        return fnRead(pNode);
    } catch (...) {
        return 0;
    }
}

int QCamera::GetBooleanNodePropertyValue(const char* pName, int* pValue)
{
    if (!pValue)
        return 0;
    // The assignment takes place only after GetValue has returned, so a read that throws leaves
    // *pValue as it was.
    return ReadNode<GenApi::CBooleanPtr>(pName, [pValue](GenApi::CBooleanPtr& p) {
        *pValue = p->GetValue(false, false) ? 1 : 0;
        return 1;
    });
}

int QCamera::GetIntegerNodePropertyValue(const char* pName, long long* pValue)
{
    if (!pValue)
        return 0;
    // The second false lets the node answer from its cache where GenApi's caching rules allow it.
    return ReadNode<GenApi::CIntegerPtr>(pName, [pValue](GenApi::CIntegerPtr& p) {
        *pValue = p->GetValue(false, false);
        return 1;
    });
}

int QCamera::GetFloatNodePropertyValue(const char* pName, float* pValue)
{
    if (!pValue)
        return 0;
    return ReadNode<GenApi::CFloatPtr>(pName, [pValue](GenApi::CFloatPtr& p) {
        *pValue = static_cast<float>(p->GetValue(false, false));
        return 1;
    });
}

int QCamera::GetIntegerNodePropertyValue(const char* pName, long long* pValue, long long* pMax, long long* pMin)
{
    if (!pValue || !pMax || !pMin)
        return 0;
    // The outputs are filled one after another. If GetMax or GetMin throws, *pValue has already
    // changed although the result is 0, so callers must go by the result.
    return ReadNode<GenApi::CIntegerPtr>(pName, [=](GenApi::CIntegerPtr& p) {
        *pValue = p->GetValue(false, false);
        *pMax = p->GetMax();
        *pMin = p->GetMin();
        // An inverted range counts as a failed read, which spares callers such as
        // GetCheckPacketSize from clamping to it.
        return *pMin <= *pMax ? 1 : 0;
    });
}

int QCamera::GetFloatNodePropertyValue(const char* pName, float* pValue, float* pMax, float* pMin)
{
    if (!pValue || !pMax || !pMin)
        return 0;
    return ReadNode<GenApi::CFloatPtr>(pName, [=](GenApi::CFloatPtr& p) {
        *pValue = static_cast<float>(p->GetValue(false, false));
        *pMax = static_cast<float>(p->GetMax());
        *pMin = static_cast<float>(p->GetMin());
        // The comparison uses the limits after narrowing to float, so two doubles that round to
        // the same float count as a valid range of one value.
        return *pMin <= *pMax ? 1 : 0;
    });
}

int QCamera::GetEnumerationNodePropertyValue(const char* pName, int* pValue, char* pSymbolic, int nSize)
{
    // Cleared ahead of every check, so the caller holds an empty string, not old bytes, when the
    // read fails or no entry matches.
    if (pSymbolic && nSize > 0)
        memset(pSymbolic, 0, static_cast<size_t>(nSize));
    if (!pValue)
        return 0;
    return ReadNode<GenApi::CEnumerationPtr>(pName, [=](GenApi::CEnumerationPtr& p) {
        const int64_t nValue = p->GetIntValue(false, false);
        *pValue = static_cast<int>(nValue);
        // Callers that want only the number pass a null buffer and skip the walk over the entries.
        if (!pSymbolic || nSize < 1)
            return 1;
        GenApi::StringList_t symbolics;
        p->GetSymbolics(symbolics);
        // The name is found by comparing each entry's value with the current one in full 64 bits.
        // The loop does not stop at a match, so if two entries shared a value the later name would
        // remain.
        for (const auto& symbolic : symbolics) {
            GenApi::IEnumEntry* pEntry = nullptr;
            // An entry that cannot be looked up is passed over, so it does not spoil the reading
            // of the others.
            try {
                pEntry = p->GetEntryByName(symbolic);
            } catch (...) {
                pEntry = nullptr;
            }
            if (pEntry && pEntry->GetValue() == nValue)
                CopyBounded(pSymbolic, nSize, symbolic.c_str());
        }
        return 1;
    });
}

int QCamera::GetStringRegNodePropertyValue(const char* pName, char* pBuf, int nSize)
{
    if (!pBuf || nSize < 1)
        return 0;
    return ReadNode<GenApi::CStringPtr>(pName, [=](GenApi::CStringPtr& p) {
        // Kept in a named variable because c_str() points into it and must stay valid during the
        // copy.
        const GenICam::gcstring value = p->GetValue(false, false);
        CopyBounded(pBuf, nSize, value.c_str());
        return 1;
    });
}

int QCamera::GetStringRegNodePropertyValue(const char* pName, char* pBuf, int nSize, int* pMaxLength)
{
    if (!pBuf || nSize < 1 || !pMaxLength)
        return 0;
    // The length reported is the node's own limit, independent of nSize; the text itself is still
    // cut to nSize - 1 bytes.
    return ReadNode<GenApi::CStringPtr>(pName, [=](GenApi::CStringPtr& p) {
        *pMaxLength = static_cast<int>(p->GetMaxLength());
        const GenICam::gcstring value = p->GetValue(false, false);
        CopyBounded(pBuf, nSize, value.c_str());
        return 1;
    });
}

// Goes through the plain INode interface, so it works for a node of any type. eMode is left alone
// when the result is 0.
int QCamera::GetBaseNodeAccessMode(const char* pName, GenApi::_EAccessMode& eMode)
{
    std::shared_lock<std::shared_mutex> lock(m_nodeMapLock);
    if (!pName || !m_pNodeMap)
        return 0;
    try {
        GenApi::INode* pNode = m_pNodeMap->_GetNode(pName);
        if (!pNode)
            return 0;
        eMode = pNode->GetAccessMode();
        return 1;
    } catch (...) {
        return 0;
    }
}

void QCamera::GenerateDomElementMap(QDomElement& parent)
{
    if (parent.isNull())
        return;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Entry names such as On and Off recur in many enumerations and would overwrite one
        // another in a map keyed by name, so entries are skipped with all they contain.
        if (child.tagName() == QLatin1String("EnumEntry"))
            continue;
        const QString strName = child.attribute(QStringLiteral("Name"));
        if (!strName.isEmpty())
            m_pImpl->m_domElementMap[strName] = child;
        // Elements nested in groups are found by recursion, whose depth is that of the document;
        // OpenCamera has the parser bound it beforehand.
        GenerateDomElementMap(child);
    }
}

int QCamera::GetDomElementNode(QString strName, QDomElement& element)
{
    const auto it = m_pImpl->m_domElementMap.constFind(strName);
    if (it == m_pImpl->m_domElementMap.constEnd() || it->isNull())
        return 0;
    // A QDomElement is a reference to its node, so a change made through the copy would show in
    // the stored document.
    element = *it;
    return 1;
}

// Finds the step of an integer node in the XML description, either as a literal Inc or through a
// pInc that names another node. It returns 0 and leaves nInc untouched if neither gives a value.
int QCamera::GetPincNode(QString strName, int& nInc)
{
    // Rebuilt at each call, so that no element of a previously opened camera's document is found.
    m_pImpl->m_domElementMap.clear();
    QDomElement root = m_pImpl->m_xmlDoc.documentElement();
    GenerateDomElementMap(root);
    QDomElement element;
    if (!GetDomElementNode(strName, element))
        return 0;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("Inc")) {
            bool bOk = false;
            const long long nValue = child.text().trimmed().toLongLong(&bOk);
            // Text that is not a decimal number counts as a step of 1.
            nInc = QFunction::IncrementToInt(bOk ? nValue : 1);
            return 1;
        }
        if (child.tagName() == QLatin1String("pInc")) {
            long long nValue = 0;
            const QByteArray name = child.text().trimmed().toLatin1();
            // The step is the named node's present value, read from the camera's node map. If that
            // read fails, the search goes on with the next child.
            if (GetIntegerNodePropertyValue(name.constData(), &nValue)) {
                nInc = QFunction::IncrementToInt(nValue);
                return 1;
            }
        }
    }
    return 0;
}

int QCamera::GetCheckPacketSize()
{
    if (!m_pImpl->m_handle.Get())
        return -1;
    const int nOptimal = JA_CC_GetOptimalPacketSize(m_pImpl->m_handle.Get());
    int nInc = 1;
    // A camera whose description lacks this node, or gives it no step, ends here with -1, which
    // OnAutoCheckNetwork takes as nothing to write.
    if (!GetPincNode(QStringLiteral("GevSCPSPacketSize"), nInc))
        return -1;
    long long nValue = 0, nMax = 0, nMin = 0;
    if (!GetIntegerNodePropertyValue("GevSCPSPacketSize", &nValue, &nMax, &nMin))
        return -1;
    return SnapPacketSize(nOptimal, nMin, nMax, nInc);
}

// Clamps the advised size to the range, then rounds it down to a step counted from nMin. With
// range 220 to 9000 and step 8, 1501 gives (1281 / 8) * 8 + 220 = 1500, and 9500 is first capped
// to 9000 and gives 8996.
int QCamera::SnapPacketSize(long long nOptimal, long long nMin, long long nMax, int nInc)
{
    long long v = nOptimal;
    if (v < nMin)
        v = nMin;
    if (v > nMax)
        v = nMax;
    // Guards the division below against zero.
    if (nInc < 1)
        nInc = 1;
    return static_cast<int>(((v - nMin) / nInc) * nInc + nMin);
}

// Best effort: a missing node or a refused write is passed over, and the caller is not told.
void QCamera::XML_TLParamsLock(bool bLock)
{
    std::shared_lock<std::shared_mutex> lock(m_nodeMapLock);
    if (!m_pNodeMap)
        return;
    try {
        GenApi::CIntegerPtr pNode = m_pNodeMap->_GetNode("TLParamsLocked");
        if (pNode.IsValid())
            pNode->SetValue(bLock ? 1 : 0, true);
    } catch (...) {
    }
}

int QCamera::GetCameraPacketSize()
{
    long long nValue = 0;
    if (!GetIntegerNodePropertyValue("GevSCPSPacketSize", &nValue))
        return -1;
    return static_cast<int>(nValue);
}

bool QCamera::IsSuperSpeed()
{
    long long nValue = 0;
    // A camera without this node counts as fast enough; otherwise 1000 passes and 999 does not.
    if (!GetIntegerNodePropertyValue("DeviceLinkSpeed", &nValue))
        return true;
    return nValue > 999;
}

unsigned int QCamera::GetCamScanType()
{
    int nValue = 0;
    if (!GetEnumerationNodePropertyValue("DeviceScanType", &nValue, nullptr, 0))
        return 0xFFFFFFFFu;
    return static_cast<unsigned int>(nValue);
}

float QCamera::GetActualFrameRate()
{
    // The node's value as the display-rate thread last read it: the caller
    // (the status bar, on the GUI thread) never waits on the camera.
    const float fRate = m_recvRate.GetRate();
    if (m_bStatusFrameRate.load()) {
        const float fNode = m_fStatusFrameRate.load();
        // The node's rate serves as an upper limit: 30.2 received against 30.0 gives 30.0, while
        // 29.5 stays 29.5.
        if (fRate - fNode > 1e-7f)
            return fNode;
    }
    return fRate;
}

int QCamera::GetActualLineRate(int& nLineRate)
{
    if (!m_bStatusLineRate.load())
        return 0;
    nLineRate = m_nStatusLineRate.load();
    return 1;
}

void QCamera::GetTriggerMode(int& nMode)
{
    int nValue = 0;
    char szName[128];
    // The getter clears szName before anything else, so it is a valid string for the comparisons
    // even if no entry name was found.
    if (!GetEnumerationNodePropertyValue("TriggerMode", &nValue, szName, sizeof(szName)))
        return;
    // The entry name decides, whatever number the camera gives it; the raw number is used only for
    // other names. On a failed read nMode keeps the caller's value.
    if (strcmp(szName, "On") == 0)
        nMode = 1;
    else if (strcmp(szName, "Off") == 0)
        nMode = 0;
    else
        nMode = nValue;
}

int QCamera::GetCurPixelFormat(JaGvspPixelType& ePixelType)
{
    ePixelType = -1;
    int nCompression = 0;
    // With compression mode 1 the marker stands in for the pixel format and PixelFormat is not
    // read. IsJPGFormat tests for this same marker.
    if (GetEnumerationNodePropertyValue("ImageCompressionMode", &nCompression, nullptr, 0) && nCompression == 1) {
        ePixelType = QPixelFormatTable::kJpegMarker;
        m_nPixelType.store(ePixelType);
        return 1;
    }
    int nValue = 0;
    const int nResult = GetEnumerationNodePropertyValue("PixelFormat", &nValue, nullptr, 0);
    if (nResult)
        ePixelType = static_cast<JaGvspPixelType>(nValue);
    // Stored after a failed read too, as -1, so the format of an earlier reading does not linger.
    m_nPixelType.store(ePixelType);
    return nResult;
}

bool QCamera::IsJPGFormat(JaGvspPixelType& ePixelType)
{
    return ePixelType == QPixelFormatTable::kJpegMarker;
}

int QCamera::SaveGenIcamXml(QString strPath)
{
    // A camera that was never opened has no description to save.
    if (!m_xmlBuf || m_nXmlLen == 0)
        return 0;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a short
    // write leaves an existing file intact.
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    // Writes the bytes as received from the camera, not the parsed document.
    if (file.write(reinterpret_cast<const char*>(m_xmlBuf.Data()), m_nXmlLen) != static_cast<qint64>(m_nXmlLen))
        return 0;
    return file.commit() ? 1 : 0;
}
