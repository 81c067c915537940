/*
 * Packages are built in memory and read back here without the library's own cipher or CRC code, so
 * a test compares two separate implementations. DescriptionText turns groups into text,
 * DescriptionEntry pads and encrypts it, and BuildCombined or BuildCombinedFromText passes it with
 * the package data to BuildContainer, which lays out header, table and data. ParsePackage goes the
 * other way and yields the offsets that EntryData needs to cut out an entry. Ecb asks for the key
 * on every call, so both directions must see the same key setting. Bad input or an unusable key
 * throws, while a malformed package is reported in ParsedPackage::error.
 */
#include "fwpackage_fixture.h"

#include "package_key.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fwfixture {

namespace {

// Shifts make the result independent of the host's byte order: 0x02000001 is stored as 01 00 00
// 02. There is no bounds check, so the caller must have sized b to at least at + 4.
void PutLe32(Bytes &b, size_t at, uint32_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
    b[at + 2] = static_cast<unsigned char>(v >> 16);
    b[at + 3] = static_cast<unsigned char>(v >> 24);
}

uint32_t GetLe32(const Bytes &b, size_t at)
{
    // The bytes are widened first because an unsigned char would promote to int, and 0x80 << 24
    // does not fit a signed int.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

Bytes Ecb(const Bytes &in, bool encrypt)
{
    // With padding off OpenSSL would only fail at the final step; testing here gives a bad length
    // its own exception type.
    if (in.size() % 16 != 0)
        throw std::invalid_argument("ECB input not a multiple of 16");
    const Bytes key = PackageKey();
    // The spare block leaves room for what OpenSSL may write and keeps out.data() valid for empty
    // input.
    Bytes out(in.size() + 16);
    int len = 0, fin = 0;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // The chain stops at the first failure, a null context included. Padding must be switched off
    // before the update, or encryption would append a block and decryption would hold the last one
    // back.
    bool ok = ctx && EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr,
                                       encrypt ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_CipherUpdate(ctx, out.data(), &len, in.data(), static_cast<int>(in.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, out.data() + len, &fin) == 1;
    // Freed before the throw so that a failure does not leak the context; a null context is
    // accepted.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("OpenSSL AES failed");
    out.resize(static_cast<size_t>(len + fin));
    return out;
}

// The header is three entries long, so a region with n entries takes (n + 3) * 128 bytes, which is
// a multiple of 16 for any n.
const size_t kHeader = 384;
const size_t kEntry = 128;

} // namespace

Bytes PackageKey()
{
    Bytes key(FIRM_PACKAGE_KEY_SIZE);
    if (firm_package_key(key.data()) != 0)
        throw std::runtime_error("package key setting unusable");
    return key;
}

Bytes EcbEncrypt(const Bytes &plain) { return Ecb(plain, true); }
Bytes EcbDecrypt(const Bytes &cipher) { return Ecb(cipher, false); }

uint32_t Jamcrc(const unsigned char *data, size_t size)
{
    // Table built here, bit by bit from the polynomial, so that large test
    // packages stay fast without sharing the library's table.
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

// The byte comes from bits 16 to 23 because the low bits of such a generator repeat after a few
// steps. For one seed a shorter payload is a prefix of a longer one.
Bytes Payload(size_t size, unsigned seed)
{
    Bytes b(size);
    uint32_t x = seed * 2654435761u + 12345u;
    for (auto &c : b) {
        x = x * 1103515245u + 12345u;
        c = static_cast<unsigned char>(x >> 16);
    }
    return b;
}

// The steps depend on each other: the entry loop yields the total length, the CRC covers that
// field and the table, and encryption must come after the CRC, which is taken over plain bytes.
Bytes BuildContainer(const std::vector<Entry> &entries, const Header &header, bool encrypt)
{
    const size_t n = entries.size();
    const size_t hlen = kHeader + n * kEntry;
    Bytes file(hlen, 0);

    std::memcpy(file.data(), header.magic.data(), std::min<size_t>(4, header.magic.size()));
    PutLe32(file, 8, static_cast<uint32_t>(hlen));
    PutLe32(file, 16, header.compileDate);
    PutLe32(file, 20, header.version);
    for (size_t i = 0; i < header.devTypes.size() && i < 10; ++i)
        PutLe32(file, 24 + 4 * i, header.devTypes[i]);
    std::memcpy(file.data() + 64, "quorvantel", 10);
    // The override changes the stored number only; the table still has n entries, which lets a
    // test build a header that contradicts its table.
    PutLe32(file, 128, header.countOverride >= 0 ? static_cast<uint32_t>(header.countOverride)
                                                 : static_cast<uint32_t>(n));
    for (int i = 0; i < 6; ++i)
        std::memcpy(file.data() + 256 + 3 * i, header.codes[i].data(),
                    std::min<size_t>(3, header.codes[i].size()));

    // Offsets count from the start of the file. Two entries of 1000 and 24 bytes give a region of
    // 640, offsets 640 and 1640, and a total of 1664.
    uint32_t offset = static_cast<uint32_t>(hlen);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = kHeader + i * kEntry;
        std::memcpy(file.data() + at, entries[i].name.data(),
                    std::min<size_t>(32, entries[i].name.size()));
        PutLe32(file, at + 32, offset);
        PutLe32(file, at + 36, static_cast<uint32_t>(entries[i].data.size()));
        PutLe32(file, at + 40, Jamcrc(entries[i].data));
        offset += static_cast<uint32_t>(entries[i].data.size());
    }
    PutLe32(file, 12, offset);
    PutLe32(file, 4, Jamcrc(file.data() + 8, hlen - 8));

    // Only the header region is encrypted here. Entry data is appended as it was passed in, so a
    // description must already have gone through DescriptionEntry.
    if (encrypt) {
        const Bytes cipher = EcbEncrypt(file);
        file = cipher;
    }
    for (const Entry &e : entries)
        file.insert(file.end(), e.data.begin(), e.data.end());
    return file;
}

std::string DescriptionText(const std::vector<Group> &groups)
{
    std::string t;
    for (const Group &g : groups) {
        for (const Model &m : g.models)
            t += "[" + m.name + "]";
        t += "\n";
        t += "dev_type=";
        for (const Model &m : g.models) {
            char hex[16];
            std::snprintf(hex, sizeof(hex), "0x%X;", m.type);
            t += hex;
        }
        t += "\npackage=";
        for (const Package &p : g.packages)
            t += p.name + ";";
        t += "\n";
        for (const Package &p : g.packages)
            t += p.name + "=" + p.entry + ";\n";
        t += "PLAT_FORM=" + g.platForm + ";\n";
        t += "FLASHSIZE=" + g.flashSize + ";\n";
        t += "MEMSIZE=" + g.memSize + ";\n";
        t += "MAJOR_TYPE=" + g.majorType + ";\n";
        t += "MINOR_TYPE=" + g.minorType + ";\n";
        t += "LANG_CLASS=" + g.langClass + ";\n";
        t += "COMPILE_DATE=" + g.compileDate + ";\n";
        t += "VERSION=" + g.version + ";\n";
    }
    return t;
}

Bytes DescriptionEntry(const std::string &text, bool encrypt)
{
    Bytes plain(text.begin(), text.end());
    // Rounds up to whole blocks: 20 bytes become 32, 16 stay 16 and an empty text stays empty.
    plain.resize((plain.size() + 15) / 16 * 16, 0);
    return encrypt ? EcbEncrypt(plain) : plain;
}

Bytes BuildCombined(const std::vector<Group> &groups, bool encrypt)
{
    std::vector<Entry> used;
    for (const Group &g : groups)
        for (const Package &p : g.packages) {
            // Packages that name the same entry share one table entry; the data of the first one
            // is kept.
            bool seen = false;
            for (const Entry &e : used)
                seen = seen || e.name == p.entry;
            if (!seen)
                used.push_back({p.entry, p.data});
        }
    std::vector<Entry> entries;
    entries.push_back({"model.bin", DescriptionEntry(DescriptionText(groups), encrypt)});
    entries.insert(entries.end(), used.rbegin(), used.rend());
    return BuildContainer(entries, Header(), encrypt);
}

Bytes BuildCombinedFromText(const std::string &text, const std::vector<Entry> &entries,
                            bool encrypt)
{
    std::vector<Entry> all = entries;
    all.push_back({"model.bin", DescriptionEntry(text, encrypt)});
    return BuildContainer(all, Header(), encrypt);
}

std::vector<Group> ThreeModelExample()
{
    Group ab;
    ab.models = {{0x10, "JA-A"}, {0x11, "JA-B"}};
    ab.packages = {{"uboot", "u-boot-ab.bin", Payload(1000, 1)},
                   {"kernel", "kernel-ab.img", Payload(24, 2)}};
    Group c;
    c.models = {{0x20, "JA-C"}};
    c.packages = {{"rootfs", "rootfs-c.bin", Payload(100, 3)},
                  {"uboot", "u-boot-c.bin", Payload(64, 4)}};
    c.platForm = "P7C2";
    c.version = "0x02000001";
    return {ab, c};
}

// Checks bounds only. Magic, CRCs and lengths are returned as stored for the caller to compare,
// and valid stays false on each early return.
ParsedPackage ParsePackage(const Bytes &file)
{
    ParsedPackage p;
    if (file.size() < kHeader) {
        p.error = "shorter than a header";
        return p;
    }
    // The entry count is needed before the region's size is known. ECB blocks are independent, so
    // the header can be decrypted alone first.
    Bytes head = EcbDecrypt(Bytes(file.begin(), file.begin() + kHeader));
    p.magic.assign(head.begin(), head.begin() + 4);
    p.count = GetLe32(head, 128);
    // In 32 bits a count of 0x02000001 times 128 would wrap to 128 and pass the size check below.
    const uint64_t hlen = kHeader + uint64_t(p.count) * kEntry;
    if (hlen > file.size()) {
        p.error = "entry table passes the end";
        return p;
    }
    p.plainHeaderRegion = EcbDecrypt(Bytes(file.begin(), file.begin() + hlen));
    const Bytes &h = p.plainHeaderRegion;
    p.headerCrc = GetLe32(h, 4);
    p.headerLength = GetLe32(h, 8);
    p.totalLength = GetLe32(h, 12);
    p.compileDate = GetLe32(h, 16);
    p.version = GetLe32(h, 20);
    for (int i = 0; i < 10; ++i)
        p.devTypes[i] = GetLe32(h, 24 + 4 * i);
    p.fixedText.assign(h.begin() + 64, h.begin() + 74);
    for (int i = 0; i < 6; ++i)
        p.codes[i].assign(h.begin() + 256 + 3 * i, h.begin() + 259 + 3 * i);
    for (uint32_t i = 0; i < p.count; ++i) {
        const size_t at = kHeader + i * kEntry;
        ParsedEntry e;
        const char *name = reinterpret_cast<const char *>(h.data() + at);
        e.name.assign(name, strnlen(name, 32));
        e.offset = GetLe32(h, at + 32);
        e.length = GetLe32(h, at + 36);
        e.crc = GetLe32(h, at + 40);
        if (uint64_t(e.offset) + e.length > file.size()) {
            p.error = "entry passes the end";
            return p;
        }
        p.entries.push_back(e);
    }
    p.valid = true;
    return p;
}

Bytes EntryData(const Bytes &file, const ParsedEntry &entry)
{
    if (uint64_t(entry.offset) + entry.length > file.size())
        return Bytes();
    return Bytes(file.begin() + entry.offset, file.begin() + entry.offset + entry.length);
}

bool WriteFile(const std::string &path, const Bytes &data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

// ok reports whether the file could be opened, which tells an empty file from a missing one; both
// return no bytes.
Bytes ReadFile(const std::string &path, bool *ok)
{
    std::ifstream in(path, std::ios::binary);
    if (ok)
        *ok = static_cast<bool>(in);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace fwfixture
