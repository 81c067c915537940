// The description pane's HTML on a bare element: device text is escaped
// and never taken as a format argument.
#include "QFeatureDescription.h"
#include "QFeatureXmlModel.h"

#include <QtTest>

class tst_FeatureDescription : public QObject
{
    Q_OBJECT
private slots:
    void docText();
    void enumEntry();
    void longTextIsCut_data();
    void longTextIsCut();
    void longEntryListIsCut();
};

void tst_FeatureDescription::docText()
{
    QDomDocument doc;
    // The parser turns the entities into plain characters, so the element's text is "a <b> %1 c".
    // The %1 is there to catch a later arg() call that would replace it.
    QVERIFY(doc.setContent(QStringLiteral(
        "<RegisterDescription><Integer Name='Gain'><Description>a &lt;b&gt; %1 c</Description>"
        "<Visibility>Expert</Visibility></Integer></RegisterDescription>")));
    QFeatureXmlModel model;
    model.Bind(doc);
    QDomElement element;
    QVERIFY(model.GetDomElementNode(QStringLiteral("Gain"), element));
    const QString strHtml = QFeatureDescription::DocText(model, &element, QStringLiteral("<i>tail</i>"));
    // Spaces become &nbsp; and the angle brackets are escaped again, while %1 comes through
    // unchanged.
    QVERIFY(strHtml.contains(QStringLiteral("a&nbsp;&lt;b&gt;&nbsp;%1&nbsp;c<br><br>")));
    QVERIFY(strHtml.contains(QStringLiteral("Visibility:") + QFeatureDescription::Highlighted(QStringLiteral("Expert"))));
    // The last argument is HTML already, so it is appended as it stands and not escaped.
    QVERIFY(strHtml.endsWith(QStringLiteral("<i>tail</i>")));
    QCOMPARE(QFeatureDescription::Highlighted(QStringLiteral("x y")),
             QStringLiteral("<span style=\" color:#3e86e3; font-family:Microsoft yahei ;font-weight:bold\">"
                            "x&nbsp;y<br></span>"));
}

void tst_FeatureDescription::enumEntry()
{
    QDomDocument doc;
    // The entry has no Visibility element, so the text must fall back to Beginner.
    QVERIFY(doc.setContent(QStringLiteral("<EnumEntry Name='On' NameSpace='Custom'><Value>1</Value></EnumEntry>")));
    const QString strHtml = QFeatureDescription::EnumEntry(doc.documentElement());
    QVERIFY(strHtml.contains(QStringLiteral("Enum Entry Value:") + QFeatureDescription::Highlighted(QStringLiteral("1"))));
    QVERIFY(strHtml.endsWith(QStringLiteral("Visibility:") + QFeatureDescription::Highlighted(QStringLiteral("Beginner"))));
}

void tst_FeatureDescription::longTextIsCut_data()
{
    QTest::addColumn<int>("nLength");
    QTest::addColumn<bool>("bCut");
    const int nMax = QFeatureDescription::kMaxShownText;
    // The two rows around the limit fix it as inclusive: a text of exactly kMaxShownText
    // characters stays whole, and one more character causes a cut.
    QTest::newRow("64 KiB") << nMax << false;
    QTest::newRow("one more") << nMax + 1 << true;
    QTest::newRow("20 MB") << 20 * 1024 * 1024 << true;
}

