// The expansion parser: the percentage as given (numbers beyond a byte kept above the processor's limit),
// -dontExpandArray only right after the number, the drives and adapters, and the copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "parsers/vds/LdExpansionParser.h"
#include "parsers/vds/LdListParsers.h"
#include "parsers/ParserTestUtil.h"

using fwtest::ParsedLine;

namespace {

struct ExpansionCase {
    const char* line;
    u8 percentage;
    u8 dontExpandArray;
    std::vector<int> lds;
    std::vector<int> adapters;
};

const ExpansionCase kExpansionCases[] = {
    {"-LdExpansion -p30 -L0 -a0", 30, 0, {0}, {0}},
    {"-LdExpansion -p30 -dontExpandArray -L0,2 -a0,1", 30, 1, {0, 2}, {0, 1}},
    {"-LdExpansion -p100 -Lall -aALL", 100, 0, {ALL_LOGICAL_DRIVES}, {ADAPTER_ALL}},
    {"-LdExpansion -p0 -L1 -a0", 0, 0, {1}, {0}},
    {"-LdExpansion -p101 -L1 -a0", 101, 0, {1}, {0}},
    {"-LdExpansion -p255 -L1 -a0", 255, 0, {1}, {0}},
    // Beyond a byte: never the low byte (356 would be 100, 300 would be 44).
    {"-LdExpansion -p256 -L1 -a0", 255, 0, {1}, {0}},
    {"-LdExpansion -p300 -L1 -a0", 255, 0, {1}, {0}},
    {"-LdExpansion -p356 -L1 -a0", 255, 0, {1}, {0}},
};

TEST(LdExpansionParser, OneObjectPerAdapterWithPercentageAndFlag) {
    for (const ExpansionCase& c : kExpansionCases) {
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed) << c.line;
        ASSERT_NE(p.objects, nullptr) << c.line;
        ASSERT_EQ(p.objects->size(), c.adapters.size()) << c.line;
        for (u32 a = 0; a < p.objects->size(); ++a) {
            LdExpansionParsedObject* po = dynamic_cast<LdExpansionParsedObject*>(p.objects->get(a));
            ASSERT_NE(po, nullptr) << c.line;
            EXPECT_EQ(po->getCommandId(), TOKEN_LDEXPANSION) << c.line;
            EXPECT_EQ(po->getPercentage(), c.percentage) << c.line;
            EXPECT_EQ(po->getDontExpandArray(), c.dontExpandArray) << c.line;
            EXPECT_EQ(po->getAdapter(), c.adapters[a]) << c.line;
            ASSERT_EQ(po->getLdCount(), c.lds.size()) << c.line;
            for (u32 i = 0; i < c.lds.size(); ++i) {
                EXPECT_EQ(po->getLd(u8(i)), c.lds[i]) << c.line;
            }
        }
    }
}

// The handler reads the command word, -p, the number and the token after it, in that order.
TEST(LdExpansionParser, CommandWordNeedsPercentageNumberAndAFollowingToken) {
    struct Line {
        const char* what;
        fwtest::TokenLine tokens;
    };
    std::vector<std::unique_ptr<Line>> lines;
    auto add = [&](const char* what) {
        lines.emplace_back(new Line{what, {}});
        return &lines.back()->tokens;
    };
    add("no -p")->word(TOKEN_LDEXPANSION).word(TOKEN_LOGICAL_DRIVE).number(0).adapters({0});
    add("-p without a number")
        ->word(TOKEN_LDEXPANSION)
        .word(TOKEN_PERCENTAGE)
        .word(TOKEN_LOGICAL_DRIVE)
        .number(0)
        .adapters({0});
    add("the number last")->word(TOKEN_LDEXPANSION).word(TOKEN_PERCENTAGE).number(30);
    add("no drive list")->word(TOKEN_LDEXPANSION).word(TOKEN_PERCENTAGE).number(30).adapters({0});
    for (const auto& line : lines) {
        LdExpansionParser parser(TOKEN_LDEXPANSION);
        fwtest::Parsed parsed(parser.parse(line->tokens.list()));
        EXPECT_EQ(parsed.list, nullptr) << line->what;
    }
}

// Anywhere but right after the number the flag is an unexpected word: the parse goes on without it.
TEST(LdExpansionParser, FlagElsewhereIsNotRead) {
    fwtest::TokenLine line;
    line.word(TOKEN_LDEXPANSION)
        .word(TOKEN_PERCENTAGE)
        .number(30)
        .word(TOKEN_LOGICAL_DRIVE)
        .number(0)
        .word(TOKEN_DONTEXPANDARRAY, "dontExpandArray")
        .adapters({0});
    LdExpansionParser parser(TOKEN_LDEXPANSION);
    fwtest::Parsed parsed(parser.parse(line.list()));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(dynamic_cast<LdExpansionParsedObject*>(parsed.at(0))->getDontExpandArray(), 0);
}

TEST(LdExpansionParser, CloneKeepsEverythingAndOwnsItsList) {
    ParsedLine p("-LdExpansion -p45 -dontExpandArray -L3,4 -a1");
    ASSERT_NE(p.objects, nullptr);
    ASSERT_EQ(p.objects->size(), 1u);
    std::unique_ptr<ParsedObject> copy(p.objects->get(0)->clone());
    ParsedObject* original = p.objects->get(0);
    p.objects->remove(0);
    delete original;
    LdExpansionParsedObject* po = dynamic_cast<LdExpansionParsedObject*>(copy.get());
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getCommandId(), TOKEN_LDEXPANSION);
    EXPECT_EQ(po->getPercentage(), 45);
    EXPECT_EQ(po->getDontExpandArray(), 1);
    EXPECT_EQ(po->getAdapter(), 1);
    ASSERT_EQ(po->getLdCount(), 2);
    EXPECT_EQ(po->getLd(0), 3);
    EXPECT_EQ(po->getLd(1), 4);
}

TEST(LdExpansionInfoParser, DrivesAndAdapters) {
    fwtest::TokenLine line;
    line.word(TOKEN_GETLDEXPANSIONINFO).word(TOKEN_LOGICAL_DRIVE, "L").number(3).adapters({0});
    LdExpansionInfoParser parser(TOKEN_GETLDEXPANSIONINFO);
    fwtest::Parsed parsed(parser.parse(line.list()));
    ASSERT_EQ(parsed.size(), 1u);
    LdExpansionInfoParsedObject* po = dynamic_cast<LdExpansionInfoParsedObject*>(parsed.at(0));
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getCommandId(), TOKEN_GETLDEXPANSIONINFO);
    EXPECT_EQ(po->getAdapter(), 0);
    ASSERT_EQ(po->getLdCount(), 1);
    EXPECT_EQ(po->getLd(0), 3);
}

} // namespace
