// The "all" words of the legacy lists (-LALL, -ConnectorAll) are marked beside the numbers; a typed 64 or
// 255 is one object like any other number, and a number beyond a byte is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsers/events/AdpEventLogPo.h"
#include "parsers/config/CfgSSCDParser.h"
#include "parsers/config/LdDelParser.h"
#include "parsers/LdParsedObject.h"
#include "parsers/phys/MuxModeParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::ParsedLine;

namespace {

struct Selection {
    std::vector<int> entries;
    bool all;
};

std::vector<int> entriesOf(List<unsigned char>* list) {
    std::vector<int> out;
    for (u32 i = 0; list && i < list->size(); ++i) {
        out.push_back(list->get(i));
    }
    return out;
}

// The list of the first parsed object and whether it names every object.
Selection selectionOf(ParsedObject* po) {
    if (auto* del = dynamic_cast<LdDelParsedObject*>(po)) {
        EXPECT_EQ(del->isAll() != 0, del->namesAllLds());
        return {entriesOf(del->getLdList()), del->namesAllLds()};
    }
    if (auto* ld = dynamic_cast<LdParsedObject*>(po)) {
        return {entriesOf(ld->getLdList()), ld->namesAllLds()};
    }
    if (auto* events = dynamic_cast<AdpEventLogPo*>(po)) {
        return {std::vector<int>(events->getLdList().begin(), events->getLdList().end()), events->namesAllLds()};
    }
    if (auto* ssc = dynamic_cast<CfgSSCDAddParsedObject*>(po)) {
        return {entriesOf(ssc->getLdList()), ssc->getLdList()->startsWithAll()};
    }
    if (auto* mux = dynamic_cast<MuxModeParsedObject*>(po)) {
        std::vector<int> out;
        for (u8 i = 0; i < mux->getMuxCount(); ++i) {
            out.push_back(mux->getMux(i));
        }
        return {out, mux->namesAllConnectors()};
    }
    ADD_FAILURE() << "no selection list";
    return {{}, false};
}

} // namespace

TEST(SelectionMarkParsers, AllWordMarkedTypedNumberNot) {
    struct Case {
        const char* line;
        std::vector<int> entries;
        bool all;
    } cases[] = {
        {"-LDInfo -LALL -a0", {64}, true},
        {"-LDInfo -L64 -a0", {64}, false},
        {"-LDInfo -L0,64 -a0", {0, 64}, false},
        {"-CfgLdDel -LALL -a0", {64}, true},
        {"-CfgLdDel -L64 -a0", {64}, false},
        {"-AdpEventLog -GetCCIncon -f cc.log -LALL -a0", {64}, true},
        {"-AdpEventLog -GetCCIncon -f cc.log -L64 -a0", {64}, false},
        {"-Velotier -assign -LALL -a0", {64}, true},
        {"-Velotier -assign -L64 -a0", {64}, false},
        {"-AdpGetConnectorMode -ConnectorAll -a0", {255}, true},
        {"-AdpGetConnectorMode -Connector255 -a0", {255}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), 1u);
        Selection s = selectionOf(p.objects->get(0));
        EXPECT_EQ(s.entries, c.entries);
        EXPECT_EQ(s.all, c.all);
        // Each controller's copy keeps the mark.
        ParsedObject* copy = p.objects->get(0)->clone();
        EXPECT_EQ(selectionOf(copy).all, c.all);
        delete copy;
    }
}

// Cut to a byte, 320 would be 64 and 300 would be 44: refused like in the other -L readers.
TEST(SelectionMarkParsers, VelotierNumbersBeyondAByteAreRefused) {
    for (const char* line : {"-Velotier -assign -L320 -a0", "-Velotier -remove -L300 -a0"}) {
        ParsedLine p(line);
        ASSERT_TRUE(p.parsed) << line;
        EXPECT_EQ(p.objects, nullptr) << line;
    }
}
