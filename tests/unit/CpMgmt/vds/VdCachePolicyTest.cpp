// The default cache-policy byte the object-syntax cache keys make, and their row labels.
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CmdPro/vds/SetVdPropCp.h"
#include "cmdline/TokenCodes.h"

namespace {

struct Case {
    u16 key;
    int value;
    u8 before;
    u8 after;
    const char* property;
    const char* label;
};

const Case kCases[] = {
    {TOKEN_WRITE_CACHE, TOKEN_FWB, 0x01, 0x11, "wrCache", "AWB"},
    {TOKEN_WRITE_CACHE, TOKEN_WT, 0x11, 0x10, "wrCache", "WT"}, // bit 4 stays
    {TOKEN_WRITE_CACHE, TOKEN_WB, 0x10, 0x01, "wrCache", "WB"},
    {TOKEN_RC, TOKEN_RA, 0x61, 0x65, "rdCache", "RA"},
    {TOKEN_RC, TOKEN_RAN, 0x0D, 0x01, "rdCache", "NoRA"}, // adaptive cleared as well
    {TOKEN_IOPOLICY, TOKEN_DIO, 0x65, 0x05, "IoPolicy", "Direct"},
    {TOKEN_IOPOLICY, TOKEN_CIO, 0x05, 0x65, "IoPolicy", "Cached"},
};

TEST(VdCachePolicy, BitsAndLabels) {
    for (const Case& c : kCases) {
        u8 after = 0;
        const char* property = nullptr;
        const char* label = nullptr;
        ASSERT_TRUE(SetVdPropCp::cachePolicyChange(c.key, c.value, c.before, &after, &property, &label));
        EXPECT_EQ(after, c.after) << c.property << " " << c.label;
        EXPECT_STREQ(property, c.property);
        EXPECT_STREQ(label, c.label);
    }
    u8 after = 0;
    const char* property = nullptr;
    const char* label = nullptr;
    EXPECT_FALSE(SetVdPropCp::cachePolicyChange(TOKEN_PDCACHE, TOKEN_ON, 0x01, &after, &property, &label));
}

} // namespace
