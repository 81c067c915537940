/*
 * Builds simulated cameras from a table of model traits: a name picks a row, the row fills an
 * identity, and both steer which features are handed to a SimXmlWriter. The writer gathers the XML
 * text, the register memory and the register map together, and these are copied into the SimModel
 * after finish(). Features refer to each other by plain strings, so a renamed node or register has
 * to be changed wherever its name is used. Registers are poked with start values after the feature
 * that owns them is written. A separate function later cuts chosen features out of the finished
 * XML text and leaves memory and registers as they were.
 */
#include "internal/sim_model.h"

#include <algorithm>
#include <cstring>

namespace {

// Ties a format name to its 32-bit code. Bits 16 to 23 of the code hold the bits per pixel, which
// sim_model_pixel_bits extracts, so a new row needs a code with that field filled in.
struct PixelFormatName {
    const char *name;
    uint32_t code;
};

const PixelFormatName kPixelFormats[] = {
    {"Mono8", 0x01080001},           {"Mono10", 0x01100003},           {"Mono10Packed", 0x010C0004},
    {"Mono12", 0x01100005},          {"Mono12Packed", 0x010C0006},     {"BayerGR8", 0x01080008},
    {"BayerRG8", 0x01080009},        {"BayerGB8", 0x0108000A},         {"BayerBG8", 0x0108000B},
    {"BayerGR10", 0x0110000C},       {"BayerRG10", 0x0110000D},        {"BayerGB10", 0x0110000E},
    {"BayerBG10", 0x0110000F},       {"BayerGR12", 0x01100010},        {"BayerRG12", 0x01100011},
    {"BayerGB12", 0x01100012},       {"BayerBG12", 0x01100013},        {"RGB8Packed", 0x02180014},
    {"YUV422Packed", 0x0210001F},    {"BayerGR10Packed", 0x010C0026}, {"BayerRG10Packed", 0x010C0027},
    {"BayerGB10Packed", 0x010C0028}, {"BayerBG10Packed", 0x010C0029}, {"BayerGR12Packed", 0x010C002A},
    {"BayerRG12Packed", 0x010C002B}, {"BayerGB12Packed", 0x010C002C}, {"BayerBG12Packed", 0x010C002D},
    {"BayerGR16", 0x0110002E},       {"BayerRG16", 0x0110002F},        {"BayerGB16", 0x01100030},
    {"BayerBG16", 0x01100031},       {"YUV422_YUYV_Packed", 0x02100032},
};

// Linear search that gives nullptr for a code not in the table. sim_model_build passes the result
// straight into an enumeration entry, so each code in a model's formats must have a row in
// kPixelFormats.
const char *pixel_format_name(uint32_t code)
{
    for (const auto &p : kPixelFormats)
        if (p.code == code)
            return p.name;
    return nullptr;
}

/* What differs between the models. */
struct ModelTraits {
    // The rows in find_traits and the one in build_bootloader are initialised by position, so a
    // field added or moved here must be added or moved in each of them; neighbouring bools swap
    // without a compile error. The name is the lookup key and also becomes the initial user name
    // of the device.
    const char *name;
    const char *model_name;
    const char *version;
    const char *serial;
    // Last byte of the MAC address and, on GigE models, of the 127.0.1.x address too, so it has to
    // differ between models that run side by side.
    uint8_t mac_last;
    bool gev;
    bool color;
    bool line_scan;
    // Leaves out region selection, auto-function areas, HDR, LUT, embedded information, timer and
    // test image. With it set, lut_index_max may be 0, because the LUT code that divides by it is
    // skipped.
    bool minimal;
    bool hdr_misspelt;
    bool trigger_delay_integer;
    bool roi_12bit_form;
    uint32_t width_max, height_max;
    double max_fps;
    int64_t link_speed;
    // Highest index, not the number of entries: 1023 means 1024 entries per table. It must be
    // above 0 unless the model is minimal.
    uint32_t lut_index_max;
    std::vector<SimEnumEntry> lut_tables;
    std::vector<int64_t> embedded_items; /* accepted FrameSpecInfoSelector values */
    // Must not be empty: the first entry is the default format, except on colour models that also
    // offer BayerRG8.
    std::vector<uint32_t> formats;
};

const std::vector<uint32_t> kMonoFormats = {0x01080001, 0x01100003, 0x010C0004, 0x01100005, 0x010C0006};

// Mono8 first, then each table row whose name does not begin with "Mono". Of the 32 rows, 5 are
// Mono formats, so the list holds 28 codes. Mono8 leads, but colour models still start in BayerRG8
// because sim_model_build looks for that code.
std::vector<uint32_t> color_formats()
{
    std::vector<uint32_t> f = {0x01080001};
    for (const auto &p : kPixelFormats)
        if (p.code != 0x01080001 && (std::strncmp(p.name, "Mono", 4) != 0))
            f.push_back(p.code);
    return f;
}

// Returns a pointer into a table that is built on the first call and lives until the program ends,
// so callers may keep it but must not free it. An unknown name gives nullptr. The names
// "bootloader", "cyclic" and "wideinc" have no row here; sim_model_build deals with them itself.
const ModelTraits *find_traits(const std::string &name)
{
    // The values of a row need not be dense: the "usb3" LUT tables use 0, 2 and 5, and the "line"
    // model skips embedded items 3, 4 and 7. Code that walks these lists has to use the stored
    // value, not the position.
    static const std::vector<ModelTraits> models = {
        {"mono", "SV-M1280GE", "1.2.0", "SM12800001", 0x01, true, false, false, false, false, false, false,
         1280, 1024, 60.0, 1000, 1023, {{"Luminance", 0}, {"User", 1}},
         {0, 1, 2, 3, 5, 6, 7, 8}, kMonoFormats},
        {"color", "SV-C1920GE", "1.3.1", "SC19200002", 0x02, true, true, false, false, false, false, false,
         1920, 1080, 30.0, 1000, 4095, {{"Luminance", 0}, {"Red", 1}, {"Green", 2}, {"Blue", 3}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}, color_formats()},
        {"line", "SV-L4096GE", "1.0.4", "SL40960003", 0x03, true, false, true, false, false, true, false,
         4096, 2048, 20.0, 1000, 1023, {{"Luminance", 0}},
         {0, 1, 2, 5, 6, 8}, {0x01080001, 0x01100005, 0x010C0006}},
        {"usb3", "SV-C1920U3", "2.0.0", "SU19200004", 0x04, false, true, false, false, false, false, false,
         1920, 1200, 40.0, 1000, 255, {{"Luminance", 0}, {"Red", 2}, {"Blue", 5}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0x01080001, 0x01080009, 0x01100011, 0x010C002B, 0x02180014}},
        {"minimal", "SV-M640GE", "0.9.0", "SM06400005", 0x05, true, false, false, true, false, false, false,
         640, 480, 90.0, 100, 0, {}, {}, {0x01080001, 0x01100005}},
        {"hdrshuter", "SV-H1280GE", "1.1.0", "SH12800006", 0x06, true, false, false, false, true, false, true,
         1280, 1024, 45.0, 1000, 1023, {{"Luminance", 0}, {"User", 1}},
         {0, 1, 8}, kMonoFormats},
    };
    for (const auto &s : models)
        if (name == s.name)
            return &s;
    return nullptr;
}

// Starts a feature from fresh defaults with its category, tip and visibility. RO, Saved and Locked
// take the result by value and return a changed copy, so they nest freely, as in
// Saved(Locked(F(...))). Assigning the result to a reused variable also clears what the previous
// feature had set.
SimFeat F(const char *category, const char *tip, const char *visibility = "Beginner")
{
    SimFeat f;
    f.category = category;
    f.tip = tip;
    f.visibility = visibility;
    return f;
}

SimFeat RO(SimFeat f)
{
    f.access = "RO";
    return f;
}

// Marks a feature as part of the user sets and adds UserSetLoad as an invalidator, since loading a
// set can change the value behind a client's cache. The string must match the command name created
// near the end of sim_model_build. Callers may push further invalidators after it.
SimFeat Saved(SimFeat f)
{
    f.saved = true;
    f.invalidators.push_back("UserSetLoad");
    return f;
}

// Ties write access to the TLParamsLocked node, which sim_model_build writes before any feature
// that uses this helper. The bootloader has no such node, so its features must not be wrapped in
// Locked.
SimFeat Locked(SimFeat f)
{
    f.locked = "TLParamsLocked";
    return f;
}

// Fills the identity from a traits row. The memset comes first because later steps rely on zeros:
// USB models keep all their IP fields at 0, and the serial number gets no terminator of its own.
void fill_identity(const ModelTraits &s, SimIdentity &id)
{
    std::memset(&id, 0, sizeof id);
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, s.mac_last};
    std::memcpy(id.mac, mac, 6);
    if (s.gev) {
        id.ip = 0x7F000100u + s.mac_last;     /* 127.0.1.x */
        id.mask = 0xFFFF0000u;
        id.gateway = 0;
        id.ip_config = SIMCAM_IPCFG_PERSISTENT | SIMCAM_IPCFG_LLA;
        // The persistent values start equal to the current ones, so the address stays the same
        // when the persistent setting takes effect.
        id.persistent_ip = id.ip;
        id.persistent_mask = id.mask;
        id.persistent_gateway = id.gateway;
    }
    std::snprintf(id.vendor, sizeof id.vendor, "%s", "Simcam Imaging");
    std::snprintf(id.model, sizeof id.model, "%s", s.model_name);
    std::snprintf(id.version, sizeof id.version, "%s", s.version);
    std::snprintf(id.firmware_version, sizeof id.firmware_version, "FW %s", s.version);
    // Copies the characters without a terminator and clamps to the field, so a serial that fills
    // the field has no zero byte at its end. Readers have to bound the length, as device_info does
    // with strnlen.
    std::memcpy(id.serial, s.serial, std::min(sizeof id.serial, std::strlen(s.serial)));
    std::snprintf(id.user_name, sizeof id.user_name, "%s", s.name);
}

