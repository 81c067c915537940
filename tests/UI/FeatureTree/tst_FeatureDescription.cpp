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
};

void tst_FeatureDescription::docText()
{
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral(
        "<RegisterDescription><Integer Name='Gain'><Description>a &lt;b&gt; %1 c</Description>"
        "<Visibility>Expert</Visibility></Integer></RegisterDescription>")));
    QFeatureXmlModel model;
    model.Bind(doc);
    QDomElement element;
    QVERIFY(model.GetDomElementNode(QStringLiteral("Gain"), element));
    const QString strHtml = QFeatureDescription::DocText(model, &element, QStringLiteral("<i>tail</i>"));
    QVERIFY(strHtml.contains(QStringLiteral("a&nbsp;&lt;b&gt;&nbsp;%1&nbsp;c<br><br>")));
    QVERIFY(strHtml.contains(QStringLiteral("Visibility:") + QFeatureDescription::Highlighted(QStringLiteral("Expert"))));
    QVERIFY(strHtml.endsWith(QStringLiteral("<i>tail</i>")));
    QCOMPARE(QFeatureDescription::Highlighted(QStringLiteral("x y")),
             QStringLiteral("<span style=\" color:#3e86e3; font-family:Microsoft yahei ;font-weight:bold\">"
                            "x&nbsp;y<br></span>"));
}

void tst_FeatureDescription::enumEntry()
{
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<EnumEntry Name='On' NameSpace='Custom'><Value>1</Value></EnumEntry>")));
    const QString strHtml = QFeatureDescription::EnumEntry(doc.documentElement());
    QVERIFY(strHtml.contains(QStringLiteral("Enum Entry Value:") + QFeatureDescription::Highlighted(QStringLiteral("1"))));
    QVERIFY(strHtml.endsWith(QStringLiteral("Visibility:") + QFeatureDescription::Highlighted(QStringLiteral("Beginner"))));
}

QTEST_GUILESS_MAIN(tst_FeatureDescription)
#include "tst_FeatureDescription.moc"
