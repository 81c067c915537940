#include "QFeatureNodeReader.h"

#include "QFeatureXmlModel.h"

#include <utility>

QFeatureNodeReader::QFeatureNodeReader(QFeatureXmlModel& model, ReadFn fnRead)
    : m_model(model)
    , m_fnRead(std::move(fnRead))
{
}

bool QFeatureNodeReader::ReadInteger(const QString& strNode, qint64& nValue) const
{
    return !strNode.isEmpty() && m_fnRead && m_fnRead(strNode, nValue);
}

bool QFeatureNodeReader::ReadCondition(const QString& strNode) const
{
    qint64 nValue = 0;
    return ReadInteger(strNode, nValue) && nValue != 0;
}

bool QFeatureNodeReader::IsImplemented(const QString& strNode) const
{
    return strNode.isEmpty() ? true : ReadCondition(strNode);
}

bool QFeatureNodeReader::IsAvailable(const QString& strNode) const
{
    return strNode.isEmpty() ? true : ReadCondition(strNode);
}

bool QFeatureNodeReader::IsLocked(const QString& strNode) const
{
    return strNode.isEmpty() ? false : ReadCondition(strNode);
}

bool QFeatureNodeReader::OfferedEntry(const QDomElement& entry, QString& strText, int& nValue) const
{
    QString strDisplayName, strValue, strImplemented, strAvailable, strLocked;
    for (QDomElement child = entry.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("DisplayName"))
            strDisplayName = child.text();
        else if (strTag == QLatin1String("Value"))
            strValue = child.text();
        else if (strTag == QLatin1String("pIsImplemented"))
            strImplemented = child.text();
        else if (strTag == QLatin1String("pIsAvailable"))
            strAvailable = child.text();
        else if (strTag == QLatin1String("pIsLocked"))
            strLocked = child.text();
    }
    if (!IsImplemented(strImplemented) || !IsAvailable(strAvailable) || IsLocked(strLocked))
        return false;
    strText = strDisplayName.isEmpty() ? entry.attribute(QStringLiteral("Name")) : strDisplayName;
    nValue = QFeatureXmlModel::QString2Int(strValue);
    return true;
}

bool QFeatureNodeReader::IncByPValue(const QString& strName, qint64& nInc) const
{
    QSet<QString> visited;
    return IncAlongChain(strName, nInc, visited);
}

bool QFeatureNodeReader::IncAlongChain(const QString& strName, qint64& nInc, QSet<QString>& visited) const
{
    // A pValue chain that comes back to a node already followed ends here.
    if (visited.contains(strName))
        return false;
    visited.insert(strName);
    QDomElement element;
    if (!m_model.GetDomElementNode(strName, element))
        return false;
    QString strPValue, strInc, strPInc;
    bool bSeen = false;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("pValue")) {
            strPValue = child.text();
        } else if (strTag == QLatin1String("Inc")) {
            strInc = child.text();
            bSeen = true;
        } else if (strTag == QLatin1String("pInc")) {
            strPInc = child.text();
            bSeen = true;
        }
    }
    if (bSeen) {
        if (strPInc.isEmpty()) {
            bool bOk = false;
            const qint64 nValue = strInc.toLongLong(&bOk, 10);
            nInc = bOk ? nValue : 0;
        } else if (!ReadInteger(strPInc, nInc)) {
            nInc = 1;
        }
        return true;
    }
    if (strPValue.isEmpty())
        return false;
    return IncAlongChain(strPValue, nInc, visited);
}