// Writes the identity strings as registers at fixed addresses, then, if with_control is set, the
// scan type, temperature and reset. The bootloader passes false and adds its own DeviceReset, so a
// reset added before the early return would be defined twice there.
void device_info(SimXmlWriter &w, const SimIdentity &id, bool with_control)
{
    const char *cat = "DeviceControl";
    SimFeat f = RO(F(cat, "Name of the manufacturer of the device."));
    f.address = SIM_ADDR_VENDOR;
    f.length = 32;
    // strnlen stops at the end of the array, so a field without a terminator is still read within
    // its bounds. The other identity strings are taken the same way.
    f.sdef = std::string(id.vendor, strnlen(id.vendor, sizeof id.vendor));
    w.string_reg("DeviceVendorName", f);
    f = RO(F(cat, "Model of the device."));
    f.address = SIM_ADDR_MODEL;
    f.length = 32;
    f.sdef = std::string(id.model, strnlen(id.model, sizeof id.model));
    w.string_reg("DeviceModelName", f);
    f = RO(F(cat, "Version of the device."));
    f.address = SIM_ADDR_VERSION;
    f.length = 32;
    f.sdef = std::string(id.version, strnlen(id.version, sizeof id.version));
    w.string_reg("DeviceVersion", f);
    f = RO(F(cat, "Version of the firmware in the device."));
    f.address = SIM_ADDR_FIRMWARE;
    f.length = 32;
    f.sdef = std::string(id.firmware_version, strnlen(id.firmware_version, sizeof id.firmware_version));
    w.string_reg("DeviceFirmwareVersion", f);
    f = RO(F(cat, "Serial number of the device.", "Expert"));
    f.address = SIM_ADDR_SERIAL;
    f.length = 16;
    f.sdef = std::string(id.serial, strnlen(id.serial, sizeof id.serial));
    w.string_reg("DeviceSerialNumber", f);
    // Not wrapped in RO, unlike the strings above, because the user may change this one. It is not
    // wrapped in Saved either, so loading a user set does not invalidate it.
    f = F(cat, "User-programmable device identifier.");
    f.address = SIM_ADDR_USER_ID;
    f.length = 16;
    f.sdef = std::string(id.user_name, strnlen(id.user_name, sizeof id.user_name));
    w.string_reg("DeviceUserID", f);
    if (!with_control)
        return;
    f = RO(F(cat, "Scan type of the sensor.", "Expert"));
    // No start value is given here; sim_model_build pokes DeviceScanTypeReg afterwards, because
    // this function sees the identity and not the traits.
    w.enumeration("DeviceScanType", f, {{"Areascan", 0}, {"Linescan", 1}});
    f = RO(F(cat, "Device temperature in degrees Celsius.", "Expert"));
    f.unit = "C";
    f.min = -40.0;
    f.max = 125.0;
    f.fdef = 38.0;
    w.floating("DeviceTemperature", f);
    f = F(cat, "Resets the device; the network configuration takes effect.", "Guru");
    w.command("DeviceReset", f);
}

