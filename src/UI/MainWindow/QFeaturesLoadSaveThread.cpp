#include "QFeaturesLoadSaveThread.h"

#include "QCameraContainer.h"
#include "QCameraRef.h"

#include <QDomDocument>
#include <QFile>
#include <QMutexLocker>
#include <QSaveFile>

#include <cstring>
#include <mutex>

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

QCameraRef LookUp(long lCameraID)
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    if (!pRegistry)
        return QCameraRef();
    return QCameraRef(pRegistry->GetCamera(lCameraID));
}

bool HasModelLine(QCamera* pCamera)
{
    const unsigned int nType = pCamera->GetCameraType();
    return nType == JA_GIGE_DEVICE || nType == JA_USB_DEVICE;
}

} // namespace

QFeaturesLoadSaveThread::QFeaturesLoadSaveThread() = default;

QFeaturesLoadSaveThread::~QFeaturesLoadSaveThread()
{
    quit();
    wait();
}

void QFeaturesLoadSaveThread::SetCameraID(long lCameraID)
{
    m_lCameraID = lCameraID;
}

void QFeaturesLoadSaveThread::SetFeaturesLoadInfo(QString strPath)
{
    m_strLoadPath = strPath;
    m_nOperation = 0;
}

void QFeaturesLoadSaveThread::SetFeaturesSaveInfo(QMap<QString, QString>& mapFeatures, QString strPath)
{
    QMutexLocker locker(&m_lock);
    m_mapFeatures = mapFeatures;
    m_strSavePath = strPath;
    m_nOperation = 1;
}

QStringList QFeaturesLoadSaveThread::GetRefusedFeatures()
{
    QMutexLocker locker(&m_lock);
    QStringList list;
    for (auto it = m_mapLoadResults.constBegin(); it != m_mapLoadResults.constEnd(); ++it)
        if (!it.value())
            list << it.key();
    return list;
}

void QFeaturesLoadSaveThread::run()
{
    if (m_nOperation == 0)
        emit SigFeaturesLoadRst(LoadFeatures());
    else if (m_nOperation == 1)
        emit SigFeaturesSaveRst(SaveFeatures(), m_strSavePath);
}

QString QFeaturesLoadSaveThread::EscapeText(const QString& strText)
{
    QString strOut;
    strOut.reserve(strText.size());
    const QVector<uint> codes = strText.toUcs4();
    for (uint c : codes) {
        if (c == '&')
            strOut += QLatin1String("&amp;");
        else if (c == '<')
            strOut += QLatin1String("&lt;");
        else if (c == '>')
            strOut += QLatin1String("&gt;");
        else if (c < 0x80)
            strOut += QChar(static_cast<ushort>(c));
        else
            strOut += QStringLiteral("&#%1;").arg(c);
    }
    return strOut;
}

QString QFeaturesLoadSaveThread::GenerateFeatureValueInfo(QString strName, QString strType, QString strValue)
{
    return QStringLiteral("<Feature>\r\n<Name>%1</Name>\r\n<Type>%2</Type>\r\n<Value>%3</Value>\r\n</Feature>\r\n")
        .arg(EscapeText(strName), EscapeText(strType), EscapeText(strValue));
}

