// The feature tree panel: its XML model and dependency tables on hand-made
// descriptions, and the tree, levels, search, editors, writes, re-reads,
// favourites and parameter files against the SDK layer's simulated cameras.
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFeaturesLoadSaveThread.h"
#include "QFeaturesWidget.h"
#include "QFunction.h"
#include "QIntegerParamSetCtrl.h"
#include "QLineEditEx.h"
#include "QLocalCfg.h"
#include "QPropertyComboBox.h"
#include "QPropertyLineEdit.h"
#include "QPropertyPushButton.h"
#include "QRenderInterface.h"
#include "QScrollAreaEx.h"
#include "QSearchWidget.h"
#include "QTreeWidgetEx.h"
#include "QTreeWidgetItemEx.h"
#include "ZiDovuzoRidavazTest.h"
#include "../StalledReads.h"
#include "SimulatedCameras.h"
#include "../../FifoWatchdog.h"

#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QHeaderView>
#include <QScrollBar>
#include <QApplication>
#include <QHelpEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>


namespace {

const char* const kColorSerial = "SIM10000002";
const char* const kMonoSerial = "SIM10000001";
const char* const kTwinSerial = "SIMQ0000002"; // a second colour camera, added by the test

QFeaturesWidget* NewPanel()
{
    try {
        return new QFeaturesWidget();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool WaitIdle(QFeaturesWidget* pPanel, int nMs = 20000)
{
    // Editors report through queued signals and a write re-reads after a
    // short timer: idle is no editor signal still queued, no re-read timer
    // running and no reader pass (or merged request) left.
    return QTest::qWaitFor(
        [pPanel] {
            QCoreApplication::sendPostedEvents(pPanel, QEvent::MetaCall);
            return !pPanel->IsReReadPending() && !pPanel->IsReaderBusy();
        },
        nMs);
}

QDomDocument Doc(const char* pXml)
{
    QDomDocument doc;
    doc.setContent(QByteArray(pXml));
    return doc;
}

QByteArray ReadFile(const QString& strPath)
{
    QFile f(strPath);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

void WriteFile(const QString& strPath, const QByteArray& bytes)
{
    QFile f(strPath);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

bool IsFifo(const QString& strPath)
{
    struct stat st;
    return ::lstat(QFile::encodeName(strPath).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

QByteArray Nested(const char* pRoot, int nDepth)
{
    QByteArray text = QByteArray("<?xml version=\"1.0\"?><") + pRoot + ">";
    for (int i = 0; i < nDepth; ++i)
        text += "<Feature>";
    for (int i = 0; i < nDepth; ++i)
        text += "</Feature>";
    return text + "</" + pRoot + ">";
}

// A description with the reference shapes the tables are built from.
const char* const kModelXml = R"(<?xml version="1.0"?>
<RegisterDescription>
  <Category Name="Root"><pFeature>Main</pFeature></Category>
  <Category Name="Main"><pFeature>Gain</pFeature><pFeature>K</pFeature></Category>
  <Float Name="Gain" NameSpace="Custom">
    <Description>Gain "in" dB</Description>
    <pValue>GainReg</pValue>
  </Float>
  <IntReg Name="GainReg"><pInvalidator>W</pInvalidator></IntReg>
  <Integer Name="K"><pValue>R</pValue></Integer>
  <IntReg Name="R"><pInvalidator>W</pInvalidator></IntReg>
  <Integer Name="W"><Inc>4</Inc><pValue>WReg</pValue></Integer>
  <Integer Name="X"><pValue>W</pValue></Integer>
  <Integer Name="Y"><pValue>YConv</pValue></Integer>
  <IntConverter Name="YConv"><pValue>W</pValue></IntConverter>
  <Integer Name="HexInc"><Inc>0x10</Inc></Integer>
  <Integer Name="ByValue"><pValue>W</pValue></Integer>
  <Integer Name="NoInc"><pValue>Plain</pValue></Integer>
  <IntReg Name="Plain"/>
  <Integer Name="LoopA"><pValue>LoopB</pValue><pMin>LoopB</pMin></Integer>
  <Integer Name="LoopB"><pValue>LoopA</pValue></Integer>
  <Integer Name="Self"><pInc>SelfKnife</pInc></Integer>
  <IntSwissKnife Name="SelfKnife"><pVariable Name="V">Self</pVariable></IntSwissKnife>
  <Enumeration Name="Mode">
    <EnumEntry Name="Gain"><Value>1</Value></EnumEntry>
    <EnumEntry Name="Off"><Value>0</Value></EnumEntry>
  </Enumeration>
  <Boolean Name="Dup"><Visibility>Guru</Visibility></Boolean>
  <Boolean Name="Dup"><Visibility>Expert</Visibility></Boolean>
  <Command Name="Hidden"><Visibility>Invisible</Visibility></Command>
</RegisterDescription>
)";

} // namespace

class TestFeatureTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // XML model and tables on hand-made descriptions (no camera)
    void elementMapAndGetters();
    void integerTexts_data();
    void integerTexts();
    void incrementByValueChain_data();
    void incrementByValueChain();
    void invalidatorLists_data();
    void invalidatorLists();
    void descriptionEscapesDeviceText();

    // the panel against simulated cameras
    void treeFromEachModel_data();
    void treeFromEachModel();
    void unknownCameraIdKeepsTheTree();
    void refreshTitlesTheRoot();
    void userLevelsAndSearch();
    void typedEditors_data();
    void typedEditors();
    void editorsForUnusualRecords();
    void recordsNeverWaitOnCamera();
    void closeLeavesStalledPassBehind();
    void writeReReadsDependents();
    void refusedWriteShowsCameraValue();
    void reReadRequestsDuringPassAreMerged();
    void quickWritesGiveOneReRead();
    void replacedEditorSignalIsHarmless();
    void descriptionShowsRange();
    void grabbingLocksTransportFeatures();
    void treeFitsTheDock_data();
    void treeFitsTheDock();
    void packetSizeAdvice_data();
    void packetSizeAdvice();
    void commandRules();

    // favourites
    void favouritesRoundTrip();
    void favouritesReadForm();
    void unreadableFavouritesFileIsKept();
    void hostileFeatureFiles_data();
    void hostileFeatureFiles();

    // parameter files
    void parameterFileSaveAndLoad();
    void parameterFileRefusals();
    void parameterValuesInTheirOwnForm_data();
    void parameterValuesInTheirOwnForm();
    void ownParameterFileLoadsCompleted();
    void parameterFileEscapes();
    void parameterFileWithByteOrderMark();

private:
    QTemporaryDir m_dir;
    SimulatedCameraSession m_session;
    long m_lColor = -1;
};

void TestFeatureTree::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFeaturesWidget::SetFavoritesDir(m_dir.path());
    m_lColor = m_session.Start(m_dir.path(), kColorSerial, "Colour Cam");
    QVERIFY(m_lColor > 0);
}

void TestFeatureTree::init()
{
    g_messages.clear();
    QFile::remove(QFeaturesWidget::FavoritesFilePath());
    QFile::remove(QFeaturesWidget::FavoritesFilePath() + ".bad");
    QLocalCfg::Instance()->SetUserLevel(0);
}

void TestFeatureTree::cleanup()
{
    jasdk_test_reset();
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    if (camera)
        camera->XML_TLParamsLock(false);
}

void TestFeatureTree::cleanupTestCase()
{
    m_session.Stop();
}

// ---- XML model --------------------------------------------------------------------------------

void TestFeatureTree::elementMapAndGetters()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->BindDocument(Doc(kModelXml));

    QDomElement e;
    // The later of two elements with one name wins; entries never enter.
    QVERIFY(panel->GetDomElementNode("Dup", e));
    QCOMPARE(panel->GetFeatureVisibility(&e), QString("Expert"));
    QVERIFY(panel->GetDomElementNode("Gain", e));
    QCOMPARE(e.tagName(), QString("Float"));
    QVERIFY(!panel->GetDomElementNode("Off", e));

    QCOMPARE(panel->GetFeatureDescription(&e), QString("Gain 'in' dB"));
    QCOMPARE(panel->GetFeatureNameSpace(&e), QString("Custom"));
    QCOMPARE(panel->GetFeatureStreamable(&e), QString("Yes"));
    QVERIFY(panel->GetDomElementNode("K", e));
    QCOMPARE(panel->GetFeatureNameSpace(&e), QString("Standard"));
    QCOMPARE(panel->GetFeatureVisibility(&e), QString("Beginner"));
    QCOMPARE(panel->GetFeatureVisibility(nullptr), QString());

    QVERIFY(panel->IsFeatureVisibility("K"));
    QVERIFY(!panel->IsFeatureVisibility("Hidden"));
    QVERIFY(!panel->IsFeatureVisibility("NoSuchNode"));
    QVERIFY(!panel->IsFeatureVisibility(""));

    // Without a camera every condition read fails; an empty one holds.
    QVERIFY(panel->IsFeatureImplemented(""));
    QVERIFY(!panel->IsFeatureLocked(""));
    QVERIFY(!panel->IsFeatureAvailable("W"));
}

void TestFeatureTree::integerTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("0x1F") << "0x1F" << 31;
    QTest::newRow("upper-case prefix") << "0X1F" << 0;
    QTest::newRow("decimal") << "12" << 12;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestFeatureTree::integerTexts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(QFeaturesWidget::QString2Int(text), value);
}

void TestFeatureTree::incrementByValueChain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("inc");
    QTest::newRow("Inc 4") << "W" << true << qint64(4);
    QTest::newRow("Inc 0x10 is not decimal") << "HexInc" << true << qint64(0);
    QTest::newRow("pValue defers to its target") << "ByValue" << true << qint64(4);
    QTest::newRow("failed pInc gives 1") << "Self" << true << qint64(1);
    QTest::newRow("chain without increment") << "NoInc" << false << qint64(-7);
    QTest::newRow("cyclic pValue chain ends") << "LoopA" << false << qint64(-7);
    QTest::newRow("unknown name") << "Nothing" << false << qint64(-7);
}

