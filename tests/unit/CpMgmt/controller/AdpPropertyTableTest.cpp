// The plain controller properties: each row's setter and getter reach the same field of the controller,
// and each message and set text takes the arguments its row hands it.
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/controller/AdpPropertyTable.h"
#include "core/Messages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"

using testsupport::SimMachine;

namespace {

// The conversions of a printf format in order ("d", "ld", "s"), "%%" left out.
std::vector<std::string> conversions(const char* format) {
    std::vector<std::string> out;
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%') {
            continue;
        }
        if (*++p == '%') {
            continue;
        }
        std::string spec;
        while (*p == 'l') {
            spec += *p++;
        }
        spec += *p;
        out.push_back(spec);
    }
    return out;
}

std::string valueConversion(PropertyWords words) {
    return words == W_NUMBER ? "d" : words == W_NUMBER_LONG ? "ld" : "s";
}

Adapter* freshAdapter(SimMachine& sim) {
    RaidManager* manager = sim.rm();
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->refresh() != 0 || manager->getAdapter(&adapter) != 0) {
        return nullptr;
    }
    return adapter;
}

} // namespace

TEST(AdpPropertyTable, MessagesTakeTheAdapterAndTheValue) {
    ASSERT_GT(plainPropertyCount(), 0u);
    for (u32 i = 0; i < plainPropertyCount(); ++i) {
        const PlainProperty& p = plainProperties()[i];
        SCOPED_TRACE(p.id);
        const char* format = findMessageFormat(p.getMessage);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(conversions(format), (std::vector<std::string>{"d", valueConversion(p.getWords)})) << format;
        EXPECT_NE(p.getWords, W_NUMBER_LONG);
        if (p.set) {
            EXPECT_EQ(conversions(p.setText), std::vector<std::string>{valueConversion(p.setWords)}) << p.setText;
        }
        EXPECT_EQ(findPlainProperty(p.id), &p) << "one row per property";
    }
}

// Each settable row, its value turned over (0 and 1 fit every field): a later read of the written block
// sees the new value.
TEST(AdpPropertyTable, SetterAndGetterShareTheirField) {
    SimMachine sim;
    ASSERT_NE(sim.controller(), nullptr);
    for (u32 i = 0; i < plainPropertyCount(); ++i) {
        const PlainProperty& p = plainProperties()[i];
        if (!p.set) {
            continue;
        }
        SCOPED_TRACE(p.id);
        Adapter* adapter = freshAdapter(sim);
        ASSERT_NE(adapter, nullptr);
        u32 before = 0;
        ASSERT_EQ(p.get(adapter, &before), 0);
        u32 wanted = before == 1 ? 0 : 1;
        u32 passed = 0;
        ASSERT_EQ(adapter->beginCtrlPropUpdate(), 0);
        ASSERT_EQ(p.set(adapter, wanted, &passed), 0);
        EXPECT_EQ(passed, wanted);
        ASSERT_EQ(adapter->endCtrlPropUpdate(), 0);
        adapter = freshAdapter(sim);
        ASSERT_NE(adapter, nullptr);
        u32 after = 0;
        ASSERT_EQ(p.get(adapter, &after), 0);
        EXPECT_EQ(after, wanted);
    }
}