// Builds a device that offers only its identity strings and a reset. The other SimModel fields,
// such as sizes and formats, keep the defaults that sim_model_build gave them before the call.
void build_bootloader(SimModel &m)
{
    SimIdentity id;
    ModelTraits s{"bootloader", "SV-BOOT-U3", "0.1.0", "SB00000007", 0x07, false, false, false, true, false,
                false, false, 0, 0, 1.0, 1000, 0, {}, {}, {}};
    fill_identity(s, id);
    // Replaces the "FW 0.1.0" that fill_identity wrote. It has to happen before device_info, which
    // copies the string into the description.
    std::snprintf(id.firmware_version, sizeof id.firmware_version, "%s", "BOOT 0.1.0");
    SimXmlWriter w(id.model, id.vendor);
    device_info(w, id, false);
    SimFeat f = F("DeviceControl", "Resets the device.", "Guru");
    w.command("DeviceReset", f);
    m.xml = w.finish();
    m.memory = w.memory;
    m.regs = w.regs;
    m.identity = id;
    m.gev = false;
    m.bootloader = true;
}

} // namespace

// Takes bits 16 to 23 of the code: 0x010C002B gives 0x0C, so 12 bits, and 0x02180014 gives 0x18,
// so 24 bits. The top byte is masked off.
uint32_t sim_model_pixel_bits(uint32_t pixel_format)
{
    return (pixel_format >> 16) & 0xFF;
}

