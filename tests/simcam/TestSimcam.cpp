// Tests of the simulated camera models: their GenICam descriptions run
// through the GenApi facade over the SDK layer's transport-layer port,
// their register behaviour and their frames.
// Aravis pulls in GLib headers that use "signals" as a name: include them
// before Qt defines its keywords.
#include "SimulatedCamera.h"

#include <QtTest>
#include <QtXml/QDomDocument>

#include <turbojpeg.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace GenApi;

namespace {

// Lets a unique_ptr own a camera, so that a failing QVERIFY or QCOMPARE, which returns from the
// test at once, still frees it.
struct CameraDeleter {
    void operator()(SimCamera *c) const { simcam_free(c); }
};
using CameraPtr = std::unique_ptr<SimCamera, CameraDeleter>;

// Node access through the GenApi facade, as the program makes it, in the
// shape these tests read best: a refusal (any GenICam exception) comes
// back as false, a failed read as a value no feature holds. The range,
// increment, entry and access checks are all the facade's.
class Features {
public:
    // Only a reference is kept, so the fixture has to outlive this object.
    explicit Features(SimulatedCamera &cam) : cam_(cam) {}

    // Null when the model has no such node. GenApi's smart pointers throw when a null node is
    // used, so in the accessors below an absent feature comes back just like a refused one.
    INode *node(const char *name) const { return cam_.nodes()._GetNode(name); }
    // The node's type as the interpreter reads the description ("-" when
    // the model has no such node).
    QString kind(const char *name) const
    {
        // Asks the port's own node map rather than the facade, because the answer is the XML
        // element name, such as "IntReg" or "StringReg", which tells a plain register from a
        // feature built on one.
        ArvGcNode *n = arv_gc_get_node(cam_.portNodeMap(), name);
        return n ? QString::fromLatin1(arv_dom_node_get_node_name(ARV_DOM_NODE(n))) : QString("-");
    }
    bool setInt(const char *name, int64_t v) const
    {
        return attempt([&] { CIntegerPtr(node(name))->SetValue(v); });
    }
    int64_t getInt(const char *name) const
    {
        // The number -999999 marks a failed read. Tests also compare against it on purpose, to
        // show that a read was refused.
        int64_t v = -999999;
        return attempt([&] { v = CIntegerPtr(node(name))->GetValue(); }) ? v : -999999;
    }
    bool setFloat(const char *name, double v) const
    {
        return attempt([&] { CFloatPtr(node(name))->SetValue(v); });
    }
    double getFloat(const char *name) const
    {
        double v = -999999.0;
        return attempt([&] { v = CFloatPtr(node(name))->GetValue(); }) ? v : -999999.0;
    }
    bool setBool(const char *name, bool v) const
    {
        return attempt([&] { CBooleanPtr(node(name))->SetValue(v); });
    }
    int getBool(const char *name) const
    {
        // Three results: 1 for true, 0 for false and -1 for a failed read, so a refusal can't pass
        // for false.
        bool v = false;
        return attempt([&] { v = CBooleanPtr(node(name))->GetValue(); }) ? (v ? 1 : 0) : -1;
    }
    bool setEnum(const char *name, int64_t v) const
    {
        return attempt([&] { CEnumerationPtr(node(name))->SetIntValue(v); });
    }
    int64_t getEnum(const char *name) const
    {
        int64_t v = -999999;
        return attempt([&] { v = CEnumerationPtr(node(name))->GetIntValue(); }) ? v : -999999;
    }
    // The values of the entries available now, in description order.
    QList<qint64> entries(const char *name) const
    {
        QList<qint64> values;
        NodeList_t list;
        CEnumerationPtr e(node(name));
        // A refused listing gives an empty list, the same result as an enumeration with no
        // available entry.
        if (!attempt([&] { e->GetEntries(list); }))
            return values;
        for (INode *n : list)
            if (IsAvailable(n))
                values << CEnumEntryPtr(n)->GetValue();
        return values;
    }
    bool execute(const char *name) const
    {
        // True means that Execute() was not refused. The command's completion isn't polled here;
        // tests look at its effect instead.
        return attempt([&] { CCommandPtr(node(name))->Execute(); });
    }
    bool setString(const char *name, const char *v) const
    {
        return attempt([&] { CStringPtr(node(name))->SetValue(v); });
    }
    QString getString(const char *name) const
    {
        QString v;
        return attempt([&] { v = QString::fromUtf8(CStringPtr(node(name))->GetValue().c_str()); }) ? v
                                                                                                 : QString("<error>");
    }
    QString text(const char *name) const
    {
        // CValuePtr fits a value node of any type, so this gives one printable form for integers,
        // floats, booleans and enumerations. writesAreVerified() uses it to compare a feature
        // before and after a write.
        QString v;
        return attempt([&] { v = QString::fromUtf8(CValuePtr(node(name))->ToString().c_str()); }) ? v
                                                                                                : QString("<error>");
    }
    // The description's lock condition holds, and the facade refuses the
    // write for it.
    bool locked(const char *name) const
    {
        // Two views have to agree: the interpreter evaluates the description's lock, then the
        // facade must report the node as not writable. An error while evaluating the lock counts
        // as not locked, and so does a node that is unwritable for another reason, such as a
        // read-only one.
        GError *e = nullptr;
        ArvGcNode *n = arv_gc_get_node(cam_.portNodeMap(), name);
        const bool v = n && arv_gc_feature_node_is_locked(ARV_GC_FEATURE_NODE(n), &e);
        if (e) {
            g_error_free(e);
            return false;
        }
        bool writable = true;
        return v && attempt([&] { writable = IsWritable(node(name)); }) && !writable;
    }
    bool available(const char *name) const
    {
        bool v = false;
        return attempt([&] { v = IsAvailable(node(name)); }) && v;
    }

private:
    // Runs one facade access and turns a GenICam exception into false. Other exception types pass
    // through and fail the test as unexpected.
    static bool attempt(const std::function<void()> &access)
    {
        try {
            access();
            return true;
        } catch (const GenICam::GenericException &) {
            return false;
        }
    }
    SimulatedCamera &cam_;
};

// Decoder of the per-frame information, written from the byte layout the
// client decodes; deliberately independent of the generator.
struct EmbeddedInfo {
    // An item whose mask bit is clear keeps its zero here, and embeddedInformation() relies on
    // that when it expects 0 for items that were not requested.
    uint32_t seconds = 0, cycle_count = 0, cycle_offset = 0;
    float gain = 0, exposure = 0, exposure_factor = 0;
    uint32_t brightness = 0, wb_red = 0, wb_green = 0, wb_blue = 0;
    uint32_t frame_number = 0, trigger_count = 0, line_input = 0, line_output = 0;
    uint32_t roi_x = 0, roi_y = 0, roi_width = 0, roi_height = 0;
};

uint32_t u32le(const uint8_t *p)
{
    // Each byte is widened before the shift; a plain uint8_t would be promoted to int, where a top
    // byte of 0x80 or more would be shifted into the sign bit. The bytes 02 00 00 00 give 2 on any
    // host.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

EmbeddedInfo decodeEmbedded(uint32_t mask, const uint8_t *f)
{
    EmbeddedInfo info;
    // Items follow each other in mask-bit order, and an absent item takes no room, so each offset
    // depends on the lower bits. With mask 0x0E0 the frame number is at 0, the trigger count at 4
    // and the lines at 8; with 0x1FF the region starts at 36. The frame must be long enough for
    // the mask, as no length is passed in.
    size_t o = 0;
    if (mask & 0x001) {
        // One word holds three fields: 5 bits of seconds at the top, 13 bits of cycle count and 14
        // bits of cycle offset. For example, 0x08004005 splits into 1, 1 and 5.
        uint32_t w = u32le(f + o);
        info.seconds = w >> 27;
        info.cycle_count = (w >> 14) & 0x1FFF;
        info.cycle_offset = w & 0x3FFF;
        o += 4;
    }
    if (mask & 0x002) {
        // Gain travels as a signed count of thousandths, so 2500 decodes to 2.5. Exposure, below,
        // travels unscaled.
        info.gain = float(int32_t(u32le(f + o))) / 1000.0f;
        o += 4;
    }
    if (mask & 0x004) {
        info.exposure = float(int32_t(u32le(f + o)));
        info.exposure_factor = 1.0f;
        o += 4;
    }
    if (mask & 0x008) {
        info.brightness = u32le(f + o);
        o += 4;
    }
    if (mask & 0x010) {
        // Red and green share the first word as 16-bit values, while blue has the second word to
        // itself. Ratios 1100, 1024 and 1300 therefore lie as 4C 04 00 04 14 05 00 00.
        info.wb_red = uint32_t(f[o]) | (uint32_t(f[o + 1]) << 8);
        info.wb_green = uint32_t(f[o + 2]) | (uint32_t(f[o + 3]) << 8);
        info.wb_blue = u32le(f + o + 4);
        o += 8;
    }
    if (mask & 0x020) {
        info.frame_number = u32le(f + o);
        o += 4;
    }
    if (mask & 0x040) {
        info.trigger_count = u32le(f + o);
        o += 4;
    }
    if (mask & 0x080) {
        // Only two bytes carry data, but the item still takes a full four-byte word, so the region
        // after it starts on the next word.
        info.line_input = f[o];
        info.line_output = f[o + 1];
        o += 4;
    }
    if (mask & 0x100) {
        const uint8_t *b = f + o;
        // The lowest bit of the first byte tells the two region forms apart. In this 16-bit form
        // the bit is a flag and not part of the offset, so it is masked out: the bytes 09 01 mean
        // 256 + 8 = 264. Bit 0 of the width is dropped in the same way, so both values come out
        // even.
        if (b[0] & 1) {
            info.roi_x = b[1] * 256u + (b[0] & 0xFEu);
            info.roi_y = b[3] * 256u + b[2];
            info.roi_width = b[5] * 256u + (b[4] & 0xFEu);
            info.roi_height = b[7] * 256u + b[6];
        } else {
            // In the packed form the fields share bytes. An x of 264 (0x108) and a y of 130
            // (0x082) lie as 08 21 08: x takes the first byte and the low nibble of the second, y
            // the high nibble of the second and the third. Since bit 0 selects this form by being
            // clear, x must be even here too. The height has 16 bits, the other three fields 12.
            info.roi_x = (b[1] & 0x0Fu) * 256u + b[0];
            info.roi_y = b[2] * 16u + (b[1] >> 4);
            info.roi_width = (b[5] & 0x0Fu) * 256u + b[4];
            info.roi_height = (b[7] & 0x0Fu) * 4096u + b[6] * 16u + (b[5] >> 4);
        }
    }
    return info;
}

QByteArray hexBytes(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

std::vector<uint8_t> grab(SimCamera *cam, SimFrameInfo *info, int *result = nullptr)
{
    // The buffer is 16 bytes larger than the payload, so a frame of full payload size never fails
    // here for want of room.
    std::vector<uint8_t> buf(simcam_payload_size(cam) + 16);
    // The results that the tests rely on are 0 for a frame, -1 for a buffer that is too small, -2
    // when the camera isn't streaming and -3 when triggered mode has no trigger waiting.
    int r = simcam_generate_frame(cam, buf.data(), buf.size(), info);
    if (result)
        *result = r;
    // Cut to the real length, which for a compressed frame is below the payload size. A failure
    // gives an empty vector, and info is not consulted then.
    buf.resize(r == 0 ? info->length : 0);
    return buf;
}

// All seven models, including the bootloader, which has no image features. Tests that set image
// features spell out the other six names instead.
const char *const kAllModels[] = {"mono", "color", "line", "usb3", "minimal", "hdrshuter", "bootloader"};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot named like another with
// "_data" added is no test itself: it supplies the rows, and the other slot runs once for each.
// Tests that need a camera create their own, except featureTypes(), which shares one per model
// among its rows.
class TestSimcam : public QObject {
    Q_OBJECT

private slots:
    void unknownModelIsRefused();
    void droppedFeaturesLeaveTheDescription();
    void featureTypes_data();
    void featureTypes();
    void descriptionIsConsistent_data();
    void descriptionIsConsistent();
    void modelVariants_data();
    void modelVariants();
    void selectorsSwitchValues();
    void writesAreVerified_data();
    void writesAreVerified();
    void transportParametersLockWhileStreaming();
    void registerLayerRefusesReadOnlyAndUnmapped();
    void portRegistersAreBigEndian();
    void selectorOutOfRangeStaysInMemory();
    void payloadFollowsGeometry();
    void frameBytesPerFormat_data();
    void frameBytesPerFormat();
    void everyOfferedFormatFillsItsPayload_data();
    void everyOfferedFormatFillsItsPayload();
    void goldenRows_data();
    void goldenRows();
    void patternMoves();
    void embeddedInformation_data();
    void embeddedInformation();
    void embeddedItemsFollowSelector();
    void settingsShapeThePicture_data();
    void settingsShapeThePicture();
    void jpegFrames();
    void triggeredMode();
    void acquisitionCommands();
    void frameRate();
    void identityReflectsUserIdAndForcedIp();
    void deviceResetAppliesIpConfiguration_data();
    void deviceResetAppliesIpConfiguration();
    void userSets();
    void autoFunctionOnceReturnsToOff();
    void temperatureDrifts();
    void camerasRunOnSeparateThreads();
};

void TestSimcam::unknownModelIsRefused()
{
    QVERIFY(simcam_new("nosuchmodel", nullptr) == nullptr);
    // A null model name has to be refused like an unknown one, not dereferenced.
    QVERIFY(simcam_new(nullptr, nullptr) == nullptr);
}

void TestSimcam::droppedFeaturesLeaveTheDescription()
{
    // The list has a blank after one comma and a name that no node bears. Creation must still
    // succeed, so both are tolerated.
    SimCamera *cam = simcam_new_without("color", nullptr, "Gain, TestPattern,NoSuchNode");
    QVERIFY(cam);
    size_t n = 0;
    const char *text = simcam_xml(cam, &n);
    const QString xml = QString::fromUtf8(QByteArray(text, int(n)));
    // The closing quote and the closing tag in these searches matter: GainReg and GainAuto begin
    // with the same letters and must stay, so a search for the bare word would always find
    // something.
    QVERIFY(!xml.contains("<Float Name=\"Gain\""));
    QVERIFY(!xml.contains("<pFeature>Gain</pFeature>"));
    QVERIFY(!xml.contains("Name=\"TestPattern\""));
    QVERIFY(!xml.contains("Name=\"GreyRamp\"")); // its entries went with it
    QVERIFY(xml.contains("Name=\"GainReg\""));   // the register stays
    QVERIFY(xml.contains("Name=\"GainAuto\""));
    QVERIFY(xml.contains("<pFeature>GainAuto</pFeature>"));
    // Cutting nodes out of the text must leave well-formed XML, which the searches above can't
    // show.
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    simcam_free(cam);
}

void TestSimcam::featureTypes_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("kind");

    // Features every image model has (bootloader aside).
    const QList<QPair<QString, QString>> common = {
        {"Width", "Integer"}, {"Height", "Integer"}, {"WidthMax", "Integer"}, {"HeightMax", "Integer"},
        {"OffsetX", "Integer"}, {"OffsetY", "Integer"}, {"Width_Reg", "IntReg"}, {"PayloadSize", "Integer"},
        {"PixelFormat", "Enumeration"}, {"PixelSize", "Enumeration"}, {"DeviceScanType", "Enumeration"},
        {"AcquisitionMode", "Enumeration"}, {"AcquisitionStart", "Command"}, {"AcquisitionStop", "Command"},
        {"AcquisitionFrameRate", "Float"}, {"AcquisitionFrameRateEnable", "Boolean"},
        {"ResultingFrameRate", "Float"}, {"TriggerSelector", "Enumeration"}, {"TriggerMode", "Enumeration"},
        {"TriggerSource", "Enumeration"}, {"TriggerActivation", "Enumeration"}, {"TriggerSoftware", "Command"},
        {"LineSelector", "Enumeration"}, {"LineMode", "Enumeration"}, {"TLParamsLocked", "Integer"},
        {"ExposureTime", "Float"}, {"ExposureAuto", "Enumeration"}, {"ExposureMode", "Enumeration"},
        {"Gain", "Float"}, {"GainAuto", "Enumeration"}, {"Gamma", "Float"}, {"GammaEnable", "Boolean"},
        {"GammaSelector", "Enumeration"}, {"Brightness", "Integer"}, {"Sharpness", "Integer"},
        {"SharpnessEnable", "Boolean"}, {"DeviceLinkSpeed", "Integer"}, {"DeviceVendorName", "StringReg"},
        {"DeviceModelName", "StringReg"}, {"DeviceVersion", "StringReg"}, {"DeviceFirmwareVersion", "StringReg"},
        {"DeviceSerialNumber", "StringReg"}, {"DeviceUserID", "StringReg"}, {"DeviceTemperature", "Float"},
        {"DeviceReset", "Command"}, {"UserSetSelector", "Enumeration"}, {"UserSetLoad", "Command"},
        {"UserSetSave", "Command"}, {"UserSetDefault", "Enumeration"}, {"FileSelector", "Enumeration"},
        {"FileSize", "Integer"}};
    const QList<QPair<QString, QString>> gev = {
        {"GevSCPSPacketSize", "Integer"}, {"DeviceStreamChannelPacketSize", "Integer"}, {"GevSCPD", "Integer"},
        {"GevMACAddrHigh_Reg", "IntReg"}, {"GevMACAddrLow_Reg", "IntReg"}, {"GevMACAddress", "Integer"},
        {"GevCurrentIPAddress", "Integer"}, {"GevCurrentSubnetMask", "Integer"},
        {"GevCurrentDefaultGateway", "Integer"}, {"GevCurrentIPConfigurationPersistentIP", "Boolean"},
        {"GevCurrentIPConfigurationDHCP", "Boolean"}, {"GevCurrentIPConfigurationLLA", "Boolean"},
        {"GevPersistentIPAddress", "Integer"}, {"GevPersistentSubnetMask", "Integer"},
        {"GevPersistentDefaultGateway", "Integer"}, {"GevSCDA", "Integer"}, {"GevSCSP", "Integer"}};
    const QList<QPair<QString, QString>> full = {
        {"RegionSelector", "Enumeration"}, {"BinningSelector", "Enumeration"},
        {"AutoFunctionAOISelector", "Enumeration"}, {"AutoFunctionAOIUsageIntensity", "Boolean"},
        {"AutoFunctionAOIUsageWhiteBalance", "Boolean"}, {"AutoFunctionAOIWidth", "Integer"},
        {"AutoFunctionAOIHeight", "Integer"}, {"AutoFunctionAOIOffsetX", "Integer"},
        {"AutoFunctionAOIOffsetY", "Integer"}, {"HDREnable", "Boolean"}, {"HDRSelector", "Integer"},
        {"HDRGain", "Float"}, {"LUTEnable", "Boolean"}, {"LUTSelector", "Enumeration"}, {"LUTIndex", "Integer"},
        {"LUTValue", "Integer"}, {"FrameSpecInfo", "Boolean"}, {"FrameSpecInfo_Reg", "Integer"},
        {"FrameSpecInfoSelector", "Enumeration"}};
    const QList<QPair<QString, QString>> colour = {
        {"Hue", "Integer"}, {"HueEnable", "Boolean"}, {"Saturation", "Integer"}, {"SaturationEnable", "Boolean"},
        {"BalanceWhiteAuto", "Enumeration"}, {"BalanceRatioSelector", "Enumeration"},
        {"BalanceRatio", "Integer"}};

    // With present set to false, the listed kind is replaced by "-", the value Features::kind()
    // gives for a missing node. One list can thus state that a model has the features or that it
    // lacks them all.
    auto rows = [](const char *model, const QList<QPair<QString, QString>> &list, bool present) {
        for (const auto &p : list)
            QTest::addRow("%s %s", model, qPrintable(p.first))
                << QString(model) << p.first << (present ? p.second : QString("-"));
    };
    for (const char *m : {"mono", "color", "line", "usb3", "minimal", "hdrshuter"})
        rows(m, common, true);
    for (const char *m : {"mono", "color", "line", "minimal", "hdrshuter"})
        rows(m, gev, true);
    // The GigE Vision features must be absent from the USB3 model, not merely unused.
    rows("usb3", gev, false);
    // The hdrshuter model is in neither loop over this list, so no row states whether it has these
    // features.
    for (const char *m : {"mono", "color", "line", "usb3"})
        rows(m, full, true);
    rows("minimal", full, false);
    // Every model offers the colour controls, the monochrome ones too.
    for (const char *m : {"mono", "color", "line", "usb3", "minimal", "hdrshuter"})
        rows(m, colour, true);
    QTest::newRow("color ImageCompressionMode") << "color" << "ImageCompressionMode" << "Enumeration";
    QTest::newRow("mono no ImageCompressionMode") << "mono" << "ImageCompressionMode" << "-";
    QTest::newRow("line ResultingLineRate") << "line" << "ResultingLineRate" << "Integer";
    QTest::newRow("mono HDRShutter") << "mono" << "HDRShutter" << "Integer";
    // The two spellings are two different feature names, and this model has only the first. The
    // strings must stay exactly as they are.
    QTest::newRow("hdrshuter HDRShuter") << "hdrshuter" << "HDRShuter" << "Integer";
    QTest::newRow("hdrshuter no HDRShutter") << "hdrshuter" << "HDRShutter" << "-";
    QTest::newRow("minimal no HDRShutter") << "minimal" << "HDRShutter" << "-";
    QTest::newRow("mono TriggerDelay") << "mono" << "TriggerDelay" << "Float";
    // The same feature name has another type on another model, so the type has to be taken from
    // the description, not assumed from the name.
    QTest::newRow("line TriggerDelay is Integer") << "line" << "TriggerDelay" << "Integer";
    QTest::newRow("bootloader DeviceModelName") << "bootloader" << "DeviceModelName" << "StringReg";
    QTest::newRow("bootloader no Width") << "bootloader" << "Width" << "-";
    QTest::newRow("bootloader no GevSCPSPacketSize") << "bootloader" << "GevSCPSPacketSize" << "-";
}

void TestSimcam::featureTypes()
{
    QFETCH(QString, model);
    QFETCH(QString, feature);
    QFETCH(QString, kind);
    // Reading leaves the device as it was, so the rows share one per model.
    static std::map<QString, std::unique_ptr<SimulatedCamera>> devices;
    // operator[] makes an empty slot at a model's first row, and the reference lets the reset
    // below fill that slot. Later rows find the camera there, which saves parsing the description
    // again for each feature.
    std::unique_ptr<SimulatedCamera> &dev = devices[model];
    if (!dev)
        dev.reset(new SimulatedCamera(qPrintable(model)));
    QVERIFY(dev->camera());
    Features n(*dev);
    QCOMPARE(n.kind(qPrintable(feature)), kind);
    // The interpreter and the facade must agree on whether the node exists.
    QCOMPARE(n.node(qPrintable(feature)) != nullptr, kind != "-");
    // A command has no value to read back, and an absent node is null, so both skip the read.
    if (kind != "-" && kind != "Command") {
        // Every present feature can be read through the facade.
        QString error;
        try {
            CValuePtr(n.node(qPrintable(feature)))->ToString();
        } catch (const GenICam::GenericException &e) {
            // The message is kept and checked outside the handler, so that a failing row reports
            // GenICam's own reason.
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

void TestSimcam::descriptionIsConsistent_data()
{
    QTest::addColumn<QString>("model");
    for (const char *m : kAllModels)
        QTest::newRow(m) << QString(m);
}

namespace {

// The client's reading of a description: names, references and the
// invalidator chains it follows without remembering visited nodes.
struct Description {
    QMap<QString, QDomElement> nodes;
    QStringList duplicates;

    void collect(const QDomElement &parent)
    {
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // Entries are left out together with their children. Entry names may repeat between
            // enumerations, so counting them would report duplicates that are none.
            if (e.tagName() == "EnumEntry")
                continue;
            const QString name = e.attribute("Name");
            if (!name.isEmpty()) {
                // On a repeated name the later element replaces the earlier one in the map, and
                // the name is noted for the test to report.
                if (nodes.contains(name))
                    duplicates << name;
                nodes[name] = e;
            }
            // The search goes into every other element, named or not, so nodes inside groups are
            // found as well.
            collect(e);
        }
    }

    // Returns false when the chain is deeper than any acyclic description.
    bool expand(const QString &name, QStringList &out, int depth) const
    {
        // Visited nodes are not remembered, so a loop such as A to B to A would recurse for ever;
        // the limit ends it and reports the loop. It also means that a node reached by two paths
        // is expanded twice, and the output may repeat names.
        if (depth > 32)
            return false;
        auto it = nodes.find(name);
        // A name without a node ends the chain quietly. Dangling references are caught by
        // descriptionIsConsistent(), which checks them one by one.
        if (it == nodes.end())
            return true;
        for (QDomElement c = it->firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString t = c.tagName(), text = c.text();
            // What is recorded differs from what is followed. An invalidator is recorded only; a
            // variable or value is recorded and followed; limits and conditions are followed but
            // not recorded themselves, though names found beneath them are.
            if (t == "pInvalidator") {
                out << text;
            } else if (t == "pVariable" || t == "pValue") {
                out << text;
                if (!expand(text, out, depth + 1))
                    return false;
            } else if (t == "pMin" || t == "pMax" || t == "pInc" || t == "pIsLocked" || t == "pIsImplemented" ||
                       t == "pIsAvailable") {
                if (!expand(text, out, depth + 1))
                    return false;
            }
        }
        return true;
    }

    // Collects the names whose change makes this feature stale. The feature's own pInvalidator
    // elements are not looked at, only those of the nodes it refers to. For example, if a
    // feature's pValue names a register and that register has UserSetLoad as its pInvalidator, the
    // result contains UserSetLoad. A pVariable of the feature is recorded but, unlike in expand(),
    // not followed.
    bool invalidators(const QDomElement &feature, QStringList &out) const
    {
        for (QDomElement c = feature.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString t = c.tagName();
            if (t == "pValue" || t == "pMin" || t == "pMax" || t == "pInc" || t == "pIsLocked" ||
                t == "pIsImplemented" || t == "pIsAvailable") {
                if (!expand(c.text(), out, 0))
                    return false;
            } else if (t == "pVariable") {
                out << c.text();
            }
        }
        return true;
    }
};

} // namespace

void TestSimcam::descriptionIsConsistent()
{
    QFETCH(QString, model);
    CameraPtr cam(simcam_new(qPrintable(model), nullptr));
    size_t len = 0;
    const char *xml = simcam_xml(cam.get(), &len);
    QDomDocument doc;
    QString error;
    QVERIFY2(doc.setContent(QByteArray(xml, int(len)), &error), qPrintable(error));
    Description d;
    d.collect(doc.documentElement());
    QVERIFY2(d.duplicates.isEmpty(), qPrintable(d.duplicates.join(',')));
    QVERIFY(d.nodes.contains("Root"));
    QVERIFY(d.nodes.contains("Device"));

    // The elements whose text has to be the name of another node. Only direct children are tested,
    // and enumeration entries are not in the map, so references inside entries are not covered.
    static const QStringList refs = {"pValue", "pMin", "pMax", "pInc", "pIsLocked", "pIsAvailable",
                                     "pIsImplemented", "pVariable", "pIndex", "pSelected", "pFeature",
                                     "pInvalidator", "pPort"};
    static const QStringList featureTags = {"Integer", "Float", "Boolean", "Enumeration", "Command", "StringReg"};
    QSet<QString> saved, tlLocked;
    for (auto it = d.nodes.begin(); it != d.nodes.end(); ++it) {
        for (QDomElement c = it->firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            if (refs.contains(c.tagName()))
                QVERIFY2(d.nodes.contains(c.text()), qPrintable(it.key() + " -> " + c.text()));
        // Registers and other helper nodes stop here: the sets below are about features a user can
        // set, so only these six element types count.
        if (!featureTags.contains(it->tagName()))
            continue;
        QStringList inv;
        QVERIFY2(d.invalidators(*it, inv), qPrintable("reference cycle from " + it.key()));
        // Loading a user set changes the feature, so it is a setting worth saving; this is the
        // mark that the client goes by.
        if (inv.contains("UserSetLoad"))
            saved << it.key();
        // Only a direct lock on TLParamsLocked is counted. A feature locked through a formula that
        // merely includes it would not appear in this set.
        if (it->firstChildElement("pIsLocked").text() == "TLParamsLocked")
            tlLocked << it.key();
    }
    // The bootloader has none of the image features expected below.
    if (model == "bootloader")
        return;
    // What a feature parameter file saves: settings, never states or identity.
    for (const char *f : {"Width", "Height", "OffsetX", "PixelFormat", "ExposureTime", "Gain", "TriggerMode"})
        QVERIFY2(saved.contains(f), f);
    for (const char *f : {"TLParamsLocked", "PayloadSize", "DeviceTemperature", "DeviceUserID", "UserSetSelector",
                          "ResultingFrameRate", "GevCurrentIPAddress", "LUTValue"})
        QVERIFY2(!saved.contains(f), f);
    if (model == "color") {
        QVERIFY(saved.contains("BalanceRatioSelector"));
        QVERIFY(saved.contains("BalanceRatio"));
    }
    for (const char *f : {"Width", "Height", "PixelFormat"})
        QVERIFY2(tlLocked.contains(f), f);
    // The USB3 model has no GevSCPSPacketSize at all, so there is nothing to lock.
    if (model != "usb3")
        QVERIFY(tlLocked.contains("GevSCPSPacketSize"));
}

void TestSimcam::modelVariants_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<qint64>("linkSpeed");
    // The value -1 stands for a model without a lookup table, and modelVariants() then checks that
    // LUTIndex is missing.
    QTest::addColumn<qint64>("lutIndexMax");
    QTest::addColumn<QList<qint64>>("lutTables");

    QTest::newRow("mono") << "mono" << qint64(1000) << qint64(1023) << QList<qint64>{0, 1};
    QTest::newRow("color") << "color" << qint64(1000) << qint64(4095) << QList<qint64>{0, 1, 2, 3};
    // The selector values 0, 2 and 5 are table numbers and not positions: there are three tables,
    // yet 1 names none of them.
    QTest::newRow("usb3, non-contiguous tables") << "usb3" << qint64(1000) << qint64(255) << QList<qint64>{0, 2, 5};
    QTest::newRow("minimal, slow link") << "minimal" << qint64(100) << qint64(-1) << QList<qint64>{};
}

void TestSimcam::modelVariants()
{
    QFETCH(QString, model);
    QFETCH(qint64, linkSpeed);
    QFETCH(qint64, lutIndexMax);
    QFETCH(QList<qint64>, lutTables);
    SimulatedCamera dev(qPrintable(model));
    Features n(dev);
    QCOMPARE(n.getInt("DeviceLinkSpeed"), linkSpeed);
    if (lutIndexMax < 0) {
        QVERIFY(!n.node("LUTIndex"));
        return;
    }
    CIntegerPtr lutIndex(n.node("LUTIndex"));
    QVERIFY(lutIndex.IsValid());
    QCOMPARE(lutIndex->GetMax(), lutIndexMax);
    QCOMPARE(n.entries("LUTSelector"), lutTables);
    // Each table keeps its own entries.
    for (qint64 t : lutTables) {
        QVERIFY(n.setEnum("LUTSelector", t));
        QVERIFY(n.setInt("LUTIndex", lutIndexMax));
        QVERIFY(n.setInt("LUTValue", 100 + t));
    }
    for (qint64 t : lutTables) {
        QVERIFY(n.setEnum("LUTSelector", t));
        QVERIFY(n.setInt("LUTIndex", lutIndexMax));
        QCOMPARE(n.getInt("LUTValue"), 100 + t);
        // The middle entry must not hold the marker, which shows that LUTIndex moves the access
        // within the table and doesn't always reach the same word.
        QVERIFY(n.setInt("LUTIndex", lutIndexMax / 2));
        QVERIFY(n.getInt("LUTValue") != 100 + t);
    }
    QVERIFY(!n.setInt("LUTIndex", lutIndexMax + 1));
    // True when the last value is not the count minus one. For 0, 2, 5 that is 5 against 2, so 1
    // must be refused; for 0, 1 it is 1 against 1, and the check is skipped.
    if (lutTables.size() > 1 && lutTables.last() != lutTables.size() - 1)
        QVERIFY(!n.setEnum("LUTSelector", 1)); // a gap in the values is no entry
}

void TestSimcam::selectorsSwitchValues()
{
    SimulatedCamera dev("color");
    Features n(dev);
    // Four slots get distinct values, for instance 1.5 and 1010 in slot 1, and are then read back
    // in reverse order. A single register behind all slots would hold only the last values and
    // fail in slot 2.
    for (int i = 0; i < 4; i++) {
        QVERIFY(n.setInt("HDRSelector", i));
        QVERIFY(n.setFloat("HDRGain", 1.5 * i));
        QVERIFY(n.setInt("HDRShutter", 1000 + 10 * i));
    }
    for (int i = 3; i >= 0; i--) {
        QVERIFY(n.setInt("HDRSelector", i));
        QCOMPARE(n.getFloat("HDRGain"), 1.5 * i);
        QCOMPARE(n.getInt("HDRShutter"), 1000 + 10 * i);
    }
    // The loop used 0 to 3, so 4 is the first index past the end.
    QVERIFY(!n.setInt("HDRSelector", 4));

    const int ratios[3] = {1100, 1024, 1300};
    for (int c = 0; c < 3; c++) {
        QVERIFY(n.setEnum("BalanceRatioSelector", c));
        QVERIFY(n.setInt("BalanceRatio", ratios[c]));
    }
    for (int c = 0; c < 3; c++) {
        QVERIFY(n.setEnum("BalanceRatioSelector", c));
        QCOMPARE(n.getInt("BalanceRatio"), ratios[c]);
    }

    // Region 1 is narrowed while region 0 must keep its 1920. Going back to region 1 shows that
    // the 640 was stored for that region, and the register node Width_Reg has to follow the
    // selector just as Width does.
    QVERIFY(n.setEnum("RegionSelector", 1));
    QVERIFY(n.setInt("Width", 640));
    QVERIFY(n.setEnum("RegionSelector", 0));
    QCOMPARE(n.getInt("Width"), 1920);
    QVERIFY(n.setEnum("RegionSelector", 1));
    QCOMPARE(n.getInt("Width"), 640);
    QCOMPARE(n.getInt("Width_Reg"), 640);

    QVERIFY(n.setEnum("AutoFunctionAOISelector", 1));
    QVERIFY(n.setInt("AutoFunctionAOIWidth", 100));
    QVERIFY(n.setEnum("AutoFunctionAOISelector", 0));
    QVERIFY(n.getInt("AutoFunctionAOIWidth") != 100);

    QVERIFY(n.setEnum("TriggerSelector", 1));
    QVERIFY(n.setEnum("TriggerMode", 1));
    QVERIFY(n.setEnum("TriggerSelector", 0));
    QCOMPARE(n.getEnum("TriggerMode"), 0);

    QVERIFY(n.setEnum("LineSelector", 1));
    QVERIFY(n.setEnum("LineMode", 1));
    QVERIFY(n.setEnum("LineSelector", 2));
    QVERIFY(n.setEnum("LineMode", 0));
    QVERIFY(n.setEnum("LineSelector", 1));
    QCOMPARE(n.getEnum("LineMode"), 1);

    // Selectors name what they select, so the tree re-reads it.
    ArvGcNode *sel = arv_gc_get_node(dev.portNodeMap(), "HDRSelector");
    QVERIFY(arv_gc_selector_is_selector(ARV_GC_SELECTOR(sel)));
    const GSList *selected = arv_gc_selector_get_selected_features(ARV_GC_SELECTOR(sel));
    // Exactly two features may hang on HDRSelector, so adding another to the description means
    // raising this count. The cast is there because g_slist_length() takes a list that isn't
    // const.
    QCOMPARE(g_slist_length(const_cast<GSList *>(selected)), 2u);
}

void TestSimcam::writesAreVerified_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("setup");   // "Selector=value" written first, or empty
    QTest::addColumn<QString>("feature");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("Width in range, on increment") << "mono" << "" << "Width" << qint64(640) << true;
    QTest::newRow("Width off increment") << "mono" << "" << "Width" << qint64(641) << false;
    QTest::newRow("Width above maximum") << "mono" << "" << "Width" << qint64(1288) << false;
    QTest::newRow("Width below minimum") << "mono" << "" << "Width" << qint64(8) << false;
    // At full width no columns are left, so even a small offset is refused.
    QTest::newRow("OffsetX past the free width") << "mono" << "" << "OffsetX" << qint64(8) << false;
    // Of 1280 columns, a width of 640 leaves 640 free, so this offset is the largest allowed. It
    // shows that the maximum follows the current width.
    QTest::newRow("OffsetX after a narrower Width") << "mono" << "Width=640" << "OffsetX" << qint64(640) << true;
    // The smaller height is written first so that 3 lies within the free range; the refusal can
    // then come only from the increment. The next row makes the same point with 4, which fits.
    QTest::newRow("OffsetY off its pointed increment") << "mono" << "Height=512" << "OffsetY" << qint64(3) << false;
    QTest::newRow("OffsetY on its pointed increment") << "mono" << "Height=512" << "OffsetY" << qint64(4) << true;
    QTest::newRow("GevSCPD negative") << "mono" << "" << "GevSCPD" << qint64(-10) << false;
    QTest::newRow("GevSCPD on increment") << "mono" << "" << "GevSCPD" << qint64(1000) << true;
    QTest::newRow("GevSCPD off increment") << "mono" << "" << "GevSCPD" << qint64(1005) << false;
    QTest::newRow("GevSCPSPacketSize off increment") << "mono" << "" << "GevSCPSPacketSize" << qint64(1501) << false;
    QTest::newRow("GevSCPSPacketSize above maximum") << "mono" << "" << "GevSCPSPacketSize" << qint64(9004) << false;
    QTest::newRow("PixelFormat the model lacks") << "mono" << "" << "PixelFormat" << qint64(0x01080009) << false;
    QTest::newRow("PixelFormat the model has") << "color" << "" << "PixelFormat" << qint64(0x010C002B) << true;
    QTest::newRow("LineMode of the input-only line") << "mono" << "LineSelector=0" << "LineMode" << qint64(1) << false;
    QTest::newRow("LineMode of a free line") << "mono" << "LineSelector=1" << "LineMode" << qint64(1) << true;
    QTest::newRow("PayloadSize is read-only") << "mono" << "" << "PayloadSize" << qint64(100) << false;
    QTest::newRow("GevCurrentIPAddress is read-only") << "mono" << "" << "GevCurrentIPAddress" << qint64(1) << false;
    QTest::newRow("FrameSpecInfoSelector outside the model's items")
        << "hdrshuter" << "" << "FrameSpecInfoSelector" << qint64(4) << false;
    QTest::newRow("FrameSpecInfoSelector within the model's items")
        << "hdrshuter" << "" << "FrameSpecInfoSelector" << qint64(8) << true;
    // A row whose setup changes what is available, not the range. The write is refused though the
    // value itself is valid for a boolean.
    QTest::newRow("LUTEnable unavailable while HDR is on") << "mono" << "HDREnable=1" << "LUTEnable" << qint64(1) << false;
    QTest::newRow("AOI white balance locked by continuous balance")
        << "color" << "BalanceWhiteAuto=2" << "AutoFunctionAOIUsageWhiteBalance" << qint64(0) << false;
}

void TestSimcam::writesAreVerified()
{
    QFETCH(QString, model);
    QFETCH(QString, setup);
    QFETCH(QString, feature);
    QFETCH(qint64, value);
    QFETCH(bool, accepted);
    SimulatedCamera dev(qPrintable(model));
    Features n(dev);
    if (!setup.isEmpty()) {
        // A setup such as "Width=640" splits into the feature name and its value. The setter is
        // picked by the node's kind, because the facade's interfaces for enumerations, booleans
        // and integers differ.
        const QStringList kv = setup.split('=');
        const QByteArray name = kv[0].toLatin1();
        const QString k = n.kind(name.constData());
        bool ok = k == "Enumeration" ? n.setEnum(name.constData(), kv[1].toLongLong())
                  : k == "Boolean"   ? n.setBool(name.constData(), kv[1].toInt() != 0)
                                     : n.setInt(name.constData(), kv[1].toLongLong());
        // Should the setup itself be refused, the row would prove nothing about the write that
        // follows.
        QVERIFY(ok);
    }
    const QByteArray name = feature.toLatin1();
    const QString k = n.kind(name.constData());
    const QString before = n.text(name.constData());
    bool ok = k == "Enumeration" ? n.setEnum(name.constData(), value)
              : k == "Boolean"   ? n.setBool(name.constData(), value != 0)
                                 : n.setInt(name.constData(), value);
    QCOMPARE(ok, accepted);
    if (!accepted) {
        // A refused write must leave the old value in place, not a clipped or partly stored one.
        QCOMPARE(n.text(name.constData()), before);
    }
}

void TestSimcam::transportParametersLockWhileStreaming()
{
    SimulatedCamera dev("color");
    Features n(dev);
    SimCamera *cam = dev.camera();
    QCOMPARE(n.getInt("TLParamsLocked"), 0);
    // Written before the start, so that the value read after the refusals below can only be this
    // one.
    QVERIFY(n.setInt("Width", 1280));
    // Started through the camera and not by the AcquisitionStart feature, so the camera itself has
    // to raise TLParamsLocked.
    QVERIFY(simcam_start(cam) == 0);
    QVERIFY(simcam_is_streaming(cam));
    QCOMPARE(n.getInt("TLParamsLocked"), 1);
    for (const char *f : {"Width", "Height", "PixelFormat", "GevSCPSPacketSize", "DeviceStreamChannelPacketSize",
                          "HDREnable", "UserSetLoad"})
        QVERIFY2(n.locked(f), f);
    QVERIFY(!n.setInt("Width", 640));
    QVERIFY(!n.setEnum("PixelFormat", 0x01080009));
    QVERIFY(!n.setInt("GevSCPSPacketSize", 1000));
    QVERIFY(!n.execute("UserSetLoad"));
    QCOMPARE(n.getInt("Width"), 1280);
    // Features outside the lock stay writable while streaming.
    QVERIFY(n.setFloat("Gain", 3.0));
    QVERIFY(n.setInt("GevSCPD", 100));
    simcam_stop(cam);
    QVERIFY(!simcam_is_streaming(cam));
    QCOMPARE(n.getInt("TLParamsLocked"), 0);
    QVERIFY(n.setInt("Width", 640));
    // The packet size has two names over one setting: a write through this one must be read back
    // through the other.
    QVERIFY(n.setInt("DeviceStreamChannelPacketSize", 1000));
    QCOMPARE(n.getInt("GevSCPSPacketSize"), 1000);
}

void TestSimcam::registerLayerRefusesReadOnlyAndUnmapped()
{
    CameraPtr cam(simcam_new("mono", nullptr));
    uint8_t b[4] = {0, 0, 0, 1};
    // The register layer tells two refusals apart: -2 for a write to memory that exists but is
    // read-only, -1 for an address outside the memory.
    QCOMPARE(simcam_write(cam.get(), 0x0024, b, 4), -2); // current IP address
    QCOMPARE(simcam_write(cam.get(), 0x0048, b, 4), -2); // vendor name
    QCOMPARE(simcam_read(cam.get(), 0x7FFFFFFF0ull, b, 4), -1);
    QCOMPARE(simcam_write(cam.get(), 0x7FFFFFFF0ull, b, 4), -1);
    // This address is two below the top of the 64-bit range. Adding the length of 4 wraps round to
    // 2, so a range check that simply summed them would take the access for a valid one.
    QCOMPARE(simcam_read(cam.get(), ~0ull - 1, b, 4), -1);
    QCOMPARE(simcam_read(cam.get(), 0x0048, b, 4), 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(b), 4), QByteArray("Simc"));

    // The first URL register names where the description lies in memory.
    char url[513] = {0};
    QCOMPARE(simcam_read(cam.get(), 0x0200, url, 512), 0);
    // The text has the form "Local:name;address;length", with both numbers in hexadecimal. Reading
    // that many bytes at that address must give the same description as simcam_xml().
    const QList<QByteArray> parts = QByteArray(url).split(';');
    QCOMPARE(parts.size(), 3);
    QVERIFY(parts[0].startsWith("Local:"));
    bool ok1 = false, ok2 = false;
    const qulonglong address = parts[1].toULongLong(&ok1, 16);
    const qulonglong length = parts[2].toULongLong(&ok2, 16);
    QVERIFY(ok1 && ok2);
    size_t xml_length = 0;
    const char *xml = simcam_xml(cam.get(), &xml_length);
    QCOMPARE(length, qulonglong(xml_length));
    QByteArray stored(int(length), '\0');
    QCOMPARE(simcam_read(cam.get(), address, stored.data(), uint32_t(length)), 0);
    QCOMPARE(stored, QByteArray(xml, int(xml_length)));
    QCOMPARE(simcam_write(cam.get(), address, "x", 1), -2);
}

void TestSimcam::portRegistersAreBigEndian()
{
    // Single registers cross the port as on GigE Vision: big-endian in the
    // device, host order in the value.
    SimulatedCamera dev("mono");
    Features n(dev);
    ArvDevice *port = ARV_DEVICE(dev.port());
    SimIdentity id;
    simcam_get_identity(dev.camera(), &id);
    // The address must not be zero, or the comparison below could pass without anything having
    // been read.
    QVERIFY(id.ip != 0);
    GError *e = nullptr;
    guint32 value = 0;
    QVERIFY(arv_device_read_register(port, 0x0024, &value, &e)); // current IP address
    QCOMPARE(value, id.ip);

    guint64 address = 0, length = 0;
    // The register's address comes from the description, so the test doesn't depend on the memory
    // layout.
    QVERIFY(jas_sim_port_node_range(dev.port(), "GevSCPD", &address, &length));
    QCOMPARE(length, 4ull);
    // 1000 is 0x3E8. It is followed through three views: the raw memory must hold 00 00 03 e8, and
    // both the facade and the port must give 1000 again.
    QVERIFY(arv_device_write_register(port, address, 0x000003E8u, &e));
    uint8_t b[4] = {};
    QCOMPARE(simcam_read(dev.camera(), address, b, 4), 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(b), 4).toHex(), QByteArray("000003e8"));
    QCOMPARE(n.getInt("GevSCPD"), 1000);
    QVERIFY(arv_device_read_register(port, address, &value, &e));
    QCOMPARE(value, 1000u);

    // Refusals leave as the device errors of a GigE Vision device.
    QVERIFY(!arv_device_write_register(port, 0x0024, 1, &e));
    QVERIFY(e);
    // The port keeps the camera's two refusals apart: a write to this address returns -2 from the
    // camera and arrives as write protection, while an unmapped address returns -1 and arrives as
    // an invalid address.
    QCOMPARE(e->code, int(ARV_DEVICE_ERROR_PROTOCOL_ERROR_WRITE_PROTECT));
    // GLib expects a null error pointer on entry, so the error is cleared before the pointer is
    // used again.
    g_clear_error(&e);
    QVERIFY(!arv_device_read_register(port, 0x7FFFFFFF0ull, &value, &e));
    QVERIFY(e);
    QCOMPARE(e->code, int(ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_ADDRESS));
    g_clear_error(&e);
}

void TestSimcam::selectorOutOfRangeStaysInMemory()
{
    // A client writing the raw selector registers past their entries must
    // not reach memory outside the selected block.
    SimulatedCamera dev("usb3");
    Features n(dev);
    SimCamera *cam = dev.camera();
    // The nodes ending in "Reg" are the registers behind the selectors. They accept values that
    // the selector features would refuse, which is how these extreme numbers get into the camera.
    QVERIFY(n.setInt("RegionSelectorReg", 99));
    QVERIFY(n.setInt("LUTIndexReg", 0x7FFFFFFF));
    QVERIFY(n.setInt("LUTSelectorReg", 0xFFFFFFFF));
    QVERIFY(n.setInt("HDRSelectorReg", 1000));
    QVERIFY(n.setInt("Width_Reg", 0xFFFFFFF0));
    // Addressed far outside the memory: refused, not wrapped.
    QVERIFY(!n.setInt("LUTValue", 7));
    // The sentinel from getInt(): the read was refused as well, not only the write.
    QCOMPARE(n.getInt("LUTValue"), -999999);
    QCOMPARE(simcam_start(cam), 0);
    SimFrameInfo info;
    int r = -9;
    grab(cam, &info, &r);
    QCOMPARE(r, 0);
    // Although the selected region and its width register hold absurd values, the frame must keep
    // within the sensor's 1920 by 1200.
    QVERIFY(info.width <= 1920 && info.height <= 1200);
}

void TestSimcam::payloadFollowsGeometry()
{
    SimulatedCamera dev("color");
    Features n(dev);
    SimCamera *cam = dev.camera();
    struct Row {
        int64_t w, h, format;
        // The expected PixelSize equals bits 16 to 23 of the format code, as in 0x010C002B, where
        // 0x0C is 12. At 640 by 480 that makes 640 * 480 * 12 / 8 = 460800 bytes.
        int64_t bits;
    } rows[] = {{1920, 1080, 0x01080001, 8}, {640, 480, 0x010C002B, 12}, {648, 482, 0x02180014, 24},
                {1280, 1024, 0x01100011, 16}, {64, 2, 0x0210001F, 16}};
    for (const Row &r : rows) {
        QVERIFY(n.setEnum("PixelFormat", r.format));
        QVERIFY(n.setInt("Width", r.w));
        QVERIFY(n.setInt("Height", r.h));
        // The size is held against two sources: the PayloadSize feature, computed from registers,
        // and the camera's own figure. Clients size their buffers by the first and the generator
        // works to the second, so they must not drift apart.
        const uint64_t expected = simcam_frame_bytes(uint32_t(r.format), uint32_t(r.w), uint32_t(r.h));
        QCOMPARE(uint64_t(n.getInt("PayloadSize")), expected);
        QCOMPARE(uint64_t(simcam_payload_size(cam)), expected);
        QCOMPARE(n.getEnum("PixelSize"), r.bits);
    }
}

void TestSimcam::frameBytesPerFormat_data()
{
    QTest::addColumn<uint>("format");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    QTest::addColumn<qulonglong>("bytes");

    QTest::newRow("Mono8") << 0x01080001u << 1280u << 1024u << 1310720ull;
    // Unpacked 10-bit and 12-bit pixels take two bytes each, so this is twice the Mono8 size. The
    // packed forms put two pixels into three bytes: 1310720 * 3 / 2 = 1966080.
    QTest::newRow("Mono10") << 0x01100003u << 1280u << 1024u << 2621440ull;
    QTest::newRow("Mono10Packed") << 0x010C0004u << 1280u << 1024u << 1966080ull;
    QTest::newRow("Mono12") << 0x01100005u << 1280u << 1024u << 2621440ull;
    QTest::newRow("Mono12Packed") << 0x010C0006u << 1280u << 1024u << 1966080ull;
    for (uint c = 0x01080008u; c <= 0x0108000Bu; c++)
        QTest::addRow("Bayer8 %x", c) << c << 1280u << 1024u << 1310720ull;
    for (uint c = 0x0110000Cu; c <= 0x01100013u; c++)
        QTest::addRow("Bayer10/12 %x", c) << c << 1280u << 1024u << 2621440ull;
    for (uint c = 0x010C0026u; c <= 0x010C002Du; c++)
        QTest::addRow("Bayer packed %x", c) << c << 1280u << 1024u << 1966080ull;
    for (uint c = 0x0110002Eu; c <= 0x01100031u; c++)
        QTest::addRow("Bayer16 %x", c) << c << 1280u << 1024u << 2621440ull;
    QTest::newRow("RGB8Packed") << 0x02180014u << 1920u << 1080u << 6220800ull;
    QTest::newRow("YUV422Packed") << 0x0210001Fu << 1920u << 1080u << 4147200ull;
    QTest::newRow("YUV422_YUYV_Packed") << 0x02100032u << 1920u << 1080u << 4147200ull;
    // Nine pixels of 12 bits are 108 bits, or 13.5 bytes, rounded up to 14. The rounding is done
    // once for the whole frame; rounding each row would give 3 * 5 = 15.
    QTest::newRow("BayerRG12Packed, odd pixel count") << 0x010C002Bu << 3u << 3u << 14ull;
    // 65535 * 65535 is 4294836225, which is past the range of a signed 32-bit number, and the next
    // row's three bytes per pixel go past the unsigned range as well. Both need the multiplication
    // done in 64 bits.
    QTest::newRow("Mono8, 64-bit size") << 0x01080001u << 65535u << 65535u << 4294836225ull;
    QTest::newRow("RGB8Packed, past 32 bits") << 0x02180014u << 65535u << 65535u << 12884508675ull;
    QTest::newRow("unknown format") << 0x01080002u << 64u << 64u << 0ull;
    QTest::newRow("JPEG marker is no pixel format") << 0x80180001u << 64u << 64u << 0ull;
}

void TestSimcam::frameBytesPerFormat()
{
    QFETCH(uint, format);
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(qulonglong, bytes);
    QCOMPARE(qulonglong(simcam_frame_bytes(format, width, height)), bytes);
    if (bytes == 0) {
        uint8_t b[16];
        // The buffer is large enough here, so the refusal is due to the format.
        QCOMPARE(simcam_fill_pattern(format, 2, 2, 0, b, sizeof b), -1);
    } else if (bytes < 100000000ull) {
        // One byte more than the frame, filled with a known value. One byte too few must be
        // refused, the exact size accepted, and the extra byte left as it was.
        std::vector<uint8_t> buf(bytes + 1, 0xA5);
        QCOMPARE(simcam_fill_pattern(format, width, height, 3, buf.data(), bytes - 1), -1);
        QCOMPARE(simcam_fill_pattern(format, width, height, 3, buf.data(), bytes), 0);
        QCOMPARE(buf[bytes], uint8_t(0xA5)); // nothing written past the frame
    }
}

void TestSimcam::everyOfferedFormatFillsItsPayload_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<uint>("format");
    for (const char *m : {"mono", "color", "line", "usb3", "minimal", "hdrshuter"}) {
        SimulatedCamera dev(m);
        // The rows come from the model's own PixelFormat entries, so a format added to a
        // description is tested without a change here.
        for (qint64 format : Features(dev).entries("PixelFormat"))
            QTest::addRow("%s %08x", m, uint(format)) << QString(m) << uint(format);
    }
}

