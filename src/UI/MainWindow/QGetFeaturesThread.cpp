/*
 * Reads camera features in a worker pass and emits what it finds, one feature at a time.
 * SetThreadInfo and SetNodesToRead load the inputs before start(); run() then walks the name list
 * chosen by the update type, followed by the favourites. For each name UpdateFeature looks up the
 * camera, reads the access mode, the extra nodes and the value according to the element tag, and
 * emits the results. The atomic flags m_bRunning and m_bStop are shared between threads, while
 * m_bNotAnswering lets UpdateFeature tell run() to give up.
 */
#include "QGetFeaturesThread.h"

#include "QCameraRef.h"

#include <GenApi/GenApi.h>

#include <QElapsedTimer>

#include <climits>
#include <cstring>
#include <limits>

QGetFeaturesThread::QGetFeaturesThread()
{
    RegisterTypes();
}

QGetFeaturesThread::~QGetFeaturesThread()
{
    // quit() only ends an event loop, and run() has none, so wait() does the work here. Calling
    // RequestStop beforehand shortens the wait to the feature in hand.
    quit();
    wait();
}

int QGetFeaturesThread::RegisterTypes()
{
    // The static initialiser runs once, however many readers are constructed. The record is
    // registered under the name FEATURE_VALUE, without the underscores of the C++ type, so a
    // lookup by name must use that spelling.
    static const int nType = [] {
        qRegisterMetaType<QVariant>("QVariant");
        return qRegisterMetaType<_FEATURE_VALUE_>("FEATURE_VALUE");
    }();
    return nType;
}

bool QGetFeaturesThread::ReadRange(QCamera* pCamera, const char* pName, long long& nValue, long long& nMax,
                                   long long& nMin)
{
    nValue = nMax = 0;
    // With these presets a read that fails before writing any bounds compares LLONG_MIN with 0 and
    // is reported as failed. A failed read that left minimum 10 and maximum 5 is reported as read.
    nMin = LLONG_MIN;
    if (!pCamera)
        return false;
    const int nResult = pCamera->GetIntegerNodePropertyValue(pName, &nValue, &nMax, &nMin);
    return RangeRead(nResult, nMin, nMax);
}

bool QGetFeaturesThread::ReadRange(QCamera* pCamera, const char* pName, float& fValue, float& fMax, float& fMin)
{
    fValue = fMax = 0;
    fMin = -std::numeric_limits<float>::infinity();
    if (!pCamera)
        return false;
    const int nResult = pCamera->GetFloatNodePropertyValue(pName, &fValue, &fMax, &fMin);
    // A NaN bound makes fMin <= fMax false, so the value still counts as read even if nResult is
    // 0.
    return RangeRead(nResult, fMin, fMax);
}

void QGetFeaturesThread::SetThreadInfo(long lCameraID, QMap<QString, QString> mapTags, _FEATURES_UPDATE_TYPE_ eType,
                                       QStringList listTree, QStringList listFavorites,
                                       QList<QString> listInvalidated, QList<QString> listTLParamsLocked)
{
    // Both tests are needed: m_bRunning is true only inside run(), while isRunning() also covers
    // the moments after start() and before the thread has finished.
    if (m_bRunning.load() || isRunning())
        return;
    // Clears a stop request left from an earlier pass, so RequestStop has to come after this call
    // to affect the next one.
    m_bStop.store(false);
    m_eType = eType;
    m_lCameraID = lCameraID;
    m_mapTags = mapTags;
    m_listTree = listTree;
    m_listFavorites = listFavorites;
    m_listInvalidated = listInvalidated;
    m_listTLParamsLocked = listTLParamsLocked;
}

void QGetFeaturesThread::SetNodesToRead(QMap<QString, QStringList> mapNodes)
{
    if (m_bRunning.load() || isRunning())
        return;
    m_mapNodes = mapNodes;
}

// An empty tag counts as missing, and strTag is left untouched when the result is false.
bool QGetFeaturesThread::GetElementTag(const QString& strName, QString& strTag) const
{
    auto it = m_mapTags.constFind(strName);
    if (it == m_mapTags.constEnd() || it.value().isEmpty())
        return false;
    strTag = it.value();
    return true;
}

void QGetFeaturesThread::run()
{
    bool bExpected = false;
    // The exchange lets one caller in; a second one leaves without emitting the start or end
    // signal.
    if (!m_bRunning.compare_exchange_strong(bExpected, true))
        return;
    emit SigThreadStart();

    // The tree list is the default, so any type other than the two tested below reads the whole
    // tree.
    const QList<QString>* pNames = &m_listTree;
    if (m_eType == FEATURES_UPDATE_INVALIDATED)
        pNames = &m_listInvalidated;
    else if (m_eType == FEATURES_UPDATE_TLPARAMSLOCKED)
        pNames = &m_listTLParamsLocked;
    // A camera that stopped answering makes every read wait out the
    // network time-out: the pass ends at the first feature that took that
    // long without being read, rather than waiting it out for each of the
    // others while the transport tries to notice the lost connection.
    m_bNotAnswering = false;
    for (const QString& strName : *pNames) {
        if (m_bNotAnswering || m_bStop.load())
            break;
        UpdateFeature(strName, false);
    }
    // Favourites are read for every update type. A name that is also in the first list is read
    // again and reported a second time, with bFavorites true.
    for (const QString& strName : qAsConst(m_listFavorites)) {
        if (m_bNotAnswering || m_bStop.load())
            break;
        UpdateFeature(strName, true);
    }

    // Cleared before the signal, so a directly connected receiver of SigThreadEnd already sees
    // IsPassRunning() return false.
    m_bRunning.store(false);
    emit SigThreadEnd();
}

