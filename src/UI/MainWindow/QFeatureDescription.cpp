/*
 * Turns feature properties, value limits and enum entries into HTML fragments for display. Device
 * text passes through Shown, which limits its length, then stringToHtmlFilter, which escapes it,
 * and, for highlighted values, stringToHtmlB, which wraps it in a coloured span. DocText builds
 * the main text and appends the value details unchanged, so those must already be HTML, as the
 * range, increment and enum helpers return them.
 */
#include "QFeatureDescription.h"

#include "QFeatureXmlModel.h"

namespace {

const QColor kHighlight(62, 134, 227);

} // namespace

void QFeatureDescription::stringToHtmlFilter(QString& strText)
{
    // The ampersand must go first, or the entities made below would be escaped again: "<" would
    // end as "&amp;lt;". The <br> tags come after the angle brackets for the same reason.
    strText.replace(QLatin1String("&"), QLatin1String("&amp;"));
    strText.replace(QLatin1String(">"), QLatin1String("&gt;"));
    strText.replace(QLatin1String("<"), QLatin1String("&lt;"));
    strText.replace(QLatin1String("\""), QLatin1String("&quot;"));
    strText.replace(QLatin1String("'"), QLatin1String("&#39;"));
    strText.replace(QLatin1String(" "), QLatin1String("&nbsp;"));
    strText.replace(QLatin1String("\n"), QLatin1String("<br>"));
    strText.replace(QLatin1String("\r"), QLatin1String("<br>"));
}

void QFeatureDescription::stringToHtmlB(QString& strText, QColor color)
{
    // Two hex digits per channel, padded with zero: 62, 134, 227 gives 3e86e3.
    const QString strColor = QStringLiteral("%1%2%3")
                                 .arg(color.red(), 2, 16, QLatin1Char('0'))
                                 .arg(color.green(), 2, 16, QLatin1Char('0'))
                                 .arg(color.blue(), 2, 16, QLatin1Char('0'));
    strText = QStringLiteral("<span style=\" color:#%1; font-family:Microsoft yahei ;font-weight:bold\">%2</span>")
                  .arg(strColor.toLower(), strText);
}

QString QFeatureDescription::Highlighted(const QString& strText)
{
    // The text is cut before the line break is added and before escaping, so the break survives
    // and no entity is split. The span comes last, or its own tags would be escaped.
    QString s = Shown(strText) + QLatin1Char('\n');
    stringToHtmlFilter(s);
    stringToHtmlB(s, kHighlight);
    return s;
}

QString QFeatureDescription::Shown(const QString& strText)
{
    if (strText.size() <= kMaxShownText)
        return strText;
    // One unit is left for the ellipsis, so the result never exceeds kMaxShownText UTF-16 units.
    int nKept = kMaxShownText - 1;
    // Never half a character outside the basic plane.
    if (strText.at(nKept - 1).isHighSurrogate())
        --nKept;
    return strText.left(nKept) + QChar(0x2026);
}

QString QFeatureDescription::DocText(QFeatureXmlModel& model, QDomElement* pElement, const QString& strValueInfo)
{
    if (!pElement)
        return QString();
    const QString strName = model.GetFeatureName(pElement);
    // The blank line is added after the cut, so a long description cannot lose it.
    QString strDescription = Shown(model.GetFeatureDescription(pElement)) + QStringLiteral("\n\n");
    stringToHtmlFilter(strDescription);
    // One substitution for all parts: a "%1" inside a device text stays as
    // it is.
    return QStringLiteral("%1%2Node Name:%3Type:%4Name Space:%5Visibility:%6Streamable:%7%8")
        .arg(Highlighted(strName), strDescription, Highlighted(strName), Highlighted(model.GetFeatureType(pElement)),
             Highlighted(model.GetFeatureNameSpace(pElement)), Highlighted(model.GetFeatureVisibility(pElement)),
             Highlighted(model.GetFeatureStreamable(pElement)), strValueInfo);
}

QString QFeatureDescription::ValueInfoStart()
{
    QString strText = QStringLiteral("\n");
    stringToHtmlFilter(strText);
    return strText;
}

QString QFeatureDescription::IntegerRange(long long nMin, long long nMax)
{
    return QStringLiteral("Min:%1Max:%2").arg(Highlighted(QString::number(nMin)), Highlighted(QString::number(nMax)));
}

QString QFeatureDescription::IntegerInc(qint64 nInc)
{
    return QStringLiteral("Inc:%1").arg(Highlighted(QString::number(nInc)));
}

QString QFeatureDescription::FloatRange(float fMin, float fMax)
{
    // Six significant digits hide the noise of widening a float: 0.1f shows as 0.1, not
    // 0.10000000149.
    return QStringLiteral("Min:%1Max:%2")
        .arg(Highlighted(QString::number(static_cast<double>(fMin), 'g', 6)),
             Highlighted(QString::number(static_cast<double>(fMax), 'g', 6)));
}

QString QFeatureDescription::EnumEntry(const QDomElement& entry)
{
    const QString strEntry = entry.attribute(QStringLiteral("Name"));
    const QString strNameSpace = entry.attribute(QStringLiteral("NameSpace"));
    const QDomElement visibility = entry.firstChildElement(QStringLiteral("Visibility"));
    // Only a missing element counts as Beginner; one that is present but empty shows as empty.
    const QString strVisibility = visibility.isNull() ? QStringLiteral("Beginner") : visibility.text();
    const QString strValue = entry.firstChildElement(QStringLiteral("Value")).text();
    return QStringLiteral("%1Enum Entry Name:%2Enum Entry Value:%3Name Space:%4Visibility:%5")
        .arg(Highlighted(QStringLiteral("\n") + strEntry), Highlighted(strEntry), Highlighted(strValue),
             Highlighted(strNameSpace), Highlighted(strVisibility));
}

bool QFeatureDescription::AppendEnumEntry(QString& strText, const QDomElement& entry)
{
    // The length counts markup too and is checked before appending, so the last entry may run past
    // the limit. False tells the caller to stop; each further call would add another ellipsis.
    if (strText.size() >= kMaxShownText) {
        strText += Highlighted(QStringLiteral("\n") + QChar(0x2026));
        return false;
    }
    strText += EnumEntry(entry);
    return true;
}
