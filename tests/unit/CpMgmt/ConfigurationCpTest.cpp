// The configuration processor base: strip-size exponents and the settings readers.
#include <gtest/gtest.h>

#include "CpMgmt/ConfigurationCp.h"
#include "parsers/config/CfgParsedObject.h"

namespace {

// Reads settings back from a parsed configuration through the processor base and checks both the
// return codes and the output values. A test processor whose process does nothing makes the base
// usable alone, and a test parsed object holds fixed settings with a strip size chosen per case.
// Outputs are reused between calls, so each one is checked before the next reader overwrites it.
class TestConfigurationCp : public ConfigurationCp {
public:
    int process(CpController*, ParsedObject*) override { return 0; }
};

class TestCfgParsedObject : public CfgParsedObject {
public:
    // The values 2, 1, 0, 1, 2 and 6 come back in this order from the six readers in
    // SettingsReaders.
    explicit TestCfgParsedObject(u16 strip) : CfgParsedObject(45, 5, 2, 1, 0, 1, strip, 2, 6, 0) {}
    ParsedObject* clone() override { return nullptr; }
};

} // namespace

// The exponent counts blocks per strip: 64 KB is 128 blocks of 512 bytes, hence 7, but 16 blocks
// of 4096, hence 4. A block size of 0 becomes 512. 48 is no power of two and 1 KB is below one
// 4096 block, so both give 3 with exponent 255.
TEST(ConfigurationCpTest, StripSizeExponent) {
    struct Case {
        u16 strip;
        u16 blockIn;
        int result;
        int exponent;
        u16 blockOut;
    } cases[] = {
        {64, 0, 0, 7, 512},    {64, 4096, 0, 4, 4096},   {48, 512, 3, 255, 512},  {1, 4096, 3, 255, 4096},
        {0, 512, 0, 255, 512}, {0xFFFF, 0, 0, 255, 512}, {1024, 512, 0, 11, 512},
    };
    TestConfigurationCp cp;
    for (const Case& c : cases) {
        TestCfgParsedObject parsed(c.strip);
        u8 exponent = 0;
        u16 block = c.blockIn;
        EXPECT_EQ(cp.getStripSizeExponent(&parsed, &exponent, &block), c.result) << c.strip;
        EXPECT_EQ(exponent, c.exponent) << c.strip;
        EXPECT_EQ(block, c.blockOut) << c.strip;
    }
    u8 exponent = 0;
    u16 block = 0;
    EXPECT_EQ(cp.getStripSizeExponent(nullptr, &exponent, &block), -1);
    EXPECT_EQ(exponent, 255);
}

TEST(ConfigurationCpTest, SettingsReaders) {
    TestConfigurationCp cp;
    TestCfgParsedObject parsed(64);
    u8 v = 0;
    EXPECT_EQ(cp.getReadPolicy(&parsed, &v), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(cp.getWritePolicy(&parsed, &v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(cp.getIoPolicy(&parsed, &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(cp.getCachedBadBbu(&parsed, &v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(cp.getEncryptionType(&parsed, &v), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(cp.getPowerSavePolicy(&parsed, &v), 0);
    EXPECT_EQ(v, 6);
    // The marker 42 shows that a reader given no parsed object leaves the output untouched.
    v = 42;
    EXPECT_EQ(cp.getReadPolicy(nullptr, &v), -1);
    EXPECT_EQ(cp.getPowerSavePolicy(nullptr, &v), 255);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(cp.deleteOwnedList(nullptr), 0);
    EXPECT_TRUE(cp.isDone());
}