void TestSimcam::everyOfferedFormatFillsItsPayload()
{
    QFETCH(QString, model);
    QFETCH(uint, format);
    SimulatedCamera dev(qPrintable(model));
    Features n(dev);
    SimCamera *cam = dev.camera();
    // Format and size have to be written before the start, since streaming locks them.
    QVERIFY(n.setEnum("PixelFormat", format));
    QVERIFY(n.setInt("Width", 320));
    QVERIFY(n.setInt("Height", 240));
    QVERIFY(simcam_start(cam) == 0);
    SimFrameInfo info;
    int r = 0;
    std::vector<uint8_t> frame = grab(cam, &info, &r);
    QCOMPARE(r, 0);
    QCOMPARE(info.pixel_format, format);
    QCOMPARE(uint64_t(info.length), uint64_t(n.getInt("PayloadSize")));
    QCOMPARE(uint64_t(info.length), simcam_frame_bytes(format, 320, 240));
    QCOMPARE(info.width, 320u);
    QCOMPARE(info.height, 240u);
    QCOMPARE(info.frame_id, 1ull);
    QCOMPARE(info.compressed, 0);
    // A buffer one byte short is refused rather than overrun.
    std::vector<uint8_t> small(info.length - 1);
    QCOMPARE(simcam_generate_frame(cam, small.data(), small.size(), &info), -1);
}

