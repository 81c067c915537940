/*
 * Builds a GenICam camera description in XML together with the register memory it describes. A
 * typical feature call reserves a register, writes its default into memory, appends its nodes to
 * out_ and files its name under a category; finish then puts the header and the categories in
 * front of out_. Order matters: an enumeration used as a selector must be added before the
 * features it selects, since its size is read when their registers are laid out. bit_boolean and
 * poke_int likewise need their register to exist already.
 */
#include "internal/sim_xml_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Seventeen significant digits are enough for a double to be read back exactly, so 0.1 is written
// as 0.10000000000000001.
SimRef::SimRef(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    text = buf;
}

// Works character by character, so the ampersands it inserts are not escaped again. The double
// quote is covered because the result also goes into attributes.
std::string sim_xml_escape(const std::string &s)
{
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

// Stores the low len bytes of v with the most significant first, growing the memory with zeros
// when needed. The value 0x1234 with len 4 becomes 00 00 12 34.
static void put_be(std::vector<uint8_t> &mem, uint64_t addr, uint64_t v, uint32_t len)
{
    if (addr + len > mem.size())
        mem.resize(addr + len, 0);
    for (uint32_t i = 0; i < len; i++)
        mem[addr + i] = uint8_t(v >> (8 * (len - 1 - i)));
}

// Escapes the text but not the tag, and indents for a direct child of a node; deeper levels put
// two more spaces in front.
static std::string el(const std::string &tag, const std::string &text)
{
    return "    <" + tag + ">" + sim_xml_escape(text) + "</" + tag + ">\n";
}

SimXmlWriter::SimXmlWriter(const std::string &model_name, const std::string &vendor)
    : model_(model_name), vendor_(vendor)
{
    // Starts with 64 KiB of zeros; registers placed beyond that enlarge it.
    memory.resize(0x10000, 0);
}

// Fixes the order in which categories appear in the output. Those that stay empty are dropped by
// finish.
void SimXmlWriter::declare_categories(const std::vector<std::string> &names)
{
    for (const auto &n : names)
        categories_.push_back({n, {}});
}

// The child is listed as a feature of its parent, and nested_ keeps it from also appearing
// directly under Root.
void SimXmlWriter::nest_category(const std::string &parent, const std::string &child)
{
    nested_.push_back(child);
    add_to_category(parent, child);
}

// An empty category name leaves the feature unlisted. An undeclared category is created at the end
// of the list.
void SimXmlWriter::add_to_category(const std::string &cat, const std::string &name)
{
    if (cat.empty())
        return;
    for (auto &c : categories_) {
        if (c.first == cat) {
            c.second.push_back(name);
            return;
        }
    }
    categories_.push_back({cat, {name}});
}

// Returns a reference to the entry in regs, which later poke_int and bit_boolean calls find by
// name. Reusing a name replaces the entry.
SimRegInfo &SimXmlWriter::alloc_reg(const std::string &name, const SimFeat &f, uint32_t length, bool is_float)
{
    SimRegInfo r;
    r.length = length;
    r.writable = f.access != "RO";
    r.saved = f.saved;
    r.is_float = is_float;
    r.selectors = f.selectors;
    /* The innermost selector steps by one element, each outer one by the
     * whole block of the selectors inside it. */
    uint32_t stride = length;
    r.strides.assign(f.selectors.size(), 0);
    // Walks from the last selector to the first. With length 4 and selectors of 3 and 2 elements,
    // the second gets stride 4, the first 8, and the span is 24 bytes.
    for (size_t i = f.selectors.size(); i-- > 0;) {
        r.strides[i] = stride;
        auto it = sel_count_.find(f.selectors[i]);
        // A selector without a recorded count is taken to have one element, so it does not widen
        // the span.
        uint32_t count = it == sel_count_.end() ? 1 : it->second;
        stride *= count;
    }
    r.span = stride;
    // Address 0 means that the writer picks the place. An explicit address does not move next_.
    if (f.address) {
        r.address = f.address;
    } else {
        r.address = next_;
        // Rounds the space up to a multiple of 8, so a span of 12 takes 16 bytes.
        next_ += (r.span + 7) & ~uint64_t(7);
    }
    if (r.address + r.span > memory.size())
        memory.resize(r.address + r.span, 0);
    return regs[name] = r;
}

// Repeats the default for each selector combination by stepping through the span one element at a
// time.
void SimXmlWriter::fill_default(const SimRegInfo &r, const SimFeat &f, bool is_float, bool is_string)
{
    for (uint32_t off = 0; off < r.span; off += r.length) {
        if (is_string) {
            // A longer string is cut to the register length, and one that fills it has no
            // terminating zero. The bytes after a shorter one are left as they are.
            size_t n = std::min<size_t>(f.sdef.size(), r.length);
            std::memcpy(&memory[r.address + off], f.sdef.data(), n);
        } else if (is_float) {
            uint64_t bits;
            double d = f.fdef;
            // Copies the bit pattern of the double, not its numeric value, so that it can be
            // stored in big-endian order.
            std::memcpy(&bits, &d, 8);
            put_be(memory, r.address + off, bits, 8);
        } else {
            put_be(memory, r.address + off, uint64_t(f.def), r.length);
        }
    }
}

// Changes a value in memory after layout and leaves the XML alone. An unknown register is ignored,
// missing indices count as 0 and surplus ones are skipped.
void SimXmlWriter::poke_int(const std::string &reg, int64_t v, const std::vector<uint32_t> &index)
{
    auto it = regs.find(reg);
    if (it == regs.end())
        return;
    uint64_t a = it->second.address;
    // With strides 8 and 4, index {2, 1} lands 2 * 8 + 1 * 4 = 20 bytes past the register's
    // address.
    for (size_t i = 0; i < index.size() && i < it->second.strides.size(); i++)
        a += uint64_t(index[i]) * it->second.strides[i];
    put_be(memory, a, uint64_t(v), it->second.length);
}

// Writes the register node behind a feature; extra carries ready-made elements specific to the
// type, such as sign and byte order.
void SimXmlWriter::emit_reg(const std::string &type, const std::string &name, const SimRegInfo &r,
                            const SimFeat &f, const std::string &extra)
{
    char addr[32];
    std::snprintf(addr, sizeof addr, "0x%llx", (unsigned long long) r.address);
    out_ += "  <" + type + " Name=\"" + name + "\" NameSpace=\"Custom\">\n";
    if (!f.tip.empty() && type == "StringReg")
        out_ += el("ToolTip", f.tip);
    for (const auto &inv : f.invalidators)
        out_ += el("pInvalidator", inv);
    out_ += el("Address", addr);
    // A reader adds selector value times Offset to Address, so these strides must be the ones used
    // to lay out the memory.
    for (size_t i = 0; i < r.selectors.size(); i++)
        out_ += "    <pIndex Offset=\"" + std::to_string(r.strides[i]) + "\">" + r.selectors[i] + "</pIndex>\n";
    out_ += el("Length", std::to_string(r.length));
    out_ += el("AccessMode", f.access);
    out_ += el("pPort", "Device");
    out_ += extra;
    out_ += "  </" + type + ">\n";
}

// Writes the elements shared by the feature nodes. The three conditions name other nodes and are
// left out when empty, and the tip serves as both tooltip and description.
void SimXmlWriter::emit_common(const std::string &name, const SimFeat &f)
{
    (void) name;
    if (!f.tip.empty()) {
        out_ += el("ToolTip", f.tip);
        out_ += el("Description", f.tip);
    }
    if (!f.display_name.empty())
        out_ += el("DisplayName", f.display_name);
    out_ += el("Visibility", f.visibility);
    out_ += el("Streamable", f.saved ? "Yes" : "No");
    if (!f.implemented.empty())
        out_ += el("pIsImplemented", f.implemented);
    if (!f.available.empty())
        out_ += el("pIsAvailable", f.available);
    if (!f.locked.empty())
        out_ += el("pIsLocked", f.locked);
}

// A limit is either a literal or a reference to another node, and the p prefix tells a reader
// which. Empty limits are omitted.
void SimXmlWriter::emit_range(const SimFeat &f, bool floating)
{
    (void) floating;
    if (!f.min.empty())
        out_ += f.min.is_node() ? el("pMin", f.min.node()) : el("Min", f.min.text);
    if (!f.max.empty())
        out_ += f.max.is_node() ? el("pMax", f.max.node()) : el("Max", f.max.text);
    if (!f.inc.empty())
        out_ += f.inc.is_node() ? el("pInc", f.inc.node()) : el("Inc", f.inc.text);
}

static std::string reg_name_of(const std::string &name, const SimFeat &f)
{
    return f.reg_name.empty() ? name + "Reg" : f.reg_name;
}

static std::string sign_endian(bool is_signed)
{
    // "Endianess" is the spelling in the GenApi schema and must stay. BigEndian matches the byte
    // order of put_be.
    return el("Sign", is_signed ? "Signed" : "Unsigned") + el("Endianess", "BigEndian");
}

// Several features can share one register by giving the same reg_name. The first call creates it,
// with its default and its node; later ones just point to it, and their length, address, access
// and default have no effect.
void SimXmlWriter::integer(const std::string &name, const SimFeat &f)
{
    std::string rn = reg_name_of(name, f);
    if (!regs.count(rn)) {
        SimRegInfo &r = alloc_reg(rn, f, f.length, false);
        fill_default(r, f, false, false);
        // A literal minimum that begins with a minus sign makes the register signed. A minimum
        // given as a node reference counts as unsigned.
        bool is_signed = (!f.min.empty() && !f.min.is_node() && f.min.text[0] == '-');
        emit_reg("IntReg", rn, r, f, sign_endian(is_signed));
    }
    out_ += "  <Integer Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    for (const auto &s : f.selected)
        out_ += el("pSelected", s);
    out_ += el("pValue", rn);
    emit_range(f, false);
    if (!f.unit.empty())
        out_ += el("Unit", f.unit);
    if (!f.representation.empty())
        out_ += el("Representation", f.representation);
    out_ += "  </Integer>\n";
    add_to_category(f.category, name);
}

// Here the register node is itself the feature, so regs holds it under the plain feature name
// without the "Reg" suffix.
void SimXmlWriter::int_reg_feature(const std::string &name, const SimFeat &f)
{
    SimRegInfo &r = alloc_reg(name, f, f.length, false);
    fill_default(r, f, false, false);
    char addr[32];
    std::snprintf(addr, sizeof addr, "0x%llx", (unsigned long long) r.address);
    out_ += "  <IntReg Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    for (const auto &inv : f.invalidators)
        out_ += el("pInvalidator", inv);
    out_ += el("Address", addr);
    out_ += el("Length", std::to_string(r.length));
    out_ += el("AccessMode", f.access);
    out_ += el("pPort", "Device");
    out_ += sign_endian(false);
    if (!f.representation.empty())
        out_ += el("Representation", f.representation);
    out_ += "  </IntReg>\n";
    add_to_category(f.category, name);
}

// The register is 8 bytes long whatever f.length says, because fill_default stores a full double.
void SimXmlWriter::floating(const std::string &name, const SimFeat &f)
{
    std::string rn = reg_name_of(name, f);
    SimRegInfo &r = alloc_reg(rn, f, 8, true);
    fill_default(r, f, true, false);
    emit_reg("FloatReg", rn, r, f, el("Endianess", "BigEndian"));
    out_ += "  <Float Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    for (const auto &s : f.selected)
        out_ += el("pSelected", s);
    out_ += el("pValue", rn);
    emit_range(f, true);
    if (!f.unit.empty())
        out_ += el("Unit", f.unit);
    out_ += "  </Float>\n";
    add_to_category(f.category, name);
}

// Takes a 4-byte register of its own; bit_boolean is the variant for a single bit of an existing
// one.
void SimXmlWriter::boolean(const std::string &name, const SimFeat &f)
{
    std::string rn = reg_name_of(name, f);
    SimRegInfo &r = alloc_reg(rn, f, 4, false);
    fill_default(r, f, false, false);
    emit_reg("IntReg", rn, r, f, sign_endian(false));
    out_ += "  <Boolean Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    out_ += el("pValue", rn);
    out_ += el("OnValue", "1");
    out_ += el("OffValue", "0");
    out_ += "  </Boolean>\n";
    add_to_category(f.category, name);
}

// Reserves no memory and writes no default: the bit's state comes from the register named by reg.
// If that register is unknown, nothing is written, not even the category entry.
void SimXmlWriter::bit_boolean(const std::string &name, const SimFeat &f, const std::string &reg, int bit_from_lsb)
{
    auto it = regs.find(reg);
    if (it == regs.end())
        return;
    char addr[32];
    std::snprintf(addr, sizeof addr, "0x%llx", (unsigned long long) it->second.address);
    std::string rn = name + "Reg";
    /* Big-endian registers number their bits from the most significant one. */
    int bit = int(it->second.length * 8) - 1 - bit_from_lsb;
    out_ += "  <MaskedIntReg Name=\"" + rn + "\" NameSpace=\"Custom\">\n";
    for (const auto &inv : f.invalidators)
        out_ += el("pInvalidator", inv);
    out_ += el("Address", addr);
    out_ += el("Length", std::to_string(it->second.length));
    out_ += el("AccessMode", f.access);
    out_ += el("pPort", "Device");
    out_ += el("Bit", std::to_string(bit));
    out_ += sign_endian(false);
    out_ += "  </MaskedIntReg>\n";
    out_ += "  <Boolean Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    out_ += el("pValue", rn);
    out_ += el("OnValue", "1");
    out_ += el("OffValue", "0");
    out_ += "  </Boolean>\n";
    add_to_category(f.category, name);
}

void SimXmlWriter::enumeration(const std::string &name, const SimFeat &f, const std::vector<SimEnumEntry> &entries)
{
    std::string rn = reg_name_of(name, f);
    SimRegInfo &r = alloc_reg(rn, f, 4, false);
    fill_default(r, f, false, false);
    emit_reg("IntReg", rn, r, f, sign_endian(false));
    int64_t maxv = 0;
    for (const auto &e : entries)
        maxv = std::max(maxv, e.value);
    // Selected registers are indexed by entry value, not by position in the list, so the values 0,
    // 1 and 5 need room for 6 elements. An empty list gives 1.
    sel_count_[name] = uint32_t(maxv + 1);
    out_ += "  <Enumeration Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    for (const auto &s : f.selected)
        out_ += el("pSelected", s);
    for (const auto &e : entries) {
        out_ += "    <EnumEntry Name=\"" + e.name + "\" NameSpace=\"Standard\">\n";
        if (!e.display_name.empty())
            out_ += "  " + el("DisplayName", e.display_name);
        if (!e.available.empty())
            out_ += "  " + el("pIsAvailable", e.available);
        // value_text replaces just the written form; the element count above still rests on
        // e.value.
        out_ += "  " + el("Value", e.value_text.empty() ? std::to_string(e.value) : e.value_text);
        out_ += "    </EnumEntry>\n";
    }
    out_ += el("pValue", rn);
    out_ += "  </Enumeration>\n";
    add_to_category(f.category, name);
}

void SimXmlWriter::command(const std::string &name, const SimFeat &f)
{
    std::string rn = reg_name_of(name, f);
    // The copy changes the access of the register alone; the Command node is still written from f.
    SimFeat rf = f;
    rf.access = "RW"; /* read back to learn whether the command is done */
    SimRegInfo &r = alloc_reg(rn, rf, 4, false);
    fill_default(r, rf, false, false);
    emit_reg("IntReg", rn, r, rf, sign_endian(false));
    out_ += "  <Command Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    out_ += el("pValue", rn);
    out_ += el("CommandValue", "1");
    out_ += "  </Command>\n";
    add_to_category(f.category, name);
}

// A single node serves as register and feature, filled from sdef rather than def.
void SimXmlWriter::string_reg(const std::string &name, const SimFeat &f)
{
    SimRegInfo &r = alloc_reg(name, f, f.length, false);
    fill_default(r, f, false, true);
    char addr[32];
    std::snprintf(addr, sizeof addr, "0x%llx", (unsigned long long) r.address);
    out_ += "  <StringReg Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    for (const auto &inv : f.invalidators)
        out_ += el("pInvalidator", inv);
    out_ += el("Address", addr);
    out_ += el("Length", std::to_string(r.length));
    out_ += el("AccessMode", f.access);
    out_ += el("pPort", "Device");
    out_ += "  </StringReg>\n";
    add_to_category(f.category, name);
}

// Adds a computed node that has no register and no category. Each pair gives a variable name used
// in the formula and the node that supplies it.
void SimXmlWriter::swiss_knife(const std::string &name, const std::vector<std::pair<std::string, std::string>> &vars,
                               const std::string &formula)
{
    out_ += "  <IntSwissKnife Name=\"" + name + "\" NameSpace=\"Custom\">\n";
    out_ += el("Visibility", "Invisible");
    for (const auto &v : vars)
        out_ += "    <pVariable Name=\"" + v.first + "\">" + v.second + "</pVariable>\n";
    // Operators in the formula are escaped, so "A && B" is written as "A &amp;&amp; B".
    out_ += el("Formula", formula);
    out_ += "  </IntSwissKnife>\n";
}

// Gives other nodes a read-only number to refer to by name. It is put in no category.
void SimXmlWriter::constant_reg(const std::string &name, int64_t value)
{
    SimFeat f;
    f.access = "RO";
    f.def = value;
    SimRegInfo &r = alloc_reg(name, f, 4, false);
    fill_default(r, f, false, false);
    emit_reg("IntReg", name, r, f, sign_endian(false));
}

// Reserves no register: the Float reads and writes through the Converter, which in turn points to
// the node named by integer.
void SimXmlWriter::converted_float(const std::string &name, const SimFeat &f, const std::string &integer,
                                   const std::string &formula_to, const std::string &formula_from)
{
    const std::string conv = name + "Converter";
    out_ += "  <Converter Name=\"" + conv + "\" NameSpace=\"Custom\">\n";
    out_ += el("Visibility", "Invisible");
    out_ += el("FormulaTo", formula_to);
    out_ += el("FormulaFrom", formula_from);
    out_ += el("pValue", integer);
    // The slope is fixed, so the formulas passed in must map larger inputs to larger results.
    out_ += el("Slope", "Increasing");
    out_ += "  </Converter>\n";
    out_ += "  <Float Name=\"" + name + "\" NameSpace=\"Standard\">\n";
    emit_common(name, f);
    out_ += el("pValue", conv);
    emit_range(f, true);
    if (!f.unit.empty())
        out_ += el("Unit", f.unit);
    out_ += "  </Float>\n";
    add_to_category(f.category, name);
}

// Exposes single bits of one read-only 4-byte register as separate features. Their state can be
// changed in memory through poke_int on reg.
void SimXmlWriter::struct_reg(const std::string &reg, const std::string &category,
                              const std::vector<std::pair<std::string, int>> &entries,
                              const std::vector<std::string> &invalidators)
{
    SimFeat f;
    f.access = "RO";
    SimRegInfo &r = alloc_reg(reg, f, 4, false);
    fill_default(r, f, false, false);
    char addr[32];
    std::snprintf(addr, sizeof addr, "0x%llx", (unsigned long long) r.address);
    out_ += "  <StructReg Comment=\"" + reg + "\">\n";
    out_ += el("Address", addr);
    out_ += el("Length", "4");
    out_ += el("AccessMode", "RO");
    out_ += el("pPort", "Device");
    out_ += el("Endianess", "BigEndian");
    for (const auto &inv : invalidators)
        out_ += el("pInvalidator", inv);
    for (const auto &e : entries) {
        out_ += "    <StructEntry Name=\"" + e.first + "\" NameSpace=\"Custom\">\n";
        out_ += "  " + el("Visibility", "Expert");
        // Entries count bits from the least significant one, and the XML from the most significant
        // one, so bit 0 is written as 31.
        out_ += "  " + el("Bit", std::to_string(31 - e.second));
        out_ += "    </StructEntry>\n";
        add_to_category(category, e.first);
    }
    out_ += "  </StructReg>\n";
}

// Describes a plain block of bytes, hence no sign or byte order elements.
void SimXmlWriter::raw_register(const std::string &name, const std::string &category, uint32_t length)
{
    SimFeat f;
    SimRegInfo &r = alloc_reg(name, f, length, false);
    fill_default(r, f, false, false);
    char addr[32];
    std::snprintf(addr, sizeof addr, "0x%llx", (unsigned long long) r.address);
    out_ += "  <Register Name=\"" + name + "\" NameSpace=\"Custom\">\n";
    out_ += el("Visibility", "Guru");
    out_ += el("Address", addr);
    out_ += el("Length", std::to_string(length));
    out_ += el("AccessMode", "RW");
    out_ += el("pPort", "Device");
    out_ += "  </Register>\n";
    add_to_category(category, name);
}

// Reads the collected state without changing it. Categories can be written only now, because each
// feature call may have added to them.
std::string SimXmlWriter::finish()
{
    std::string head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<RegisterDescription ModelName=\"" + sim_xml_escape(model_) + "\" VendorName=\"" +
        sim_xml_escape(vendor_) +
        "\" ToolTip=\"Simulated camera\" StandardNameSpace=\"None\" SchemaMajorVersion=\"1\""
        " SchemaMinorVersion=\"1\" SchemaSubMinorVersion=\"0\" MajorVersion=\"1\" MinorVersion=\"0\""
        " SubMinorVersion=\"0\" ProductGuid=\"5A1C0C2E-7D61-4A0B-9E55-0E3D1B7F0A01\""
        " VersionGuid=\"5A1C0C2E-7D61-4A0B-9E55-0E3D1B7F0A02\""
        " xmlns=\"http://www.genicam.org/GenApi/Version_1_1\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xsi:schemaLocation=\"http://www.genicam.org/GenApi/Version_1_1 GenApiSchema_Version_1_1.xsd\">\n";
    head += "  <Category Name=\"Root\" NameSpace=\"Standard\">\n";
    head += el("Visibility", "Beginner");
    for (const auto &c : categories_)
        if (!c.second.empty() && std::find(nested_.begin(), nested_.end(), c.first) == nested_.end())
            head += el("pFeature", c.first);
    head += "  </Category>\n";
    for (const auto &c : categories_) {
        if (c.second.empty())
            continue;
        head += "  <Category Name=\"" + c.first + "\" NameSpace=\"Standard\">\n";
        head += el("Visibility", "Beginner");
        for (const auto &n : c.second)
            head += el("pFeature", n);
        head += "  </Category>\n";
    }
    // The closing Port node is the "Device" that the pPort elements of the registers refer to.
    return head + out_ + "  <Port Name=\"Device\" NameSpace=\"Standard\"/>\n</RegisterDescription>\n";
}
