// The -CfgClr and -CfgLdDel / -CfgVelotierDel lines as the command manager parses them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parsers/config/AdpCfgClrParsedObject.h"
#include "parsers/config/CfgClrParser.h"
#include "parsers/config/CfgSaveRestoreParser.h"
#include "parsers/config/CfgSaveRestorePo.h"
#include "parsers/config/LdDelParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::idsOf;
using fwtest::ParsedLine;

namespace {

// The line's one parsed object as PO; null when the line gives anything else.
template <class PO> PO* onlyObject(const ParsedLine& p) {
    // The size is tested before get(0), so an empty list is not indexed. A wrong object type ends
    // the same way, as dynamic_cast gives null, so one ASSERT_NE in the caller covers every
    // failure.
    if (!p.parsed || p.objects == nullptr || p.objects->size() != 1) {
        return nullptr;
    }
    return dynamic_cast<PO*>(p.objects->get(0));
}

// A copy of the line's one object, which then goes: the copy must own what it holds.
std::unique_ptr<ParsedObject> copyOutliving(ParsedLine& p) {
    // The clone has to be made before the delete, as it reads the original.
    std::unique_ptr<ParsedObject> copy(p.objects->get(0)->clone());
    delete p.objects->get(0);
    // Taking the entry out keeps the list from holding a deleted object. A pointer the caller
    // fetched from the list earlier dangles from here on, so checks after this call must go
    // through the returned copy.
    p.objects->remove(0);
    return copy;
}

} // namespace

// The vectors are compared whole, so the order in which getTokens lists its ids counts as well as
// the ids themselves.
TEST(CfgLifeParsers, CommandTokensServed) {
    EXPECT_EQ(idsOf(CfgClrParser::getTokens()), std::vector<int>{TOKEN_ADPCFGCLR});
    EXPECT_EQ(idsOf(LdDelParser::getTokens()), (std::vector<int>{TOKEN_LDDEL, TOKEN_CFGVELOTIERDEL}));
    EXPECT_EQ(idsOf(CfgSaveRestoreParser::getTokens()), (std::vector<int>{TOKEN_ADPCFGSAVE, TOKEN_ADPCFGRESTORE}));
}

TEST(CfgClrParser, ForceAndOneObjectPerAdapter) {
    // -aALL is not expanded: it gives a single object with adapter 252, while -a0,1 gives two
    // objects, 0 and then 1, both carrying the force flag.
    struct Case {
        const char* line;
        std::vector<int> adapters;
        int force;
    } cases[] = {
        {"-CfgClr -aALL", {252}, 0},
        {"-CfgClr -Force -a0,1", {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        ASSERT_NE(p.objects, nullptr);
        std::vector<int> adapters;
        for (u32 i = 0; i < p.objects->size(); ++i) {
            auto* po = dynamic_cast<AdpCfgClrParsedObject*>(p.objects->get(i));
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), TOKEN_ADPCFGCLR);
            EXPECT_EQ(po->getForce(), c.force);
            adapters.push_back(po->getAdapter());
        }
        // This comparison also checks how many objects there are. An empty list would skip the
        // loop above and fail here, because each case expects at least one adapter.
        EXPECT_EQ(adapters, c.adapters);
    }
}

TEST(LdDelParser, ListAllFlagForceAndCommand) {
    // -LALL becomes a one-entry list holding 64, with the all flag set. In -L1,64 the 64 comes
    // second, so the flag stays 0 and both numbers remain in the list.
    struct Case {
        const char* line;
        u16 command;
        std::vector<int> lds;
        int all;
        int force;
        int adapter;
    } cases[] = {
        {"-CfgLdDel -LALL -aALL", TOKEN_LDDEL, {64}, 1, 0, 252},
        {"-CfgLdDel -L0,2,5 -Force -a0", TOKEN_LDDEL, {0, 2, 5}, 0, 1, 0},
        {"-CfgLdDel -L1,64 -a0", TOKEN_LDDEL, {1, 64}, 0, 0, 0}, // only the first entry decides
        {"-CfgVelotierDel -L3 -a1", TOKEN_CFGVELOTIERDEL, {3}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        auto* po = onlyObject<LdDelParsedObject>(p);
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getCommandId(), c.command);
        std::vector<int> lds;
        for (u8 i = 0; i < po->getLdCount(); ++i) {
            lds.push_back(po->getLd(i));
        }
        EXPECT_EQ(lds, c.lds);
        EXPECT_EQ(po->isAll(), c.all);
        EXPECT_EQ(po->getForce(), c.force);
        EXPECT_EQ(po->getAdapter(), c.adapter);
        // a copy owns its own list
        std::unique_ptr<ParsedObject> copy = copyOutliving(p);
        // The original is deleted by now and po dangles, so the reads below go through kept. The
        // cast also shows that clone() gives the derived class and not a bare ParsedObject.
        auto* kept = dynamic_cast<LdDelParsedObject*>(copy.get());
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getLdCount(), c.lds.size());
        // Reading entry 0 relies on each case naming at least one drive number.
        EXPECT_EQ(kept->getLd(0), c.lds[0]);
    }
}

TEST(CfgSaveRestoreParser, CommandFileAndAdapter) {
    // The short and the Adp spelling of a command give the same id: -CfgSave and -AdpCfgSave both
    // end as TOKEN_ADPCFGSAVE. The file name is handed on as typed, path included.
    struct Case {
        const char* line;
        u16 command;
        const char* file;
        int adapter;
    } cases[] = {
        {"-CfgSave -f backup -a0", TOKEN_ADPCFGSAVE, "backup", 0},
        {"-AdpCfgSave -f cfg.bin -a2", TOKEN_ADPCFGSAVE, "cfg.bin", 2},
        {"-CfgRestore -f backup -a1", TOKEN_ADPCFGRESTORE, "backup", 1},
        {"-AdpCfgRestore -f /tmp/c.bin -a1", TOKEN_ADPCFGRESTORE, "/tmp/c.bin", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        auto* po = onlyObject<CfgSaveRestorePo>(p);
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getCommandId(), c.command);
        EXPECT_EQ(po->getFileName(), c.file);
        EXPECT_EQ(po->getAdapter(), c.adapter);
        // a copy keeps its own file name
        std::unique_ptr<ParsedObject> copy = copyOutliving(p);
        auto* kept = dynamic_cast<CfgSaveRestorePo*>(copy.get());
        ASSERT_NE(kept, nullptr);
        // The object that was parsed is gone here, so a copy that merely shared its name buffer
        // would be reading freed memory.
        EXPECT_EQ(kept->getFileName(), c.file);
    }
}