void TestFeatureTree::incrementByValueChain()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(qint64, inc);
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->BindDocument(Doc(kModelXml));
    qint64 nInc = -7;
    QCOMPARE(panel->GetInterIncByPValue(name, nInc), found);
    QCOMPARE(nInc, inc);
}

void TestFeatureTree::invalidatorLists_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("reRead");
    // W is the pInvalidator of K's and Gain's registers: writing W re-reads
    // them; Y's converter names W as its value, so Y follows too.
    QTest::newRow("invalidator of a register") << "W" << QStringList{"Gain", "K", "W", "Y"};
    QTest::newRow("nothing depends on it") << "K" << QStringList{"K"};
    QTest::newRow("acquisition commands") << "AcquisitionStart" << QStringList{"AcquisitionStart", "AcquisitionStop"};
    QTest::newRow("packet sizes")
        << "GevSCPSPacketSize" << QStringList{"DeviceStreamChannelPacketSize", "GevSCPSPacketSize"};
}

void TestFeatureTree::invalidatorLists()
{
    QFETCH(QString, written);
    QFETCH(QStringList, reRead);
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    // The walks over cyclic references (LoopA/LoopB, Self/SelfKnife) end.
    panel->BindDocument(Doc(kModelXml));
    QStringList list = panel->GetFeatureInvalidatorList(written);
    QCOMPARE(list.size(), QSet<QString>(list.begin(), list.end()).size()); // each name once
    list.sort();
    QCOMPARE(list, reRead);

    // Self's increment refers back to Self: its list ends, without Self.
    QList<QString> invalidators, variables;
    panel->GenerateInvalidatorListByProperty("SelfKnife", invalidators, variables);
    QCOMPARE(variables, QList<QString>{"Self"});
}

void TestFeatureTree::descriptionEscapesDeviceText()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->BindDocument(Doc(R"(<?xml version="1.0"?><RegisterDescription>
        <Integer Name="T"><Description>a&lt;b &amp; %1 "q"&#13;
</Description></Integer></RegisterDescription>)"));
    QDomElement e;
    QVERIFY(panel->GetDomElementNode("T", e));
    const QString strDoc = panel->GetFeatureDocText(&e);
    // Markup from the device shows literally, "%1" stays as it is, CR LF
    // gives two breaks and the description's own end two more.
    QVERIFY2(strDoc.contains("a&lt;b&nbsp;&amp;&nbsp;%1&nbsp;&#39;q&#39;<br><br><br><br>Node Name:"), qPrintable(strDoc));
    QVERIFY(strDoc.contains("Type:<span style=\" color:#3e86e3; font-family:Microsoft yahei ;font-weight:bold\">Integer<br></span>"));
    QVERIFY(strDoc.endsWith("Streamable:<span style=\" color:#3e86e3; font-family:Microsoft yahei ;font-weight:bold\">Yes<br></span><br>"));
}

// ---- the panel against simulated cameras ------------------------------------------------------

void TestFeatureTree::treeFromEachModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("host");
    QTest::newRow("mono") << "mono" << 90;
    QTest::newRow("color") << "color" << 91;
    QTest::newRow("line") << "line" << 92;
    QTest::newRow("minimal") << "minimal" << 93;
    QTest::newRow("hdrshuter") << "hdrshuter" << 94;
    QTest::newRow("cyclic") << "cyclic" << 95;
}

void TestFeatureTree::treeFromEachModel()
{
    QFETCH(QString, model);
    QFETCH(int, host);
    const QByteArray serial = "SIMQ1" + model.toLatin1().left(6);
    const QByteArray group = "[Tree" + model.toLatin1() + "]\nModel=" + model.toLatin1() +
                             "\nTransport=GigE\nSerial=" + serial + "\nIP=192.168.10." + QByteArray::number(host) +
                             "\nMAC=00:1A:2B:99:00:" + QByteArray::number(host) + "\nMask=255.255.255.0\nHostInterface=192.168.10.5\n";
    QCOMPARE(jasdk_test_add_device(group.constData()), JA_OK);
    const long lId = OpenCamera(serial.constData(), "Model Cam");
    QVERIFY(lId > 0);

    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(lId);
    QVERIFY(WaitIdle(panel.data()));
    QTreeWidgetEx* pTree = panel->GetTree();
    QCOMPARE(pTree->topLevelItemCount(), 2);
    QCOMPARE(pTree->topLevelItem(0)->text(0), QString("Favorites"));
    QCOMPARE(pTree->topLevelItem(1)->text(0), QString("Model Cam"));
    QVERIFY(panel->GetItemByName("Width", false));
    QVERIFY(panel->GetItemByName("AcquisitionControl", false));
    QVERIFY(panel->GetSearchButton()->isEnabled());

    if (model == "cyclic") {
        // LoopA contains LoopB, which lists LoopA again: that one is an item
        // without members, and the build ended.
        QTreeWidgetItemEx* pInner = panel->GetItemByName("LoopA", false);
        QVERIFY2(pInner, qPrintable(panel->GetTreeFeatureNames().join(",")));
        QCOMPARE(pInner->childCount(), 0);
        QCOMPARE(static_cast<QTreeWidgetItemEx*>(pInner->parent())->GetXMLNodeName(), QString("LoopB"));
        QVERIFY(panel->GetItemByName("CycleValue", false));
        QVERIFY(!panel->GetFeatureInvalidatorList("CycleValue").isEmpty());
    }
    if (model != "minimal" && model != "cyclic") {
        // A category inside a category, and nodes that are no features.
        QTreeWidgetItemEx* pTimer = panel->GetItemByName("TimerControl", false);
        QVERIFY(pTimer);
        QCOMPARE(static_cast<QTreeWidgetItemEx*>(pTimer->parent())->GetXMLNodeName(), QString("AcquisitionControl"));
        QVERIFY(panel->GetItemByName("TimerDuration", false)->parent() == pTimer);
        QVERIFY(panel->GetItemByName("TestPatternActive", false)->isHidden());
        QVERIFY(panel->GetItemByName("TestImageBlock", false)->isHidden());
        QVERIFY(!panel->GetItemByName("Width", false)->isHidden());
    }

    panel->OnCameraClose(lId);
    QCOMPARE(pTree->topLevelItemCount(), 0);
    QVERIFY(!panel->GetSearchButton()->isEnabled());
    QVERIFY(!panel->GetItemByName("Width", false));
    CloseCamera(lId);
}

void TestFeatureTree::unknownCameraIdKeepsTheTree()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    panel->OnCameraOpen(m_lColor + 1000);
    QCOMPARE(panel->GetCameraID(), m_lColor + 1000);
    QVERIFY(panel->GetItemByName("Width", false));
    QCOMPARE(panel->GetTree()->topLevelItemCount(), 2);
    // A refresh without the camera starts no read; the button comes back.
    QSignalSpy starts(panel->GetReader(), &QGetFeaturesThread::SigThreadStart);
    panel->OnBtnRefresh();
    QVERIFY(WaitIdle(panel.data()));
    QCOMPARE(starts.count(), 0);
}

void TestFeatureTree::refreshTitlesTheRoot()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    JA_CC_DEVICE_INFO stInfo;
    QVERIFY(FindDevice(kColorSerial, stInfo));
    const QString strVendor =
        QString::fromUtf8(reinterpret_cast<const char*>(stInfo.SpecialInfo.stGigEInfo.chManufacturerName));
    QVERIFY(!strVendor.isEmpty());

    // A camera added by address is named from a device record read afresh:
    // without a user-defined name, vendor and model, then the serial number.
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    camera->SetRemoteCamera(true);
    panel->RefreshFeatures();
    camera->SetRemoteCamera(false);
    QCOMPARE(panel->GetRootItem()->text(0), strVendor + " JAS-C2050GE (SIM10000002)");
    QVERIFY(WaitIdle(panel.data()));
    panel->RefreshFeatures();
    QCOMPARE(panel->GetRootItem()->text(0), QString("Colour Cam"));
    QVERIFY(WaitIdle(panel.data()));
    // Leaves are features again after the refresh.
    QCOMPARE(panel->GetItemByName("Width", false)->data(0, Qt::UserRole).toInt(),
             int(QFeaturesWidget::ITEM_FEATURE_LEAF));
}