// Without a camera or an element tag it returns before emitting anything. Otherwise the variant
// stays invalid if neither access mode nor value could be read, and holds zero value fields if
// only the access mode was.
void QGetFeaturesThread::UpdateFeature(QString strName, bool bFavorites)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return;

    _FEATURE_VALUE_ stValue;
    std::memset(&stValue, 0, sizeof(stValue));
    QVariant dataVar;
    const QByteArray name = strName.toUtf8();

    QElapsedTimer timer;
    timer.start();
    GenApi::EAccessMode eMode = GenApi::NI;
    bool bValueRead = false;
    if (camera->GetBaseNodeAccessMode(name.constData(), eMode)) {
        stValue.nAccessMode = static_cast<int>(eMode);
        dataVar.setValue(stValue);
    }

    QString strTag;
    if (!GetElementTag(strName, strTag))
        return;

    const auto nodes = m_mapNodes.constFind(strName);
    if (nodes != m_mapNodes.constEnd() && !nodes.value().isEmpty()) {
        QVariantMap values;
        for (const QString& strNode : nodes.value()) {
            // A node listed twice is read once; the map keeps one value per name.
            if (values.contains(strNode))
                continue;
            long long nValue = 0;
            const QByteArray node = strNode.toLatin1();
            values.insert(strNode, camera->GetIntegerNodePropertyValue(node.constData(), &nValue)
                                       ? QVariant(qlonglong(nValue))
                                       : QVariant());
        }
        emit SigFeatureNodes(values);
    }

    if (strTag == QLatin1String("Boolean")) {
        int nValue = 0;
        if (camera->GetBooleanNodePropertyValue(name.constData(), &nValue)) {
            bValueRead = true;
            stValue.bBoolValue = nValue != 0;
            dataVar.setValue(stValue);
        }
    } else if (strTag == QLatin1String("Command") || strTag == QLatin1String("IntReg")) {
        // These kinds have no value to read. Marking them as read keeps a slow access mode query
        // from ending the pass, and the record is sent even if that query failed.
        bValueRead = true;
        dataVar.setValue(stValue);
    } else if (strTag == QLatin1String("Integer")) {
        long long nValue = 0, nMax = 0, nMin = 0;
        if (ReadRange(camera.Get(), name.constData(), nValue, nMax, nMin)) {
            bValueRead = true;
            stValue.nIntValue = nValue;
            stValue.nIntMax = nMax;
            stValue.nIntMin = nMin;
            stValue.bRangeRead = true;
            dataVar.setValue(stValue);
        }
    } else if (strTag == QLatin1String("Enumeration")) {
        int nValue = 0;
        if (camera->GetEnumerationNodePropertyValue(name.constData(), &nValue, nullptr, 0)) {
            bValueRead = true;
            stValue.nEnumValue = nValue;
            dataVar.setValue(stValue);
        }
    } else if (strTag == QLatin1String("Float")) {
        float fValue = 0, fMax = 0, fMin = 0;
        if (ReadRange(camera.Get(), name.constData(), fValue, fMax, fMin)) {
            bValueRead = true;
            stValue.fFloatValue = fValue;
            stValue.fFloatMax = fMax;
            stValue.fFloatMin = fMin;
            stValue.bRangeRead = true;
            dataVar.setValue(stValue);
        }
    } else if (strTag == QLatin1String("StringReg")) {
        int nMaxLength = 0;
        // Read one character's worth more than is kept, so a cut at 512
        // bytes can tell whether it would split a character.
        char szBuf[sizeof(stValue.chStringValue) + 4];
        std::memset(szBuf, 0, sizeof(szBuf));
        if (camera->GetStringRegNodePropertyValue(name.constData(), szBuf, sizeof(szBuf), &nMaxLength)) {
            bValueRead = true;
            szBuf[sizeof(szBuf) - 1] = '\0';
            const size_t nKeep = sizeof(stValue.chStringValue) - 1;
            size_t nLength = std::strlen(szBuf);
            // The loop steps back over UTF-8 continuation bytes (10xxxxxx). If a three-byte
            // character fills bytes 511 to 513, byte 512 is a continuation, so the length drops to
            // 511 and the whole character is left out. If byte 512 starts a character, all 512
            // bytes are kept.
            if (nLength > nKeep) {
                nLength = nKeep;
                while (nLength > 0 && (static_cast<unsigned char>(szBuf[nLength]) & 0xC0) == 0x80)
                    --nLength;
            }
            std::memcpy(stValue.chStringValue, szBuf, nLength);
            stValue.chStringValue[nLength] = '\0';
            stValue.nStringMaxLength = nMaxLength;
            dataVar.setValue(stValue);
        }
    }

    // Time alone does not end the pass: a read that succeeds after 600 ms lets it go on, as does
    // one that fails after 20 ms. The time covers all reads made for this feature.
    if (!bValueRead && timer.elapsed() >= kNotAnsweringMs)
        m_bNotAnswering = true;
    emit SigUpdataFeature(strName, dataVar, bFavorites);
}