void TestSimcam::goldenRows_data()
{
    QTest::addColumn<uint>("format");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    QTest::addColumn<uint>("frameNo");
    QTest::addColumn<QByteArray>("bytes");

    // Each group of three bytes holds two pixels: the outer bytes are their upper 8 bits, and the
    // middle byte carries the low nibble of the first pixel in its low half and that of the second
    // in its high half. C8 10 C9 is thus 0xC80 and 0xC91.
    QTest::newRow("Mono12Packed") << 0x010C0006u << 6u << 1u << 100u << hexBytes("C8 10 C9 CA 32 CB CC 54 CD");
    // The same layout with only two low bits per pixel: C8 10 C9 gives 0x320 and 0x325. The low
    // bits run 0, 1, 2, 3, 0, 1, which is why the last middle byte is 10 again.
    QTest::newRow("Mono10Packed") << 0x010C0004u << 6u << 1u << 100u << hexBytes("C8 10 C9 CA 32 CB CC 10 CD");
    // Three pixels per row leave the last one without a partner, so it is packed with the first of
    // the next row. The middle group 04 02 02 holds 0x042 from row 0 and 0x020 from row 1.
    QTest::newRow("BayerRG12Packed, pairs across rows")
        << 0x010C002Bu << 3u << 2u << 1u << hexBytes("02 10 01 04 02 02 00 21 02");
    QTest::newRow("BayerGB10Packed, pairs across rows")
        << 0x010C0028u << 3u << 2u << 1u << hexBytes("01 10 01 01 02 02 02 21 04");
    // Unpacked values are stored low byte first: E0 00, F1 00, 02 01 are 0x0E0, 0x0F1 and 0x102.
    QTest::newRow("Mono12 little-endian") << 0x01100005u << 3u << 1u << 7u << hexBytes("E0 00 F1 00 02 01");
    QTest::newRow("BayerBG16") << 0x01100031u << 2u << 2u << 5u << hexBytes("00 0E 01 05 00 06 01 0B");
    QTest::newRow("BayerGR8") << 0x01080008u << 4u << 2u << 3u << hexBytes("03 07 03 09 07 04 05 04");
    QTest::newRow("RGB8Packed") << 0x02180014u << 2u << 1u << 2u << hexBytes("04 02 05 05 02 04");
    // Colour and brightness bytes alternate, with U and V shared by a pixel pair. At an odd width
    // the last pixel has its U (EE) but no V, so a row is still exactly two bytes per pixel. The
    // next row holds the same samples with each pair of bytes swapped.
    QTest::newRow("YUV422Packed is UYVY") << 0x0210001Fu << 3u << 1u << 0u << hexBytes("F0 29 6E 29 EE 29");
    QTest::newRow("YUV422_YUYV_Packed") << 0x02100032u << 3u << 1u << 0u << hexBytes("29 F0 29 6E 29 EE");
}