void TestFeatureTree::userLevelsAndSearch()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QPropertyComboBox* pLevel = panel->GetUserLevelCombo();

    // Beginner hides Expert and Guru features; Guru shows them and is stored.
    pLevel->setCurrentIndex(2);
    QVERIFY(panel->GetItemByName("Gamma", false)->isHidden());       // Expert
    QVERIFY(panel->GetItemByName("DeviceReset", false)->isHidden()); // Guru
    QVERIFY(!panel->GetItemByName("Gain", false)->isHidden());
    QCOMPARE(QLocalCfg::Instance()->GetUserLevel(), 2);
    pLevel->setCurrentIndex(0);
    QVERIFY(!panel->GetItemByName("Gamma", false)->isHidden());
    QVERIFY(!panel->GetItemByName("DeviceReset", false)->isHidden());
    QCOMPARE(QLocalCfg::Instance()->GetUserLevel(), 0);
    QVERIFY(panel->GetItemByName("TLParamsLocked", false)->isHidden()); // Invisible

    // Trimmed, case-insensitive, in display or node name; parents shown and
    // expanded; typing alone changes nothing.
    QLineEditEx* pEdit = panel->GetSearchEdit();
    pEdit->setText("  gain ");
    QVERIFY(!panel->GetItemByName("Width", false)->isHidden());
    panel->OnBtnSearch();
    QVERIFY(!panel->GetItemByName("Gain", false)->isHidden());
    QVERIFY(!panel->GetItemByName("GainAuto", false)->isHidden());
    QVERIFY(!panel->GetItemByName("HDRGain", false)->isHidden());
    QVERIFY(panel->GetItemByName("Width", false)->isHidden());
    QVERIFY(panel->GetItemByName("AnalogControl", false)->isExpanded());
    // Display names are searched too.
    panel->OnFeaturesSearch("colour bars");
    QVERIFY(panel->GetItemByName("Width", false)->isHidden());
    panel->OnFeaturesSearch("Timer Duration (raw)");
    QVERIFY(!panel->GetItemByName("TimerDurationRaw", false)->isHidden());
    QVERIFY(panel->GetItemByName("TimerControl", false)->isExpanded());

    // An empty edit restores the level's view at once.
    pEdit->clear();
    QVERIFY(!panel->GetItemByName("Width", false)->isHidden());
    QVERIFY(!panel->GetItemByName("Gamma", false)->isHidden());
}

void TestFeatureTree::typedEditors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Boolean") << "GammaEnable" << "QPropertyComboBox" << "False" << true;
    QTest::newRow("Integer slider") << "Brightness" << "QIntegerParamSetCtrl" << "32" << true;
    QTest::newRow("Integer beyond 32 bits") << "FrameCounterPreset" << "QPropertyLineEdit" << "8589934592" << true;
    QTest::newRow("PureNumber") << "TimestampOffset" << "QPropertyLineEdit" << "0" << true;
    QTest::newRow("IPv4 address") << "GevCurrentIPAddress" << "QPropertyLineEdit" << "192.168.10.22" << false;
    QTest::newRow("subnet mask") << "GevPersistentSubnetMask" << "QPropertyLineEdit" << "255.255.255.0" << true;
    QTest::newRow("hex number") << "FrameSpecInfo_Reg" << "QPropertyLineEdit" << "0x" << true;
    QTest::newRow("read-only Integer") << "WidthMax" << "" << "1920" << false;
    QTest::newRow("Enumeration display name") << "TestPattern" << "QPropertyComboBox" << "Off" << true;
    QTest::newRow("Float") << "Gamma" << "QPropertyLineEdit" << "1.00" << true;
    QTest::newRow("StringReg") << "DeviceUserID" << "QPropertyLineEdit" << "" << true;
    QTest::newRow("read-only StringReg") << "DeviceModelName" << "QPropertyLineEdit" << "JAS-C2050GE" << false;
    QTest::newRow("Command") << "UserSetSave" << "QPropertyPushButton" << "Execute" << true;
    QTest::newRow("IntReg") << "GevMACAddrHigh_Reg" << "" << "IntRegValue" << true;
}

void TestFeatureTree::typedEditors()
{
    QFETCH(QString, name);
    QFETCH(QString, editor);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QTreeWidgetItemEx* pItem = panel->GetItemByName(name, false);
    QVERIFY(pItem);
    QWidget* pWidget = panel->GetTree()->itemWidget(pItem, 1);
    if (editor.isEmpty()) {
        QVERIFY(!pWidget);
        QCOMPARE(pItem->text(1), shown);
        return;
    }
    QVERIFY(pWidget);
    QCOMPARE(QString(pWidget->metaObject()->className()), editor);
    QCOMPARE(pWidget->isEnabled(), enabled);
    QString strShown;
    if (auto* pCombo = qobject_cast<QPropertyComboBox*>(pWidget))
        strShown = pCombo->currentText();
    else if (auto* pEdit = qobject_cast<QPropertyLineEdit*>(pWidget))
        strShown = pEdit->text();
    else if (auto* pCtrl = qobject_cast<QIntegerParamSetCtrl*>(pWidget))
        strShown = QString::number(pCtrl->GetValue());
    else if (auto* pButton = qobject_cast<QPropertyPushButton*>(pWidget))
        strShown = pButton->text();
    QVERIFY2(strShown.startsWith(shown), qPrintable(strShown));

    if (name == "TestPattern") {
        // Entries: display names, "0x" values, a condition that holds on the
        // colour camera.
        auto* pCombo = qobject_cast<QPropertyComboBox*>(pWidget);
        QCOMPARE(pCombo->count(), 4);
        QCOMPARE(pCombo->itemText(1), QString("Grey Ramp"));
        QCOMPARE(pCombo->itemText(2), QString("Colour Bars"));
        QCOMPARE(pCombo->itemData(3).toInt(), 16);
        QCOMPARE(pItem->text(0), QString("Test Pattern"));
    }
}

void TestFeatureTree::editorsForUnusualRecords()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));

    // A value that no usable entry carries selects nothing.
    _FEATURE_VALUE_ stValue;
    memset(&stValue, 0, sizeof(stValue));
    stValue.nAccessMode = 4;
    stValue.nEnumValue = 5;
    panel->OnUpdateFeatures("TestPattern", QVariant::fromValue(stValue), false);
    auto* pCombo = qobject_cast<QPropertyComboBox*>(panel->GetTree()->itemWidget(panel->GetItemByName("TestPattern", false), 1));
    QVERIFY(pCombo);
    QCOMPARE(pCombo->currentIndex(), -1);

    // An empty variant is an all-zero record: not implemented, hidden.
    panel->OnUpdateFeatures("Gain", QVariant(), false);
    QVERIFY(panel->GetItemByName("Gain", false)->isHidden());
    QVERIFY(!panel->GetTree()->itemWidget(panel->GetItemByName("Gain", false), 1));

    // A locked writable feature: editor and item disabled.
    stValue.nIntValue = 5;
    stValue.nIntMax = 10;
    QVERIFY(QCameraRef(QCameraContainer::Instance()->GetCamera(m_lColor))->SetEnumerationNodePropertyValue("TriggerMode", 0));
    panel->OnUpdateFeatures("TriggerSoftware", QVariant::fromValue(stValue), false);
    QWidget* pButton = panel->GetTree()->itemWidget(panel->GetItemByName("TriggerSoftware", false), 1);
    QVERIFY(pButton);
    QVERIFY(!pButton->isEnabled());
    QVERIFY(panel->GetItemByName("TriggerSoftware", false)->isDisabled());
}

void TestFeatureTree::recordsNeverWaitOnCamera()
{
    // The camera stops answering while the tree applies what its reader
    // read: the GUI thread reads nothing itself, so it goes on handling
    // events, and the editors come out as from an answering camera.
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    QSignalSpy records(panel->GetReader(), &QGetFeaturesThread::SigUpdataFeature);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QVERIFY(records.count() > 50);
    auto editorShown = [&](const char* pName) {
        QWidget* pWidget = panel->GetTree()->itemWidget(panel->GetItemByName(pName, false), 1);
        if (auto* pCombo = qobject_cast<QPropertyComboBox*>(pWidget))
            return pCombo->count() > 0 ? pCombo->currentText() + QString::number(pCombo->count()) : QString();
        if (auto* pEdit = qobject_cast<QPropertyLineEdit*>(pWidget))
            return pEdit->text() + panel->GetItemByName(pName, false)->toolTip(1);
        if (auto* pCtrl = qobject_cast<QIntegerParamSetCtrl*>(pWidget))
            return QString::number(pCtrl->GetValue()) + panel->GetItemByName(pName, false)->toolTip(1);
        return QString();
    };
    const QStringList names = {"TestPattern", "Brightness", "Gamma", "TriggerSoftware"};
    QStringList before;
    for (const QString& strName : names)
        before << editorShown(strName.toLatin1().constData());

    EventProbe probe;
    StalledReads stall(kColorSerial);
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    // Every record of the pass arrives again, as queued records do.
    for (const QList<QVariant>& args : qAsConst(records))
        QVERIFY(QMetaObject::invokeMethod(panel.data(), "OnUpdateFeatures", Qt::QueuedConnection,
                                          Q_ARG(QString, args.at(0).toString()), Q_ARG(QVariant, args.at(1)),
                                          Q_ARG(bool, args.at(2).toBool())));
    QCoreApplication::sendPostedEvents();
    QVERIFY(!stall.WatchdogFired());
    QVERIFY(probe.bHandled);
    QStringList after;
    for (const QString& strName : names)
        after << editorShown(strName.toLatin1().constData());
    QCOMPARE(after, before);

    // A new pass waits on the camera in the reader thread only (the pass's
    // loading dialog runs its own event loop meanwhile).
    probe.bHandled = false;
    bool bHandledWhileStalled = false;
    panel->UpdateFeatures(FEATURES_UPDATE_ALL, QString());
    QVERIFY(jasdk_test_wait_read_stalled(kColorSerial, 5000));
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    std::function<void()> check = [&] {
        if (!probe.bHandled && !stall.WatchdogFired()) {
            QTimer::singleShot(0, check);
            return;
        }
        bHandledWhileStalled = probe.bHandled && panel->IsReaderBusy() && !stall.WatchdogFired();
        stall.Release();
    };
    QTimer::singleShot(0, check);
    QVERIFY(WaitIdle(panel.data()));
    QVERIFY(bHandledWhileStalled);
    QStringList reread;
    for (const QString& strName : names)
        reread << editorShown(strName.toLatin1().constData());
    QCOMPARE(reread, before);
}

