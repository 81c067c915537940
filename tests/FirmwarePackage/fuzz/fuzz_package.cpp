// Fuzz target for reading combined firmware packages: listing and repacking.
//
// Input: one mode byte, then a package. With bit 0 of the mode clear the
// package is taken as plain text and encrypted here (header region and every
// "model.bin" entry), so that mutations reach the table and the description
// instead of dying at the magic test; with bit 0 set the bytes are used as
// they are. The other bits choose the device type to repack.
//
// Every package that repack writes must pass the package check for the
// requested type: complete, with correct header and data checksums.
#include "package_check.h"
#include "repack.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

uint32_t GetLe32(const std::vector<unsigned char> &b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

void EncryptPlainForm(std::vector<unsigned char> &file)
{
    if (file.size() < FIRM_HEADER_SIZE)
        return;
    const uint64_t room = (file.size() - FIRM_HEADER_SIZE) / FIRM_ENTRY_SIZE;
    uint64_t count = GetLe32(file, FIRM_HDR_COUNT);
    if (count > room)
        count = room;
    if (count > FIRM_MAX_ENTRIES)
        count = FIRM_MAX_ENTRIES;

    std::vector<std::pair<uint32_t, uint32_t>> descriptions;
    for (uint64_t i = 0; i < count; ++i) {
        const size_t at = FIRM_HEADER_SIZE + size_t(i) * FIRM_ENTRY_SIZE;
        if (std::memcmp(file.data() + at, FIRM_DESCRIPTION_NAME, sizeof(FIRM_DESCRIPTION_NAME)) != 0)
            continue;
        const uint32_t offset = GetLe32(file, at + FIRM_ENT_OFFSET);
        const uint32_t length = GetLe32(file, at + FIRM_ENT_LENGTH);
        if (uint64_t(offset) + length <= file.size() && length % 16 == 0)
            descriptions.emplace_back(offset, length);
    }
    int len = 0;
    for (const auto &d : descriptions)
        firm_aes_encode(file.data() + d.first, file.data() + d.first, int(d.second), &len);
    const size_t hlen = FIRM_HEADER_SIZE + size_t(count) * FIRM_ENTRY_SIZE;
    firm_aes_encode(file.data(), file.data(), int(hlen), &len);
}

// The scratch folder's path, kept in plain storage: the exit handler that
// removes the folder runs after static strings are gone.
char g_workDir[4096];

void RemoveWorkDir()
{
    const std::string dir(g_workDir);
    unlink((dir + "/in.dav").c_str());
    unlink((dir + "/out.dav").c_str());
    rmdir(dir.c_str());
}

const std::string &WorkDir()
{
    static const std::string dir = [] {
        const char *base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/fwpackage-fuzz-XXXXXX";
        if (tmpl.size() >= sizeof(g_workDir))
            std::abort();
        std::memcpy(g_workDir, tmpl.c_str(), tmpl.size() + 1);
        if (mkdtemp(g_workDir) == nullptr)
            std::abort();
        std::atexit(RemoveWorkDir);
        return std::string(g_workDir);
    }();
    return dir;
}

bool WriteAll(const std::string &path, const std::vector<unsigned char> &data)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned mode = data[0];
    std::vector<unsigned char> file(data + 1, data + size);
    if ((mode & 1) == 0)
        EncryptPlainForm(file);

    const std::string in = WorkDir() + "/in.dav";
    const std::string out = WorkDir() + "/out.dav";
    if (!WriteAll(in, file))
        std::abort();

    _DEV_TYPE_ records[8];
    std::memset(records, 0, sizeof(records));
    const unsigned count = extract_dev_type(in.c_str(), records, 8);
    if (extract_dev_type(in.c_str(), nullptr, 0) != count)
        std::abort();
    for (unsigned i = 0; i < count && i < 8; ++i)
        if (records[i].model[sizeof(records[i].model) - 1] != '\0')
            std::abort();

    int type = int(mode >> 1);
    if (count > 0)
        type = int(records[(mode >> 1) % (count < 8 ? count : 8)].dev_type);
    if (repack(in.c_str(), type, out.c_str()) == 1) {
        if (type != 0 && firm_check_package(out.c_str(), type) != 1)
            std::abort();
        unlink(out.c_str());
    } else if (access(out.c_str(), F_OK) == 0) {
        std::abort(); // a refused repack must leave no output
    }
    unlink(in.c_str());
    return 0;
}
