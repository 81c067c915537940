// Firmware package benchmark: one core, 20 MiB blocks (the largest block a
// package may hold). Each case prints our time, MiB per second and the ratio
// to a reference run in the same process on the same input.

#include "mtd_crc32.h"
#include "repack.h"

#include "fwpackage_fixture.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kSize = 20u * 1024u * 1024u;

// Median wall time in milliseconds of `runs` runs after one warm-up run.
double medianMs(int runs, const std::function<void()> &fn)
{
    fn();
    std::vector<double> t;
    for (int i = 0; i < runs; i++) {
        const auto a = std::chrono::steady_clock::now();
        fn();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void report(const char *name, const char *refName, double ours, double ref)
{
    const double mib = double(kSize) / (1024.0 * 1024.0);
    std::printf("%-34s ours %8.2f ms (%7.1f MiB/s)  %-16s %8.2f ms  ratio %6.2f\n", name, ours,
                mib / (ours / 1000.0), refName, ref, ours / ref);
}

// zlib's CRC-32 has the same reflected polynomial (0xEDB88320) and start
// value; it inverts its result, which JAMCRC does not.
uint32_t zlibJamCrc(const unsigned char *p, size_t n)
{
    return ~uint32_t(crc32_z(0L, p, n));
}

} // namespace

int main()
{
    const fwfixture::Bytes key = fwfixture::PackageKey();
    fwfixture::Bytes data = fwfixture::Payload(kSize, 3);
    fwfixture::Bytes out(kSize + 16);
    volatile uint32_t sink = 0;

    const double oursDec = medianMs(5, [&] { aes_decode(data.data(), out.data(), int(kSize)); });
    const double sslDec = medianMs(5, [&] {
        EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
        int len = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_DecryptUpdate(ctx, out.data(), &len, data.data(), int(kSize));
        EVP_CIPHER_CTX_free(ctx);
    });
    report("AES-256-ECB decrypt, 20 MiB", "OpenSSL", oursDec, sslDec);

    if (mtd_crc32(0xFFFFFFFFu, data.data(), int(kSize)) != zlibJamCrc(data.data(), kSize)) {
        std::fprintf(stderr, "bench_fwpackage: CRC differs from zlib's\n");
        return 1;
    }
    const double oursCrc = medianMs(5, [&] { sink = sink + mtd_crc32(0xFFFFFFFFu, data.data(), int(kSize)); });
    const double zlibCrc = medianMs(5, [&] { sink = sink + zlibJamCrc(data.data(), kSize); });
    report("CRC-32/JAMCRC, 20 MiB", "zlib crc32", oursCrc, zlibCrc);

    // Repacking a package of 20 MiB against copying the same bytes.
    char dir[] = "/tmp/bench_fwpackage-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return 1;
    const std::string in = std::string(dir) + "/combined.dav";
    const std::string small = std::string(dir) + "/single.dav";
    const std::string copy = std::string(dir) + "/copy.bin";
    fwfixture::Group g;
    g.models = {{0x10, "JA-A"}};
    g.packages = {{"fw", "fw.bin", data}};
    fwfixture::WriteFile(in, fwfixture::BuildCombined({g}));
    const double oursRepack = medianMs(5, [&] { repack(in.c_str(), 0x10, small.c_str()); });
    const double plainCopy = medianMs(5, [&] {
        fwfixture::WriteFile(copy, fwfixture::ReadFile(in));
    });
    report("repack, one 20 MiB package", "read+write copy", oursRepack, plainCopy);
    unlink(in.c_str());
    unlink(small.c_str());
    unlink(copy.c_str());
    rmdir(dir);
    return sink == 42 ? 2 : 0;
}