void TestFeatureTree::closeLeavesStalledPassBehind()
{
    // The camera stops answering for 3 s while the reader reads it, and the
    // panel is told it closed (the user disconnects, or the camera is lost),
    // then another camera is opened: the GUI thread waits for none of it.
    // What the old pass still reports is dropped; the new camera gets a
    // pass of its own once the old one has ended.
    const long lMono = OpenCamera("SIM10000001", "Mono Cam");
    QVERIFY(lMono > 0);
    struct Closer
    {
        long lId;
        ~Closer() { CloseCamera(lId); }
    } closer{lMono};
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QVERIFY(panel->GetItemByName("Gamma", false));

    StalledReads stall(kColorSerial);
    panel->UpdateFeatures(FEATURES_UPDATE_ALL, QString());
    QVERIFY(jasdk_test_wait_read_stalled(kColorSerial, 5000));
    GuiGapProbe probe;
    stall.ReleaseAfter(3000);
    int nItemsAfterClose = -1;
    bool bBusyAfterReopen = false;
    // From the event loop, as the window does it (the pass's loading dialog
    // may be running its own loop by then).
    QTimer::singleShot(100, panel.data(), [&] {
        panel->OnCameraClose(m_lColor);
        QTimer::singleShot(200, panel.data(), [&] {
            nItemsAfterClose = panel->GetTree()->topLevelItemCount();
            panel->OnCameraOpen(lMono);
            bBusyAfterReopen = panel->IsReaderBusy();
        });
    });
    QVERIFY(QTest::qWaitFor([&] { return bBusyAfterReopen; }, 10000));
    QCOMPARE(nItemsAfterClose, 0); // nothing of the old pass came back
    QVERIFY(WaitIdle(panel.data()));
    QVERIFY2(probe.Longest() < 500, qPrintable(QStringLiteral("the GUI thread stood still %1 ms").arg(probe.Longest())));
    QVERIFY(!stall.WatchdogFired());
    // The second camera's values, read after the stall.
    QTreeWidgetItem* pWidth = panel->GetItemByName("Width", false);
    QVERIFY(pWidth);
    auto* pEditor = qobject_cast<QIntegerParamSetCtrl*>(panel->GetTree()->itemWidget(pWidth, 1));
    QVERIFY(pEditor);
    long long nWidth = 0;
    QVERIFY(QCameraRef(QCameraContainer::Instance()->GetCamera(lMono))->GetIntegerNodePropertyValue("Width", &nWidth));
    QCOMPARE(static_cast<long long>(pEditor->GetValue()), nWidth);
}

void TestFeatureTree::writeReReadsDependents()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QSignalSpy spy(panel->GetReader(), &QGetFeaturesThread::SigUpdataFeature);

    // The raw Integer and the Float over its converter form a pair.
    QString strPartner;
    QVERIFY(panel->GetFeatureInPair("TimerDurationRaw", strPartner));
    QCOMPARE(strPartner, QString("TimerDuration"));

    auto* pCtrl = qobject_cast<QIntegerParamSetCtrl*>(
        panel->GetTree()->itemWidget(panel->GetItemByName("TimerDurationRaw", false), 1));
    QVERIFY(pCtrl);
    emit pCtrl->SigValueChanged("TimerDurationRaw", 250000);
    QVERIFY(WaitIdle(panel.data()));
    auto* pEdit = qobject_cast<QPropertyLineEdit*>(
        panel->GetTree()->itemWidget(panel->GetItemByName("TimerDuration", false), 1));
    QVERIFY(pEdit);
    QCOMPARE(pEdit->text(), QString("250.00"));
    QStringList read;
    for (const QList<QVariant>& args : spy)
        read << args.at(0).toString();
    QVERIFY(read.contains("TimerDuration"));
    QVERIFY(!read.contains("Width")); // only what the write invalidated
    QCOMPARE(g_messages.size(), 0);
}

void TestFeatureTree::refusedWriteShowsCameraValue()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    QVERIFY(camera->SetFloatNodePropertyValue("Gain", 2.0f));
    QCOMPARE(jasdk_test_refuse_write(kColorSerial, "Gain", JA_E_ACCESS_DENIED), JA_OK);

    panel->OnFloatNodeValueChanged("Gain", 7.5f);
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages[0].strText, QString("Failed to set the attribute value."));
    QVERIFY2(g_messages[0].strDetails.startsWith("Node 'Gain':failed to save value '7.5'. "),
             qPrintable(g_messages[0].strDetails));
    QCOMPARE(g_messages[0].nType, 1);
    QVERIFY(WaitIdle(panel.data()));
    auto* pEdit = qobject_cast<QPropertyLineEdit*>(panel->GetTree()->itemWidget(panel->GetItemByName("Gain", false), 1));
    QVERIFY(pEdit);
    QCOMPARE(pEdit->text(), QString("2.00"));

    // A refused value read still has the access mode: the feature keeps its
    // editor, which shows the empty record's 0 instead of the camera's value.
    long long nOld = 0;
    QVERIFY(camera->GetIntegerNodePropertyValue("Brightness", &nOld));
    QVERIFY(camera->SetIntegerNodePropertyValue("Brightness", 37));
    panel->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, "Brightness");
    QVERIFY(WaitIdle(panel.data()));
    auto brightness = [&] {
        return qobject_cast<QIntegerParamSetCtrl*>(
            panel->GetTree()->itemWidget(panel->GetItemByName("Brightness", false), 1));
    };
    QVERIFY(brightness());
    QCOMPARE(brightness()->GetValue(), 37);
    QCOMPARE(jasdk_test_refuse_read(kColorSerial, "Brightness", JA_E_ACCESS_DENIED), JA_OK);
    panel->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, "Brightness");
    QVERIFY(WaitIdle(panel.data()));
    QVERIFY(brightness());
    QVERIFY(brightness()->isEnabled());
    QCOMPARE(brightness()->GetValue(), 0);
    QVERIFY(camera->SetIntegerNodePropertyValue("Brightness", nOld));
}

void TestFeatureTree::reReadRequestsDuringPassAreMerged()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    // Spies first: the reader emits from its own thread, so a spy made after
    // the open can miss the start of the full pass on a loaded machine.
    QSignalSpy starts(panel->GetReader(), &QGetFeaturesThread::SigThreadStart);
    QSignalSpy values(panel->GetReader(), &QGetFeaturesThread::SigUpdataFeature);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(panel->IsReaderBusy()); // the full read is running
    panel->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, "Gamma");
    panel->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, "Brightness");
    QVERIFY(WaitIdle(panel.data()));
    // The full pass, then one pass with both requests.
    QTRY_COMPARE(starts.count(), 2);
    QStringList afterFirst;
    bool bSecond = false;
    int nWidth = 0;
    for (const QList<QVariant>& args : values) {
        const QString strName = args.at(0).toString();
        nWidth += strName == "Width";
        if (nWidth > 0 && strName == "Brightness")
            bSecond = true;
        afterFirst << strName;
    }
    QVERIFY(bSecond);
    QCOMPARE(afterFirst.count("Gamma"), 2);
    QCOMPARE(afterFirst.count("Brightness"), 2);
    QCOMPARE(afterFirst.count("Width"), 1);
}

void TestFeatureTree::quickWritesGiveOneReRead()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QSignalSpy values(panel->GetReader(), &QGetFeaturesThread::SigUpdataFeature);
    QSignalSpy starts(panel->GetReader(), &QGetFeaturesThread::SigThreadStart);
    panel->OnIntegerNodeValueChanged("Brightness", 40);
    // The second write comes while the first one's re-read still waits.
    QVERIFY(panel->IsReReadPending());
    QCoreApplication::processEvents();
    QCOMPARE(starts.count(), 0);
    panel->OnFloatNodeValueChanged("Gamma", 1.5f);
    QVERIFY(WaitIdle(panel.data()));
    QCOMPARE(starts.count(), 1);
    QStringList read;
    for (const QList<QVariant>& args : values)
        read << args.at(0).toString();
    QVERIFY(read.contains("Gamma"));
    QVERIFY(!read.contains("Brightness"));
}