bool QFeaturesLoadSaveThread::SaveFeatures()
{
    QCameraRef camera = LookUp(m_lCameraID);
    if (!camera)
        return false;
    std::lock_guard<std::recursive_mutex> transaction(camera->GetTransactionLock());

    QMap<QString, QString> mapFeatures;
    QString strPath;
    {
        QMutexLocker locker(&m_lock);
        mapFeatures = m_mapFeatures;
        strPath = m_strSavePath;
    }

    QString strText = QLatin1String(kDeclaration);
    strText += QLatin1String("<Features>\r\n");
    if (HasModelLine(camera.Get()))
        strText += QStringLiteral("<DeviceModelName>%1</DeviceModelName>\r\n").arg(EscapeText(camera->GetCameraModelName()));

    for (auto it = mapFeatures.constBegin(); it != mapFeatures.constEnd(); ++it) {
        const QString& strName = it.key();
        const QString& strType = it.value();
        if (strName == QLatin1String("UserSetDefault") || strName == QLatin1String("UserSetSelector"))
            continue;
        const QByteArray name = strName.toUtf8();
        if (strName == QLatin1String("BalanceRatioSelector") && strType == QLatin1String("Enumeration")) {
            // One block per channel: select it, then save the ratio it shows.
            for (int nSelector = 0; nSelector < 3; ++nSelector) {
                camera->SetEnumerationNodePropertyValue("BalanceRatioSelector", nSelector);
                strText += GenerateFeatureValueInfo(strName, strType, QString::number(nSelector));
                long long nRatio = 0;
                if (camera->GetIntegerNodePropertyValue("BalanceRatio", &nRatio))
                    strText += GenerateFeatureValueInfo(QStringLiteral("BalanceRatio"), QStringLiteral("Integer"),
                                                        QString::number(nRatio));
            }
            continue;
        }
        QString strValue;
        bool bRead = false;
        if (strType == QLatin1String("Boolean")) {
            int nValue = 0;
            bRead = camera->GetBooleanNodePropertyValue(name.constData(), &nValue) != 0;
            strValue = QString::number(nValue);
        } else if (strType == QLatin1String("Integer")) {
            long long nValue = 0;
            bRead = camera->GetIntegerNodePropertyValue(name.constData(), &nValue) != 0;
            strValue = QString::number(nValue);
        } else if (strType == QLatin1String("Enumeration")) {
            int nValue = 0;
            bRead = camera->GetEnumerationNodePropertyValue(name.constData(), &nValue, nullptr, 0) != 0;
            strValue = QString::number(nValue);
        } else if (strType == QLatin1String("Float")) {
            float fValue = 0;
            bRead = camera->GetFloatNodePropertyValue(name.constData(), &fValue) != 0;
            strValue = QString::number(static_cast<double>(fValue), 'f', 6);
        } else if (strType == QLatin1String("StringReg")) {
            char szBuf[513];
            std::memset(szBuf, 0, sizeof(szBuf));
            bRead = camera->GetStringRegNodePropertyValue(name.constData(), szBuf, 512) != 0;
            szBuf[512] = '\0';
            strValue = QString::fromUtf8(szBuf, static_cast<int>(strnlen(szBuf, 512)));
        }
        if (bRead)
            strText += GenerateFeatureValueInfo(strName, strType, strValue);
    }
    strText += QLatin1String("</Features>");

    // Whole file or nothing: an interrupted write leaves the old file.
    QSaveFile file(strPath);
    if (strPath.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = strText.toLatin1();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool QFeaturesLoadSaveThread::LoadFeatures()
{
    {
        QMutexLocker locker(&m_lock);
        m_mapLoadResults.clear();
    }
    if (m_strLoadPath.isEmpty() || !QFile::exists(m_strLoadPath))
        return false;
    QFile file(m_strLoadPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&file))
        return false;
    file.close();

    const QDomElement root = doc.documentElement();
    const QDomElement first = root.firstChildElement();
    if (first.isNull())
        return false;

    QCameraRef camera = LookUp(m_lCameraID);
    if (!camera)
        return false;
    std::lock_guard<std::recursive_mutex> transaction(camera->GetTransactionLock());
    if (HasModelLine(camera.Get()) && camera->GetCameraModelName() != first.text())
        return false;

    for (QDomElement e = first.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
        LoadBoolFeature(e);
    for (QDomElement e = first.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement()) {
        LoadEnumeFeature(e);
        LoadInterFloatStringFeature(e);
    }
    for (int nPass = 0; nPass < 2; ++nPass)
        for (QDomElement e = first.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
            LoadInterFloatStringFeature(e);

    return GetRefusedFeatures().isEmpty();
}

bool QFeaturesLoadSaveThread::LoadBoolFeature(QDomElement& element)
{
    return LoadFeature(element, LoadBool);
}

bool QFeaturesLoadSaveThread::LoadEnumeFeature(QDomElement& element)
{
    return LoadFeature(element, LoadEnum);
}

bool QFeaturesLoadSaveThread::LoadInterFloatStringFeature(QDomElement& element)
{
    return LoadFeature(element, LoadOther);
}

bool QFeaturesLoadSaveThread::LoadFeature(QDomElement& element, LoadKind eKind)
{
    if (element.isNull())
        return false;
    QString strName, strType, strValue;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("Name"))
            strName = child.text();
        else if (strTag == QLatin1String("Type"))
            strType = child.text();
        else if (strTag == QLatin1String("Value"))
            strValue = child.text();
    }
    if (strName.isEmpty() || strType.isEmpty() || strValue.isEmpty())
        return false;

    const bool bMine = (eKind == LoadBool && strType == QLatin1String("Boolean")) ||
                       (eKind == LoadEnum && strType == QLatin1String("Enumeration")) ||
                       (eKind == LoadOther && (strType == QLatin1String("Integer") ||
                                               strType == QLatin1String("Float") ||
                                               strType == QLatin1String("StringReg")));
    if (!bMine)
        return false;

    QCameraRef camera = LookUp(m_lCameraID);
    if (!camera)
        return false;
    const QByteArray name = strName.toUtf8();
    int nResult = 0;
    if (strType == QLatin1String("Boolean")) {
        nResult = camera->SetBooleanNodePropertyValue(name.constData(), strValue.toInt());
    } else if (strType == QLatin1String("Enumeration")) {
        nResult = camera->SetEnumerationNodePropertyValue(name.constData(), strValue.toInt());
    } else if (strType == QLatin1String("Integer")) {
        nResult = camera->SetIntegerNodePropertyValue(name.constData(), strValue.toLongLong());
    } else if (strType == QLatin1String("Float")) {
        nResult = camera->SetFloatNodePropertyValue(name.constData(), strValue.toFloat());
    } else {
        nResult = camera->SetStringRegNodePropertyValue(name.constData(), strValue.toUtf8().constData());
    }
    QMutexLocker locker(&m_lock);
    m_mapLoadResults[strName] = nResult != 0;
    return nResult != 0;
}
