// The shared opening of the processors and the per-command rules of the loop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CpMgmt/CommandTraits.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/TokenCodes.h"
#include "parsers/controller/AdpCountParser.h"
#include "parsers/drives/PdInfoParsedObject.h"
#include "support/TestSupport.h"

namespace {

class OpeningTest : public testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

} // namespace

// A unit without a controller: legacy messages show 255, the object syntax shows controller 0.
TEST_F(OpeningTest, UnitWithoutControllerHasNoNumberAndNoManager) {
    CpController unit(nullptr, new AdpCountParsedObject(TOKEN_LDINFO));
    EXPECT_EQ(unitControllerNumber(&unit), ADAPTER_NONE);
    EXPECT_EQ(unitControllerNumber(nullptr), ADAPTER_NONE);
    EXPECT_EQ(ObCliRootCp::shownControllerNumber(&unit), 0);
    EXPECT_EQ(unitRaidManager(&unit), nullptr);

    testing::internal::CaptureStdout();
    EXPECT_EQ(requireRaidManager(&unit), nullptr);
    EXPECT_EQ(parsedAs<PdInfoParsedObject>(unit.getParsedObject(), &unit, "PdInfoParsedObject *"), nullptr);
    // Without a type text a wrong type is only answered with null.
    EXPECT_EQ(parsedAs<PdInfoParsedObject>(unit.getParsedObject()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nAdapter #255: Failed to get RM instance\n"
                                                      "Adapter #255: Dynamic cast failed on PdInfoParsedObject *.\n");
    EXPECT_EQ(parsedAs<AdpCountParsedObject>(unit.getParsedObject()), unit.getParsedObject());
}

// A second row for a command would never be read: the first row wins.
TEST(CommandTraits, OneRowPerCommandAndEveryRowHasATrait) {
    u32 count = 0;
    const CommandTraitsRow* rows = commandTraitsRows(&count);
    ASSERT_GT(count, 0u);
    std::set<u16> seen;
    for (u32 i = 0; i < count; ++i) {
        EXPECT_TRUE(seen.insert(rows[i].command).second) << "command " << rows[i].command;
        EXPECT_NE(rows[i].traits, 0u) << "command " << rows[i].command;
        EXPECT_EQ(commandTraits(rows[i].command), rows[i].traits);
    }
    EXPECT_EQ(commandTraits(TOKEN_LDINFO), 0u);
}