void TestFeatureTree::replacedEditorSignalIsHarmless()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    QVERIFY(camera->SetEnumerationNodePropertyValue("GainAuto", 0));

    QPointer<QPropertyComboBox> pOld = qobject_cast<QPropertyComboBox*>(
        panel->GetTree()->itemWidget(panel->GetItemByName("GainAuto", false), 1));
    QVERIFY(pOld);
    // The signal is queued; a re-read replaces the editor before it lands.
    emit pOld->SigPropertyChanged("GainAuto", 1, pOld.data());
    panel->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, "Brightness");
    _FEATURE_VALUE_ stValue;
    memset(&stValue, 0, sizeof(stValue));
    stValue.nAccessMode = 4;
    panel->OnUpdateFeatures("GainAuto", QVariant::fromValue(stValue), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pOld);
    QVERIFY(WaitIdle(panel.data()));
    int nValue = -1;
    QVERIFY(camera->GetEnumerationNodePropertyValue("GainAuto", &nValue, nullptr, 0));
    QCOMPARE(nValue, 1); // the choice was still written
    QVERIFY(camera->SetEnumerationNodePropertyValue("GainAuto", 0));
}

void TestFeatureTree::descriptionShowsRange()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    panel->OnItemClicked(panel->GetItemByName("OffsetY", false), 0);
    const QString strText = panel->GetDescriptionPane()->toPlainText();
    QVERIFY2(strText.contains("Min:0"), qPrintable(strText));
    QVERIFY(strText.contains("Max:"));
    QVERIFY(strText.contains("Inc:2"));
    QVERIFY(strText.contains("Node Name:OffsetY"));

    panel->OnItemClicked(panel->GetItemByName("TestPattern", false), 0);
    const QString strEnum = panel->GetDescriptionPane()->toPlainText();
    QVERIFY(strEnum.contains("Enum Entry Name:ColorBars"));
    QVERIFY(strEnum.contains("Enum Entry Value:0x10"));

    panel->OnItemClicked(panel->GetFavoritesTopItem(), 0);
    QVERIFY(panel->GetDescriptionPane()->toPlainText().isEmpty());
    // Its scroll bars wear the library's images, as every other scroll area.
    QCOMPARE(panel->GetDescriptionPane()->styleSheet(), QScrollAreaEx::ScrollBarStyleSheet());
}

void TestFeatureTree::treeFitsTheDock_data()
{
    QTest::addColumn<int>("nWidth");
    // The Feature dock opens at its least width.
    QTest::newRow("default dock width") << 270;
    QTest::newRow("wider dock") << 420;
}

// At the dock's width every value editor lies whole inside the tree, with
// nothing to scroll sideways, and a name the column cuts short shows its
// whole text as a tooltip.
void TestFeatureTree::treeFitsTheDock()
{
    QFETCH(int, nWidth);
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->resize(nWidth, 900);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QTreeWidget* pTree = panel->GetTree();
    pTree->expandAll();
    QTest::qWait(50);
    QCoreApplication::processEvents();

    const QRect viewport = pTree->viewport()->rect();
    QCOMPARE(pTree->horizontalScrollBar()->maximum(), 0);
    const int nValueLeft = pTree->header()->sectionViewportPosition(1);
    QVERIFY2(nValueLeft + 100 <= viewport.right(), qPrintable(QString::number(nValueLeft)));
    int nEditors = 0;
    int nCut = 0;
    for (QTreeWidgetItemIterator it(pTree); *it; ++it) {
        QTreeWidgetItem* pItem = *it;
        bool bShown = true;
        for (QTreeWidgetItem* p = pItem; p; p = p->parent())
            bShown = bShown && !p->isHidden();
        if (!bShown)
            continue;
        const QString strName = pItem->text(0);
        if (QWidget* pEditor = pTree->itemWidget(pItem, 1)) {
            const QRect r = pEditor->geometry();
            QVERIFY2(r.left() >= nValueLeft && r.right() <= viewport.right(),
                     qPrintable(QStringLiteral("%1: editor at %2..%3, value column %4..%5")
                                    .arg(strName).arg(r.left()).arg(r.right()).arg(nValueLeft).arg(viewport.right())));
            ++nEditors;
        }
        // The name's place in the first column: the row from the indented
        // start to the column's edge.
        const QRect row = pTree->visualItemRect(pItem);
        if (row.top() < 0 || row.bottom() > viewport.bottom())
            continue;
        const QFontMetrics fm(pTree->font());
        const bool bCut = row.left() + fm.horizontalAdvance(strName) > nValueLeft - 4;
        if (!bCut)
            continue;
        ++nCut;
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(row.left() + 10, row.center().y()),
                        pTree->viewport()->mapToGlobal(QPoint(row.left() + 10, row.center().y())));
        QApplication::sendEvent(pTree->viewport(), &help);
        QTextDocument tip;
        tip.setHtml(QToolTip::text());
        QVERIFY2(QToolTip::isVisible() && tip.toPlainText() == strName,
                 qPrintable(strName + " shows \"" + tip.toPlainText() + "\""));
    }
    QToolTip::hideText();
    QVERIFY(nEditors > 20);
    if (nWidth == 270)
        QVERIFY(nCut > 0);
}

void TestFeatureTree::grabbingLocksTransportFeatures()
{
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    const QList<QString> locked = panel->GetTLParamsLockedList();
    for (const char* pName : {"Width", "PixelFormat", "GevSCPSPacketSize"})
        QVERIFY2(locked.contains(pName), pName);
    QVERIFY(!locked.contains("Gain"));

    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    auto editor = [&](const char* pName) {
        return panel->GetTree()->itemWidget(panel->GetItemByName(pName, false), 1);
    };
    QSignalSpy starts(panel->GetReader(), &QGetFeaturesThread::SigThreadStart);
    camera->XML_TLParamsLock(true); // what starting the stream does
    panel->OnCameraStartShot();
    QVERIFY(WaitIdle(panel.data()));
    QCOMPARE(starts.count(), 1);
    // Locked features read as RO: greyed (an integer shows its value only).
    for (const char* pName : {"Width", "PixelFormat", "GevSCPSPacketSize"}) {
        QVERIFY2(!editor(pName) || !editor(pName)->isEnabled(), pName);
        QVERIFY2(panel->GetItemByName(pName, false)->isDisabled(), pName);
    }
    QVERIFY(editor("Gain")->isEnabled());

    camera->XML_TLParamsLock(false);
    panel->OnCameraStopShot();
    QVERIFY(WaitIdle(panel.data()));
    for (const char* pName : {"Width", "PixelFormat", "GevSCPSPacketSize"}) {
        QVERIFY2(editor(pName) && editor(pName)->isEnabled(), pName);
        QVERIFY(!panel->GetItemByName(pName, false)->isDisabled());
    }
}

void TestFeatureTree::packetSizeAdvice_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("advice");
    QTest::newRow("500 below") << -500 << false;
    QTest::newRow("500 above") << 500 << false;
    QTest::newRow("504 below") << -504 << true;
    QTest::newRow("504 above") << 504 << true;
}

void TestFeatureTree::packetSizeAdvice()
{
    QFETCH(int, offset);
    QFETCH(bool, advice);
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    const int nAdvice = camera->GetCheckPacketSize();
    QVERIFY(nAdvice > 1200);
    long long nBefore = 0;
    QVERIFY(camera->GetIntegerNodePropertyValue("GevSCPSPacketSize", &nBefore));

    panel->OnIntegerNodeValueChanged("GevSCPSPacketSize", nAdvice + offset);
    if (advice) {
        QVERIFY(!g_messages.isEmpty());
        QCOMPARE(g_messages[0].strText, QString("Recommended value: %1").arg(nAdvice));
        QCOMPARE(g_messages[0].nType, 2);
    } else {
        QVERIFY(g_messages.isEmpty());
    }
    // The value is written in any case.
    long long nValue = 0;
    QVERIFY(camera->GetIntegerNodePropertyValue("GevSCPSPacketSize", &nValue));
    QCOMPARE(nValue, static_cast<long long>(nAdvice + offset));
    QVERIFY(WaitIdle(panel.data()));
    QVERIFY(camera->SetIntegerNodePropertyValue("GevSCPSPacketSize", nBefore));
}