// Resets m and fills it for the named model. An unknown name returns false, but by then m has
// already lost its old content and carries the new name. The pieces below depend on order:
// conditions and selectors come ahead of what uses them, and the results are copied at the very
// end.
bool sim_model_build(const std::string &name, SimModel &m)
{
    m = SimModel();
    m.name = name;
    if (name == "bootloader") {
        build_bootloader(m);
        return true;
    }
    /* "cyclic" is the minimal camera with reference cycles in its
     * description: a category that contains itself through another, and an
     * Integer whose increment is computed from its own value. */
    const bool cyclic = name == "cyclic";
    /* "wideinc" is the minimal camera with an Integer whose increment,
     * read from a register, is past what 32 signed bits hold. */
    const bool wide_inc = name == "wideinc";
    // Both variants take the "minimal" row and with it the same MAC, IP address and serial number;
    // only m.name and the extra nodes at the end tell them apart.
    const ModelTraits *sp = find_traits(cyclic || wide_inc ? "minimal" : name);
    if (!sp)
        return false;
    const ModelTraits &s = *sp;
    SimIdentity id;
    fill_identity(s, id);
    m.identity = id;
    m.gev = s.gev;
    m.color = s.color;
    m.line_scan = s.line_scan;
    // Needs both colour and GigE, so in the current table only "color" gets the
    // ImageCompressionMode feature; "usb3" is a colour model without it.
    m.has_compression = s.color && s.gev;
    m.has_embedded = !s.minimal;
    m.roi_12bit_form = s.roi_12bit_form;
    m.width_max = s.width_max;
    m.height_max = s.height_max;
    m.max_frame_rate = s.max_fps;
    m.lut_index_max = s.lut_index_max;
    m.pixel_formats = s.formats;
    // Kept in the model because the name is used twice below, in the HDRSelector's selected list
    // and for the feature itself, and the two must agree.
    m.hdr_shutter_name = s.hdr_misspelt ? "HDRShuter" : "HDRShutter";

    SimXmlWriter w(id.model, id.vendor);
    // TimerControl is absent on purpose of structure: it hangs below AcquisitionControl and is
    // added by nest_category. The loop categories of the "cyclic" model are nested later in the
    // same way.
    w.declare_categories({"DeviceControl", "ImageFormatControl", "AcquisitionControl", "AnalogControl",
                          "DigitalIOControl", "AutoFunctionAOIControl", "HDRControl", "LUTControl",
                          "EmbeddedInformationControl", "TransportLayerControl", "UserSetControl",
                          "FileAccessControl", "TestImageControl"});
    SimFeat f;

    /* Conditions first: features below refer to them. */
    f = F("TransportLayerControl", "Locks the transport-layer parameters while streaming.", "Invisible");
    f.min = 0;
    f.max = 1;
    w.integer("TLParamsLocked", f);

    /* --- Device control --- */
    device_info(w, id, true);
    // Overwrites the register of the DeviceScanType feature that device_info has just written; 1
    // is the Linescan entry and 0 is Areascan.
    w.poke_int("DeviceScanTypeReg", s.line_scan ? 1 : 0);

    /* --- Image format --- */
    const char *img = "ImageFormatControl";
    // Widened to signed 64 bits so that differences such as wmax - 16 below are worked out without
    // unsigned wrap-around.
    int64_t wmax = s.width_max, hmax = s.height_max;
    f = RO(F(img, "Maximum width of the image.", "Expert"));
    f.def = wmax;
    w.integer("WidthMax", f);
    f = RO(F(img, "Maximum height of the image.", "Expert"));
    f.def = hmax;
    w.integer("HeightMax", f);

    // Stays empty on minimal models, so Width, Height and the offsets there have no selector and
    // hold a single value.
    std::vector<std::string> roi_sel;
    if (!s.minimal) {
        f = Locked(F(img, "Selects the region of interest to configure.", "Expert"));
        // Selection is declared from both sides: the selector lists its features here, and each
        // feature names the selector in f.selectors. A feature added to one side has to be added
        // to the other.
        f.selected = {"Width", "Height", "OffsetX", "OffsetY"};
        w.enumeration("RegionSelector", f, {{"Region0", 0}, {"Region1", 1}, {"Region2", 2}});
        roi_sel = {"RegionSelector"};
        f = F(img, "Selects which binning engine is controlled.", "Expert");
        w.enumeration("BinningSelector", f, {{"Sensor", 0}, {"Region0", 1}});
    }
    int64_t wstep = 8, hstep = s.line_scan ? 1 : 2;
    /* Offsets and sizes bound each other through their registers only, so the
     * description has no reference cycle. */
    w.constant_reg("OffsetYIncReg", hstep);
    f = Saved(Locked(F(img, "Width of the image in pixels.")));
    f.selectors = roi_sel;
    // The limit formulas below refer to this exact register name. Features that set no reg_name
    // are referred to by their own name plus "Reg", as with OffsetXReg and WidthMaxReg.
    f.reg_name = "Width_Reg";
    f.min = 64;
    // A leading "@" names a node that supplies the value, where a plain number is a fixed bound.
    // WidthLimit is the formula written further down.
    f.max = "@WidthLimit";
    f.inc = wstep;
    f.def = wmax;
    w.integer("Width", f);
    f = Saved(Locked(F(img, "Height of the image in pixels.")));
    f.selectors = roi_sel;
    f.reg_name = "Height_Reg";
    f.min = s.line_scan ? 1 : 2;
    f.max = "@HeightLimit";
    f.inc = hstep;
    f.def = hmax;
    w.integer("Height", f);
    // The offsets are not wrapped in Locked, unlike Width and Height: moving the region leaves the
    // frame size alone, so it can be done while streaming.
    f = Saved(F(img, "Horizontal offset of the region of interest."));
    f.selectors = roi_sel;
    f.min = 0;
    f.max = "@OffsetXLimit";
    f.inc = wstep;
    w.integer("OffsetX", f);
    f = Saved(F(img, "Vertical offset of the region of interest."));
    f.selectors = roi_sel;
    f.min = 0;
    f.max = "@OffsetYLimit";
    f.inc = "@OffsetYIncReg";
    w.integer("OffsetY", f);
    /* Variable names are unique in the document: clients map every Name. */
    w.swiss_knife("WidthLimit", {{"WL_OX", "OffsetXReg"}, {"WL_WM", "WidthMaxReg"}}, "WL_WM-WL_OX");
    w.swiss_knife("HeightLimit", {{"HL_OY", "OffsetYReg"}, {"HL_HM", "HeightMaxReg"}}, "HL_HM-HL_OY");
    w.swiss_knife("OffsetXLimit", {{"OXL_W", "Width_Reg"}, {"OXL_WM", "WidthMaxReg"}}, "OXL_WM-OXL_W");
    w.swiss_knife("OffsetYLimit", {{"OYL_H", "Height_Reg"}, {"OYL_HM", "HeightMaxReg"}}, "OYL_HM-OYL_H");

    std::vector<SimEnumEntry> fmt_entries;
    for (uint32_t code : s.formats)
        fmt_entries.push_back({pixel_format_name(code), int64_t(code)});
    /* Colour cameras start with their raw Bayer output. */
    uint32_t default_format = s.formats[0];
    if (s.color && std::find(s.formats.begin(), s.formats.end(), 0x01080009u) != s.formats.end())
        default_format = 0x01080009u;
    f = Saved(Locked(F(img, "Format of the pixels provided by the device.")));
    f.def = default_format;
    w.enumeration("PixelFormat", f, fmt_entries);
    f = RO(F(img, "Total size of a pixel in bits.", "Expert"));
    // Derived from the default format, so both start out in agreement. The entries cover the 8,
    // 12, 16 and 24 bits found in the format table; a format with another depth would need a new
    // entry.
    f.def = sim_model_pixel_bits(default_format);
    w.enumeration("PixelSize", f, {{"Bpp8", 8}, {"Bpp12", 12}, {"Bpp16", 16}, {"Bpp24", 24}});
    f = RO(F(img, "Bytes of one frame.", "Expert"));
    // Overrides the category passed to F, so the feature is listed with the transport layer and
    // not with the image format.
    f.category = "TransportLayerControl";
    w.integer("PayloadSize", f);
    if (m.has_compression) {
        /* Switchable while streaming: a JPEG frame is far smaller than the
         * raw frame whose buffer it lands in. */
        f = Saved(F(img, "Compression of the frames sent by the device.", "Expert"));
        w.enumeration("ImageCompressionMode", f, {{"Off", 0}, {"JPEG", 1}});
    }

    /* --- Acquisition and trigger --- */
    const char *acq = "AcquisitionControl";
    f = Saved(Locked(F(acq, "Acquisition mode of the device.")));
    w.enumeration("AcquisitionMode", f, {{"Continuous", 0}, {"SingleFrame", 1}, {"MultiFrame", 2}});
    w.command("AcquisitionStart", F(acq, "Starts the acquisition of the device."));
    w.command("AcquisitionStop", F(acq, "Stops the acquisition of the device."));
    f = Saved(F(acq, "Controls whether the frame rate is limited.", "Expert"));
    f.def = 1;
    w.boolean("AcquisitionFrameRateEnable", f);
    f = Saved(F(acq, "Frame rate in frames per second."));
    f.min = 1.0;
    f.max = s.max_fps;
    // Half of the maximum, such as 30 on a 60 fps model. A model with max_fps below 2 would put
    // this default under the minimum of 1.0.
    f.fdef = s.max_fps / 2;
    f.unit = "Hz";
    w.floating("AcquisitionFrameRate", f);
    f = RO(F(acq, "Frame rate the device achieves with the current settings.", "Expert"));
    f.unit = "Hz";
    f.min = 0.0;
    f.max = s.max_fps;
    w.floating("ResultingFrameRate", f);
    if (s.line_scan) {
        f = RO(F(acq, "Line rate the device achieves with the current settings.", "Expert"));
        w.integer("ResultingLineRate", f);
    }
    f = F(acq, "Selects the trigger to configure.", "Expert");
    // The trigger features below carry TriggerSelector in f.selectors, so FrameStart and
    // AcquisitionStart each have their own mode, source, edge and delay.
    f.selected = {"TriggerMode", "TriggerSource", "TriggerActivation", "TriggerSoftware", "TriggerDelay"};
    w.enumeration("TriggerSelector", f, {{"FrameStart", 0}, {"AcquisitionStart", 1}});
    f = Saved(F(acq, "Controls whether the selected trigger is active."));
    f.selectors = {"TriggerSelector"};
    w.enumeration("TriggerMode", f, {{"Off", 0}, {"On", 1}});
    f = Saved(F(acq, "Source of the selected trigger."));
    f.selectors = {"TriggerSelector"};
    w.enumeration("TriggerSource", f, {{"Line0", 0}, {"Line1", 1}, {"Software", 7}});
    f = Saved(F(acq, "Edge or level that fires the trigger.", "Expert"));
    f.selectors = {"TriggerSelector"};
    w.enumeration("TriggerActivation", f,
                  {{"RisingEdge", 0}, {"FallingEdge", 1}, {"LevelHigh", 2}, {"LevelLow", 3}});
    // Yields 1 only when the source register holds 7, the value of the Software entry above.
    // Changing that entry's value means changing this formula too.
    w.swiss_knife("TriggerSoftwareAvailable", {{"TSA_SRC", "TriggerSourceReg"}}, "TSA_SRC=7");
    // Yields 1, so locked, while the trigger mode is Off. Together the two formulas let
    // TriggerSoftware run only with TriggerMode 1 and TriggerSource 7.
    w.swiss_knife("TriggerSoftwareLocked", {{"TSL_MODE", "TriggerModeReg"}}, "TSL_MODE=0");
    f = F(acq, "Fires one software trigger.");
    f.selectors = {"TriggerSelector"};
    f.available = "TriggerSoftwareAvailable";
    f.locked = "TriggerSoftwareLocked";
    w.command("TriggerSoftware", f);
    f = Saved(F(acq, "Delay between the trigger and the exposure in microseconds.", "Expert"));
    f.selectors = {"TriggerSelector"};
    f.min = 0;
    f.max = 1000000;
    f.unit = "us";
    // The same name and limits are written as an Integer or as a Float depending on the model, so
    // clients have to cope with either node type.
    if (s.trigger_delay_integer)
        w.integer("TriggerDelay", f);
    else
        w.floating("TriggerDelay", f);

    /* --- Digital I/O --- */
    const char *dio = "DigitalIOControl";
    f = F(dio, "Selects the physical line to configure.", "Expert");
    f.selected = {"LineMode"};
    w.enumeration("LineSelector", f, {{"Line0", 0}, {"Line1", 1}, {"Line2", 2}});
    /* Line0 is an opto-isolated input: its direction cannot change. */
    w.swiss_knife("LineModeLocked", {{"LML_SEL", "LineSelectorReg"}}, "LML_SEL=0");
    f = Saved(F(dio, "Direction of the selected line.", "Expert"));
    f.selectors = {"LineSelector"};
    f.locked = "LineModeLocked";
    w.enumeration("LineMode", f, {{"Input", 0}, {"Output", 1}});
    // The braces hold the selector value: this sets Line2 to 1, Output.
    w.poke_int("LineModeReg", 1, {2});

    /* --- Exposure, gain, colour --- */
    const char *ana = "AnalogControl";
    // Filed under AcquisitionControl although it sits in this block; the gain and colour features
    // below use AnalogControl.
    f = Saved(F(acq, "Exposure time in microseconds."));
    f.min = 10.0;
    f.max = 1000000.0;
    f.fdef = 10000.0;
    f.unit = "us";
    w.floating("ExposureTime", f);
    f = Saved(F(acq, "Automatic exposure."));
    w.enumeration("ExposureAuto", f, {{"Off", 0}, {"Once", 1}, {"Continuous", 2}});
    f = Saved(F(acq, "How the exposure duration is set.", "Expert"));
    w.enumeration("ExposureMode", f, {{"Timed", 0}, {"TriggerWidth", 1}});
    f = Saved(F(ana, "Gain in dB."));
    f.min = 0.0;
    f.max = 24.0;
    f.unit = "dB";
    w.floating("Gain", f);
    f = Saved(F(ana, "Automatic gain."));
    w.enumeration("GainAuto", f, {{"Off", 0}, {"Once", 1}, {"Continuous", 2}});
    f = Saved(F(ana, "Selects the gamma curve.", "Expert"));
    w.enumeration("GammaSelector", f, {{"User", 0}, {"sRGB", 1}, {"Linear", 2}});
    f = Saved(F(ana, "Enables the gamma correction.", "Expert"));
    w.boolean("GammaEnable", f);
    f = Saved(F(ana, "Gamma correction of the pixel intensity.", "Expert"));
    f.min = 0.25;
    f.max = 4.0;
    f.fdef = 1.0;
    w.floating("Gamma", f);
    f = Saved(F(ana, "Brightness offset."));
    f.min = 0;
    f.max = 255;
    f.def = 32;
    w.integer("Brightness", f);
    struct {
        const char *name;
        const char *tip;
        int64_t max, def;
    } enables[] = {{"Sharpness", "Sharpness of the image.", 100, 50},
                   {"Hue", "Hue of the image in degrees.", 359, 0},
                   {"Saturation", "Colour saturation in percent.", 200, 100}};
    for (const auto &e : enables) {
        f = Saved(F(ana, e.tip, "Expert"));
        w.boolean(std::string(e.name) + "Enable", f);
        // The switch was written with the same f just above, before any limits were set. Setting
        // them earlier would give the Boolean a range and a default meant for the number, such as
        // 50 for Sharpness.
        f.min = 0;
        f.max = e.max;
        f.def = e.def;
        w.integer(e.name, f);
    }
    {
        // This block has no condition on s.color, so monochrome models have the white balance
        // features too.
        f = Saved(F(ana, "Automatic white balance."));
        w.enumeration("BalanceWhiteAuto", f, {{"Off", 0}, {"Once", 1}, {"Continuous", 2}});
        f = Saved(F(ana, "Selects the colour channel of the balance ratio."));
        f.selected = {"BalanceRatio"};
        w.enumeration("BalanceRatioSelector", f, {{"Red", 0}, {"Green", 1}, {"Blue", 2}});
        f = Saved(F(ana, "Balance ratio of the selected channel (1024 = 1.0)."));
        f.selectors = {"BalanceRatioSelector"};
        f.min = 0;
        // With 1024 standing for 1.0, a value of 4095 is a ratio just below 4.0.
        f.max = 4095;
        f.def = 1024;
        w.integer("BalanceRatio", f);
    }

    /* --- Auto-function area --- */
    if (!s.minimal) {
        const char *aoi = "AutoFunctionAOIControl";
        f = F(aoi, "Selects the auto-function area to configure.", "Expert");
        f.selected = {"AutoFunctionAOIWidth", "AutoFunctionAOIHeight", "AutoFunctionAOIOffsetX",
                      "AutoFunctionAOIOffsetY", "AutoFunctionAOIUsageIntensity",
                      "AutoFunctionAOIUsageWhiteBalance"};
        w.enumeration("AutoFunctionAOISelector", f, {{"AOI1", 0}, {"AOI2", 1}});
        std::vector<std::string> sel = {"AutoFunctionAOISelector"};
        // The two heights-related increments below read this register through "@", while the
        // widths use plain numbers, so both ways of giving an increment occur in one group.
        w.constant_reg("AutoFunctionAOIIncReg", 4);
        f = Saved(F(aoi, "The area is used by the intensity auto functions.", "Expert"));
        f.selectors = sel;
        f.def = 1;
        w.boolean("AutoFunctionAOIUsageIntensity", f);
        /* The area in use by a running white balance cannot be withdrawn. */
        w.swiss_knife("AutoFunctionAOIWhiteBalanceLocked", {{"AWL_BWA", "BalanceWhiteAutoReg"}}, "AWL_BWA=2");
        f = Saved(F(aoi, "The area is used by the white balance.", "Expert"));
        f.selectors = sel;
        f.locked = "AutoFunctionAOIWhiteBalanceLocked";
        w.boolean("AutoFunctionAOIUsageWhiteBalance", f);
        f = Saved(F(aoi, "Width of the auto-function area.", "Expert"));
        f.selectors = sel;
        f.min = 16;
        f.max = wmax;
        f.inc = 4;
        // Dividing and multiplying by 4 rounds down to the increment grid. Since the minimum of 16
        // is itself a multiple of 4, any multiple of 4 from there on is a valid step.
        f.def = wmax / 2 / 4 * 4;
        w.integer("AutoFunctionAOIWidth", f);
        // From here on f is reused: selectors, visibility and the saved flag carry over from the
        // width, and only what differs is set again. Inserting a fresh feature in between would
        // lose them.
        f.tip = "Height of the auto-function area.";
        f.max = hmax;
        f.inc = "@AutoFunctionAOIIncReg";
        f.def = hmax / 2 / 4 * 4;
        w.integer("AutoFunctionAOIHeight", f);
        f.tip = "Horizontal offset of the auto-function area.";
        f.min = 0;
        // Leaves room for the smallest area, which is 16 pixels wide; the vertical offset keeps
        // the same margin below.
        f.max = wmax - 16;
        f.inc = 2;
        f.def = wmax / 4 / 2 * 2;
        w.integer("AutoFunctionAOIOffsetX", f);
        f.tip = "Vertical offset of the auto-function area.";
        f.max = hmax - 16;
        f.inc = "@AutoFunctionAOIIncReg";
        /* Defaults sit on the increment grid, so a client writing back what
         * it read is never refused. */
        f.def = hmax / 4 / 4 * 4;
        w.integer("AutoFunctionAOIOffsetY", f);
    }

    /* --- HDR --- */
    if (!s.minimal) {
        const char *hdr = "HDRControl";
        // A register that is always 1. HDREnable names it in f.implemented, so whether the feature
        // exists is read from a node and is not merely assumed.
        w.constant_reg("HDRImplementedReg", 1);
        f = Saved(Locked(F(hdr, "Enables the multi-exposure high dynamic range.", "Expert")));
        f.implemented = "HDRImplementedReg";
        w.boolean("HDREnable", f);
        f = F(hdr, "Selects the HDR image to configure.", "Expert");
        f.min = 0;
        f.max = 3;
        f.selected = {"HDRGain", m.hdr_shutter_name};
        w.integer("HDRSelector", f);
        // The count has to be the selector's maximum plus one, here 0 to 3. It is declared before
        // HDRGain and the shutter, the features that have one value per image.
        w.declare_selector("HDRSelector", 4);
        f = Saved(F(hdr, "Gain of the selected HDR image in dB.", "Expert"));
        f.selectors = {"HDRSelector"};
        f.min = 0.0;
        f.max = 24.0;
        w.floating("HDRGain", f);
        f = Saved(F(hdr, "Shutter of the selected HDR image in microseconds.", "Expert"));
        f.selectors = {"HDRSelector"};
        f.min = 10;
        f.max = 100000;
        f.def = 1000;
        w.integer(m.hdr_shutter_name, f);
    }

    /* --- LUT --- */
    if (!s.minimal) {
        const char *lut = "LUTControl";
        w.constant_reg("LUTImplementedReg", 1);
        // The table can be used only while HDREnable is 0. The formula needs HDREnableReg, so the
        // HDR block has to be present whenever this one is.
        w.swiss_knife("LUTAvailable", {{"LA_HDR", "HDREnableReg"}}, "LA_HDR=0");
        f = Saved(Locked(F(lut, "Enables the look-up table.", "Expert")));
        f.implemented = "LUTImplementedReg";
        f.available = "LUTAvailable";
        w.boolean("LUTEnable", f);
        f = F(lut, "Selects the look-up table to configure.", "Expert");
        f.selected = {"LUTIndex", "LUTValue"};
        w.enumeration("LUTSelector", f, s.lut_tables);
        f = F(lut, "Index of the look-up table entry.", "Guru");
        f.min = 0;
        f.max = int64_t(s.lut_index_max);
        f.selected = {"LUTValue"};
        w.integer("LUTIndex", f);
        // One more than the highest index, so 1024 for a maximum of 1023; LUTValue then has a
        // place for each pair of table and index.
        w.declare_selector("LUTIndex", s.lut_index_max + 1);
        f = F(lut, "Value of the look-up table entry at LUTIndex.", "Guru");
        f.selectors = {"LUTSelector", "LUTIndex"};
        f.min = 0;
        f.max = 4095;
        // Has to precede the loop below, which pokes the registers of this feature. Entry i
        // receives i * 4095 / lut_index_max, rounded down: with a maximum of 1023, index 0 gives
        // 0, index 512 gives 2049 and index 1023 gives 4095. The table is addressed by its entry
        // value, so the "usb3" tables land at 0, 2 and 5.
        w.integer("LUTValue", f);
        /* Identity tables. */
        for (const auto &t : s.lut_tables)
            for (uint32_t i = 0; i <= s.lut_index_max; i++)
                w.poke_int("LUTValueReg", int64_t(i) * 4095 / int64_t(s.lut_index_max),
                           {uint32_t(t.value), i});
    }

    /* --- Embedded information --- */
    if (!s.minimal) {
        const char *emb = "EmbeddedInformationControl";
        std::vector<SimEnumEntry> items;
        // Indexed by item value, in the same order as the mask bits that sim_embedded_stamp
        // handles. A value in embedded_items above 8 would read past the end of this array.
        static const char *names[] = {"Timestamp", "Gain", "Exposure", "Brightness", "WhiteBalance",
                                      "FrameNumber", "TriggeringNumber", "AlarmInputOutput", "ROI"};
        for (int64_t v : s.embedded_items)
            items.push_back({names[v], v});
        f = F(emb, "Selects the item of per-frame information to configure.", "Expert");
        f.selected = {"FrameSpecInfo"};
        w.enumeration("FrameSpecInfoSelector", f, items);
        // Declared as 9 for each model, because the values reach 8 even where entries are left
        // out: the "line" model has only 6 entries, yet one of them is ROI with value 8.
        w.declare_selector("FrameSpecInfoSelector", 9);
        f = Saved(F(emb, "Embeds the selected item into every frame.", "Expert"));
        f.selectors = {"FrameSpecInfoSelector"};
        // FrameSpecInfo shows one item at a time and FrameSpecInfo_Reg shows the whole mask. Each
        // names the other as invalidator, so a write to one makes clients read the other again.
        f.invalidators.push_back("FrameSpecInfo_Reg");
        w.boolean("FrameSpecInfo", f);
        f = Saved(F(emb, "Mask of the items embedded into every frame.", "Expert"));
        f.reg_name = "FrameSpecInfoMaskReg";
        f.representation = "HexNumber";
        f.invalidators.push_back("FrameSpecInfo");
        w.integer("FrameSpecInfo_Reg", f);
    }

    /* --- Transport layer --- */
    const char *tl = "TransportLayerControl";
    f = RO(F(tl, "Link speed in Mbps.", "Expert"));
    f.def = s.link_speed;
    w.integer("DeviceLinkSpeed", f);
    // Network features only; the USB model skips the whole block and keeps just DeviceLinkSpeed
    // from this category.
    if (s.gev) {
        f = Saved(Locked(F(tl, "Size of the stream packets in bytes.", "Expert")));
        f.reg_name = "GevSCPSPacketSizeReg";
        f.address = SIM_ADDR_SCP_PACKET_SIZE;
        f.min = 576;
        f.max = 9000;
        // Steps count from the minimum, so the default fits: 1500 - 576 is 924, which is 231 steps
        // of 4.
        f.inc = 4;
        f.def = 1500;
        w.integer("GevSCPSPacketSize", f);
        /* The SFNC name of the same register. */
        SimFeat g = Locked(F(tl, "Size of the stream packets in bytes.", "Expert"));
        g.min = 576;
        g.max = 9000;
        g.inc = 4;
        // Points at the register that GevSCPSPacketSize set up, so both names show one value. It
        // gives no address or default of its own and is not Saved, which leaves those to the first
        // feature; the limits are repeated and have to be kept equal.
        g.reg_name = "GevSCPSPacketSizeReg";
        w.integer("DeviceStreamChannelPacketSize", g);
        f = Saved(F(tl, "Delay between stream packets in timestamp ticks.", "Expert"));
        f.address = SIM_ADDR_SCP_DELAY;
        f.min = 0;
        f.max = 100000;
        f.inc = 10;
        w.integer("GevSCPD", f);
        f = RO(F(tl, "High part of the MAC address.", "Guru"));
        f.address = SIM_ADDR_MAC_HIGH;
        w.int_reg_feature("GevMACAddrHigh_Reg", f);
        f.tip = "Low part of the MAC address.";
        f.address = SIM_ADDR_MAC_LOW;
        w.int_reg_feature("GevMACAddrLow_Reg", f);
        f = RO(F(tl, "MAC address of the network interface.", "Expert"));
        f.address = SIM_ADDR_MAC_HIGH;
        // Reads eight bytes starting at the high register, so one value holds what the two
        // features above show in halves.
        f.length = 8;
        f.representation = "MACAddress";
        w.integer("GevMACAddress", f);
        f = F(tl, "IP configuration bits.", "Invisible");
        f.address = SIM_ADDR_IP_CONFIG;
        f.reg_name = "GevIPConfigurationReg";
        w.int_reg_feature("GevIPConfigurationReg", f);
        f = F(tl, "Persistent IP is used at the next start.", "Expert");
        // The last argument picks the bit of GevIPConfigurationReg that the Boolean shows. The
        // three switches share that register, so writing one must leave the other bits alone.
        w.bit_boolean("GevCurrentIPConfigurationPersistentIP", f, "GevIPConfigurationReg", 2);
        f.tip = "DHCP is used at the next start.";
        w.bit_boolean("GevCurrentIPConfigurationDHCP", f, "GevIPConfigurationReg", 1);
        f.tip = "Link-local addressing is used.";
        // Set only before the last of the three, since f is reused and the two switches above must
        // stay writable.
        f.access = "RO";
        w.bit_boolean("GevCurrentIPConfigurationLLA", f, "GevIPConfigurationReg", 0);
        struct {
            const char *name;
            const char *tip;
            uint64_t addr;
            bool ro;
        } addrs[] = {
            {"GevCurrentIPAddress", "Current IP address.", SIM_ADDR_CURRENT_IP, true},
            {"GevCurrentSubnetMask", "Current subnet mask.", SIM_ADDR_CURRENT_MASK, true},
            {"GevCurrentDefaultGateway", "Current default gateway.", SIM_ADDR_CURRENT_GATEWAY, true},
            {"GevPersistentIPAddress", "IP address used at the next start.", SIM_ADDR_PERSISTENT_IP, false},
            {"GevPersistentSubnetMask", "Subnet mask used at the next start.", SIM_ADDR_PERSISTENT_MASK, false},
            {"GevPersistentDefaultGateway", "Default gateway used at the next start.",
             SIM_ADDR_PERSISTENT_GATEWAY, false},
            {"GevSCDA", "Destination address of the stream channel.", SIM_ADDR_SCDA, false},
        };
        for (const auto &a : addrs) {
            // A fresh feature for each row; otherwise the read-only access of the current
            // addresses would carry over to the persistent ones, which have to be writable.
            f = F(tl, a.tip, "Expert");
            if (a.ro)
                f.access = "RO";
            f.address = a.addr;
            f.representation = "IPV4Address";
            w.integer(a.name, f);
        }
        f = RO(F(tl, "Source port of the stream channel.", "Guru"));
        f.address = SIM_ADDR_SCSP;
        f.def = 20202;
        w.integer("GevSCSP", f);
    }

    /* --- Timer, test image and status: display names, converters, wide
     * integers, conditional entries and nodes that are no features --- */
    if (!s.minimal) {
        const char *tim = "TimerControl";
        // Creates TimerControl below AcquisitionControl, before the features that name it as their
        // category.
        w.nest_category(acq, tim);
        f = F(tim, "Duration of the timer in microseconds, as the camera counts it.", "Expert");
        f.display_name = "Timer Duration (raw)";
        f.min = 0;
        f.max = 1000000;
        f.def = 1000;
        w.integer("TimerDurationRaw", f);
        f = F(tim, "Duration of the timer in milliseconds.");
        f.display_name = "Timer Duration";
        f.min = 0.0;
        f.max = 1000.0;
        f.unit = "ms";
        // Converts between the two units: writing 2.5 ms stores 2500 in TimerDurationRaw, and a
        // stored 1000 reads back as 1.0. The limits agree as well, 1000 ms being 1000000 in raw
        // form, so a change to one range needs the same change to the other.
        w.converted_float("TimerDuration", f, "TimerDurationRaw", "FROM*1000", "TO/1000");
        f = F(tim, "Offset added to every frame timestamp, in ticks.", "Expert");
        f.display_name = "Timestamp Offset";
        // The maximum below is 2^40 - 1, which does not fit a 32-bit register, hence eight bytes.
        f.length = 8;
        f.min = 0;
        f.max = int64_t(0xFFFFFFFFFFLL);
        f.representation = "PureNumber";
        w.integer("TimestampOffset", f);
        f = F(tim, "Value the frame counter starts from.", "Expert");
        f.length = 8;
        f.min = 0;
        f.max = int64_t(1) << 40;
        // The cast comes before the shift because shifting a 32-bit int by 33 is undefined. The
        // default of 8589934592 already lies beyond 32 bits, so a client that cuts the value short
        // shows it at once.
        f.def = int64_t(1) << 33;
        w.integer("FrameCounterPreset", f);

        const char *tst = "TestImageControl";
        // Read by the ColorBars entry below: a monochrome model keeps the entry in its list but
        // has 0 here. The entry values are not consecutive either, as Checkerboard is 16.
        w.constant_reg("TestPatternColorAvailable", s.color ? 1 : 0);
        f = F(tst, "Replaces the sensor image by a test pattern.", "Expert");
        f.display_name = "Test Pattern";
        w.enumeration("TestPattern", f,
                      {{"Off", 0},
                       {"GreyRamp", 1, "Grey Ramp", "", "0x1"},
                       {"ColorBars", 2, "Colour Bars", "TestPatternColorAvailable", "0x2"},
                       {"Checkerboard", 16, "", "", "0x10"}});
        w.struct_reg("TestStatusReg", tst, {{"TestPatternActive", 0}}, {"TestPattern"});
        w.raw_register("TestImageBlock", tst, 16);
    }

    /* --- User sets and files --- */
    const char *us = "UserSetControl";
    f = F(us, "Selects the user set to load or save.");
    w.enumeration("UserSetSelector", f, {{"Default", 0}, {"UserSet1", 1}, {"UserSet2", 2}});
    // Locked because loading a set can change Width, PixelFormat and other features that are
    // themselves locked while streaming. Saving only reads the settings, so UserSetSave has no
    // lock.
    f = Locked(F(us, "Loads the selected user set."));
    w.command("UserSetLoad", f);
    f = F(us, "Saves the current settings into the selected user set.");
    w.command("UserSetSave", f);
    f = F(us, "User set loaded at start-up.", "Expert");
    // Repeats the entries of UserSetSelector; a set added to one list belongs in the other with
    // the same value.
    w.enumeration("UserSetDefault", f, {{"Default", 0}, {"UserSet1", 1}, {"UserSet2", 2}});
    const char *fa = "FileAccessControl";
    f = F(fa, "Selects the file to access.", "Guru");
    f.selected = {"FileSize"};
    w.enumeration("FileSelector", f, {{"UserSet1", 0}, {"UserSet2", 1}, {"LUTLuminance", 2}});
    f = RO(F(fa, "Size of the selected file in bytes.", "Guru"));
    f.selectors = {"FileSelector"};
    w.integer("FileSize", f);
    // The index in braces is the FileSelector value, so a new file entry needs its own size here.
    w.poke_int("FileSizeReg", 4096, {0});
    w.poke_int("FileSizeReg", 4096, {1});
    w.poke_int("FileSizeReg", 16384, {2});

    if (cyclic) {
        w.nest_category("DeviceControl", "LoopA");
        w.nest_category("LoopA", "LoopB");
        // Closes the ring: LoopA contains LoopB, which now lists LoopA again. A client that walks
        // the categories without remembering where it has been never finishes.
        w.add_member("LoopB", "LoopA");
        f = F("LoopB", "A value whose increment depends on itself.");
        f.min = 0;
        f.max = 100;
        f.inc = "@CycleInc";
        w.integer("CycleValue", f);
        // The result is 1 for any value, so the arithmetic is harmless and only the reference is
        // circular. The variable names CycleValue itself, not its register; the region limits
        // above go through registers to avoid just such a ring.
        w.swiss_knife("CycleInc", {{"CI_V", "CycleValue"}}, "1+CI_V*0");
    }

    if (wide_inc) {
        // The step of 3000000000 is above 2147483647, so a signed 32-bit reader would see a
        // negative increment. The maximum below is exactly three steps, which gives the valid
        // values 0, 3000000000, 6000000000 and 9000000000.
        w.constant_reg("WideIncReg", int64_t(3000000000LL));
        f = F(img, "A value whose increment does not fit 32 signed bits.", "Guru");
        f.length = 8;
        f.min = 0;
        f.max = int64_t(9000000000LL);
        f.inc = "@WideIncReg";
        w.integer("WideStepValue", f);
    }

    // Memory and registers are copied after finish(), the same order that build_bootloader keeps.
    m.xml = w.finish();
    m.memory = w.memory;
    m.regs = w.regs;
    return true;
}

