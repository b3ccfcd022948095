// The logical-drive property parser: which word becomes the property, the name, -Immediate, the drives and
// adapters, and the words that belong to the other command.
#include <gtest/gtest.h>

#include <string>

#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "parsers/vds/LdPropParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::ParsedLine;

namespace {

struct Case {
    const char* line;
    u16 command;
    u16 property;
    const char* name;
    u8 immediate;
    int firstLd;
};

const Case kCases[] = {
    {"-LDSetProp -Name Backup1 -L0 -a0", TOKEN_SET_LDPROPERTY, TOKEN_NAME, "Backup1", 0, 0},
    {"-LDGetProp -Name -L0 -a0", TOKEN_GET_LDPROPERTY, TOKEN_NAME, "", 0, 0},
    {"-LDSetProp -WB -Immediate -Lall -aALL", TOKEN_SET_LDPROPERTY, TOKEN_WB, "", 1, ALL_LOGICAL_DRIVES},
    {"-LDSetProp -ForcedWB -L1 -a0", TOKEN_SET_LDPROPERTY, TOKEN_FORCED_WB, "", 0, 1},
    {"-LDSetProp -NoCachedBadBBU -L1 -a0", TOKEN_SET_LDPROPERTY, TOKEN_CACHE_BADBBU_NO, "", 0, 1},
    {"-LDSetProp -RemoveBlocked -L2 -a0", TOKEN_SET_LDPROPERTY, TOKEN_REMOVE_BLKACCESS, "", 0, 2},
    {"-LDGetProp -DsblPI -L0 -a0", TOKEN_GET_LDPROPERTY, TOKEN_DSBLPI, "", 0, 0},
    {"-LDSetProp -DsblPI -L0 -a0", TOKEN_SET_LDPROPERTY, TOKEN_DSBLPI, "", 0, 0},
    {"-LDGetProp -PSPolicy -L0 -a0", TOKEN_GET_LDPROPERTY, TOKEN_PSPOLICY, "", 0, 0},
};

TEST(LdPropParser, PropertyNameImmediateAndDrives) {
    for (const Case& c : kCases) {
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed) << c.line;
        ASSERT_NE(p.objects, nullptr) << c.line;
        ASSERT_GE(p.objects->size(), 1u) << c.line;
        LdPropParsedObject* po = dynamic_cast<LdPropParsedObject*>(p.objects->get(0));
        ASSERT_NE(po, nullptr) << c.line;
        EXPECT_EQ(po->getCommandId(), c.command) << c.line;
        EXPECT_EQ(po->getProperty(), c.property) << c.line;
        EXPECT_EQ(po->getName(), c.name) << c.line;
        EXPECT_EQ(po->getImmediate(), c.immediate) << c.line;
        EXPECT_EQ(po->getLd(0), c.firstLd) << c.line;
    }
}

// Every property word belongs to one command; -Name and -DsblPI to both.
TEST(LdPropParser, WordOwners) {
    EXPECT_EQ(LdPropParser::commandOfWord(TOKEN_CACHE), TOKEN_GET_LDPROPERTY);
    EXPECT_EQ(LdPropParser::commandOfWord(TOKEN_CONSISTENCY), TOKEN_GET_LDPROPERTY);
    EXPECT_EQ(LdPropParser::commandOfWord(TOKEN_CONSISTENT), TOKEN_SET_LDPROPERTY);
    EXPECT_EQ(LdPropParser::commandOfWord(TOKEN_NAME), 0);
    EXPECT_EQ(LdPropParser::commandOfWord(TOKEN_DSBLPI), 0);
}

} // namespace
