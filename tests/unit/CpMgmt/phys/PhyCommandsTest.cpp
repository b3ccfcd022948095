// The phy and drive-mapping commands of both syntaxes, with what reached the controller: the set commands
// a link-speed request sends (none for a refused one) and the defaults block a mapping change writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/phys/AdpPhySetLinkSpeedCp.h"
#include "CpMgmt/CmdPro/phys/PdMappingCp.h"
#include "CpMgmt/CmdPro/phys/PhyCp.h"
#include "CpMgmt/ObjectSyntaxMachine.h"
#include "parsers/phys/PdMappingParser.h"
#include "parsers/phys/PhySetLinkSpeedParser.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/MfcDefaultsBlock.h"

namespace {

using cpmgmttest::ObjectSyntaxMachineTest;

// Runs the object-syntax and legacy link-speed commands and the drive-mapping command against a
// simulated controller, and judges them by return value and by the packets in the trace. A test
// first edits the simulator's state, then clears the trace, runs one command and reads back what
// was sent. The order matters, since packets left from an earlier case would be counted with the
// new one. The 12G cases turn on one bit: this value is the 0x38 of the other cases less 0x20.
const unsigned kWithout12G = 0x18;

class PhyCommandsTest : public ObjectSyntaxMachineTest {
protected:
    void setDeviceInterface(unsigned bits) {
        testsupport::Json state = readState();
        state["controllers"][0]["info"]["deviceInterface"] = bits;
        writeState(state);
        clearTrace();
    }
    // Mailbox bytes 0 and 1 of each set command sent, as hex.
    std::vector<std::string> setCommands() const {
        std::vector<std::string> out;
        for (const std::string& mbox : fields(kOpPhySpeedSet, "mbox")) {
            // Four hex digits are two bytes, the phy number and then the speed code: phy 5 at 12
            // gives 0508, and phy 99, which is 0x63, at 3 gives 6302.
            out.push_back(mbox.substr(0, 4));
        }
        return out;
    }
};

TEST_F(PhyCommandsTest, ObjectSetSendsOneCommandPerPhyOrNone) {
    const struct {
        const char* what;
        const char* phy;
        ObjectMark mark; // ALL: pall
        const char* speed;
        unsigned deviceInterface;
        // -1 is a refusal by the command itself, with nothing sent; the 3 for phy 99 comes from
        // the firmware, so there the packet is still in the trace.
        int status;
        std::vector<std::string> sent;
    } cases[] = {
        {"3.00 on phy 0", "0", ObjectMark::NONE, "3.00", 0x38, 0, {"0002"}},
        {"12 with SAS 12G", "5", ObjectMark::NONE, "12", 0x38, 0, {"0508"}},
        {"0 is no limit", "1", ObjectMark::NONE, "0", 0x38, 0, {"0100"}},
        {"a phy the table lacks is the firmware's to refuse", "99", ObjectMark::NONE, "3", 0x38, 3, {"6302"}},
        {"1.55 is no rate", "0", ObjectMark::NONE, "1.55", 0x38, -1, {}},
        {"3.5 is no rate", "0", ObjectMark::NONE, "3.5", 0x38, -1, {}},
        {"12 without SAS 12G", "0", ObjectMark::NONE, "12", kWithout12G, -1, {}},
        {"6 without SAS 12G", "0", ObjectMark::NONE, "6", kWithout12G, 0, {"0004"}},
        {"a phy no mailbox byte can name", "300", ObjectMark::NONE, "3", 0x38, -1, {}},
        {"phy 581 is one phy, absent", "581", ObjectMark::NONE, "1.5", 0x38, -1, {}},
        {"all phys", "581", ObjectMark::ALL, "1.5", 0x38, 0,
         {"0001", "0101", "0201", "0301", "0401", "0501", "0601", "0701"}},
    };
    // Numbers above 255 must not be cut to a byte: 300 would become phy 44 and 581 phy 69. Under
    // the ALL mark the 581 names no single phy, and one command goes to each of phys 0 to 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setDeviceInterface(c.deviceInterface);
        for (KeyValue* entry : entries) {
            delete entry;
        }
        entries.clear();
        command.getObjectList()->clear();
        command.setCommandId(TOKEN_SET);
        add(TOKEN_OBJ_PHY, c.phy, c.mark);
        add(TOKEN_PHY_LINK_SPEED, c.speed);
        sharedDetailedStatus()->Clear();
        sharedResponseData()->Clear();
        PhyCp cp(0);
        EXPECT_EQ(cp.process(unit, &command), c.status);
        EXPECT_EQ(setCommands(), c.sent);
    }
}

