/*
 * Describes the values a feature accepts, as text appended to a fixed start. Text() looks the
 * camera up by the panel's id, asks the record callback whether a reader record is being applied,
 * and takes the range from that record or from the camera accordingly. It then branches on the
 * element's tag; a tag other than Integer, Float or Enumeration adds nothing. An exit on a missing
 * element, camera or range leaves the start alone.
 */
#include "QFeatureValueInfo.h"

#include "QCameraRef.h"
#include "QFeatureDescription.h"
#include "QFeaturesWidget.h"

#include <QDomElement>
#include <QStringList>

#include <climits>

QFeatureValueInfo::QFeatureValueInfo(QFeaturesWidget& panel, RecordFn fnRecord)
    : m_panel(panel)
    , m_fnRecord(std::move(fnRecord))
{
}

QString QFeatureValueInfo::Text(QDomElement* pElement)
{
    QString strText = QFeatureDescription::ValueInfoStart();
    if (!pElement)
        return strText;
    QCameraRef camera = QCameraRef::LookUp(m_panel.GetCameraID());
    if (!camera)
        return strText;
    const QString strName = pElement->attribute(QStringLiteral("Name"));
    const QByteArray name = strName.toUtf8();
    const QString strTag = pElement->tagName();
    // Applying a reader record: its range, read on the reader thread.
    QString strRecordName;
    _FEATURE_VALUE_ record{};
    const bool bApplying = m_fnRecord && m_fnRecord(strRecordName, record);
    // A record serves only the feature it names. With an empty callback bApplying stays false and
    // the range is asked of the camera.
    const bool bRecord = bApplying && strName == strRecordName;
    if (!bRecord && bApplying)
        camera.Reset(); // another feature's range is not known here: none shown
    if (strTag == QLatin1String("Integer")) {
        long long nValue = 0, nMax = 0, nMin = 0;
        if (bRecord) {
            // A record without a range ends the text here, so the increment below is left out as
            // well.
            if (!record.bRangeRead)
                return strText;
            nValue = record.nIntValue;
            nMax = record.nIntMax;
            nMin = record.nIntMin;
        } else if (!QGetFeaturesThread::ReadRange(camera.Get(), name.constData(), nValue, nMax, nMin)) {
            return strText;
        }
        static const QStringList noRange = {QStringLiteral("GevPersistentIPAddress"),
                                            QStringLiteral("GevPersistentSubnetMask"),
                                            QStringLiteral("GevPersistentDefaultGateway"), QStringLiteral("GevSCDA"),
                                            QStringLiteral("GevSCSP")};
        // For these names only the range is left out; an increment may still follow.
        if (!noRange.contains(strName)) {
            // The full 64-bit span is replaced by the current value: with a value of 5 the range
            // is given as 5 to 5.
            if (nMin == LLONG_MIN && nMax == LLONG_MAX)
                nMin = nMax = nValue;
            strText += QFeatureDescription::IntegerRange(nMin, nMax);
        }
        const QString strPInc = pElement->firstChildElement(QStringLiteral("pInc")).text();
        qint64 nInc = 0;
        if (!strPInc.isEmpty() && m_panel.GetIntegerInc(strPInc, nInc))
            strText += QFeatureDescription::IntegerInc(nInc);
    } else if (strTag == QLatin1String("Float")) {
        float fValue = 0, fMax = 0, fMin = 0;
        if (bRecord) {
            if (!record.bRangeRead)
                return strText;
            fMax = record.fFloatMax;
            fMin = record.fFloatMin;
        } else if (!QGetFeaturesThread::ReadRange(camera.Get(), name.constData(), fValue, fMax, fMin)) {
            return strText;
        }
        strText += QFeatureDescription::FloatRange(fMin, fMax);
    } else if (strTag == QLatin1String("Enumeration")) {
        // An entry without a condition element is offered; one whose condition fails is passed
        // over and the next is tried. The list ends early when AppendEnumEntry returns false.
        for (QDomElement entry = pElement->firstChildElement(QStringLiteral("EnumEntry")); !entry.isNull();
             entry = entry.nextSiblingElement(QStringLiteral("EnumEntry"))) {
            const QDomElement implemented = entry.firstChildElement(QStringLiteral("pIsImplemented"));
            if (!implemented.isNull() && !m_panel.IsFeatureImplemented(implemented.text()))
                continue;
            const QDomElement available = entry.firstChildElement(QStringLiteral("pIsAvailable"));
            if (!available.isNull() && !m_panel.IsFeatureAvailable(available.text()))
                continue;
            if (!QFeatureDescription::AppendEnumEntry(strText, entry))
                break;
        }
    }
    return strText;
}
