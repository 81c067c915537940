// Writes the seed corpus of the fuzz target (run once, by hand, when the
// format of the seeds changes): small combined packages in plain form, with
// the mode byte in front.
#include "fwpackage_fixture.h"

#include <string>

using namespace fwfixture;

static void Seed(const std::string &dir, const std::string &name, unsigned char mode, const Bytes &package)
{
    // The mode byte goes first because the fuzz target strips it and takes the rest as the
    // package.
    Bytes b{mode};
    b.insert(b.end(), package.begin(), package.end());
    WriteFile(dir + "/" + name, b);
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const std::string dir = argv[1];

    Group ab;
    ab.models = {{0x10, "JA-A"}, {0x11, "JA-B"}};
    ab.packages = {{"uboot", "u-boot-ab.bin", Payload(40, 1)}, {"kernel", "kernel-ab.img", Payload(24, 2)}};
    Group c;
    c.models = {{0x20, "JA-C"}};
    c.packages = {{"rootfs", "rootfs-c.bin", Payload(20, 3)}, {"uboot", "u-boot-c.bin", Payload(8, 4)}};
    const std::vector<Group> groups = {ab, c};

    // The target picks the model by mode >> 1, modulo the number listed. Modes 0x00, 0x02 and 0x04
    // therefore give indexes 0, 1 and 2, and their clear bit 0 has the target encrypt the plain
    // package.
    Seed(dir, "three-models-first", 0x00, BuildCombined(groups, false));
    Seed(dir, "three-models-second", 0x02, BuildCombined(groups, false));
    Seed(dir, "three-models-third", 0x04, BuildCombined(groups, false));
    // Bit 0 is set here, so the target uses the bytes unchanged and the package must already be
    // encrypted.
    Seed(dir, "three-models-encrypted", 0x01, BuildCombined(groups, true));
    Seed(dir, "single-device", 0x00, BuildContainer({{"fw.bin", Payload(32, 5)}}, Header(), false));

    const std::string keys = "PLAT_FORM=P3A1;\nFLASHSIZE=F016;\nMEMSIZE=M512;\nMAJOR_TYPE=A001;\n"
                             "MINOR_TYPE=B002;\nLANG_CLASS=L0EN;\nCOMPILE_DATE=0x1;\nVERSION=0x2;\n";
    // Here dev_type holds a word instead of a number.
    Seed(dir, "type-zero", 0x00,
         BuildCombinedFromText("[JA-Z]\ndev_type=zero;\npackage=p;\np=z.bin;\n" + keys,
                               {{"z.bin", Payload(16, 6)}}, false));
    // The shared keys are appended after the last section, so they stand under JA-C while JA-A has
    // none of its own.
    Seed(dir, "key-in-later-section", 0x00,
         BuildCombinedFromText("[JA-A]\ndev_type=0x10;\npackage=p;\np=a.bin;\n[JA-C]\ndev_type=0x20;\n"
                               "package=q;\nq=c.bin;\n" + keys,
                               {{"a.bin", Payload(16, 7)}, {"c.bin", Payload(16, 8)}}, false));
    return 0;
}