void TestSimcam::goldenRows()
{
    QFETCH(uint, format);
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(uint, frameNo);
    QFETCH(QByteArray, bytes);
    QCOMPARE(qulonglong(simcam_frame_bytes(format, width, height)), qulonglong(bytes.size()));
    QByteArray out(bytes.size(), '\0');
    QCOMPARE(simcam_fill_pattern(format, width, height, frameNo, out.data(), size_t(out.size())), 0);
    // Compared as spaced hex text, so that a mismatch prints readable bytes.
    QCOMPARE(out.toHex(' '), bytes.toHex(' '));
}

void TestSimcam::patternMoves()
{
    std::vector<uint8_t> a(64 * 8), b(64 * 8);
    QCOMPARE(simcam_fill_pattern(0x01080001, 64, 8, 1, a.data(), a.size()), 0);
    QCOMPARE(simcam_fill_pattern(0x01080001, 64, 8, 2, b.data(), b.size()), 0);
    QVERIFY(a != b);
    // The pattern depends only on its arguments: frame 1 drawn again gives the same bytes. Other
    // tests need this when they rebuild a reference picture from a frame number.
    QCOMPARE(simcam_fill_pattern(0x01080001, 64, 8, 1, b.data(), b.size()), 0);
    QVERIFY(a == b);
}

