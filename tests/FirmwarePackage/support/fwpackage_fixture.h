// Builds and reads firmware packages for tests, independently of the package
// library: OpenSSL does the AES, a bitwise loop the CRC, and the container is
// laid out here from the format itself. Only the package key comes from the
// library's one accessor, so tests and programs always agree on it.
//
// Link the target fwpackage_fixture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fwfixture {

using Bytes = std::vector<unsigned char>;

// The package key, read through the library's settings accessor.
Bytes PackageKey();

// AES-256-ECB with the package key, no padding; the size must be a multiple
// of 16.
Bytes EcbEncrypt(const Bytes &plain);
Bytes EcbDecrypt(const Bytes &cipher);

// CRC-32/JAMCRC (reflected 0xEDB88320, start 0xFFFFFFFF, no final XOR).
uint32_t Jamcrc(const unsigned char *data, size_t size);
inline uint32_t Jamcrc(const Bytes &data) { return Jamcrc(data.data(), data.size()); }

// Deterministic filler of the given size.
Bytes Payload(size_t size, unsigned seed);

// One table entry. A name of exactly 32 bytes is stored without a NUL.
struct Entry {
    std::string name;
    Bytes data;
};

// Header fields of a container; the defaults give a well-formed header.
struct Header {
    std::string magic = "QTRW";
    uint32_t compileDate = 0;
    uint32_t version = 0;
    std::vector<uint32_t> devTypes;   // up to 10
    std::string codes[6];             // 3 bytes each at offset 256 + 3 i
    int64_t countOverride = -1;       // stored entry count when >= 0
};

// Header (384 bytes), table (128 bytes per entry) and the entries' data in
// entry order. The header region is encrypted unless encrypt is false.
Bytes BuildContainer(const std::vector<Entry> &entries, const Header &header = Header(),
                     bool encrypt = true);

// A model of a group: its device type and its model name ("JA-A").
struct Model {
    uint32_t type;
    std::string name;
};

// A package of a group: the package name of the description, the entry that
// holds it in the combined package, and its data.
struct Package {
    std::string name;
    std::string entry;
    Bytes data;
};

// One section of a description: the group's models and packages and the
// header values its single-device package gets.
struct Group {
    std::vector<Model> models;
    std::vector<Package> packages;
    std::string platForm = "P3A1";
    std::string flashSize = "F016";
    std::string memSize = "M512";
    std::string majorType = "A001";
    std::string minorType = "B002";
    std::string langClass = "L0EN";
    std::string compileDate = "0x20261217";
    std::string version = "0x01020003";
};

// The description text: per group its tags, then its key lines.
std::string DescriptionText(const std::vector<Group> &groups);

// The data of a description entry: the text padded with NULs to a multiple
// of 16 bytes, encrypted unless encrypt is false.
Bytes DescriptionEntry(const std::string &text, bool encrypt = true);

// A combined package of the groups. The table holds "model.bin" first, then
// the package entries in reverse order of first use (so that table order and
// package order differ). With encrypt false nothing is encrypted: the form
// a fuzzer mutates before its harness encrypts it.
Bytes BuildCombined(const std::vector<Group> &groups, bool encrypt = true);

// A combined package from a hand-written description and entries; the
// description becomes the last entry "model.bin".
Bytes BuildCombinedFromText(const std::string &text, const std::vector<Entry> &entries,
                            bool encrypt = true);

// The three-model example: [JA-A][JA-B] with dev_type 0x10;0x11; and the
// packages uboot (1000 bytes) and kernel (24 bytes); then [JA-C] with
// dev_type 0x20; and the packages rootfs (100 bytes) and uboot (64 bytes).
std::vector<Group> ThreeModelExample();

struct ParsedEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t crc = 0;
};

// An encrypted package read back: every header field and entry.
struct ParsedPackage {
    bool valid = false;
    std::string error;
    Bytes plainHeaderRegion;
    std::string magic;
    uint32_t headerCrc = 0;
    uint32_t headerLength = 0;
    uint32_t totalLength = 0;
    uint32_t compileDate = 0;
    uint32_t version = 0;
    uint32_t devTypes[10] = {};
    std::string fixedText;
    uint32_t count = 0;
    std::string codes[6];
    std::vector<ParsedEntry> entries;
};

ParsedPackage ParsePackage(const Bytes &file);

// The data of an entry of a parsed package (empty when out of bounds).
Bytes EntryData(const Bytes &file, const ParsedEntry &entry);

bool WriteFile(const std::string &path, const Bytes &data);
Bytes ReadFile(const std::string &path, bool *ok = nullptr);

} // namespace fwfixture
