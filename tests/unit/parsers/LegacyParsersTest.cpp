// The parsers of -LDInfo, -pdInfo, the count, enclosure and configuration display commands, on token
// lists that the real tokenizer builds from command lines.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "cmdline/Parser.h"
#include "cmdline/ParserFactory.h"
#include "cmdline/Scanner.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/ParserTestUtil.h"
#include "cmdline/Tokenizer.h"
#include "parsers/config/CfgDsplyParser.h"
#include "parsers/enclosures/EncInfoParser.h"
#include "parsers/config/FreeSpaceInfoParser.h"
#include "parsers/vds/LdInfoParsedObject.h"
#include "parsers/vds/LdInfoParser.h"
#include "parsers/vds/LdPdInfoParser.h"
#include "parsers/vds/ObjNumberParser.h"
#include "parsers/drives/PdInfoParsedObject.h"
#include "parsers/drives/PdInfoParser.h"
#include "parsers/SharedPdList.h"

namespace {

// Every parser class of these commands, with a token it is registered under.
struct Registered {
    u16 token;
    Parser* (*create)(unsigned short);
};
// Rows may share a create function and differ only in the token, as the two of LdInfoParser do;
// the token is handed to create so that one class can serve several commands.
const Registered kRegistered[] = {
    {TOKEN_LDINFO, &LdInfoParser::create},          {TOKEN_DISCARDPRESERVEDCACHE, &LdInfoParser::create},
    {TOKEN_PDINFO, &PdInfoParser::create},          {TOKEN_LDNUMBER, &ObjNumberParser::create},
    {TOKEN_PDNUMBER, &ObjNumberParser::create},     {TOKEN_ENCINFO, &EncInfoParser::create},
    {TOKEN_ENCSTATUS, &EncInfoParser::create},      {TOKEN_ADPCFGDISP, &CfgDsplyParser::create},
    {TOKEN_VELOTIERDSPLY, &CfgDsplyParser::create}, {TOKEN_ADPFREESPACEINFO, &FreeSpaceInfoParser::create},
    {TOKEN_LDPDINFO, &LdPdInfoParser::create},
};

TEST(ParserRegistrationTest, FactoryServesEveryCommandWord) {
    for (const Registered& r : kRegistered) {
        Parser* fromFactory = ParserFactory::getInstance()->createParser(r.token);
        Parser* direct = r.create(r.token);
        // Both pointers are checked before typeid, which throws when a null pointer to a
        // polymorphic type is dereferenced. On a valid object it yields the dynamic type, so the
        // factory must build the very class that the row names. Both parsers belong to the caller.
        ASSERT_NE(nullptr, fromFactory) << r.token;
        ASSERT_NE(nullptr, direct);
        EXPECT_EQ(typeid(*direct), typeid(*fromFactory)) << r.token;
        delete fromFactory;
        delete direct;
    }
}

using fwtest::ParsedLine;

// A null list gives an empty vector, so a missing result shows up as a failed comparison.
std::vector<int> adaptersOf(ArrayList<ParsedObject*>* objects) {
    std::vector<int> out;
    for (u32 i = 0; objects && i < objects->size(); ++i) {
        out.push_back(objects->get(i)->getAdapter());
    }
    return out;
}

// An object of another type also gives an empty list, because the failed cast ends the loop before
// its first pass.
std::vector<int> ldsOf(ParsedObject* po) {
    std::vector<int> out;
    LdInfoParsedObject* ld = dynamic_cast<LdInfoParsedObject*>(po);
    for (u8 i = 0; ld && i < ld->getLdCount(); ++i) {
        out.push_back(ld->getLd(i));
    }
    return out;
}

// When ok is false the remaining fields are not looked at. The command is the number that the
// parsed object reports, 23 for -LDInfo and 91 for -DiscardPreservedCache, and not the token.
struct LdInfoCase {
    const char* line;
    bool ok;
    u16 command;
    // -aALL is expected as one object with adapter 252, not as one object for each adapter
    // present.
    std::vector<int> adapters;
    // -Lall is expected as the single entry 64.
    std::vector<int> lds;
    u8 force;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be shown as raw bytes, pointers included.
void PrintTo(const LdInfoCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class LdInfoParserTest : public ::testing::TestWithParam<LdInfoCase> {};

TEST_P(LdInfoParserTest, BuildsOneObjectPerAdapter) {
    const LdInfoCase& c = GetParam();
    ParsedLine p(c.line);
    // This holds for refused lines too: "-LDInfo -L320 -a0" still sets parsed, and the refusal
    // shows only as a null object list.
    ASSERT_TRUE(p.parsed) << c.line;
    if (!c.ok) {
        EXPECT_EQ(nullptr, p.objects) << c.line;
        return;
    }
    ASSERT_NE(nullptr, p.objects) << c.line;
    EXPECT_EQ(c.adapters, adaptersOf(p.objects)) << c.line;
    for (u32 i = 0; i < p.objects->size(); ++i) {
        LdInfoParsedObject* po = dynamic_cast<LdInfoParsedObject*>(p.objects->get(i));
        ASSERT_NE(nullptr, po);
        EXPECT_EQ(c.command, po->getCommandId());
        EXPECT_EQ(c.lds, ldsOf(po)) << c.line;
        EXPECT_EQ(c.force, po->getForce());
        // Lines in the dashed legacy form must not be marked as object syntax.
        EXPECT_EQ(0, po->isObjectSyntax());
    }
}

// Repeated adapters fall together while repeated drives stay: -a1,1 gives one object, but -L1,1
// gives the list {1, 1}. A typed 64 yields the same entry as -Lall. 255 is the largest drive
// number taken; cut to a byte, 320 would turn into 64 and 256 into 0. Adapter 251 is refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, LdInfoParserTest,
    ::testing::Values(LdInfoCase{"-LDInfo -Lall -aALL", true, 23, {252}, {64}, 0},
                      LdInfoCase{"-LDInfo -L0,1,2 -a0,1", true, 23, {0, 1}, {0, 1, 2}, 0},
                      LdInfoCase{"-LDInfo -L0 -a1,1", true, 23, {1}, {0}, 0},
                      LdInfoCase{"-LDInfo -L1,1 -a0", true, 23, {0}, {1, 1}, 0},
                      LdInfoCase{"-LDInfo -L64 -a0", true, 23, {0}, {64}, 0},
                      LdInfoCase{"-LDInfo -L255 -a0", true, 23, {0}, {255}, 0},
                      LdInfoCase{"-DiscardPreservedCache -L1 -force -a0", true, 91, {0}, {1}, 1},
                      LdInfoCase{"-DiscardPreservedCache -L1 -aALL", true, 91, {252}, {1}, 0},
                      // A number that does not fit the byte is refused, never read as another drive.
                      LdInfoCase{"-LDInfo -L320 -a0", false, 0, {}, {}, 0},
                      LdInfoCase{"-LDInfo -L256 -a0", false, 0, {}, {}, 0},
                      LdInfoCase{"-LDInfo -L0 -a251", false, 0, {}, {}, 0}));

TEST(LdInfoParsedObjectTest, CloneOwnsItsListAndKeepsForce) {
    SelectionList lds(4);
    lds.add(3);
    lds.add(7);
    LdInfoParsedObject* source = new LdInfoParsedObject(91, &lds, 1, 252);
    ParsedObject* copy = source->clone();
    // The source goes before the clone is read, so a clone that borrowed the source's list would
    // fail here. The list on the stack stays with the test, and deleting the source must not free
    // it.
    delete source;
    LdInfoParsedObject* clone = dynamic_cast<LdInfoParsedObject*>(copy);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(91, clone->getCommandId());
    EXPECT_EQ(252, clone->getAdapter());
    EXPECT_EQ(1, clone->getForce());
    EXPECT_EQ(std::vector<int>({3, 7}), ldsOf(clone));
    // Past the end (and on an empty list) the answer is "all logical drives".
    EXPECT_EQ(64, clone->getLd(2));
    delete copy;
    // A null list is allowed and behaves like an empty one.
    LdInfoParsedObject empty(23, nullptr, 0, 0);
    EXPECT_EQ(0, empty.getLdCount());
    EXPECT_EQ(64, empty.getLd(0));
}

// There is no ok field, because each of these lines must be accepted.
struct PlainCase {
    const char* line;
    u16 command;
    std::vector<int> adapters;
};

void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class PlainParsersTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainParsersTest, CarriesTheCommandTokenAndTheAdapter) {
    const PlainCase& c = GetParam();
    ParsedLine p(c.line);
    ASSERT_TRUE(p.parsed) << c.line;
    ASSERT_NE(nullptr, p.objects) << c.line;
    EXPECT_EQ(c.adapters, adaptersOf(p.objects)) << c.line;
    for (u32 i = 0; i < p.objects->size(); ++i) {
        ParsedObject* po = p.objects->get(i);
        EXPECT_EQ(c.command, po->getCommandId()) << c.line;
        // The clone belongs to the caller and is deleted here, while the parsed objects stay with
        // the ParsedLine. Cloning must keep both the command number and the adapter.
        ParsedObject* copy = po->clone();
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(c.command, copy->getCommandId());
        EXPECT_EQ(po->getAdapter(), copy->getAdapter());
        delete copy;
    }
}

// Adapters keep the order in which they were typed: -a1,0 gives {1, 0}, not a sorted list.
INSTANTIATE_TEST_SUITE_P(
    Lines, PlainParsersTest,
    ::testing::Values(PlainCase{"-LDGetNum -aALL", 22, {252}}, PlainCase{"-PDGetNum -a1,0", 31, {1, 0}},
                      PlainCase{"-EncInfo -a0", 59, {0}}, PlainCase{"-EncStatus -a2", 109, {2}},
                      PlainCase{"-CfgDsply -a0,2", 47, {0, 2}}, PlainCase{"-CfgVelotierDsply -a2", 127, {2}},
                      PlainCase{"-CfgFreeSpaceinfo -aALL", 52, {252}}, PlainCase{"-LdPdInfo -a0", 27, {0}}));

// Items of the drive list as (enclosure, slot).
std::vector<std::pair<int, int>> drivesOf(PdInfoParsedObject* po) {
    // Enclosure and slot are widened to int, so a failed comparison prints numbers. A null list
    // reads as empty, but the object itself must not be null, which the callers check first.
    std::vector<std::pair<int, int>> out;
    ArrayList<EnclSlotId*>* list = po->getPdList();
    for (u32 i = 0; list && i < list->size(); ++i) {
        out.push_back({list->get(i)->getEnclId(), list->get(i)->getSlot()});
    }
    return out;
}

TEST(PdInfoParserTest, AllObjectsShareOneDriveList) {
    // The counter is global, so it is compared with its value at the start and not with zero.
    i32 before = pdListUserCount;
    {
        // The inner scope makes the ParsedLine release its objects before the last check: two
        // adapters raise the counter by 2, and leaving the scope has to bring it back.
        ParsedLine p("-PDInfo -PhysDrv[252:0,252:1] -a0,1");
        ASSERT_NE(nullptr, p.objects);
        ASSERT_EQ(2u, p.objects->size());
        EXPECT_EQ(before + 2, pdListUserCount);
        PdInfoParsedObject* first = dynamic_cast<PdInfoParsedObject*>(p.objects->get(0));
        PdInfoParsedObject* second = dynamic_cast<PdInfoParsedObject*>(p.objects->get(1));
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        EXPECT_EQ(33, first->getCommandId());
        EXPECT_EQ(std::vector<int>({0, 1}), adaptersOf(p.objects));
        // The pointers are compared, not the contents: both objects hold the same list, so neither
        // may free it while the other still uses it.
        EXPECT_EQ(first->getPdList(), second->getPdList());
        EXPECT_EQ((std::vector<std::pair<int, int>>{{252, 0}, {252, 1}}), drivesOf(first));
    }
    EXPECT_EQ(before, pdListUserCount);
}

TEST(PdInfoParserTest, SpecialEnclosuresAndRefusedNumbers) {
    struct Row {
        const char* line;
        bool ok;
        int encl;
        int slot;
    };
    // An empty enclosure is stored as 0xFFFF and "?" as kEnclosureAsked. The largest numbers that
    // can be typed are enclosure 65533 and slot 255. Cut to the field, slot 256 or enclosure 65536
    // would become 0 and name a different drive.
    const Row rows[] = {
        {"-PDInfo -PhysDrv[:5] -a0", true, 0xFFFF, 5},
        {"-PDInfo -PhysDrv[?:5] -a0", true, kEnclosureAsked, 5},
        {"-PDInfo -PhysDrv[252:255] -a0", true, 252, 255},
        // A typed enclosure is never one of the marks: 52428 is enclosure 52428, the two numbers at the top
        // of the field are the marks' own.
        {"-PDInfo -PhysDrv[52428:5] -a0", true, 52428, 5},
        {"-PDInfo -PhysDrv[65533:5] -a0", true, 65533, 5},
        {"-PDInfo -PhysDrv[65534:5] -a0", false, 0, 0},
        {"-PDInfo -PhysDrv[65535:5] -a0", false, 0, 0},
        // A slot or enclosure that does not fit its field is refused, never another drive.
        {"-PDInfo -PhysDrv[252:256] -a0", false, 0, 0},
        {"-PDInfo -PhysDrv[65536:1] -a0", false, 0, 0},
    };
    for (const Row& r : rows) {
        ParsedLine p(r.line);
        ASSERT_TRUE(p.parsed) << r.line;
        if (!r.ok) {
            // As with logical drives, the line itself parses and only the object list is missing.
            EXPECT_EQ(nullptr, p.objects) << r.line;
            continue;
        }
        ASSERT_NE(nullptr, p.objects) << r.line;
        ASSERT_EQ(1u, p.objects->size());
        PdInfoParsedObject* po = dynamic_cast<PdInfoParsedObject*>(p.objects->get(0));
        ASSERT_NE(nullptr, po);
        EXPECT_EQ((std::vector<std::pair<int, int>>{{r.encl, r.slot}}), drivesOf(po)) << r.line;
    }
}

} // namespace