void TestSimcam::embeddedInformation_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<uint>("mask");

    QTest::newRow("timestamp and gain") << "mono" << 0x003u;
    QTest::newRow("exposure only") << "mono" << 0x004u;
    QTest::newRow("all items") << "color" << 0x1FFu;
    QTest::newRow("counters and lines") << "color" << 0x0E0u;
    // This row and the next use the same mask, but the two models write the region in different
    // forms. Nothing tells the decoder which one to expect; it goes by the flag bit alone.
    QTest::newRow("region, 16-bit form") << "mono" << 0x100u;
    QTest::newRow("region, packed form") << "hdrshuter" << 0x100u;
    QTest::newRow("everything, packed region") << "hdrshuter" << 0x1FFu;
    QTest::newRow("higher bits kept, not stamped") << "mono" << 0xF000u;
}

void TestSimcam::embeddedInformation()
{
    QFETCH(QString, model);
    QFETCH(uint, mask);
    SimulatedCamera dev(qPrintable(model));
    Features n(dev);
    SimCamera *cam = dev.camera();
    QVERIFY(n.setFloat("Gain", 2.5));
    QVERIFY(n.setFloat("ExposureTime", 12345.0));
    QVERIFY(n.setInt("Brightness", 77));
    QVERIFY(n.setInt("Width", 640));
    QVERIFY(n.setInt("Height", 480));
    // The size is reduced first, because the offsets are limited to what the width and height
    // leave free. Both 264 and 130 spread over more than one field of the packed region form, so a
    // misplaced nibble would show.
    QVERIFY(n.setInt("OffsetX", 264));
    QVERIFY(n.setInt("OffsetY", 130));
    QVERIFY(n.setEnum("LineSelector", 2));
    QVERIFY(n.setEnum("LineMode", 1));
    {
        const int ratios[3] = {1100, 1024, 1300};
        for (int c = 0; c < 3; c++) {
            QVERIFY(n.setEnum("BalanceRatioSelector", c));
            QVERIFY(n.setInt("BalanceRatio", ratios[c]));
        }
    }
    QVERIFY(n.setInt("FrameSpecInfo_Reg", mask));
    QCOMPARE(uint(n.getInt("FrameSpecInfo_Reg")), mask);

    QVERIFY(simcam_start(cam) == 0);
    SimFrameInfo info;
    grab(cam, &info);
    std::vector<uint8_t> frame = grab(cam, &info);
    QCOMPARE(info.frame_id, 2ull);
    std::vector<uint8_t> plain(frame.size());
    QVERIFY(simcam_fill_pattern(info.pixel_format, info.width, info.height, 0, plain.data(), plain.size()) == 0);

    const EmbeddedInfo e = decodeEmbedded(mask, frame.data());
    if (mask & 0x001) {
        const uint64_t s = info.timestamp_ns / 1000000000ull;
        // Only five bits of seconds are stamped, so the count starts again every 32 seconds; a
        // timestamp of 100 s appears as 4.
        QCOMPARE(e.seconds, uint32_t(s & 31));
        QVERIFY(e.cycle_count < 8000);
        QVERIFY(e.cycle_offset < 3072);
    }
    QCOMPARE(e.gain, (mask & 0x002) ? 2.5f : 0.0f);
    QCOMPARE(e.exposure, (mask & 0x004) ? 12345.0f : 0.0f);
    QCOMPARE(e.exposure_factor, (mask & 0x004) ? 1.0f : 0.0f);
    QCOMPARE(e.brightness, (mask & 0x008) ? 77u : 0u);
    if (mask & 0x010) {
        QCOMPARE(e.wb_red, 1100u);
        QCOMPARE(e.wb_green, 1024u);
        QCOMPARE(e.wb_blue, 1300u);
    }
    QCOMPARE(e.frame_number, (mask & 0x020) ? 2u : 0u);
    // Holds for each row, with or without the item: trigger mode is not switched on in this test,
    // so no trigger has been counted.
    QCOMPARE(e.trigger_count, 0u);
    if (mask & 0x080) {
        QCOMPARE(e.line_output, 0x4u); // Line2 is an output
        QCOMPARE(e.line_input, 0u);    // Line0 low on even frames
    }
    if (mask & 0x100) {
        QCOMPARE(e.roi_x, 264u);
        QCOMPARE(e.roi_y, 130u);
        QCOMPARE(e.roi_width, 640u);
        QCOMPARE(e.roi_height, 480u);
    }
}