void TestFeatureTree::commandRules()
{
    QCOMPARE(jasdk_test_add_device("[Reset]\nModel=mono\nTransport=GigE\nSerial=SIMQ0000003\n"
                                   "IP=192.168.10.98\nMAC=00:1A:2B:99:00:98\nMask=255.255.255.0\n"
                                   "HostInterface=192.168.10.5\n"),
             JA_OK);
    const long lId = OpenCamera("SIMQ0000003", "Reset");
    QVERIFY(lId > 0);
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(lId);
    QVERIFY(WaitIdle(panel.data()));
    auto commands = [&]() {
        JasdkTestWrite entries[64];
        const size_t n = jasdk_test_write_log("SIMQ0000003", entries, 64);
        QStringList list;
        for (size_t i = 0; i < n && i < 64; ++i)
            list << entries[i].node;
        return list;
    };

    // After the application stopped grabbing, the first AcquisitionStart
    // only re-arms; the second executes.
    panel->OnCameraStopShot();
    QVERIFY(WaitIdle(panel.data()));
    jasdk_test_clear_write_log("SIMQ0000003");
    panel->OnCommandNodeBtnClicked("AcquisitionStart", nullptr);
    QVERIFY(!commands().contains("AcquisitionStart"));
    panel->OnCommandNodeBtnClicked("AcquisitionStart", nullptr);
    QVERIFY(commands().contains("AcquisitionStart"));
    panel->OnCommandNodeBtnClicked("AcquisitionStop", nullptr);
    QVERIFY(WaitIdle(panel.data()));

    // A reset says the camera reboots, then re-reads.
    QSignalSpy starts(panel->GetReader(), &QGetFeaturesThread::SigThreadStart);
    panel->OnCommandNodeBtnClicked("DeviceReset", nullptr);
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages[0].nType, 0);
    QCOMPARE(g_messages[0].strText, QString("The camera will reboot. Please reconnect the\ncamera later."));
    QVERIFY(WaitIdle(panel.data()));
    QCOMPARE(starts.count(), 1);
    panel->OnCameraClose(lId);
    CloseCamera(lId);
}

// ---- favourites --------------------------------------------------------------------------------

void TestFeatureTree::favouritesRoundTrip()
{
    const QString strFile = QFeaturesWidget::FavoritesFilePath();
    {
        QScopedPointer<QFeaturesWidget> panel(NewPanel());
        QVERIFY(panel);
        panel->OnCameraOpen(m_lColor);
        QVERIFY(WaitIdle(panel.data()));
        panel->OnItemExpanded(panel->GetItemByName("AnalogControl", false));
        panel->OnItemExpanded(panel->GetItemByName("AcquisitionControl", false));
        for (const char* pName : {"TriggerMode", "ExposureTime", "Gain", "Gain"}) {
            QTreeWidgetItemEx* pItem = panel->GetItemByName(pName, false);
            QCOMPARE(pItem->data(0, Qt::UserRole).toInt(), int(QFeaturesWidget::ITEM_FEATURE_LEAF));
            panel->SetContextItem(pItem);
            panel->OnActionFavoriteAdd();
        }
        QVERIFY(WaitIdle(panel.data()));
        QCOMPARE(panel->GetFavoritesTopItem()->childCount(), 3);
        QTreeWidgetItemEx* pFavorite = panel->GetItemByName("Gain", true);
        QVERIFY(pFavorite);
        QVERIFY(panel->GetTree()->itemWidget(pFavorite, 1)); // it got its editor

        // Remove one again through its own item.
        panel->SetContextItem(panel->GetItemByName("Gain", true));
        panel->OnActionFavoriteRemove();
        QVERIFY(!panel->GetItemByName("Gain", true));
    }
    QCOMPARE(ReadFile(strFile),
             QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Favorites>"
                        "<Feature><Name>ExposureTime</Name><Type>Float</Type></Feature>"
                        "<Feature><Name>TriggerMode</Name><Type>Enumeration</Type></Feature></Favorites>"));
    QCOMPARE(ReadFile(strFile).size(), 193);
    {
        QScopedPointer<QFeaturesWidget> panel(NewPanel());
        QVERIFY(panel);
        QCOMPARE(panel->GetFavorites().keys(), (QStringList{"ExposureTime", "TriggerMode"}));
        panel->OnCameraOpen(m_lColor);
        QVERIFY(WaitIdle(panel.data()));
        QCOMPARE(panel->GetFavoritesTopItem()->child(0)->text(0), QString("ExposureTime"));
        panel->OnActionFavoriteRemoveAll();
    }
    QCOMPARE(ReadFile(strFile).size(), 64);
}

void TestFeatureTree::favouritesReadForm()
{
    // Any root; any entry tag; the later of two entries with one name wins;
    // entries without Name or Type are skipped.
    WriteFile(QFeaturesWidget::FavoritesFilePath(),
              "<?xml version=\"1.0\"?><Mine><X><Type>Float</Type><Name>Gain</Name></X>"
              "<Feature><Name>Gain</Name><Type>Integer</Type></Feature>"
              "<Feature><Name>NoType</Name></Feature><Feature><Name>Zed</Name><Type>Boolean</Type><Other/></Feature></Mine>");
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    QMap<QString, QString> expected{{"Gain", "Integer"}, {"Zed", "Boolean"}};
    QCOMPARE(panel->GetFavorites(), expected);

    // A favourite the camera lacks keeps its name and gets no editor.
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QTreeWidgetItemEx* pZed = panel->GetItemByName("Zed", true);
    QVERIFY(pZed);
    QVERIFY(!panel->GetTree()->itemWidget(pZed, 1));
}

void TestFeatureTree::unreadableFavouritesFileIsKept()
{
    const QString strFile = QFeaturesWidget::FavoritesFilePath();
    const QByteArray broken("<?xml version=\"1.0\"?><Favorites><Feature><Name>Gain</Name>");
    WriteFile(strFile, broken);
    QSignalSpy log(QFunction::Instance(), &QFunction::SigShowMessage);
    {
        QScopedPointer<QFeaturesWidget> panel(NewPanel());
        QVERIFY(panel); // start-up goes on
        QVERIFY(panel->GetFavorites().isEmpty());
        QTRY_COMPARE(log.count(), 1);
        QCOMPARE(log[0].at(0).toInt(), int(MESSAGE_LOG_LEVEL_WARNING));
    }
    QCOMPARE(ReadFile(strFile), broken); // never overwritten unchanged

    {
        QScopedPointer<QFeaturesWidget> panel(NewPanel());
        QVERIFY(panel);
        panel->OnCameraOpen(m_lColor);
        QVERIFY(WaitIdle(panel.data()));
        panel->OnItemExpanded(panel->GetItemByName("AnalogControl", false));
        panel->SetContextItem(panel->GetItemByName("Gain", false));
        panel->OnActionFavoriteAdd();
        QVERIFY(WaitIdle(panel.data()));
    }
    // Changed favourites: the unreadable file is set aside first.
    QCOMPARE(ReadFile(strFile + ".bad"), broken);
    QVERIFY(ReadFile(strFile).contains("<Name>Gain</Name><Type>Float</Type>"));
}

void TestFeatureTree::hostileFeatureFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nested 200000 deep") << "deep" << "nested deeper than 256 levels";
    QTest::newRow("FIFO") << "fifo" << "not a regular file";
}

void TestFeatureTree::hostileFeatureFiles()
{
    // Neither file may end the program (stack overflow in the DOM parser)
    // or hold it (open() waiting for a FIFO's writer).
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString strFavorites = QFeaturesWidget::FavoritesFilePath();
    const QString strParams = m_dir.path() + "/hostile.xml";
    QFile::remove(strParams);
    const QByteArray deepFavorites = Nested("Favorites", 200000);
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(strFavorites).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(strParams).constData(), 0600), 0);
    } else {
        WriteFile(strFavorites, deepFavorites);
        WriteFile(strParams, Nested("Features", 200000));
    }

    // Favourites: the program starts without them, says so, keeps the file.
    QSignalSpy log(QFunction::Instance(), &QFunction::SigShowMessage);
    {
        FifoWatchdog watchdog(strFavorites);
        QScopedPointer<QFeaturesWidget> panel(NewPanel());
        QVERIFY2(watchdog.Stop(), "blocked on the favourites FIFO");
        QVERIFY(panel);
        QVERIFY(panel->GetFavorites().isEmpty());
        QTRY_COMPARE(log.count(), 1);
        QCOMPARE(log[0].at(0).toInt(), int(MESSAGE_LOG_LEVEL_WARNING));
    }
    if (kind == "fifo")
        QVERIFY(IsFifo(strFavorites));
    else
        QCOMPARE(ReadFile(strFavorites), deepFavorites);
    QFile::remove(strFavorites);

    // Parameter file: refused with its reason, nothing written.
    jasdk_test_clear_write_log(kColorSerial);
    QFeaturesLoadSaveThread thread;
    thread.SetCameraID(m_lColor);
    thread.SetFeaturesLoadInfo(strParams);
    bool bLoaded = true;
    {
        FifoWatchdog watchdog(strParams);
        bLoaded = thread.LoadFeatures();
        QVERIFY2(watchdog.Stop(), "blocked on the parameter file FIFO");
    }
    QVERIFY(!bLoaded);
    QVERIFY2(thread.GetLoadFailureDetails().contains(reason), qPrintable(thread.GetLoadFailureDetails()));
    JasdkTestWrite entries[4];
    QCOMPARE(jasdk_test_write_log(kColorSerial, entries, 4), size_t(0));

    // Through the panel: "Loading attributes failed." with the reason.
    g_messages.clear();
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QFeaturesLoadSaveThread* pThread = panel->GetLoadSaveThread();
    pThread->SetCameraID(m_lColor);
    pThread->SetFeaturesLoadInfo(strParams);
    {
        FifoWatchdog watchdog(strParams);
        pThread->start();
        QTRY_COMPARE(g_messages.size(), 1);
        QVERIFY2(watchdog.Stop(), "blocked on the parameter file FIFO");
    }
    QCOMPARE(g_messages[0].strText, QString("Loading attributes failed."));
    QCOMPARE(g_messages[0].nType, 1);
    QVERIFY2(g_messages[0].strDetails.contains(reason), qPrintable(g_messages[0].strDetails));
    QVERIFY(WaitIdle(panel.data()));
    QFile::remove(strParams);
}

