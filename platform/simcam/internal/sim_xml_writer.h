/*
 * Writer of one simulated camera's GenICam description.
 *
 * Every feature is declared once: the writer emits its XML nodes and lays
 * out the plain register memory behind them (addresses, selector strides,
 * defaults), so the XML and the memory can never disagree.
 *
 * Threads: used only while a SimCamera is created; no shared state.
 */
#ifndef SIM_XML_WRITER_H
#define SIM_XML_WRITER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/* A value or a node reference: "12" or "@NodeName". */
struct SimRef {
    std::string text;
    SimRef() = default;
    SimRef(const char *t) : text(t) {}
    SimRef(const std::string &t) : text(t) {}
    SimRef(int64_t v) : text(std::to_string(v)) {}
    SimRef(int v) : text(std::to_string(v)) {}
    SimRef(double v);
    bool empty() const { return text.empty(); }
    bool is_node() const { return !text.empty() && text[0] == '@'; }
    std::string node() const { return text.substr(1); }
};

/* Options shared by all value features. */
struct SimFeat {
    std::string category;
    std::string tip;
    std::string visibility = "Beginner";
    std::string access = "RW";            /* of the register: RW, RO, WO */
    std::vector<std::string> selectors;   /* pIndex, outermost first */
    std::vector<std::string> selected;    /* pSelected (the feature is a selector) */
    std::string implemented, available, locked; /* pIsImplemented, pIsAvailable, pIsLocked */
    std::vector<std::string> invalidators;      /* pInvalidator of the register */
    bool saved = false;                   /* part of a user set */
    std::string reg_name;                 /* backing register name ("<Name>Reg" when empty) */
    uint64_t address = 0;                 /* fixed address, 0 = allocated */
    uint32_t length = 4;
    SimRef min, max, inc;                 /* inc "@Node" becomes pInc */
    std::string representation;
    std::string display_name;
    std::string unit;
    int64_t def = 0;
    double fdef = 0.0;
    std::string sdef;
};

struct SimRegInfo {
    uint64_t address = 0;
    uint32_t length = 4;          /* bytes of one element */
    uint32_t span = 4;            /* bytes of all selector-indexed elements */
    bool writable = true;
    bool saved = false;
    bool is_float = false;
    std::vector<std::string> selectors;
    std::vector<uint32_t> strides;
};

struct SimEnumEntry {
    std::string name;
    int64_t value;
    std::string display_name = "";  /* DisplayName child when not empty */
    std::string available = "";     /* pIsAvailable of the entry */
    std::string value_text = "";    /* the Value text as written ("0x10"); decimal when empty */
};

class SimXmlWriter {
public:
    SimXmlWriter(const std::string &model_name, const std::string &vendor);

    /* Order of the categories under Root; empty ones are left out. */
    void declare_categories(const std::vector<std::string> &names);
    /* Lists `child` as a member of `parent` instead of under Root. */
    void nest_category(const std::string &parent, const std::string &child);
    /* Members added to a category by name, listed verbatim (any node, also
     * another category, also one that does not exist). */
    void add_member(const std::string &category, const std::string &member) { add_to_category(category, member); }

    /* Values of a selector run 0..count-1 (for strides). */
    void declare_selector(const std::string &name, uint32_t count) { sel_count_[name] = count; }

    void integer(const std::string &name, const SimFeat &f);
    void floating(const std::string &name, const SimFeat &f);
    void boolean(const std::string &name, const SimFeat &f);
    void enumeration(const std::string &name, const SimFeat &f, const std::vector<SimEnumEntry> &entries);
    void command(const std::string &name, const SimFeat &f);
    void string_reg(const std::string &name, const SimFeat &f);
    /* An IntReg that is itself a feature (IInteger without a front node). */
    void int_reg_feature(const std::string &name, const SimFeat &f);
    /* A Boolean over one bit of an existing 32-bit big-endian register. */
    void bit_boolean(const std::string &name, const SimFeat &f, const std::string &reg, int bit_from_lsb);
    /* Helper nodes (no category). */
    void swiss_knife(const std::string &name, const std::vector<std::pair<std::string, std::string>> &vars,
                     const std::string &formula);
    void constant_reg(const std::string &name, int64_t value);
    /* A Float whose value is an Integer feature's value through a Converter
     * (FormulaTo gives the Integer from the Float, FROM; FormulaFrom the
     * Float from the Integer, TO). */
    void converted_float(const std::string &name, const SimFeat &f, const std::string &integer,
                         const std::string &formula_to, const std::string &formula_from);
    /* A StructReg of one 32-bit register whose single-bit StructEntry nodes
     * are listed in `category`; the register carries pInvalidator entries. */
    void struct_reg(const std::string &reg, const std::string &category,
                    const std::vector<std::pair<std::string, int>> &entries,
                    const std::vector<std::string> &invalidators);
    /* A raw Register node of `length` bytes listed in `category`. */
    void raw_register(const std::string &name, const std::string &category, uint32_t length);
    /* Any XML text, emitted as it is (fixtures only). */
    void raw_xml(const std::string &text) { out_ += text; }

    std::string finish();

    std::vector<uint8_t> memory;
    std::map<std::string, SimRegInfo> regs;

    void poke_int(const std::string &reg, int64_t v, const std::vector<uint32_t> &index = {});

private:
    SimRegInfo &alloc_reg(const std::string &name, const SimFeat &f, uint32_t length, bool is_float);
    void emit_reg(const std::string &type, const std::string &name, const SimRegInfo &r, const SimFeat &f,
                  const std::string &extra);
    void emit_common(const std::string &name, const SimFeat &f);
    void emit_range(const SimFeat &f, bool floating);
    void add_to_category(const std::string &cat, const std::string &name);
    void fill_default(const SimRegInfo &r, const SimFeat &f, bool is_float, bool is_string);

    std::string out_;
    std::string model_, vendor_;
    std::map<std::string, uint32_t> sel_count_;
    std::vector<std::pair<std::string, std::vector<std::string>>> categories_;
    std::vector<std::string> nested_;
    uint64_t next_ = 0x10000;
};

std::string sim_xml_escape(const std::string &s);

#endif
