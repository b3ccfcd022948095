// The parsers of -CfgLdAdd, -CfgEachDskRaid0, -CfgSpanAdd and -CfgAllFreeDrv on lines the real tokenizer
// scans: the settings, sizes, spans and hot spares they hand on, and parsed objects that own their copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Selectors.h"
#include "parsers/config/CfgAddParsedObject.h"
#include "parsers/config/CfgAddParser.h"
#include "parsers/config/CfgFreeAllDrvParser.h"
#include "parsers/config/CfgSpanAddParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::ParsedLine;
using fwtest::TokenLine;

namespace {

// Sizes are counted in units of which 2048 make a megabyte, that is 512 bytes each. The expected
// sizes below are multiples of these two constants, so -sz100 is 100 * 2048 = 204800.
const u64 kMb = 2048;
const u64 kGb = 2048 * 1024;

// "E:S E:S" per drive list; an empty list is "".
std::string drivesText(PdIdList* drives) {
    std::string out;
    // A null list gives "" just as an empty one does, so a test that cares about the difference
    // has to check the pointer itself.
    for (u32 i = 0; drives && i < drives->size(); ++i) {
        out += (i ? " " : "") + std::to_string(drives->get(i)->getEnclId()) + ":" +
               std::to_string(drives->get(i)->getSlot());
    }
    return out;
}

std::vector<std::string> spansText(SpanList* spans) {
    std::vector<std::string> out;
    // A null span list gives an empty vector, whereas a list with one empty span gives a vector
    // with one "". The hand-built lines further down depend on that difference.
    for (u32 i = 0; spans && i < spans->size(); ++i) {
        out.push_back(drivesText(spans->get(i)));
    }
    return out;
}

std::vector<u64> sizesOf(SizeList* sizes) {
    std::vector<u64> out;
    for (u32 i = 0; sizes && i < sizes->size(); ++i) {
        // The list holds pointers, so the values are copied out here. Comparing two results then
        // compares sizes and not addresses.
        out.push_back(*sizes->get(i));
    }
    return out;
}

TEST(CfgParsers, FactoryServesEveryCommandWord) {
    struct {
        // Each row pairs a command id with the create function that should be registered for it.
        // Two ids share CfgAddParser, so the class alone does not tell which command is being
        // parsed.
        u16 token;
        Parser* (*create)(unsigned short);
    } registered[] = {
        {TOKEN_ADPCFGADD, &CfgAddParser::create},
        {TOKEN_ADPCFGEACHDSKRAID0, &CfgAddParser::create},
        {TOKEN_ADPCFGALLFREEDRV, &CfgFreeAllDrvParser::create},
        {TOKEN_ADPCFGSPANADD, &CfgSpanAddParser::create},
    };
    for (const auto& r : registered) {
        std::unique_ptr<Parser> direct(r.create(r.token));
        std::unique_ptr<Parser> fromFactory(ParserFactory::getInstance()->createParser(r.token));
        ASSERT_NE(fromFactory, nullptr) << r.token;
        // typeid on the dereferenced pointers gives the run-time class, so this compares the
        // concrete parsers and not the Parser base. The null check above must come first, as there
        // is no object to look at otherwise.
        EXPECT_EQ(typeid(*direct), typeid(*fromFactory)) << r.token;
    }
}

// The rows below fill this struct by position, so a member added or moved here shifts the values
// of every row. For a setting the line leaves out, the rows expect 255 in the byte fields afterLd,
// read, write, io and cachedBadBbu, 0xFFFF for strip, 25 for powerSave and 0 for encryption and
// cache.
struct AddCase {
    const char* line;
    u16 command;
    u8 raid;
    std::vector<std::string> spans; // empty: no span list at all
    std::vector<u64> sizes;
    std::string hotSpares;
    u8 force, pi, afterLd;
    u16 strip;
    u8 read, write, io, cachedBadBbu, encryption, powerSave, cache;
    std::vector<int> adapters;
};

TEST(CfgParsers, DriveByDriveLinesHandOnTheirSettings) {
    // Sizes work out in 512-byte units: 1.5GB is 1.5 * 2097152 = 3145728, 1TB is 2^31 and 1.5MB is
    // 3072. For powerSave, -Default gives 0, -Automatic 1, -Maximum 2, -MaximumWithoutCaching 6
    // and -None 0xFE, all distinct from the 25 of a line without such an option. WT gives write
    // policy 1 and WB gives 0, so a plain 0 is a real choice and not a missing one.
    const AddCase cases[] = {
        {"-CfgLdAdd -r1[32:0,32:1] -a0", TOKEN_ADPCFGADD, 1, {"32:0 32:1"}, {}, "", 0, 0, 255, 0xFFFF, 255, 255,
         255, 255, 0, 25, 0, {0}},
        {"-CfgLdAdd -r5[32:0,32:1,32:2] -sz100GB -sz200GB -Hsp[32:3] -AfterLd1 -Force -a0", TOKEN_ADPCFGADD, 5,
         {"32:0 32:1 32:2"}, {100 * kGb, 200 * kGb}, "32:3", 1, 0, 1, 0xFFFF, 255, 255, 255, 255, 0, 25, 0, {0}},
        // units: none is MB; fractions in thousandths
        {"-CfgLdAdd -r0[32:0] -sz100 -sz1.5GB -sz1TB -sz1.5MB -a1", TOKEN_ADPCFGADD, 0, {"32:0"},
         {100 * kMb, 3 * 1024 * 1024, 1ull << 31, 3072}, "", 0, 0, 255, 0xFFFF, 255, 255, 255, 255, 0, 25, 0, {1}},
        {"-CfgLdAdd -r1[32:0,32:1] WT NORA Direct CachedBadBBU -strpsz64 -sz10 -Hsp[32:2,32:3] FDE -Maximum "
         "-Cache -enblPI -Force -a2",
         TOKEN_ADPCFGADD, 1, {"32:0 32:1"}, {10 * kMb}, "32:2 32:3", 1, 1, 255, 64, 2, 1, 1, 1, 1, 2, 1, {2}},
        {"-CfgLdAdd -r6[32:0,32:1,32:2] WB RA Cached NoCachedBadBBU -sz1GB -strpsz1024 CtrlBased -None -a0",
         TOKEN_ADPCFGADD, 6, {"32:0 32:1 32:2"}, {kGb}, "", 0, 0, 255, 1024, 0, 0, 0, 0, 2, 0xFE, 0, {0}},
        {"-CfgEachDskRaid0 -aALL", TOKEN_ADPCFGEACHDSKRAID0, 255, {}, {}, "", 0, 0, 255, 0xFFFF, 255, 255, 255, 255,
         0, 25, 0, {ADAPTER_ALL}},
        {"-CfgEachDskRaid0 -strpsz8 WT Secure -Automatic -enblPI -a0,1", TOKEN_ADPCFGEACHDSKRAID0, 255, {}, {},
         "", 0, 1, 255, 8, 255, 1, 255, 255, 3, 1, 0, {0, 1}},
        {"-CfgEachDskRaid0 -Default -a0", TOKEN_ADPCFGEACHDSKRAID0, 255, {}, {}, "", 0, 0, 255, 0xFFFF, 255, 255,
         255, 255, 0, 0, 0, {0}},
        {"-CfgEachDskRaid0 -MaximumWithoutCaching -a0", TOKEN_ADPCFGEACHDSKRAID0, 255, {}, {}, "", 0, 0, 255,
         0xFFFF, 255, 255, 255, 255, 0, 6, 0, {0}},
        {"-CfgSpanAdd -r10 -Array0[32:0,32:1] -Array1[32:2,32:3] -a0", TOKEN_ADPCFGSPANADD, 10,
         {"32:0 32:1", "32:2 32:3"}, {}, "", 0, 0, 255, 0xFFFF, 255, 255, 255, 255, 0, 25, 0, {0}},
        // spans in written order whatever the array numbers
        {"-CfgSpanAdd -r50 -Array1[32:3,32:4,32:5] -Array0[32:0,32:1,32:2] -sz20 -enblPI -Force -a1",
         TOKEN_ADPCFGSPANADD, 50, {"32:3 32:4 32:5", "32:0 32:1 32:2"}, {20 * kMb}, "", 1, 1, 255, 0xFFFF, 255,
         255, 255, 255, 0, 25, 0, {1}},
        {"-CfgSpanAdd -r60 -Array0[32:0,32:1,32:2,32:3] -Array1[32:4,32:5,32:6,32:7] -AfterLd3 -a0",
         TOKEN_ADPCFGSPANADD, 60, {"32:0 32:1 32:2 32:3", "32:4 32:5 32:6 32:7"}, {}, "", 0, 0, 3, 0xFFFF, 255,
         255, 255, 255, 0, 25, 0, {0}},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        ASSERT_NE(p.objects, nullptr);
        // This has to be an ASSERT: the loop indexes c.adapters by object number and would run
        // past its end if the parser made more objects than expected.
        ASSERT_EQ(c.adapters.size(), p.objects->size());
        for (u32 i = 0; i < p.objects->size(); ++i) {
            CfgAddParsedObject* po = dynamic_cast<CfgAddParsedObject*>(p.objects->get(i));
            ASSERT_NE(po, nullptr);
            // dynamic_cast would also accept a class derived from CfgAddParsedObject, so typeid
            // pins the exact one.
            EXPECT_EQ(typeid(CfgAddParsedObject), typeid(*po));
            EXPECT_EQ(c.adapters[i], po->getAdapter());
            EXPECT_EQ(c.command, po->getCommandId());
            EXPECT_EQ(c.raid, po->raidLevel);
            // spansText cannot tell a null list from one without spans, so the pointer is checked
            // on its own. The -CfgEachDskRaid0 lines name no drives and must leave it null.
            EXPECT_EQ(c.spans.empty(), po->getSpanList() == nullptr);
            EXPECT_EQ(c.spans, spansText(po->getSpanList()));
            // Unlike the span list, the size list and the hot spare list exist even when the line
            // names none. They are then empty, which is why these checks want non-null pointers
            // beside empty expected values.
            ASSERT_NE(po->getSizeList(), nullptr);
            EXPECT_EQ(c.sizes, sizesOf(po->getSizeList()));
            ASSERT_NE(po->getHotSpareList(), nullptr);
            EXPECT_EQ(c.hotSpares, drivesText(po->getHotSpareList()));
            EXPECT_EQ(c.force, po->getForce());
            EXPECT_EQ(c.pi, po->getEnablePi());
            EXPECT_EQ(c.afterLd, po->getAfterLd());
            EXPECT_EQ(c.strip, po->stripSize);
            EXPECT_EQ(c.read, po->readPolicy);
            EXPECT_EQ(c.write, po->writePolicy);
            EXPECT_EQ(c.io, po->ioPolicy);
            EXPECT_EQ(c.cachedBadBbu, po->cachedBadBbu);
            EXPECT_EQ(c.encryption, po->encryptionType);
            EXPECT_EQ(c.powerSave, po->getPowerSavePolicy());
            EXPECT_EQ(c.cache, po->getCache());
        }
    }
}

// Filled by position like AddCase, with the same values for options left out: 0xFFFF for strip,
// 255 for write and 25 for powerSave.
struct AutoCase {
    const char* line;
    u8 raid, spanCount, hspCount, dedicated, enclAffinity, revertible, sataOnly, pi, cache;
    u16 strip;
    u8 write, powerSave;
};

TEST(CfgParsers, AllFreeDrivesLinesNameTheSpannedLevelAndHotSpareRules) {
    // With more than one span the level is turned into its spanned form: -r5 -SpanCount 2 gives 50
    // and -r1 -SpanCount 2 gives 10. Level 0 stays 0 even with three spans, and -r10 is already
    // spanned and stays 10. Without -SpanCount the count is 1, and an explicit 1 leaves -r6 as 6.
    // The revertible flag is 1 until -nonRevertible clears it.
    const AutoCase cases[] = {
        {"-CfgAllFreeDrv -r5 -a0", 5, 1, 0, 0, 0, 1, 0, 0, 0, 0xFFFF, 255, 25},
        {"-CfgAllFreeDrv -r5 -SpanCount 2 -a0", 50, 2, 0, 0, 0, 1, 0, 0, 0, 0xFFFF, 255, 25},
        {"-CfgAllFreeDrv -r1 -SpanCount 2 -a0", 10, 2, 0, 0, 0, 1, 0, 0, 0, 0xFFFF, 255, 25},
        {"-CfgAllFreeDrv -r0 -SpanCount 3 -a0", 0, 3, 0, 0, 0, 1, 0, 0, 0, 0xFFFF, 255, 25},
        {"-CfgAllFreeDrv -r10 -SpanCount 2 -a0", 10, 2, 0, 0, 0, 1, 0, 0, 0, 0xFFFF, 255, 25},
        {"-CfgAllFreeDrv -r1 -HspCount 2 -HspType -Dedicated -nonRevertible -a0", 1, 1, 2, 1, 0, 0, 0, 0, 0, 0xFFFF,
         255, 25},
        {"-CfgAllFreeDrv -r6 -SATAOnly -SpanCount 1 WT -strpsz256 -HspCount 1 -HspType -EnclAffinity "
         "-nonRevertible -Maximum -Cache -enblPI -a0",
         6, 1, 1, 0, 1, 0, 1, 1, 1, 256, 1, 2},
    };
    for (const AutoCase& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        ASSERT_NE(p.objects, nullptr);
        // One object is expected because each line in the table names a single adapter.
        ASSERT_EQ(1u, p.objects->size());
        CfgAutoParsedObject* po = dynamic_cast<CfgAutoParsedObject*>(p.objects->get(0));
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(TOKEN_ADPCFGALLFREEDRV, po->getCommandId());
        EXPECT_EQ(c.raid, po->raidLevel);
        EXPECT_EQ(c.spanCount, po->getSpanCount());
        EXPECT_EQ(c.hspCount, po->getHspCount());
        EXPECT_EQ(c.dedicated, po->getDedicated());
        EXPECT_EQ(c.enclAffinity, po->getEnclAffinity());
        EXPECT_EQ(c.revertible, po->getRevertible());
        EXPECT_EQ(c.sataOnly, po->getSataOnly());
        EXPECT_EQ(c.pi, po->getPiFlag());
        EXPECT_EQ(c.cache, po->getCache());
        EXPECT_EQ(c.strip, po->stripSize);
        EXPECT_EQ(c.write, po->writePolicy);
        EXPECT_EQ(c.powerSave, po->getPowerSavePolicy());
        // the drives are the processor's to pick
        EXPECT_EQ(nullptr, po->getSpanList());
        // These are null here, not empty lists as CfgAddParser hands on, so code that takes both
        // kinds of object has to check the pointers before it reads them.
        EXPECT_EQ(nullptr, po->getSizeList());
        EXPECT_EQ(nullptr, po->getHotSpareList());
        EXPECT_EQ(0, po->getForce());
        EXPECT_EQ(255, po->getAfterLd());
    }
}

TEST(CfgParsers, SpanCountZeroAndLowSpannedLevelsFailTheParse) {
    const char* lines[] = {
        "-CfgSpanAdd -r5 -Array0[32:0,32:1] -Array1[32:2,32:3] -a0", // not a spanned level
        "-CfgSpanAdd -r9 -Array0[32:0,32:1] -Array1[32:2,32:3] -a0",
        "-CfgAllFreeDrv -r1 -SpanCount 0 -a0", // no drives can be shared among no spans
    };
    for (const char* line : lines) {
        ParsedLine p(line);
        // The two results are separate: parsed is true for these lines although no object list
        // comes out. Checking parsed alone would let a refused command through, so both are looked
        // at.
        EXPECT_TRUE(p.parsed) << line;
        EXPECT_EQ(nullptr, p.objects) << line;
    }
}

// Token lines the scanner does not build from text: odd drive items and options cut short.
TEST(CfgParsers, DriveItemsAndOptionsCutShortOnHandBuiltLines) {
    // The first case shows how odd items are read. ":4" has no enclosure and gives 65535, "?:5"
    // gives 65534, and the nothing between two commas is skipped without an error. An item without
    // a colon fails the whole parse instead, whether it stands in a span or in the spare list.
    struct Case {
        const char* what;
        std::vector<std::pair<u16, std::string>> words; // TOKEN_NUMBER entries carry their value as text
        bool ok;
        std::vector<std::string> spans;
        std::string hotSpares;
    } cases[] = {
        {"no enclosure, asked enclosure, a run of commas",
         {{TOKEN_RAID, ""}, {TOKEN_NUMBER, "1"}, {TOKEN_CHANNEL_TARGET_LIST, ":4,?:5,32:0,,32:1"}}, true,
         {"65535:4 65534:5 32:0 32:1"}, ""},
        {"an empty list is an empty span", {{TOKEN_CHANNEL_TARGET_LIST, ""}}, true, {""}, ""},
        {"the list after -Hsp is the spares, the one after it a span again",
         {{TOKEN_HOTSPARE, ""}, {TOKEN_CHANNEL_TARGET_LIST, "32:7"}, {TOKEN_CHANNEL_TARGET_LIST, "32:0,32:1"}},
         true, {"32:0 32:1"}, "32:7"},
        {"an item without ':'", {{TOKEN_RAID, ""}, {TOKEN_NUMBER, "1"}, {TOKEN_CHANNEL_TARGET_LIST, "32:0,32"}},
         false, {}, ""},
        {"a spare item without ':'", {{TOKEN_HOTSPARE, ""}, {TOKEN_CHANNEL_TARGET_LIST, "32"}}, false, {}, ""},
        {"-r without a number", {{TOKEN_RAID, ""}, {TOKEN_CHANNEL_TARGET_LIST, "32:0"}}, false, {}, ""},
        {"-strpsz without a number", {{TOKEN_STRPSZ, ""}, {TOKEN_WT, ""}}, false, {}, ""},
        {"-AfterLd without a number", {{TOKEN_AFTERLD, ""}, {TOKEN_WT, ""}}, false, {}, ""},
        {"-sz without a number", {{TOKEN_SIZE, ""}, {TOKEN_SZ_GB, ""}}, false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TokenLine line;
        line.word(TOKEN_ADPCFGADD);
        for (const auto& w : c.words) {
            // The pairs hold text, so a number is converted here and goes in through number(). An
            // entry under TOKEN_NUMBER must therefore hold digits, or std::stoi throws.
            if (w.first == TOKEN_NUMBER) {
                line.number(std::stoi(w.second));
            } else {
                line.word(w.first, w.second);
            }
        }
        // The adapters close each line, so a list or option at the end of words is still followed
        // by more tokens. The case where nothing follows is tested separately below.
        line.adapters({0});
        std::unique_ptr<Parser> parser(CfgAddParser::create(TOKEN_ADPCFGADD));
        fwtest::Parsed parsed(parser->parse(line.list()));
        ASSERT_EQ(c.ok, parsed.list != nullptr);
        if (!c.ok) {
            // A refused line has no list, so there is no object to look at.
            continue;
        }
        CfgAddParsedObject* po = dynamic_cast<CfgAddParsedObject*>(parsed.at(0));
        ASSERT_NE(po, nullptr);
        // {""} means one span without drives and {} means no span at all. The empty-list case
        // expects the former, so the parser must add the span even when it holds nothing.
        EXPECT_EQ(c.spans, spansText(po->getSpanList()));
        EXPECT_EQ(c.hotSpares, drivesText(po->getHotSpareList()));
    }
}

TEST(CfgParsers, ASizeAsTheLastTokenAndCountsWithoutNumbersFail) {
    {
        TokenLine line;
        // The adapters go in ahead of the size so that the number is the very last token. The
        // parse fails although the number is there, whereas the same option followed by other
        // tokens goes through in the tables above.
        line.word(TOKEN_ADPCFGADD).adapters({0}).word(TOKEN_SIZE).number(10);
        std::unique_ptr<Parser> parser(CfgAddParser::create(TOKEN_ADPCFGADD));
        fwtest::Parsed parsed(parser->parse(line.list()));
        EXPECT_EQ(nullptr, parsed.list);
    }
    for (u16 option : {TOKEN_SPAN_COUNT, TOKEN_HSP_COUNT}) {
        TokenLine line;
        // The adapters follow the option directly, so its number is missing. Level 1 is accepted
        // by this parser in the earlier table, which leaves the option as the reason for the
        // failure.
        line.word(TOKEN_ADPCFGALLFREEDRV).word(TOKEN_RAID).number(1).word(option).adapters({0});
        std::unique_ptr<Parser> parser(CfgFreeAllDrvParser::create(TOKEN_ADPCFGALLFREEDRV));
        fwtest::Parsed parsed(parser->parse(line.list()));
        EXPECT_EQ(nullptr, parsed.list) << option;
    }
}

// Two spans of three drives, an empty span, two sizes and a hot spare.
std::unique_ptr<CfgAddParsedObject> spannedObject() {
    SpanList spans(4);
    for (u8 s = 0; s < 2; ++s) {
        PdIdList* drives = new PdIdList(4);
        for (u8 d = 0; d < 3; ++d) {
            // s * 3 + d numbers the slots straight through: span 0 gets 0 to 2 and span 1 gets 3
            // to 5.
            drives->add(new PdIdListObject(32, u8(s * 3 + d), -1, -1));
        }
        spans.add(drives);
    }
    // The empty span checks that copying keeps a span without drives in its place instead of
    // dropping it.
    spans.add(new PdIdList(4));
    SizeList sizes(4);
    sizes.add(new unsigned long long(kGb));
    sizes.add(new unsigned long long(2 * kGb));
    PdIdList spares(4);
    spares.add(new PdIdListObject(32, 9, -1, -1));
    // The three lists are locals handed over by address, so the object has to copy them deeply,
    // entries included, before this function returns.
    std::unique_ptr<CfgAddParsedObject> po(new CfgAddParsedObject(TOKEN_ADPCFGSPANADD, 10, 1, 0, 0, 1, 0, 1, 64,
                                                                  &sizes, &spans, &spares, 0, 25, 0, 255, 0));
    // All entries are freed before the object is returned. If the constructor had kept any of
    // these pointers, the reads in the test below would touch freed memory.
    for (u32 i = 0; i < spans.size(); ++i) {
        deletePdIdList(spans.get(i));
    }
    for (u32 i = 0; i < sizes.size(); ++i) {
        delete sizes.get(i);
    }
    for (u32 i = 0; i < spares.size(); ++i) {
        delete spares.get(i);
    }
    return po;
}

TEST(CfgParsers, ParsedObjectsAndClonesOwnTheirOwnCopies) {
    std::unique_ptr<CfgAddParsedObject> source = spannedObject();
    std::unique_ptr<ParsedObject> copy(source->clone());
    CfgAddParsedObject* clone = dynamic_cast<CfgAddParsedObject*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // Both pointers being null would fail this check too, so it also guards the dereferences that
    // follow.
    ASSERT_NE(source->getSpanList(), clone->getSpanList());
    // Separate outer lists are not enough, as they could still point at the same drives. This and
    // the next two checks compare the entries themselves.
    EXPECT_NE(source->getSpanList()->get(0)->get(0), clone->getSpanList()->get(0)->get(0));
    EXPECT_NE(source->getSizeList()->get(0), clone->getSizeList()->get(0));
    EXPECT_NE(source->getHotSpareList()->get(0), clone->getHotSpareList()->get(0));
    // The source goes before the contents are read, so what follows can come from the clone's own
    // memory and nothing else.
    source.reset();

    EXPECT_EQ((std::vector<std::string>{"32:0 32:1 32:2", "32:3 32:4 32:5", ""}), spansText(clone->getSpanList()));
    // inner lists as large as their count; an empty one grows when used
    EXPECT_EQ(3u, clone->getSpanList()->get(0)->getCapacity());
    EXPECT_EQ(0u, clone->getSpanList()->get(2)->getCapacity());
    EXPECT_EQ((std::vector<u64>{kGb, 2 * kGb}), sizesOf(clone->getSizeList()));
    EXPECT_EQ("32:9", drivesText(clone->getHotSpareList()));
    EXPECT_EQ(1, clone->getForce());
    EXPECT_EQ(64, clone->stripSize);
    EXPECT_EQ(TOKEN_ADPCFGSPANADD, clone->getCommandId());

    // The constructor takes its values by position. The four between 50 and 128 are not compared
    // below; the rest are, from the raid level to adapter 4. Dedicated and enclosure affinity are
    // both set, a mix that none of the parsed lines above produces.
    CfgAutoParsedObject automatic(TOKEN_ADPCFGALLFREEDRV, 50, 0, 1, 0, 1, 128, 1, 2, 3, 1, 1, 0, 2, 6, 1, 1, 4);
    std::unique_ptr<ParsedObject> autoCopy(automatic.clone());
    CfgAutoParsedObject* autoClone = dynamic_cast<CfgAutoParsedObject*>(autoCopy.get());
    ASSERT_NE(autoClone, nullptr);
    EXPECT_EQ(nullptr, autoClone->getSpanList());
    EXPECT_EQ(nullptr, autoClone->getSizeList());
    EXPECT_EQ(nullptr, autoClone->getHotSpareList());
    // Collecting the fields as int compares them in one go, although their own types differ in
    // width.
    EXPECT_EQ((std::vector<int>{50, 128, 1, 2, 3, 1, 1, 0, 2, 6, 1, 1, 4}),
              (std::vector<int>{autoClone->raidLevel, autoClone->stripSize, autoClone->getSataOnly(),
                                autoClone->getSpanCount(), autoClone->getHspCount(), autoClone->getDedicated(),
                                autoClone->getEnclAffinity(), autoClone->getRevertible(), autoClone->encryptionType,
                                autoClone->getPowerSavePolicy(), autoClone->getPiFlag(), autoClone->getCache(),
                                autoClone->getAdapter()}));
}

} // namespace