void tst_FeatureDescription::longTextIsCut()
{
    // A device's description text, and its name, reach the pane as at
    // most 64 KiB, the cut marked by an ellipsis.
    QFETCH(int, nLength);
    QFETCH(bool, bCut);
    // A single repeated letter without spaces or markup keeps its length through escaping, so
    // lengths and counts can be compared directly.
    const QString strLong(nLength, QLatin1Char('d'));
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("RegisterDescription"));
    doc.appendChild(root);
    QDomElement feature = doc.createElement(QStringLiteral("Integer"));
    feature.setAttribute(QStringLiteral("Name"), QStringLiteral("Gain"));
    root.appendChild(feature);
    QDomElement description = doc.createElement(QStringLiteral("Description"));
    description.appendChild(doc.createTextNode(strLong));
    feature.appendChild(description);
    QFeatureXmlModel model;
    model.Bind(doc);
    QDomElement element;
    QVERIFY(model.GetDomElementNode(QStringLiteral("Gain"), element));
    const QString strHtml = QFeatureDescription::DocText(model, &element, QString());
    // The ellipsis counts towards the limit. A text one character too long shows kMaxShownText - 1
    // letters and U+2026, which is kMaxShownText characters again.
    const QString strShown = bCut ? QString(QFeatureDescription::kMaxShownText - 1, QLatin1Char('d')) + QChar(0x2026)
                                  : strLong;
    QVERIFY(strHtml.contains(strShown + QStringLiteral("<br><br>")));
    // The allowance of 4096 characters is for the markup around the text. Without this check a
    // full copy of the text elsewhere in the HTML would go unnoticed.
    QVERIFY(strHtml.size() < QFeatureDescription::kMaxShownText + 4096);
    // The span's own style contains the letter d as well, equally often on both sides, so any
    // difference comes from the text. It also shows that text already cut is not cut a second
    // time.
    QCOMPARE(QFeatureDescription::Highlighted(strLong).count(QLatin1Char('d')),
             QFeatureDescription::Highlighted(strShown).count(QLatin1Char('d')));
    // A character outside the basic plane is never split.
    const QString strWide = QString(QFeatureDescription::kMaxShownText - 2, QLatin1Char('d')) +
                            QString::fromUcs4(U"\U0001F600") + QStringLiteral("tail");
    // The emoji takes two UTF-16 units, which makes the input kMaxShownText + 2 units long.
    // Keeping kMaxShownText - 1 units would leave half of the pair, so one unit fewer is kept
    // before the ellipsis.
    QCOMPARE(QFeatureDescription::Shown(strWide),
             QString(QFeatureDescription::kMaxShownText - 2, QLatin1Char('d')) + QChar(0x2026));
}

void tst_FeatureDescription::longEntryListIsCut()
{
    // 100000 entries: the pane lists as many as fit in 64 KiB, then an
    // ellipsis; a short list stays whole.
    QString strXml = QStringLiteral("<Enumeration Name='E'>");
    // arg() replaces both %1 marks with the same number, so entry V7 has the value 7.
    for (int i = 0; i < 100000; ++i)
        strXml += QStringLiteral("<EnumEntry Name='V%1'><Value>%1</Value></EnumEntry>").arg(i);
    QDomDocument doc;
    QVERIFY(doc.setContent(strXml + QStringLiteral("</Enumeration>")));
    QString strText = QFeatureDescription::ValueInfoStart();
    int nListed = 0;
    // strText grows with each entry until AppendEnumEntry returns false, so nListed counts just
    // the entries it accepted.
    for (QDomElement entry = doc.documentElement().firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        if (!QFeatureDescription::AppendEnumEntry(strText, entry))
            break;
        ++nListed;
    }
    // An entry holds at least two highlighted spans of more than 80 characters each, so fewer than
    // 1000 fit in 64 KiB. The range is wide so that small changes to the markup do not break the
    // test.
    QVERIFY2(nListed > 10 && nListed < 1000, qPrintable(QString::number(nListed)));
    QVERIFY(strText.size() < QFeatureDescription::kMaxShownText + 2048);
    // The refusing call is the one that adds the ellipsis, so the caller has nothing to append
    // after the loop.
    QVERIFY(strText.endsWith(QFeatureDescription::Highlighted(QStringLiteral("\n") + QChar(0x2026))));
    QString strShort;
    // Starting from an empty string, the first entry is added exactly as EnumEntry gives it, with
    // no separator or ellipsis.
    QVERIFY(QFeatureDescription::AppendEnumEntry(strShort, doc.documentElement().firstChildElement()));
    QCOMPARE(strShort, QFeatureDescription::EnumEntry(doc.documentElement().firstChildElement()));
}

QTEST_GUILESS_MAIN(tst_FeatureDescription)
#include "tst_FeatureDescription.moc"
