// Writes a combined firmware package for the given device types, so that an
// upgrade can be tried on the simulated cameras:
//
//     jas_make_firmware_package OUT.dav TYPE:MODEL [TYPE:MODEL...]
//
// TYPE is the board type in hexadecimal (0x1101), MODEL the model name that
// the split dialog lists (JAS-M2050GE). Each model gets a group of its own
// with a boot loader and a kernel entry of filler data. The build runs it
// for the build tree's simulated cameras (see CMakeLists.txt beside it).
#include "fwpackage_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.dav TYPE:MODEL [TYPE:MODEL...]\n", argv[0]);
        return 2;
    }
    std::vector<fwfixture::Group> groups;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t colon = arg.find(':');
        char *end = nullptr;
        const unsigned long type = std::strtoul(arg.c_str(), &end, 16);
        if (colon == std::string::npos || end != arg.c_str() + colon || type == 0 || type > 0xFFFFFFFFul ||
            colon + 1 >= arg.size() || arg.size() - colon - 1 > 31) {
            std::fprintf(stderr, "%s: not TYPE:MODEL: %s\n", argv[0], arg.c_str());
            return 2;
        }
        const std::string model = arg.substr(colon + 1);
        fwfixture::Group g;
        g.models = {{uint32_t(type), model}};
        g.packages = {{"uboot", "uboot_" + model, fwfixture::Payload(4096, unsigned(type))},
                      {"kernel", "kernel_" + model, fwfixture::Payload(16384, unsigned(type) + 1)}};
        groups.push_back(g);
    }
    if (!fwfixture::WriteFile(argv[1], fwfixture::BuildCombined(groups))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
