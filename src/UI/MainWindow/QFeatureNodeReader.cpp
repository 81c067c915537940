/*
 * Answers questions about a feature's nodes: whether its conditions hold, whether an enumeration
 * entry is offered and which increment applies. Node values come only through the function given
 * at construction, XML elements from the caller or the model. The model is kept by reference and
 * must outlive the reader.
 */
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
    // An empty node name or a missing read function counts as a failed read and leaves nValue
    // unchanged.
    return !strNode.isEmpty() && m_fnRead && m_fnRead(strNode, nValue);
}

bool QFeatureNodeReader::ReadCondition(const QString& strNode) const
{
    qint64 nValue = 0;
    return ReadInteger(strNode, nValue) && nValue != 0;
}

bool QFeatureNodeReader::IsImplemented(const QString& strNode) const
{
    // No condition means implemented, but one that cannot be read means not implemented. In
    // IsLocked the same failed read means not locked.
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
    // One failed condition drops the entry, and strText and nValue then stay unchanged.
    if (!IsImplemented(strImplemented) || !IsAvailable(strAvailable) || IsLocked(strLocked))
        return false;
    strText = strDisplayName.isEmpty() ? entry.attribute(QStringLiteral("Name")) : strDisplayName;
    nValue = QFeatureXmlModel::QString2Int(strValue);
    return true;
}

bool QFeatureNodeReader::IncByPValue(const QString& strName, qint64& nInc) const
{
    // The model followed every chain once when the camera was bound.
    const QDomElement element = m_model.IncElementAlongPValue(strName);
    if (element.isNull())
        return false;
    QString strInc, strPInc;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("Inc"))
            strInc = child.text();
        else if (strTag == QLatin1String("pInc"))
            strPInc = child.text();
    }
    // pInc wins over Inc. An Inc of 4 gives 4, a missing or unreadable number 0, and a failed pInc
    // read 1. True therefore means that an element was found, not that its increment could be
    // read.
    if (strPInc.isEmpty()) {
        bool bOk = false;
        const qint64 nValue = strInc.toLongLong(&bOk, 10);
        nInc = bOk ? nValue : 0;
    } else if (!ReadInteger(strPInc, nInc)) {
        nInc = 1;
    }
    return true;
}
