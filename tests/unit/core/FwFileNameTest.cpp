// What a firmware file's name tells: the kind and the deprecated test read the extension of the last
// path component, in lower or upper case exactly.
#include <gtest/gtest.h>

#include "core/FwFileName.h"

namespace {

TEST(FwFileName, KindAndDeprecationFromTheLastComponentsExtension) {
    struct Case {
        const char* name;
        int kind; // -1: not recognised
        bool deprecated;
    } cases[] = {
        {"fw.dfw", 1, false},
        {"FW.DFW", 1, false},
        {"fw.Dfw", -1, false},
        {"fw.dab", 0xEF, false},
        {"fw.DAB", 0xEF, false},
        {"fw.dao", 3, false},
        {"fw.dpk", 10, false},
        {"fw.DPK", 10, false},
        {"fw.bin", -1, false},
        {"firmware", -1, false},
        {"./fw/disk.dfw", 1, false},
        {"./fw.dfw/disk", -1, false},
        {"/opt/fw.v2/disk.dab", 0xEF, false},
        {"fw.v2.dao", 3, false},
        {"fw.dfwx", 1, false},
        {"fw.dlp", -1, true},
        {"fw.DLP", -1, true},
        {"fw.dlpx", -1, true},
        {"fw.Dlp", -1, false},
        {"./fw.dlp", -1, true},
        {"./fw.dlp/disk", -1, false},
        {"", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u8 kind = 0x55;
        EXPECT_EQ(fwFileKind(c.name, &kind), c.kind < 0 ? -1 : 0);
        if (c.kind >= 0) {
            EXPECT_EQ(kind, c.kind);
        }
        EXPECT_EQ(isDeprecatedFwFile(c.name), c.deprecated);
    }
}

} // namespace