TEST_F(PhyCommandsTest, LegacySetRefusesBeforeSending) {
    const struct {
        const char* what;
        u8 phy;
        u8 code;
        unsigned deviceInterface;
        int result;
        // Codes 3 and 16 are refused without asking the controller (0 reads); for 0 and 8 the
        // controller information is read once, and 8 is then refused if the 12G bit is missing.
        int infoReads;
        std::vector<std::string> sent;
    } cases[] = {
        {"code 3", 2, 3, 0x38, -1, 0, {}},
        {"code 16", 2, 16, 0x38, -1, 0, {}},
        {"code 8 without SAS 12G", 2, 8, kWithout12G, -1, 1, {}},
        {"code 8 with SAS 12G", 2, 8, 0x38, 0, 1, {"0208"}},
        {"code 0", 3, 0, kWithout12G, 0, 1, {"0300"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setDeviceInterface(c.deviceInterface);
        AdpPhySetLinkSpeedParsedObject po(TOKEN_PHYSETLINKSPEED, c.phy, c.code, 0);
        AdpPhySetLinkSpeedCp cp;
        testing::internal::CaptureStdout();
        EXPECT_EQ(cp.process(unit, &po), c.result);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(count(kOpCtrlInfoRead), c.infoReads);
        EXPECT_EQ(setCommands(), c.sent);
    }
}

// 1.549 comes down to 1.5, while 1.55 and 2.99, which would round up to 1.6 and 3.0, give
// Not_Valid. 3.5 passes here as well-formed text, although process() refuses it as a rate.
TEST(PhyCpTest, LinkSpeedIsNormalisedToOneDecimal) {
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"3", "3.0"},          {"12", "12.0"},        {"0", "0.0"},    {"3.0", "3.0"},
        {"3.00", "3.0"},       {"1.50", "1.5"},       {"6.01", "6.0"}, {"1.549", "1.5"},
        {"1.55", "Not_Valid"}, {"2.99", "Not_Valid"}, {"3.5", "3.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhyCp::normalisedLinkSpeed(c.typed), c.text) << c.typed;
    }
}

// The change writes back the block it read, only the mapping byte changed.
TEST_F(PhyCommandsTest, MappingChangeKeepsTheRestOfTheDefaults) {
    testsupport::Json state = readState();
    // Values are planted so that a block built from zeros, instead of read from the controller,
    // would differ in the comparison at the end.
    state["controllers"][0]["mfcDefaults"] = {{"flushTime", 9}, {"smartMode", 1}, {"spinDownTime", 45}};
    writeState(state);
    MfcDefaultsBlock before{};
    ASSERT_EQ(dcmd(0, kOpMfcDefaultsRead, wire::kDirFromDevice, &before, sizeof before), 0);
    clearTrace();
    PdMappingParsedObject po(TOKEN_DIRECTPDMAPPING, TOKEN_ENABLE, 0);
    PdMappingCp cp;
    testing::internal::CaptureStdout();
    EXPECT_EQ(cp.process(unit, &po), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(kOpMfcDefaultsWrite), 1);
    MfcDefaultsBlock after{};
    ASSERT_EQ(dcmd(0, kOpMfcDefaultsRead, wire::kDirFromDevice, &after, sizeof after), 0);
    EXPECT_EQ(after.directPdMapping, 1);
    // The one byte meant to change is put back, so the comparison covers the whole block and fails
    // on a difference in any other byte.
    after.directPdMapping = before.directPdMapping;
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

} // namespace