// ---- parameter files ---------------------------------------------------------------------------

void TestFeatureTree::parameterFileSaveAndLoad()
{
    QCOMPARE(jasdk_test_add_device("[Twin]\nModel=color\nTransport=GigE\nSerial=SIMQ0000002\nModelName=JAS-C2050GE\n"
                                   "IP=192.168.10.99\nMAC=00:1A:2B:99:00:99\nMask=255.255.255.0\nHostInterface=192.168.10.5\n"),
             JA_OK);
    const long lTwin = OpenCamera(kTwinSerial, "Twin");
    QVERIFY(lTwin > 0);
    QCameraRef source(QCameraContainer::Instance()->GetCamera(m_lColor));
    QCameraRef twin(QCameraContainer::Instance()->GetCamera(lTwin));
    QVERIFY(source->SetFloatNodePropertyValue("Gamma", 0.5f));
    QVERIFY(source->SetIntegerNodePropertyValue("Brightness", 77));
    QVERIFY(source->SetEnumerationNodePropertyValue("BalanceRatioSelector", 1));
    QVERIFY(source->SetIntegerNodePropertyValue("BalanceRatio", 2000));
    // Line 0 is an input whose mode is locked; selectors are not saved.
    QVERIFY(source->SetEnumerationNodePropertyValue("LineSelector", 2));
    QVERIFY(twin->SetEnumerationNodePropertyValue("LineSelector", 2));

    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    const QMap<QString, QString> features = panel->GenerateSaveFeatures();
    QCOMPARE(features.value("Gamma"), QString("Float"));

    const QString strPath = m_dir.path() + "/params.xml";
    QFeaturesLoadSaveThread* pThread = panel->GetLoadSaveThread();
    QMap<QString, QString> copy = features;
    pThread->SetCameraID(m_lColor);
    pThread->SetFeaturesSaveInfo(copy, strPath);
    QVERIFY(pThread->SaveFeatures());
    const QByteArray file = ReadFile(strPath);
    QVERIFY(file.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Features>\r\n"
                            "<DeviceModelName>JAS-C2050GE</DeviceModelName>\r\n"));
    QVERIFY(file.endsWith("</Features>"));
    QVERIFY(!file.contains("UserSetLoad")); // commands are no values
    QVERIFY(file.contains("<Name>Gamma</Name>\r\n<Type>Float</Type>\r\n<Value>0.500000</Value>"));
    QCOMPARE(file.count("<Name>BalanceRatioSelector</Name>"), 3);
    QVERIFY(file.contains("<Name>BalanceRatioSelector</Name>\r\n<Type>Enumeration</Type>\r\n<Value>1</Value>\r\n"
                          "</Feature>\r\n<Feature>\r\n<Name>BalanceRatio</Name>\r\n<Type>Integer</Type>\r\n"
                          "<Value>2000</Value>"));
    int nSelector = -1;
    QVERIFY(source->GetEnumerationNodePropertyValue("BalanceRatioSelector", &nSelector, nullptr, 0));
    QCOMPARE(nSelector, 2);

    // Into the twin: the values read back equal.
    QVERIFY(twin->SetIntegerNodePropertyValue("Brightness", 3));
    pThread->SetCameraID(lTwin);
    pThread->SetFeaturesLoadInfo(strPath);
    QVERIFY2(pThread->LoadFeatures(), qPrintable(pThread->GetRefusedFeatures().join(",")));
    long long nBrightness = 0;
    float fGamma = 0;
    QVERIFY(twin->GetIntegerNodePropertyValue("Brightness", &nBrightness));
    QCOMPARE(nBrightness, 77LL);
    QVERIFY(twin->GetFloatNodePropertyValue("Gamma", &fGamma));
    QCOMPARE(fGamma, 0.5f);
    QVERIFY(twin->SetEnumerationNodePropertyValue("BalanceRatioSelector", 1));
    long long nRatio = 0;
    QVERIFY(twin->GetIntegerNodePropertyValue("BalanceRatio", &nRatio));
    QCOMPARE(nRatio, 2000LL);

    // Through the panel's result slot: completed, logged, tree re-read.
    QSignalSpy log(QFunction::Instance(), &QFunction::SigShowMessage);
    pThread->SetCameraID(m_lColor);
    pThread->SetFeaturesLoadInfo(strPath);
    pThread->start();
    QTRY_COMPARE(log.count(), 1);
    QCOMPARE(log[0].at(2).toString(), QString("Loading attributes completed."));
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages[0].nType, 0);
    QVERIFY(WaitIdle(panel.data()));

    twin.Reset();
    CloseCamera(lTwin);
}

void TestFeatureTree::parameterFileRefusals()
{
    const QString strPath = m_dir.path() + "/refusals.xml";
    QFeaturesLoadSaveThread thread;
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));

    // Another model: refused before anything is written.
    WriteFile(strPath, "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Features>\r\n"
                       "<DeviceModelName>JAS-M2050GE</DeviceModelName>\r\n"
                       "<Feature>\r\n<Name>Brightness</Name>\r\n<Type>Integer</Type>\r\n<Value>9</Value>\r\n</Feature>\r\n"
                       "</Features>");
    jasdk_test_clear_write_log(kColorSerial);
    thread.SetCameraID(m_lColor);
    thread.SetFeaturesLoadInfo(strPath);
    QVERIFY(!thread.LoadFeatures());
    JasdkTestWrite entries[4];
    QCOMPARE(jasdk_test_write_log(kColorSerial, entries, 4), size_t(0));
    // The reason names both models.
    const QString strDetails = thread.GetLoadFailureDetails();
    QVERIFY2(strDetails.contains("JAS-M2050GE") && strDetails.contains("JAS-C2050GE"), qPrintable(strDetails));

    // Incomplete and foreign blocks are skipped; "abc" is no integer and is
    // named, not written as 0; a locked feature is refused and named.
    WriteFile(strPath, "<?xml version=\"1.0\"?><Features><DeviceModelName>JAS-C2050GE</DeviceModelName>"
                       "<Feature><Name>GevMACAddrHigh_Reg</Name><Type>IntReg</Type><Value>1</Value></Feature>"
                       "<Feature><Name>Gain</Name><Type>Float</Type><Value></Value></Feature>"
                       "<Feature><Name>Brightness</Name><Type>Integer</Type><Value>abc</Value></Feature>"
                       "<Feature><Name>Width</Name><Type>Integer</Type><Value>640</Value></Feature></Features>");
    QVERIFY(camera->SetIntegerNodePropertyValue("Brightness", 33));
    camera->XML_TLParamsLock(true);
    QVERIFY(!thread.LoadFeatures());
    camera->XML_TLParamsLock(false);
    QCOMPARE(thread.GetRefusedFeatures(), QStringList{"Width"});
    QCOMPARE(thread.GetInvalidFeatures(), QStringList{"Brightness"});
    long long nBrightness = -1;
    QVERIFY(camera->GetIntegerNodePropertyValue("Brightness", &nBrightness));
    QCOMPARE(nBrightness, 33LL);

    // The panel says it failed and names the refused block.
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    camera->XML_TLParamsLock(true);
    QFeaturesLoadSaveThread* pThread = panel->GetLoadSaveThread();
    pThread->SetCameraID(m_lColor);
    pThread->SetFeaturesLoadInfo(strPath);
    pThread->start();
    QTRY_COMPARE(g_messages.size(), 1);
    camera->XML_TLParamsLock(false);
    QCOMPARE(g_messages[0].strText, QString("Loading attributes failed."));
    QVERIFY(g_messages[0].strDetails.contains("The camera refused: Width"));
    QVERIFY(g_messages[0].strDetails.contains("not written: Brightness"));
    QVERIFY(WaitIdle(panel.data()));

    // A save into a folder that does not exist fails and says so.
    g_messages.clear();
    QMap<QString, QString> features{{"Brightness", "Integer"}};
    pThread->SetFeaturesSaveInfo(features, m_dir.path() + "/no/such/folder/x.xml");
    pThread->start();
    QTRY_COMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages[0].strText, QString("Saving attributes failed."));

    // A second request while one runs is refused, and no file dialog opens.
    // The held transaction keeps the worker inside its save.
    QVERIFY(pThread->wait(5000));
    g_messages.clear();
    {
        std::lock_guard<std::recursive_mutex> hold(camera->GetTransactionLock());
        pThread->SetFeaturesSaveInfo(features, m_dir.path() + "/held.xml");
        pThread->start();
        QVERIFY(pThread->isRunning());
        panel->SaveCamFeatures();
        panel->LoadCamFeatures();
        QCOMPARE(g_messages.size(), 2);
        QCOMPARE(g_messages[0].strText, QString("Thread is running."));
        QCOMPARE(g_messages[1].strText, QString("Thread is running."));
        QCOMPARE(g_messages[0].nType, 1);
    }
    QVERIFY(pThread->wait(5000));
    QTRY_VERIFY(QFile::exists(m_dir.path() + "/held.xml"));
}