void TestSimcam::settingsShapeThePicture_data()
{
    QTest::addColumn<double>("gain");
    QTest::addColumn<qint64>("brightness");
    QTest::addColumn<bool>("invertingLut");
    QTest::addColumn<int>("expected"); // for a pattern value of 60

    QTest::newRow("factory settings: the plain pattern") << 0.0 << qint64(32) << false << 60;
    // A gain in dB multiplies by 10^(dB/20). The exact value for doubling is about 6.02, hence the
    // formula; 60 becomes 120.
    QTest::newRow("6 dB doubles") << 20.0 * std::log10(2.0) << qint64(32) << false << 120;
    // Brightness 32 is neutral, so 42 adds 10 to each pixel.
    QTest::newRow("brightness offsets") << 0.0 << qint64(42) << false << 70;
    // 24 dB is a factor of about 15.8. 60 would become about 950 and has to stop at 255, not wrap
    // round.
    QTest::newRow("24 dB saturates") << 24.0 << qint64(32) << false << 255;
    // The table is filled with a falling ramp, so 60 becomes 255 - 60 = 195.
    QTest::newRow("LUT maps") << 0.0 << qint64(32) << true << 195;
}

void TestSimcam::settingsShapeThePicture()
{
    QFETCH(double, gain);
    QFETCH(qint64, brightness);
    QFETCH(bool, invertingLut);
    QFETCH(int, expected);
    SimulatedCamera dev("mono");
    Features n(dev);
    SimCamera *cam = dev.camera();
    QVERIFY(n.setInt("Width", 128));
    QVERIFY(n.setInt("Height", 2));
    QVERIFY(n.setFloat("Gain", gain));
    QVERIFY(n.setInt("Brightness", brightness));
    if (invertingLut) {
        QVERIFY(n.setEnum("LUTSelector", 0));
        for (int i = 0; i <= 1023; i++) {
            QVERIFY(n.setInt("LUTIndex", i));
            // Maps the 1024 indices to 12-bit values in reverse: index 0 gets 4095 and index 1023
            // gets 0. The table is switched on only once it is complete.
            QVERIFY(n.setInt("LUTValue", 4095 - i * 4095 / 1023));
        }
        QVERIFY(n.setBool("LUTEnable", true));
    }
    QVERIFY(simcam_start(cam) == 0);
    SimFrameInfo info;
    std::vector<uint8_t> frame = grab(cam, &info);
    QCOMPARE(frame.size(), size_t(256));
    // Frame 1, row 0: the pattern value at x is x + 2.
    QVERIFY(std::abs(int(frame[58]) - expected) <= 1);
    // With factory settings the whole frame must be the bare pattern byte for byte, so the picture
    // processing may change nothing when it is neutral.
    if (expected == 60) {
        std::vector<uint8_t> plain(frame.size());
        QCOMPARE(simcam_fill_pattern(info.pixel_format, 128, 2, 1, plain.data(), plain.size()), 0);
        QVERIFY(frame == plain);
    }
}

void TestSimcam::embeddedItemsFollowSelector()
{
    SimulatedCamera dev("mono");
    Features n(dev);
    // This bit belongs to no item the test selects. It must survive each change of a single item,
    // which shows that FrameSpecInfo changes one bit and keeps the rest.
    QVERIFY(n.setInt("FrameSpecInfo_Reg", 0x10000));
    QVERIFY(n.setEnum("FrameSpecInfoSelector", 5));
    QVERIFY(n.setBool("FrameSpecInfo", true));
    QVERIFY(n.setEnum("FrameSpecInfoSelector", 8));
    QVERIFY(n.setBool("FrameSpecInfo", true));
    // Selector value k controls bit k: item 5 adds 0x20 and item 8 adds 0x100, so 0x10000 becomes
    // 0x10120. Clearing item 5 leaves 0x10100.
    QCOMPARE(n.getInt("FrameSpecInfo_Reg"), qint64(0x10120));
    QVERIFY(n.setEnum("FrameSpecInfoSelector", 5));
    QVERIFY(n.setBool("FrameSpecInfo", false));
    QCOMPARE(n.getInt("FrameSpecInfo_Reg"), qint64(0x10100));
    // The other direction: the register is written as a whole, and the boolean has to follow it,
    // on for item 0 and off for item 8.
    QVERIFY(n.setInt("FrameSpecInfo_Reg", 0x1));
    QVERIFY(n.setEnum("FrameSpecInfoSelector", 0));
    QCOMPARE(n.getBool("FrameSpecInfo"), 1);
    QVERIFY(n.setEnum("FrameSpecInfoSelector", 8));
    QCOMPARE(n.getBool("FrameSpecInfo"), 0);
    // The mono camera has no white-balance item.
    QVERIFY(!n.setEnum("FrameSpecInfoSelector", 4));
}

