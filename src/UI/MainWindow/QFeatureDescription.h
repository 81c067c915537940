// The HTML of the Feature dock's description pane and value tooltips: the
// feature's name, description and attributes from the XML, highlighted, then
// what is known of its value (range, increment, enumeration entries). The
// panel reads the values; this class only formats, so it can be tested on
// a bare element.
#ifndef QFEATUREDESCRIPTION_H
#define QFEATUREDESCRIPTION_H

#include <QColor>
#include <QDomElement>
#include <QString>

class QFeatureXmlModel;

class QFeatureDescription
{
public:
    // Escapes the text for HTML, spaces and line breaks included.
    static void stringToHtmlFilter(QString& strText);
    // Wraps the text in a bold span of that colour.
    static void stringToHtmlB(QString& strText, QColor color);
    // The text with a line break, escaped and in the highlight colour.
    static QString Highlighted(const QString& strText);
    // Characters of a device text the pane shows; a longer one is cut and
    // ends in an ellipsis.
    static const int kMaxShownText = 64 * 1024;
    // The text as the pane shows it: whole, or its start and an ellipsis,
    // kMaxShownText characters in all.
    static QString Shown(const QString& strText);
    // The whole description; strValueInfo comes last.
    static QString DocText(QFeatureXmlModel& model, QDomElement* pElement, const QString& strValueInfo);
    // The start of the value part: a line break.
    static QString ValueInfoStart();
    static QString IntegerRange(long long nMin, long long nMax);
    static QString IntegerInc(qint64 nInc);
    static QString FloatRange(float fMin, float fMax);
    static QString EnumEntry(const QDomElement& entry);
    // Appends the entry to a value part; once that holds kMaxShownText
    // characters, appends an ellipsis instead and returns false: the list
    // ends there.
    static bool AppendEnumEntry(QString& strText, const QDomElement& entry);
};

#endif