void TestFeatureTree::parameterValuesInTheirOwnForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("integer as text") << "Brightness" << "Integer" << "abc" << false;
    QTest::newRow("integer with a tail") << "Brightness" << "Integer" << "12abc" << false;
    QTest::newRow("integer beyond 64 bits") << "Brightness" << "Integer" << "99999999999999999999" << false;
    QTest::newRow("integer") << "Brightness" << "Integer" << "12" << true;
    QTest::newRow("float as text") << "Gamma" << "Float" << "abc" << false;
    QTest::newRow("float not a number") << "Gamma" << "Float" << "nan" << false;
    QTest::newRow("float beyond float range") << "Gamma" << "Float" << "1e39" << false;
    QTest::newRow("float short form") << "Gamma" << "Float" << "0.75" << true;
    QTest::newRow("boolean as text") << "AcquisitionFrameRateEnable" << "Boolean" << "abc" << false;
    QTest::newRow("boolean 5") << "AcquisitionFrameRateEnable" << "Boolean" << "5" << false;
    QTest::newRow("boolean -1") << "AcquisitionFrameRateEnable" << "Boolean" << "-1" << false;
    QTest::newRow("boolean 1") << "AcquisitionFrameRateEnable" << "Boolean" << "1" << true;
    QTest::newRow("enumeration as text") << "TriggerMode" << "Enumeration" << "On" << false;
    QTest::newRow("enumeration") << "TriggerMode" << "Enumeration" << "1" << true;
}

void TestFeatureTree::parameterValuesInTheirOwnForm()
{
    // A value not in its type's form is named and nothing is written for it;
    // before, each of them wrote 0 (or true for any non-zero boolean).
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    const QByteArray nameBytes = name.toLatin1();
    if (type == "Boolean")
        QVERIFY(camera->SetBooleanNodePropertyValue(nameBytes.constData(), 0));
    else if (type == "Enumeration")
        QVERIFY(camera->SetEnumerationNodePropertyValue(nameBytes.constData(), 0));
    const QString strPath = m_dir.path() + "/form.xml";
    WriteFile(strPath, QStringLiteral("<?xml version=\"1.0\"?><Features><DeviceModelName>JAS-C2050GE</DeviceModelName>"
                                      "<Feature><Name>%1</Name><Type>%2</Type><Value>%3</Value></Feature></Features>")
                           .arg(name, type, value)
                           .toLatin1());
    jasdk_test_clear_write_log(kColorSerial);
    QFeaturesLoadSaveThread thread;
    thread.SetCameraID(m_lColor);
    thread.SetFeaturesLoadInfo(strPath);
    QCOMPARE(thread.LoadFeatures(), valid);
    QCOMPARE(thread.GetInvalidFeatures(), valid ? QStringList() : QStringList{name});
    QVERIFY(thread.GetRefusedFeatures().isEmpty());
    JasdkTestWrite entries[16];
    const size_t nWrites = std::min<size_t>(jasdk_test_write_log(kColorSerial, entries, 16), 16);
    bool bWritten = false;
    for (size_t i = 0; i < nWrites; ++i)
        bWritten = bWritten || name == QLatin1String(entries[i].node);
    QCOMPARE(bWritten, valid);
    if (type == "Boolean")
        QVERIFY(camera->SetBooleanNodePropertyValue(nameBytes.constData(), 0));
    else if (type == "Enumeration")
        QVERIFY(camera->SetEnumerationNodePropertyValue(nameBytes.constData(), 0));
}

void TestFeatureTree::ownParameterFileLoadsCompleted()
{
    // A camera's own fresh file names the mode of input line 0, which the
    // camera keeps locked: the refused write holds the file's value already.
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    QVERIFY(camera->SetEnumerationNodePropertyValue("LineSelector", 0));
    QScopedPointer<QFeaturesWidget> panel(NewPanel());
    QVERIFY(panel);
    panel->OnCameraOpen(m_lColor);
    QVERIFY(WaitIdle(panel.data()));
    QMap<QString, QString> features = panel->GenerateSaveFeatures();
    QVERIFY(features.contains("LineMode"));
    const QString strPath = m_dir.path() + "/own.xml";
    QFeaturesLoadSaveThread* pThread = panel->GetLoadSaveThread();
    pThread->SetCameraID(m_lColor);
    pThread->SetFeaturesSaveInfo(features, strPath);
    QVERIFY(pThread->SaveFeatures());
    const QByteArray file = ReadFile(strPath);
    QVERIFY(file.contains("<Name>LineMode</Name>\r\n<Type>Enumeration</Type>\r\n<Value>0</Value>"));

    pThread->SetFeaturesLoadInfo(strPath);
    QVERIFY2(pThread->LoadFeatures(), qPrintable(pThread->GetLoadFailureDetails()));
    QVERIFY(pThread->GetRefusedFeatures().isEmpty());
    QSignalSpy log(QFunction::Instance(), &QFunction::SigShowMessage);
    pThread->start();
    QTRY_COMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages[0].strText, QString("Loading attributes completed."));
    QVERIFY(WaitIdle(panel.data()));

    // A locked feature whose value differs from the file's is still named.
    QByteArray other = file;
    other.replace("<Name>LineMode</Name>\r\n<Type>Enumeration</Type>\r\n<Value>0</Value>",
                  "<Name>LineMode</Name>\r\n<Type>Enumeration</Type>\r\n<Value>1</Value>");
    WriteFile(strPath, other);
    QVERIFY(!pThread->LoadFeatures());
    QCOMPARE(pThread->GetRefusedFeatures(), QStringList{"LineMode"});
}

void TestFeatureTree::parameterFileWithByteOrderMark()
{
    // An exported file saved again by an editor that puts a UTF-8 mark in
    // front: the mark is no text, the declaration still applies.
    const QString strPath = m_dir.path() + "/marked.xml";
    WriteFile(strPath, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Features>\r\n"
                       "<DeviceModelName>JAS-C2050GE</DeviceModelName>\r\n"
                       "<Feature>\r\n<Name>Brightness</Name>\r\n<Type>Integer</Type>\r\n"
                       "<Value>41</Value>\r\n</Feature>\r\n</Features>");
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    QVERIFY(camera->SetIntegerNodePropertyValue("Brightness", 3));
    QFeaturesLoadSaveThread thread;
    thread.SetCameraID(m_lColor);
    thread.SetFeaturesLoadInfo(strPath);
    QVERIFY2(thread.LoadFeatures(), qPrintable(thread.GetLoadFailureDetails()));
    long long nBrightness = 0;
    QVERIFY(camera->GetIntegerNodePropertyValue("Brightness", &nBrightness));
    QCOMPARE(nBrightness, 41LL);
}

void TestFeatureTree::parameterFileEscapes()
{
    QCOMPARE(QFeaturesLoadSaveThread::EscapeText(QString::fromUtf8("a<b>&c\xc3\xa9\xe4\xb8\xad")),
             QString("a&lt;b&gt;&amp;c&#233;&#20013;"));
    QCOMPARE(QFeaturesLoadSaveThread::EscapeText("Plain_ASCII 1.0"), QString("Plain_ASCII 1.0"));

    const QString strPath = m_dir.path() + "/escaped.xml";
    WriteFile(strPath, "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Features>\r\n"
                       "<DeviceModelName>JAS-C2050GE</DeviceModelName>\r\n"
                       "<Feature>\r\n<Name>DeviceUserID</Name>\r\n<Type>StringReg</Type>\r\n"
                       "<Value>&lt;A&amp;&#233;</Value>\r\n</Feature>\r\n</Features>");
    QFeaturesLoadSaveThread thread;
    thread.SetCameraID(m_lColor);
    thread.SetFeaturesLoadInfo(strPath);
    QVERIFY(thread.LoadFeatures());
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(m_lColor));
    char szValue[64] = {0};
    QVERIFY(camera->GetStringRegNodePropertyValue("DeviceUserID", szValue, sizeof(szValue)));
    QCOMPARE(QString::fromUtf8(szValue), QString::fromUtf8("<A&\xc3\xa9"));

    // And out again: the saved text is ASCII with the same references.
    QMap<QString, QString> features{{"DeviceUserID", "StringReg"}};
    thread.SetFeaturesSaveInfo(features, strPath);
    QVERIFY(thread.SaveFeatures());
    QVERIFY(ReadFile(strPath).contains("<Value>&lt;A&amp;&#233;</Value>"));
    QVERIFY(camera->SetStringRegNodePropertyValue("DeviceUserID", ""));
}

QTEST_MAIN(TestFeatureTree)
#include "tst_FeatureTree.moc"