void TestSimcam::jpegFrames()
{
    SimulatedCamera dev("color");
    Features n(dev);
    SimCamera *cam = dev.camera();
    QVERIFY(n.setInt("Width", 320));
    QVERIFY(n.setInt("Height", 240));
    // Every item is switched on, so the compressed frames below must stay decodable with the
    // per-frame information enabled.
    QVERIFY(n.setInt("FrameSpecInfo_Reg", 0x1FF));
    QVERIFY(simcam_start(cam) == 0);
    SimFrameInfo info;
    int r = -9;
    // Read before compression is switched on, because PayloadSize rises afterwards, here to at
    // least 3 * 320 * 240 = 230400. A client that started with raw frames still has the buffer of
    // the old size.
    const size_t rawPayload = simcam_payload_size(cam);
    std::vector<uint8_t> raw(rawPayload);
    QCOMPARE(simcam_generate_frame(cam, raw.data(), raw.size(), &info), 0);
    QCOMPARE(info.compressed, 0);
    // Compression can be switched on while streaming; the stream still fits
    // the buffer sized for the raw frames.
    QVERIFY(n.setEnum("ImageCompressionMode", 1));
    QVERIFY(uint64_t(n.getInt("PayloadSize")) >= 3ull * 320 * 240);
    QCOMPARE(simcam_generate_frame(cam, raw.data(), raw.size(), &info), 0);
    QCOMPARE(info.compressed, 1);
    QVERIFY(info.length < rawPayload);
    std::vector<uint8_t> jpeg = grab(cam, &info, &r);
    QCOMPARE(r, 0);
    QCOMPARE(info.compressed, 1);
    QVERIFY(info.length > 100);
    QVERIFY(info.length <= simcam_payload_size(cam));
    tjhandle h = tjInitDecompress();
    int w = 0, hgt = 0, sub = 0, cs = 0;
    QCOMPARE(tjDecompressHeader3(h, jpeg.data(), info.length, &w, &hgt, &sub, &cs), 0);
    QCOMPARE(w, 320);
    QCOMPARE(hgt, 240);
    std::vector<uint8_t> rgb(size_t(w) * hgt * 3);
    // A pitch of 0 tells TurboJPEG that the rows are packed without padding, so the output is
    // exactly width * height * 3 bytes and can be compared with the reference by index.
    QCOMPARE(tjDecompress2(h, jpeg.data(), info.length, rgb.data(), w, 0, hgt, TJPF_RGB, 0), 0);
    tjDestroy(h);
    // The decoded picture is the colour pattern (within JPEG loss).
    std::vector<uint8_t> ref(rgb.size());
    // The pattern moves with every frame, so the reference is drawn for the number of this frame.
    QCOMPARE(simcam_fill_pattern(0x02180014, 320, 240, uint32_t(info.frame_id), ref.data(), ref.size()), 0);
    double err = 0;
    for (size_t i = 0; i < rgb.size(); i++)
        err += std::abs(int(rgb[i]) - int(ref[i]));
    // The mean difference per colour sample has to stay below 12 of 255. An average tolerates the
    // local errors of JPEG, while swapped colour channels or a wrong frame would raise it as a
    // whole.
    QVERIFY2(err / double(rgb.size()) < 12.0, qPrintable(QString::number(err / double(rgb.size()))));
    // A buffer smaller than the stream is refused.
    std::vector<uint8_t> small(info.length / 2);
    QCOMPARE(simcam_generate_frame(cam, small.data(), small.size(), &info), -1);
}

void TestSimcam::triggeredMode()
{
    SimulatedCamera dev("mono");
    Features n(dev);
    SimCamera *cam = dev.camera();
    // Free-running, so there is a period. In triggered mode, further down, it is 0, as frames then
    // come only on demand.
    QVERIFY(simcam_frame_period_ns(cam) > 0);
    QVERIFY(n.locked("TriggerSoftware")); // trigger mode off
    QVERIFY(n.setEnum("TriggerMode", 1));
    QVERIFY(n.setEnum("TriggerSource", 0));
    // The software trigger is guarded twice: it is available only with source 7, and it is locked
    // while trigger mode is off.
    QVERIFY(!n.available("TriggerSoftware"));
    QVERIFY(n.setEnum("TriggerSource", 7));
    QVERIFY(n.available("TriggerSoftware"));
    QVERIFY(!n.locked("TriggerSoftware"));
    QCOMPARE(simcam_frame_period_ns(cam), 0ull);

    QVERIFY(simcam_start(cam) == 0);
    SimFrameInfo info;
    int r = 0;
    grab(cam, &info, &r);
    QCOMPARE(r, -3); // no trigger yet
    QVERIFY(n.execute("TriggerSoftware"));
    // Triggers are counted, not merged: two of them allow two frames, each frame uses one up, and
    // the third attempt finds none.
    QVERIFY(n.execute("TriggerSoftware"));
    QCOMPARE(simcam_pending_triggers(cam), 2u);
    grab(cam, &info, &r);
    QCOMPARE(r, 0);
    QCOMPARE(simcam_pending_triggers(cam), 1u);
    grab(cam, &info, &r);
    QCOMPARE(r, 0);
    QCOMPARE(info.frame_id, 2ull);
    grab(cam, &info, &r);
    QCOMPARE(r, -3);
    simcam_stop(cam);
    grab(cam, &info, &r);
    // After a stop the answer is -2 and no longer -3: the stopped state is reported ahead of the
    // missing trigger.
    QCOMPARE(r, -2);
    // A trigger while stopped is not kept for later.
    QVERIFY(n.execute("TriggerSoftware"));
    QCOMPARE(simcam_pending_triggers(cam), 0u);
}

void TestSimcam::acquisitionCommands()
{
    SimulatedCamera dev("mono");
    Features n(dev);
    SimCamera *cam = dev.camera();
    // Here acquisition is started by the feature, as a client does it, so the write to the command
    // register has to reach the camera's own start.
    QVERIFY(n.execute("AcquisitionStart"));
    QVERIFY(simcam_is_streaming(cam));
    // A command register reads back 0 once done.
    QCOMPARE(n.getInt("AcquisitionStartReg"), 0);
    SimFrameInfo info;
    int r = 0;
    grab(cam, &info, &r);
    QCOMPARE(r, 0);
    QCOMPARE(info.frame_id, 1ull);
    QVERIFY(n.execute("AcquisitionStop"));
    QVERIFY(!simcam_is_streaming(cam));
    grab(cam, &info, &r);
    QCOMPARE(r, -2);
    // The bootloader makes no frames.
    CameraPtr boot(simcam_new("bootloader", nullptr));
    QCOMPARE(simcam_start(boot.get()), -1);
    QCOMPARE(simcam_payload_size(boot.get()), size_t(0));
    QCOMPARE(simcam_frame_period_ns(boot.get()), 0ull);
    std::vector<uint8_t> b(16);
    // The bootloader could not be started, so the refusal is the one for a camera that isn't
    // streaming.
    QCOMPARE(simcam_generate_frame(boot.get(), b.data(), b.size(), &info), -2);
}

void TestSimcam::frameRate()
{
    SimulatedCamera dev("mono");
    Features n(dev);
    SimCamera *cam = dev.camera();
    QVERIFY(n.setFloat("ExposureTime", 1000.0));
    QVERIFY(n.setBool("AcquisitionFrameRateEnable", true));
    QVERIFY(n.setFloat("AcquisitionFrameRate", 25.0));
    // 25 frames per second make 1 s / 25 = 40 ms. The exposure of 1000 microseconds is far shorter
    // and doesn't limit the rate.
    QCOMPARE(simcam_frame_period_ns(cam), 40000000ull);
    QCOMPARE(n.getFloat("ResultingFrameRate"), 25.0);
    // A long exposure slows the camera down.
    QVERIFY(n.setFloat("ExposureTime", 100000.0));
    // The exposure of 100000 microseconds is longer than the 40 ms asked for, so it sets the
    // period: 100 ms, or 10 frames per second. ResultingFrameRate shows the rate reached and not
    // the one requested.
    QCOMPARE(simcam_frame_period_ns(cam), 100000000ull);
    QCOMPARE(n.getFloat("ResultingFrameRate"), 10.0);
    // Single frame: acquisition ends after one frame.
    QVERIFY(n.setFloat("ExposureTime", 1000.0));
    QVERIFY(n.setEnum("AcquisitionMode", 1));
    QVERIFY(simcam_start(cam) == 0);
    SimFrameInfo info;
    int r = 0;
    grab(cam, &info, &r);
    QCOMPARE(r, 0);
    // The camera leaves streaming by itself once the single frame is out, without a call to
    // simcam_stop().
    QVERIFY(!simcam_is_streaming(cam));
    grab(cam, &info, &r);
    QCOMPARE(r, -2);
    simcam_stop(cam);

    SimulatedCamera line("line");
    Features l(line);
    QVERIFY(l.setInt("Height", 100));
    QVERIFY(l.setFloat("ExposureTime", 1000.0));
    QVERIFY(l.setFloat("AcquisitionFrameRate", 10.0));
    // Each frame of the line camera is 100 lines, so 10 frames per second are 1000 lines per
    // second.
    QCOMPARE(l.getInt("ResultingLineRate"), 1000);
    QCOMPARE(l.getEnum("DeviceScanType"), 1);
}

