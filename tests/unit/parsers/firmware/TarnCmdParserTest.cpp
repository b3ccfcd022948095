// The ZQ parser.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parsers/ParserTestUtil.h"
#include "parsers/firmware/TarnCmdParsedObject.h"
#include "parsers/firmware/TarnCmdParser.h"

using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

struct Expected {
    u8 commandClass;
    u8 subCommand;
    std::vector<std::string> names;
    u8 configured;
    u8 force;
    u8 all;
    u8 index;
    u8 cardInfo;
};

void expectFields(const TarnCmdParsedObject& po, const Expected& want, const std::string& name) {
    EXPECT_EQ(want.commandClass, po.getCommandClass()) << name;
    EXPECT_EQ(want.subCommand, po.getSubCommand()) << name;
    EXPECT_EQ(want.names, po.getNameList()) << name;
    EXPECT_EQ(want.configured, po.getConfigured()) << name;
    EXPECT_EQ(want.force, po.getForce()) << name;
    EXPECT_EQ(want.all, po.getAll()) << name;
    EXPECT_EQ(want.index, po.getIndex()) << name;
    EXPECT_EQ(want.cardInfo, po.getCardInfo()) << name;
    EXPECT_EQ(0, po.getAdapter()) << name;
}

// The parse of "ZQ" followed by the rest of the line.
ArrayList<ParsedObject*>* parseLine(const std::function<void(TokenLine&)>& rest) {
    TokenLine line;
    line.word(TOKEN_TARN, "ZQ");
    rest(line);
    TarnCmdParser parser(TOKEN_TARN);
    return parser.parse(line.list());
}

} // namespace

TEST(TarnCmdParserTest, EachFormGivesOneObjectForAdapterZero) {
    struct Case {
        const char* name;
        std::function<void(TokenLine&)> rest;
        Expected want;
    } cases[] = {
        {"-AddVd sdb:sdc",
         [](TokenLine& t) { t.word(TOKEN_ADDVD).word(TOKEN_ALPHANUM_CONSTANT, "sdb:sdc"); },
         {11, 8, {"sdb", "sdc"}, 0, 0, 1, 0, 0}},
        {"-RemVd ::sdb::sdc:",
         [](TokenLine& t) { t.word(TOKEN_REMVD).word(TOKEN_ALPHANUM_CONSTANT, "::sdb::sdc:"); },
         {11, 9, {"sdb", "sdc"}, 0, 0, 1, 0, 0}},
        {"-RemCdev ::",
         [](TokenLine& t) { t.word(TOKEN_REMCDEV).word(TOKEN_ALPHANUM_CONSTANT, "::"); },
         {11, 7, {}, 0, 0, 1, 0, 0}},
        {"-AddCdev sdd -force",
         [](TokenLine& t) { t.word(TOKEN_ADDCDEV).word(TOKEN_ALPHANUM_CONSTANT, "sdd").word(TOKEN_FORCE); },
         {11, 6, {"sdd"}, 0, 1, 1, 0, 0}},
        {"-OnlineVd sde",
         [](TokenLine& t) { t.word(TOKEN_ONLINEVD).word(TOKEN_ALPHANUM_CONSTANT, "sde"); },
         {11, 12, {"sde"}, 0, 0, 1, 0, 0}},
        {"-VdList", [](TokenLine& t) { t.word(TOKEN_VDLIST); }, {11, 2, {}, 0, 0, 1, 0, 0}},
        {"-VdList -Configured",
         [](TokenLine& t) { t.word(TOKEN_VDLIST).word(TOKEN_CONFIGURED); },
         {11, 2, {}, 1, 0, 0, 0, 0}},
        {"-CdevList -Unconfigured",
         [](TokenLine& t) { t.word(TOKEN_CDEVLIST).word(TOKEN_UNCONFIGURED); },
         {11, 1, {}, 0, 0, 0, 0, 0}},
        {"-ConfigInfo", [](TokenLine& t) { t.word(TOKEN_CONFIGINFO); }, {11, 3, {}, 0, 0, 1, 0, 0}},
        {"-PerfStats", [](TokenLine& t) { t.word(TOKEN_TARNPERFSTATS); }, {11, 10, {}, 0, 0, 1, 0, 0}},
        {"-VelotierOHCLConfiguration",
         [](TokenLine& t) { t.word(TOKEN_VELOTIEROHCLCONFIGURATION); },
         {11, 5, {}, 0, 0, 1, 0, 0}},
        {"-ZephcardInfo -i2",
         [](TokenLine& t) { t.word(TOKEN_ZEPHCARDINFO).word(TOKEN_INDEX).number(2); },
         {9, 0, {}, 0, 0, 0, 2, 1}},
        {"-ZephcardInfo -i258 keeps the low byte",
         [](TokenLine& t) { t.word(TOKEN_ZEPHCARDINFO).word(TOKEN_INDEX).number(258); },
         {9, 0, {}, 0, 0, 0, 2, 1}},
        {"-ZephcardInfo -i2 -iALL",
         [](TokenLine& t) { t.word(TOKEN_ZEPHCARDINFO).word(TOKEN_INDEX).number(2).word(TOKEN_ALL_INDICES); },
         {9, 0, {}, 0, 0, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        Parsed parsed(parseLine(c.rest));
        ASSERT_EQ(1u, parsed.size()) << c.name;
        TarnCmdParsedObject* po = dynamic_cast<TarnCmdParsedObject*>(parsed.at(0));
        ASSERT_NE(nullptr, po) << c.name;
        expectFields(*po, c.want, c.name);
        // The copy stands on its own.
        std::unique_ptr<ParsedObject> copy(po->clone());
        TarnCmdParsedObject* own = dynamic_cast<TarnCmdParsedObject*>(copy.get());
        ASSERT_NE(nullptr, own) << c.name;
        expectFields(*own, c.want, std::string(c.name) + " (clone)");
    }
}

TEST(TarnCmdParserTest, AListWordWithoutItsTextOrAnIndexWithoutItsNumberIsRefused) {
    struct Case {
        const char* name;
        std::function<void(TokenLine&)> rest;
    } cases[] = {
        {"-AddVd at the end", [](TokenLine& t) { t.word(TOKEN_ADDVD); }},
        {"-AddCdev before -force", [](TokenLine& t) { t.word(TOKEN_ADDCDEV).bare(TOKEN_FORCE); }},
        {"-i at the end", [](TokenLine& t) { t.word(TOKEN_ZEPHCARDINFO).word(TOKEN_INDEX); }},
        {"-i before a word", [](TokenLine& t) { t.word(TOKEN_ZEPHCARDINFO).word(TOKEN_INDEX).word(TOKEN_FORCE); }},
    };
    for (const Case& c : cases) {
        Parsed parsed(parseLine(c.rest));
        EXPECT_EQ(nullptr, parsed.list) << c.name;
    }
}