// Removes the named features from the XML text of a built model. Names are separated by commas,
// spaces or tabs, and repeated separators, repeated names and unknown names have no effect. Only
// category entries and the nodes themselves go: formulas or selector lists that mention a dropped
// name keep it, and the registers stay in m.memory and m.regs. It relies on the layout of the
// text, with one element per line and top-level nodes indented by two spaces.
void sim_model_drop(SimModel &m, const std::string &names)
{
    std::vector<std::string> list;
    std::string cur;
    // The added comma flushes the last name, so no extra step is needed after the loop.
    for (char c : names + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!cur.empty())
                list.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    std::string &x = m.xml;
    for (const std::string &n : list) {
        /* Category entries: "<pFeature>n</pFeature>" lines. */
        const std::string entry = "<pFeature>" + n + "</pFeature>";
        // Erases the whole line with its newline, and searches from the start again; this ends
        // because each pass removes one match.
        for (size_t at; (at = x.find(entry)) != std::string::npos;) {
            size_t begin = x.rfind('\n', at);
            begin = begin == std::string::npos ? 0 : begin + 1;
            size_t end = x.find('\n', at);
            x.erase(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
        }
        /* The node: a top-level element "  <Tag Name="n" ...> ... </Tag>". */
        const std::string attr = " Name=\"" + n + "\"";
        for (size_t at = x.find(attr); at != std::string::npos; at = x.find(attr, at + 1)) {
            // Finds the nearest line above that starts with exactly two spaces and a tag; deeper
            // elements have more spaces and do not match. If another newline lies between that
            // line and the attribute, the name belongs to a nested element and is left alone.
            size_t open = x.rfind("\n  <", at);
            if (open == std::string::npos || x.find('\n', open + 1) < at)
                continue;
            // Skips the newline, the two spaces and the opening bracket, so the tag name runs from
            // here to the attribute.
            const size_t tag_begin = open + 4;
            const std::string tag = x.substr(tag_begin, at - tag_begin);
            // A space in the tag text means that Name is not the first attribute. A pVariable
            // names a formula input and not a node, so it has to stay even when its name matches.
            if (tag.find(' ') != std::string::npos || tag == "pVariable")
                continue;
            const std::string close = "\n  </" + tag + ">";
            size_t end = x.find(close, at);
            const size_t self_end = x.find("/>\n", at);
            const size_t line_end = x.find('\n', at);
            // A self-closing element ends on its own line and has no closing tag; without this
            // case the search would run on to the closing tag of a later node of the same type and
            // erase what lies between.
            if (self_end != std::string::npos && self_end < line_end)
                end = self_end + 2;
            else if (end != std::string::npos)
                end += close.size();
            else
                continue;
            // The cut starts at the newline before the node and stops ahead of the one after it,
            // so the neighbouring lines stay separate.
            x.erase(open, end - open);
            // The text has moved up, so the search resumes from the cut; going on from the old
            // position could jump over a following match.
            at = open;
        }
    }
}
