// The no-data drive operations against the simulator: the opcode and mailbox each one sends (an erase
// pattern of 0 goes out as its default), and the state change's own rules (unchanged state sends
// nothing, 95 passes, other failures become -1).
#include <string>

#include "raid/PhysicalDevice.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::SimMachine;
using testsupport::statusFault;

namespace {

// Drive 8 (252:0, sequence number 1): its reference is 0x00010008.
constexpr u16 kDrive = 8;

// Describes one operation and the exact frame it must produce. The lambdas capture nothing, so
// they convert to plain function pointers, and each fixes its own arguments.
struct Frame {
    const char* name;
    int (*call)(PhysicalDevice*);
    u32 opcode;
    // Compared as text, so the digits must be upper case. Multi-byte values go out low byte first:
    // the reference 0x00010008 becomes 08000100, the device id 8 followed by the sequence number
    // 1.
    const char* mbox; // the 12 mailbox bytes as hex
};

TEST(PdOpsData, FramesOfTheNoDataOperations) {
    // Operation arguments follow the reference from byte 4: replaceMissing(0x0102, 3) adds 0201
    // and 03, and startErase(1, 9, 0) adds 01, 09 and the default 55. The locate pair differs, as
    // bytes 2 and 3 carry the argument (0x1234 as 3412) or zero instead of the sequence number.
    // Suspend and resume share an opcode and are told apart by byte 4, which is 0 or 1.
    const Frame frames[] = {
        {"offline", [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, kOpPdStateSet,
         "080001001000000000000000"},
        {"start rebuild", [](PhysicalDevice* p) { return p->startRebuild(); }, kOpPdRebuildStart,
         "080001000000000000000000"},
        {"stop rebuild", [](PhysicalDevice* p) { return p->stopRebuild(); }, kOpPdRebuildStop,
         "080001000000000000000000"},
        {"start clear", [](PhysicalDevice* p) { return p->startClear(); }, kOpPdClearStart,
         "080001000000000000000000"},
        {"stop clear", [](PhysicalDevice* p) { return p->stopClear(); }, kOpPdClearStop,
         "080001000000000000000000"},
        {"start locate", [](PhysicalDevice* p) { return p->startLocate(0x1234); }, kOpPdLocateStart,
         "080034120000000000000000"},
        {"stop locate", [](PhysicalDevice* p) { return p->stopLocate(); }, kOpPdLocateStop,
         "080000000000000000000000"},
        {"mark missing", [](PhysicalDevice* p) { return p->markMissing(); }, kOpPdMarkMissing,
         "080001000000000000000000"},
        {"replace missing", [](PhysicalDevice* p) { return p->replaceMissing(0x0102, 3); }, kOpPdReplaceMissing,
         "080001000201030000000000"},
        {"prepare for removal", [](PhysicalDevice* p) { return p->prepareForRemoval(); }, kOpPdSpinDown,
         "080001000000000000000000"},
        {"undo removal", [](PhysicalDevice* p) { return p->undoPrepareForRemoval(); }, kOpPdSpinUp,
         "080001000000000000000000"},
        {"suspend rebuild", [](PhysicalDevice* p) { return p->suspendRebuild(); }, kOpPdRebuildSuspend,
         "080001000000000000000000"},
        {"resume rebuild", [](PhysicalDevice* p) { return p->resumeRebuild(); }, kOpPdRebuildSuspend,
         "080001000100000000000000"},
        {"remove hot spare", [](PhysicalDevice* p) { return p->removeHotSpare(); }, kOpSpareRemove,
         "080001000000000000000000"},
        {"stop copyback", [](PhysicalDevice* p) { return p->stopCopyback(); }, kOpPdCopybackStop,
         "080001000000000000000000"},
        {"suspend copyback", [](PhysicalDevice* p) { return p->suspendCopyback(); }, kOpPdCopybackSuspend,
         "080001000000000000000000"},
        {"resume copyback", [](PhysicalDevice* p) { return p->resumeCopyback(); }, kOpPdCopybackSuspend,
         "080001000100000000000000"},
        {"secure erase", [](PhysicalDevice* p) { return p->secureErase(); }, kOpPdSecureErase,
         "080001000000000000000000"},
        {"forced secure erase", [](PhysicalDevice* p) { return p->secureEraseForced(); }, kOpPdSecureEraseForced,
         "080001000000000000000000"},
        {"erase, patterns given", [](PhysicalDevice* p) { return p->startErase(2, 0x0F, 0xF0); }, kOpPdEraseStart,
         "08000100020FF00000000000"},
        {"erase, default patterns", [](PhysicalDevice* p) { return p->startErase(0, 0, 0); }, kOpPdEraseStart,
         "0800010000AA550000000000"},
        {"erase, default pattern B", [](PhysicalDevice* p) { return p->startErase(1, 9, 0); }, kOpPdEraseStart,
         "080001000109550000000000"},
        {"stop erase", [](PhysicalDevice* p) { return p->stopErase(); }, kOpPdEraseStop,
         "080001000000000000000000"},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        // Every answer is refused, so the machine stays as it is and only the frame counts.
        SimMachine m(SimMachine::DefaultMachine{}, statusFault(f.opcode, 0x32, 1, -1));
        PhysicalDevice* pd = m.rm()->getPd(kDrive);
        ASSERT_NE(pd, nullptr);
        // Drops the commands sent while the machine was set up and the drive looked up, so the
        // counts below cover the operation alone.
        m.clearTrace();
        // The result is ignored because refusals are not reported alike: setFirmwareState turns
        // most failures into -1, while startCopyback, for one, returns the status itself.
        f.call(pd);
        // Must be an ASSERT, since front() on an empty list below would be undefined. A count of
        // one also shows that a refused command is not sent again.
        ASSERT_EQ(m.count(f.opcode), 1);
        EXPECT_EQ(m.fields(f.opcode, "mbox").front(), f.mbox);
        EXPECT_EQ(m.lengths(f.opcode).front(), 0u);
    }
}

// The copyback is sent by its source and names the destination first.
TEST(PdOpsData, CopybackNamesTheDestinationFirst) {
    SimMachine m(SimMachine::DefaultMachine{}, statusFault(kOpPdCopybackStart, 0x32, 1, -1));
    PhysicalDevice* source = m.rm()->getPd(kDrive);
    PhysicalDevice* destination = m.rm()->getPd(14);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    m.clearTrace();
    // The controller's status comes back unchanged, unlike the -1 of a failed state change.
    EXPECT_EQ(source->startCopyback(destination), 0x32);
    ASSERT_EQ(m.count(kOpPdCopybackStart), 1);
    // Two references in a row: 0E000100 is drive 14 with sequence number 1, the destination, and
    // 08000100 is drive 8, the source. Swapping them would name the wrong drive as the copy's
    // target.
    EXPECT_EQ(m.fields(kOpPdCopybackStart, "mbox").front(), "0E0001000800010000000000");
    EXPECT_EQ(m.lengths(kOpPdCopybackStart).front(), 0u);
}

// Drive 8 starts in state 0x18, so asking for 0x18 returns -1 with nothing sent, while asking for
// 0x10 sends one command whose answer decides the result.
TEST(PdOpsData, FirmwareStateResults) {
    struct Case {
        const char* name;
        u8 state;
        int answer; // -1: no fault
        int result;
        int sent;
        u16 cached;
    } cases[] = {
        {"the state it has", 0x18, -1, -1, 0, 0x18},
        {"JBOD conversion limit", 0x10, kFwStatusJbodConversionLimit, kFwStatusJbodConversionLimit, 1, 0x18},
        {"other failure", 0x10, 0x0C, -1, 1, 0x18},
        {"changed", 0x10, -1, 0, 1, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A negative answer installs no fault, so the simulator carries out the change itself;
        // otherwise the state command is answered with the given status.
        SimMachine m(SimMachine::DefaultMachine{}, c.answer < 0 ? "" : statusFault(kOpPdStateSet, c.answer, 1, -1));
        PhysicalDevice* pd = m.rm()->getPd(kDrive);
        ASSERT_NE(pd, nullptr);
        m.clearTrace();
        EXPECT_EQ(pd->setFirmwareState(c.state), c.result);
        EXPECT_EQ(m.count(kOpPdStateSet), c.sent);
        u16 state = 0;
        // Read back from the same object without a refresh: the drive must show 0x10 after an
        // accepted change and keep 0x18 after a refused one, so a failure never leaves a state the
        // controller did not take.
        EXPECT_EQ(pd->getFirmwareState(&state), 0);
        EXPECT_EQ(state, c.cached);
    }
}

} // namespace