void TestSimcam::identityReflectsUserIdAndForcedIp()
{
    SimulatedCamera dev("mono");
    Features n(dev);
    SimCamera *cam = dev.camera();
    SimIdentity id;
    simcam_get_identity(cam, &id);
    // The length is bounded with strnlen() because a name that fills its field need not end in a
    // zero.
    QCOMPARE(QString::fromLatin1(id.model, int(strnlen(id.model, sizeof id.model))), n.getString("DeviceModelName"));
    // The upper MAC register holds the first two bytes, and GevMACAddress all six as one 48-bit
    // number with the first byte on top: bytes 00 11 22 33 44 55 would read 0x001122334455.
    QCOMPARE(n.getInt("GevMACAddrHigh_Reg"), qint64((id.mac[0] << 8) | id.mac[1]));
    QCOMPARE(n.getInt("GevMACAddress"),
             qint64((uint64_t(id.mac[0]) << 40) | (uint64_t(id.mac[1]) << 32) | (uint64_t(id.mac[2]) << 24) |
                    (uint64_t(id.mac[3]) << 16) | (uint64_t(id.mac[4]) << 8) | id.mac[5]));

    // A full 16-byte name has no terminator; a longer one does not fit.
    QVERIFY(!n.setString("DeviceUserID", "Line 3 inspection"));
    QVERIFY(n.setString("DeviceUserID", "Line 3 inspectio"));
    simcam_get_identity(cam, &id);
    // The length is given explicitly, since all 16 bytes are used and no terminator follows. The
    // shorter name set next is read up to its terminator, which shows that nothing of the longer
    // name remains behind it.
    QCOMPARE(QByteArray(id.user_name, 16), QByteArray("Line 3 inspectio"));
    QVERIFY(n.setString("DeviceUserID", "cam-A"));
    simcam_get_identity(cam, &id);
    QCOMPARE(QByteArray(id.user_name), QByteArray("cam-A"));

    // A forced address takes effect at once, both in the identity and in the current-address
    // features, without a device reset.
    simcam_force_ip(cam, 0xC0A80A05u, 0xFFFFFF00u, 0xC0A80A01u);
    simcam_get_identity(cam, &id);
    QCOMPARE(id.ip, 0xC0A80A05u);
    QCOMPARE(id.mask, 0xFFFFFF00u);
    QCOMPARE(id.gateway, 0xC0A80A01u);
    QCOMPARE(n.getInt("GevCurrentIPAddress"), qint64(0xC0A80A05u));
    QCOMPARE(n.getInt("GevCurrentSubnetMask"), qint64(0xFFFFFF00u));
    QCOMPARE(n.getInt("GevCurrentDefaultGateway"), qint64(0xC0A80A01u));

    // An identity given at creation is what the device reports.
    SimIdentity given;
    // Cleared first, so that each field not set below is zero and not left over from the stack.
    std::memset(&given, 0, sizeof given);
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(given.mac, mac, 6);
    given.ip = 0x0A000002u;
    given.mask = 0xFF000000u;
    given.ip_config = SIMCAM_IPCFG_DHCP | SIMCAM_IPCFG_LLA;
    std::strcpy(given.serial, "X123");
    CameraPtr other(simcam_new("color", &given));
    simcam_get_identity(other.get(), &id);
    QCOMPARE(id.ip, 0x0A000002u);
    QCOMPARE(id.ip_config, uint32_t(SIMCAM_IPCFG_DHCP | SIMCAM_IPCFG_LLA));
    QCOMPARE(QByteArray(id.serial), QByteArray("X123"));
    QCOMPARE(std::memcmp(id.mac, mac, 6), 0);
    QVERIFY(QByteArray(id.model).startsWith("SV-C"));
}

void TestSimcam::deviceResetAppliesIpConfiguration_data()
{
    QTest::addColumn<bool>("persistent");
    QTest::addColumn<bool>("dhcp");
    QTest::addColumn<uint>("expectedConfig");
    QTest::addColumn<uint>("expectedIp");

    const uint lla = SIMCAM_IPCFG_LLA;
    // The rows fix an order of precedence: the static address wins even with DHCP on, then the
    // DHCP address, then a link-local one, which begins with 0xA9FE. Link-local is in every
    // expected configuration, as it can't be switched off here.
    QTest::newRow("static") << true << false << uint(SIMCAM_IPCFG_PERSISTENT | lla) << 0xC0A80164u;
    QTest::newRow("static and DHCP") << true << true
                                     << uint(SIMCAM_IPCFG_PERSISTENT | SIMCAM_IPCFG_DHCP | lla) << 0xC0A80164u;
    QTest::newRow("DHCP keeps its lease") << false << true << uint(SIMCAM_IPCFG_DHCP | lla) << 0xC0A80A05u;
    QTest::newRow("link-local only") << false << false << lla << 0xA9FE4D01u;
}

void TestSimcam::deviceResetAppliesIpConfiguration()
{
    QFETCH(bool, persistent);
    QFETCH(bool, dhcp);
    QFETCH(uint, expectedConfig);
    QFETCH(uint, expectedIp);
    SimulatedCamera dev("mono");
    Features n(dev);
    SimCamera *cam = dev.camera();
    // Gives the camera a current address that differs from the persistent one written next, so the
    // address after the reset tells which source was used. It is also the address that the DHCP
    // row expects to keep.
    simcam_force_ip(cam, 0xC0A80A05u, 0xFFFFFF00u, 0xC0A80A01u);
    QVERIFY(n.setInt("GevPersistentIPAddress", 0xC0A80164));
    QVERIFY(n.setInt("GevPersistentSubnetMask", 0xFFFFFF00));
    QVERIFY(n.setBool("GevCurrentIPConfigurationPersistentIP", persistent));
    QVERIFY(n.setBool("GevCurrentIPConfigurationDHCP", dhcp));
    QCOMPARE(n.getBool("GevCurrentIPConfigurationPersistentIP"), persistent ? 1 : 0);
    QCOMPARE(n.getBool("GevCurrentIPConfigurationDHCP"), dhcp ? 1 : 0);
    QCOMPARE(n.getBool("GevCurrentIPConfigurationLLA"), 1);
    QVERIFY(n.setInt("Width", 640));
    QVERIFY(simcam_start(cam) == 0);

    SimIdentity id;
    simcam_get_identity(cam, &id);
    QCOMPARE(id.ip, 0xC0A80A05u); // nothing changes before the reset

    QVERIFY(n.execute("DeviceReset"));
    simcam_get_identity(cam, &id);
    QCOMPARE(id.ip_config, expectedConfig);
    QCOMPARE(id.ip, expectedIp);
    QCOMPARE(n.getInt("GevCurrentIPAddress"), qint64(expectedIp));
    // A reset also ends acquisition and restores the start-up settings.
    QVERIFY(!simcam_is_streaming(cam));
    QCOMPARE(n.getInt("TLParamsLocked"), 0);
    // The width goes back from 640 to the start-up 1280, as it was never saved in a user set.
    QCOMPARE(n.getInt("Width"), 1280);
}

void TestSimcam::userSets()
{
    SimulatedCamera dev("color");
    Features n(dev);
    QVERIFY(n.setFloat("Gain", 4.0));
    QVERIFY(n.setEnum("PixelFormat", 0x02180014));
    QVERIFY(n.setInt("Width", 800));
    QVERIFY(n.setEnum("UserSetSelector", 1));
    QVERIFY(n.execute("UserSetSave"));
    // Everything is changed after the save, so the values read after the load can only come from
    // the set.
    QVERIFY(n.setFloat("Gain", 9.0));
    QVERIFY(n.setEnum("PixelFormat", 0x01080001));
    QVERIFY(n.setInt("Width", 1920));
    QVERIFY(n.execute("UserSetLoad"));
    QCOMPARE(n.getFloat("Gain"), 4.0);
    QCOMPARE(n.getEnum("PixelFormat"), 0x02180014);
    QCOMPARE(n.getInt("Width"), 800);
    // The payload is derived from geometry and format, so it must follow the loaded values: 800 *
    // 1080 * 3 = 2592000.
    QCOMPARE(uint64_t(n.getInt("PayloadSize")), simcam_frame_bytes(0x02180014, 800, 1080));
    // The factory set cannot be overwritten, but loads.
    QVERIFY(n.setEnum("UserSetSelector", 0));
    QVERIFY(!n.execute("UserSetSave"));
    QVERIFY(n.execute("UserSetLoad"));
    QCOMPARE(n.getFloat("Gain"), 0.0);
    QCOMPARE(n.getInt("Width"), 1920);
    // The start-up set is loaded by a reset.
    QVERIFY(n.setEnum("UserSetDefault", 1));
    QVERIFY(n.execute("DeviceReset"));
    // The gain of 4.0 also shows that a saved set outlives the reset, which discards the working
    // settings.
    QCOMPARE(n.getFloat("Gain"), 4.0);

    // The user-set loader invalidates what a parameter file saves.
    size_t len = 0;
    // The text is read up to its terminating zero; the length that simcam_xml() reports isn't used
    // here.
    const QByteArray xml(simcam_xml(dev.camera(), &len));
    QVERIFY(xml.count("<pInvalidator>UserSetLoad</pInvalidator>") > 20);
}

void TestSimcam::autoFunctionOnceReturnsToOff()
{
    SimulatedCamera dev("color");
    Features n(dev);
    SimCamera *cam = dev.camera();
    // A long exposure as the starting point, so that the automatic control has a clear reason to
    // shorten it.
    QVERIFY(n.setFloat("ExposureTime", 200000.0));
    QVERIFY(n.setEnum("ExposureAuto", 1));
    QVERIFY(n.setEnum("GainAuto", 1));
    QVERIFY(n.setEnum("BalanceWhiteAuto", 1));
    QVERIFY(n.setInt("Width", 320));
    QVERIFY(n.setInt("Height", 240));
    QVERIFY(simcam_start(cam) == 0);
    SimFrameInfo info;
    // A single frame is enough for "once": the three functions run, change their values and set
    // themselves back to 0.
    grab(cam, &info);
    QCOMPARE(n.getEnum("ExposureAuto"), 0);
    QCOMPARE(n.getEnum("GainAuto"), 0);
    QCOMPARE(n.getEnum("BalanceWhiteAuto"), 0);
    // Being off again isn't proof that anything was done, so the exposure must have gone down and
    // the gain up from its factory value of 0.
    QVERIFY(n.getFloat("ExposureTime") < 200000.0);
    QVERIFY(n.getFloat("Gain") > 0.0);
    QVERIFY(n.setEnum("ExposureAuto", 2));
    grab(cam, &info);
    QCOMPARE(n.getEnum("ExposureAuto"), 2); // continuous stays on
}

void TestSimcam::temperatureDrifts()
{
    SimulatedCamera dev("mono");
    Features n(dev);
    const double t1 = n.getFloat("DeviceTemperature");
    // The two readings are taken 30 ms apart and must differ, yet both stay within the band. The
    // wait gives the drift time to become visible.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double t2 = n.getFloat("DeviceTemperature");
    QVERIFY(t1 > 30.0 && t1 < 50.0);
    QVERIFY(t2 > 30.0 && t2 < 50.0);
    QVERIFY(t1 != t2);
    QVERIFY(!n.setFloat("DeviceTemperature", 20.0));
}

void TestSimcam::camerasRunOnSeparateThreads()
{
    // One camera per thread, as the SDK layer runs them: nothing is shared.
    std::vector<std::thread> threads;
    // Sized in advance and never resized, with one element per thread, so the threads need no
    // lock.
    std::vector<int> failures(4, 0);
    const char *models[4] = {"mono", "color", "usb3", "hdrshuter"};
    for (int t = 0; t < 4; t++) {
        // The index is captured by value because the loop goes on changing it. The references are
        // good for as long as the threads run, as they are joined before this function returns.
        // Failures are only counted in here: QCOMPARE would merely return from the lambda and not
        // from the test.
        threads.emplace_back([t, &failures, &models] {
            CameraPtr cam(simcam_new(models[t], nullptr));
            if (!cam || simcam_start(cam.get()) != 0) {
                failures[t]++;
                return;
            }
            std::vector<uint8_t> buf(simcam_payload_size(cam.get()));
            SimFrameInfo info;
            for (int i = 0; i < 5; i++)
                if (simcam_generate_frame(cam.get(), buf.data(), buf.size(), &info) != 0 ||
                    info.frame_id != uint64_t(i + 1))
                    failures[t]++;
            std::vector<uint8_t> pattern(simcam_frame_bytes(0x010C002B, 640, 480));
            // Drawn without a camera, so this checks that the pattern function itself keeps no
            // state that the threads could disturb.
            if (simcam_fill_pattern(0x010C002B, 640, 480, uint32_t(t), pattern.data(), pattern.size()) != 0)
                failures[t]++;
        });
    }
    // Every thread is joined before the comparison, which may return early: destroying a thread
    // that is still joinable ends the program.
    for (auto &th : threads)
        th.join();
    QCOMPARE(failures, std::vector<int>(4, 0));
}

// A main function with a core application only, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimcam)
#include "TestSimcam.moc"
