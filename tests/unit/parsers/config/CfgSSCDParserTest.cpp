// CfgSSCDParser on lines the real tokenizer scans: the fields of -CfgVelotierAdd and -Velotier objects,
// a malformed drive list, and the copies clones and per-adapter objects own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsers/config/CfgSSCDParser.h"
#include "parsers/ParserTestUtil.h"

namespace {

using fwtest::ParsedLine;

// Holds values and no pointers, so a snapshot stays valid after the parsed object is gone. The
// same struct serves for the expected rows and for what was read back.
struct Fields {
    u16 command;
    int adapter;
    u8 raidLevel;
    u8 writePolicy;
    u8 mode;
    std::string name;
    std::vector<std::string> drives; // "enclosure:slot"; empty for no list
    std::vector<int> lds;
};

Fields fieldsOf(CfgSSCDAddParsedObject* po) {
    Fields f;
    f.command = po->getCommandId();
    f.adapter = po->getAdapter();
    f.raidLevel = po->getRaidLevel();
    f.writePolicy = po->getWritePolicy();
    f.mode = po->mode;
    f.name = po->getName();
    // A null drive list is skipped and leaves drives empty, so the difference between no list and
    // an empty one is lost here. The hasDrives column checks the pointer for that reason.
    for (u32 i = 0; po->getPdList() != nullptr && i < po->getPdList()->size(); ++i) {
        EnclSlotId* id = po->getPdList()->get(i);
        f.drives.push_back(std::to_string(id->getEnclId()) + ":" + std::to_string(id->getSlot()));
    }
    // The list of logical drives is read without a null check, so the object must have one even
    // when the line has no -L.
    for (u32 i = 0; i < po->getLdList()->size(); ++i) {
        f.lds.push_back(po->getLdList()->get(i));
    }
    return f;
}

TEST(CfgSSCDParserTest, FieldsOfEachForm) {
    struct Case {
        const char* line;
        Fields want;
        bool hasDrives;
    };
    // Mode is 1 for -assign, 2 for -remove and 0 when neither is given. The write policy is 0 for
    // WB, 3 for ForcedWB and 1 when left out, so the default is not the zero value. The last line
    // shows that -L3,1,3 is handed on as typed, neither sorted nor freed of the repeated 3.
    const Case cases[] = {
        {"-CfgVelotierAdd -r1 -PhysDrv[32:4,32:5] -Name ssdcache WB -assign -L0,2 -a0",
         {TOKEN_CFGVELOTIERADD, 0, 1, 0, 1, "ssdcache", {"32:4", "32:5"}, {0, 2}},
         true},
        {"-CfgVelotierAdd -PhysDrv[32:4] -a0", {TOKEN_CFGVELOTIERADD, 0, 0, 1, 0, "", {"32:4"}, {}}, true},
        {"-CfgVelotierAdd -PhysDrv[32:4] ForcedWB -assign -LALL -a1",
         {TOKEN_CFGVELOTIERADD, 1, 0, 3, 1, "", {"32:4"}, {64}},
         true},
        {"-Velotier -remove -LALL -aALL", {TOKEN_VELOTIER, 252, 0, 1, 2, "", {}, {64}}, false},
        {"-Velotier -assign -L3,1,3 -a0", {TOKEN_VELOTIER, 0, 0, 1, 1, "", {}, {3, 1, 3}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine parsed(c.line);
        ASSERT_TRUE(parsed.parsed);
        ASSERT_NE(parsed.objects, nullptr);
        ASSERT_EQ(parsed.objects->size(), 1u);
        auto* po = dynamic_cast<CfgSSCDAddParsedObject*>(parsed.objects->get(0));
        ASSERT_NE(po, nullptr);
        Fields got = fieldsOf(po);
        EXPECT_EQ(got.command, c.want.command);
        EXPECT_EQ(got.adapter, c.want.adapter);
        EXPECT_EQ(got.raidLevel, c.want.raidLevel);
        EXPECT_EQ(got.writePolicy, c.want.writePolicy);
        EXPECT_EQ(got.mode, c.want.mode);
        EXPECT_EQ(got.name, c.want.name);
        EXPECT_EQ(got.drives, c.want.drives);
        EXPECT_EQ(po->getPdList() != nullptr, c.hasDrives);
        EXPECT_EQ(got.lds, c.want.lds);
        EXPECT_EQ(po->getEnablePi(), 0);
    }
}

TEST(CfgSSCDParserTest, MalformedDriveListParsesWithoutDrives) {
    // The grammar refuses such a list; the parser itself keeps going without drives.
    fwtest::TokenLine line;
    // "32" has no colon and so names no slot. CfgAddParser fails the whole parse on such an item,
    // while this parser still gives one object, with a null drive list. Code that uses the object
    // must be ready for that.
    line.word(TOKEN_CFGVELOTIERADD).word(TOKEN_PHYSDRV).word(TOKEN_CHANNEL_TARGET_LIST, "32").adapters({0});
    CfgSSCDParser parser(TOKEN_CFGVELOTIERADD);
    fwtest::Parsed parsed(parser.parse(line.list()));
    ASSERT_EQ(parsed.size(), 1u);
    auto* po = dynamic_cast<CfgSSCDAddParsedObject*>(parsed.at(0));
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getPdList(), nullptr);
}

TEST(CfgSSCDParserTest, ValueMissingFailsTheParse) {
    fwtest::TokenLine raid;
    // -r is followed by another option instead of a number.
    raid.word(TOKEN_CFGVELOTIERADD).word(TOKEN_RAID).word(TOKEN_PHYSDRV).adapters({0});
    fwtest::TokenLine assign;
    // The adapters come first here, so that -assign is the last token and has nothing after it to
    // read.
    assign.word(TOKEN_VELOTIER).adapters({0}).word(TOKEN_ASSIGN);
    for (fwtest::TokenLine* line : {&raid, &assign}) {
        // The command id is taken from the line's first word, so the parser is built for the
        // command it is given in both cases.
        CfgSSCDParser parser(line->at(0)->getId());
        fwtest::Parsed parsed(parser.parse(line->list()));
        EXPECT_EQ(parsed.list, nullptr);
    }
}

TEST(CfgSSCDParserTest, ClonesAndAdapterObjectsOwnTheirCopies) {
    ParsedLine parsed("-Velotier -assign -L0,2 -a0,1");
    ASSERT_NE(parsed.objects, nullptr);
    ASSERT_EQ(parsed.objects->size(), 2u);
    auto* first = dynamic_cast<CfgSSCDAddParsedObject*>(parsed.objects->get(0));
    auto* second = dynamic_cast<CfgSSCDAddParsedObject*>(parsed.objects->get(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both objects come from one -L list. Each must hold its own copy, since deleting one of them
    // would otherwise take the list away from the other.
    EXPECT_NE(first->getLdList(), second->getLdList());

    ParsedLine withDrives("-CfgVelotierAdd -PhysDrv[32:4,32:5] -Name c -a0");
    ASSERT_NE(withDrives.objects, nullptr);
    auto* source = dynamic_cast<CfgSSCDAddParsedObject*>(withDrives.objects->get(0));
    ASSERT_NE(source, nullptr);
    auto* copy = dynamic_cast<CfgSSCDAddParsedObject*>(source->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getPdList(), source->getPdList());
    EXPECT_NE(copy->getLdList(), source->getLdList());
    // The snapshot has to be taken before the copy is deleted, as it is what the source is
    // compared with afterwards.
    const Fields before = fieldsOf(source);
    // Here the clone goes and the source stays, so a clone that freed memory it shares with the
    // source would show in the second read.
    delete copy;
    const Fields after = fieldsOf(source);
    EXPECT_EQ(after.drives, before.drives);
    EXPECT_EQ(after.name, "c");
}

} // namespace
