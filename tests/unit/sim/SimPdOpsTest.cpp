// The simulator's drive operations through the tool's data layer: each command's refusals (which
// change nothing), its state changes, the virtual-drive states derived from the rows, the rebuild,
// clear, copyback and erase progress, and the instant secure erase.
#include <functional>
#include <string>

#include "raid/PhysicalDevice.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/PdProgressBlock.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

// The default machine (252:0-1 RAID 1 VD 0, 252:2-4 RAID 5 VD 1, 252:5 spare, 252:6-11 unconfigured
// good) or a fixture, with an edit of its controller.
struct Machine : SimMachine {
    // The order matters: the fixture and the edit are on file before discover(), so the data layer
    // starts from the edited state, and clearTrace() comes last, so the trace begins with the
    // test's own commands. An empty fixture name picks the default machine.
    explicit Machine(const std::string& fixture, const std::function<void(Json&)>& edit = nullptr)
        : SimMachine(Blank{}) {
        useFixture(fixture.empty() ? "default-machine.json" : fixture);
        if (edit) {
            Json doc = readState();
            edit(doc["controllers"][0]);
            writeState(doc);
        }
        discover();
        clearTrace();
    }
    // The state file is read again on each call, so a copy taken before an operation can be
    // compared with one taken after it.
    Json ctrl() { return readState()["controllers"][0]; }
    PhysicalDevice* pd(u16 deviceId) { return rm()->getPd(deviceId); }
};

// Device ids of slots 0-11 are 8-19.
constexpr u16 slot(int n) {
    // Slot 6 is device 14, the state holds it at drives[6], and a drive reference carries it as
    // 0x000E in its low half.
    return u16(8 + n);
}

// Just the drive's own state is set. The virtual drive above it keeps what the fixture says, so a
// case that needs it degraded or offline has to set that as well.
void offline(Json& c, int n) {
    c["drives"][n]["state"] = "Offline";
}

// One operation on one drive. The edit is applied before discovery, and a null edit or check is
// skipped.
struct Case {
    const char* name;
    const char* fixture;
    std::function<void(Json&)> edit;
    u16 drive;
    std::function<int(PhysicalDevice*)> op;
    int status;
    std::function<void(const Json&)> check; // the controller after a success
};

// Each case builds its own machine, so no case depends on what another one left behind. A drive
// that is not found ends the whole run, since the fatal assertion returns from this function.
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.fixture, c.edit);
        // Taken after discovery, so the comparison covers nothing but the operation itself.
        const Json before = m.ctrl();
        PhysicalDevice* pd = m.pd(c.drive);
        ASSERT_NE(pd, nullptr);
        EXPECT_EQ(c.op(pd), c.status);
        // The whole controller is compared, with its arrays, virtual drives, spares and events, so
        // a refused command may not leave even an event or a raised sequence number.
        if (c.status != 0) {
            EXPECT_EQ(m.ctrl(), before) << "a refusal changes nothing";
        } else if (c.check) {
            c.check(m.ctrl());
        }
    }
}

int rebuild(PhysicalDevice* p) {
    return p->startRebuild();
}

// The numbers passed are the firmware states the case names spell out: 0x10 offline, 0x18 online,
// 0x40 JBOD, 0x00 unconfigured good. Virtual-drive states run from 0 offline over 1 partially
// degraded and 2 degraded to 3 optimal. A refused setFirmwareState() gives -1, not a firmware
// status as the other operations do.
TEST(SimPdOps, StateChangesAndTheVirtualDrives) {
    runCases({
        {"offline of an online drive degrades its RAID 1", "", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][0]["state"], "Offline");
             // A state change raises the drive's sequence number from 1 to 2. The number is the
             // high half of a drive reference, so a reference taken before the change no longer
             // matches.
             EXPECT_EQ(c["drives"][0]["seq"], 2);
             EXPECT_EQ(c["vds"][0]["state"], 2);
             // Virtual drive 1 has no row on this drive, so no state may be written to it. The
             // test uses count() because operator[] on a const Json requires the member to exist.
             EXPECT_EQ(c["vds"][1].count("state"), 0u);
         }},
        {"the second row of a RAID 1 takes it offline", "", [](Json& c) { offline(c, 0); }, slot(1),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, 0,
         [](const Json& c) { EXPECT_EQ(c["vds"][0]["state"], 0); }},
        {"one row of a RAID 6 partially degrades it", "", [](Json& c) { c["vds"][1]["raidLevel"] = 6; }, slot(2),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, 0,
         [](const Json& c) { EXPECT_EQ(c["vds"][1]["state"], 1); }},
        {"one row of a RAID 0 takes it offline", "", [](Json& c) { c["vds"][1]["raidLevel"] = 0; }, slot(2),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, 0,
         [](const Json& c) { EXPECT_EQ(c["vds"][1]["state"], 0); }},
        {"online again makes it optimal", "", [](Json& c) { offline(c, 0); c["vds"][0]["state"] = 2; }, slot(0),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x18); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][0]["state"], "Online");
             EXPECT_EQ(c["vds"][0]["state"], 3);
         }},
        {"online of an unconfigured drive", "", nullptr, slot(6),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x18); }, -1, nullptr},
        {"JBOD of an unconfigured drive", "", nullptr, slot(6),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x40); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6]["state"], "JBOD"); }},
        {"unconfigured good of a JBOD drive", "pd-jbod.json", nullptr, slot(6),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x00); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6]["state"], "UGood"); }},
        {"offline of the hot spare", "", nullptr, slot(5),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, -1, nullptr},
        {"online of a rebuilding drive ends the rebuild", "pd-rebuilding.json", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x18); }, 0,
         [](const Json& c) {
             // Forcing the drive online has to clear the progress record too, or the drive would
             // be online and rebuilding at once.
             EXPECT_EQ(c["drives"][0]["progress"]["active"], 0);
             EXPECT_EQ(c["vds"][0]["state"], 3);
         }},
    });
}

// In progress.active, 1 stands for a rebuild and 4 for a clear. A busy drive refuses a locate with
// a status that names the running operation, while the other refusals here give the general
// wrong-state status or -1.
TEST(SimPdOps, RebuildClearAndBusyDrives) {
    runCases({
        {"rebuild of an offline row", "", [](Json& c) { offline(c, 0); }, slot(0), rebuild, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][0]["state"], "Rebuild");
             EXPECT_EQ(c["drives"][0]["progress"]["active"], 1);
             EXPECT_EQ(c["drives"][0]["progress"]["rebuildProgress"], 0);
         }},
        {"rebuild of an unconfigured drive", "", nullptr, slot(6), rebuild, kFwStatusWrongState, nullptr},
        {"rebuild under an offline virtual drive", "",
         [](Json& c) {
             // Both edits are needed: with the drive alone offline this would be the first case
             // again, where the rebuild starts.
             offline(c, 0);
             c["vds"][0]["state"] = 0;
         },
         slot(0), rebuild, kFwStatusWrongState, nullptr},
        {"stop of no rebuild", "", [](Json& c) { offline(c, 0); }, slot(0),
         [](PhysicalDevice* p) { return p->stopRebuild(); }, kFwStatusWrongState, nullptr},
        {"stop of a rebuild", "pd-rebuilding.json", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->stopRebuild(); }, 0,
         [](const Json& c) {
             // A stopped rebuild leaves the drive's data incomplete, so it goes back to Offline
             // and not to Online.
             EXPECT_EQ(c["drives"][0]["state"], "Offline");
             EXPECT_EQ(c["drives"][0]["progress"]["active"], 0);
         }},
        {"suspend of a rebuild", "pd-rebuilding.json", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->suspendRebuild(); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][0]["progress"]["suspended"], 1); }},
        {"locate of a rebuilding drive", "pd-rebuilding.json", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->startLocate(0); }, kFwStatusRebuildRunning, nullptr},
        {"clear of an online drive", "", nullptr, slot(0), [](PhysicalDevice* p) { return p->startClear(); },
         kFwStatusWrongState, nullptr},
        {"clear of an unconfigured drive", "", nullptr, slot(6), [](PhysicalDevice* p) { return p->startClear(); },
         0, [](const Json& c) { EXPECT_EQ(c["drives"][6]["progress"]["active"], 4); }},
        {"JBOD of a drive being cleared", "", [](Json& c) { c["drives"][6]["progress"]["active"] = 4; }, slot(6),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x40); }, -1, nullptr},
        {"locate of a drive being cleared", "", [](Json& c) { c["drives"][6]["progress"]["active"] = 4; },
         slot(6), [](PhysicalDevice* p) { return p->startLocate(0); }, kFwStatusDriveClearing, nullptr},
        {"locate", "", nullptr, slot(6), [](PhysicalDevice* p) { return p->startLocate(0); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6]["locate"], true); }},
    });
}

TEST(SimPdOps, MissingRowsRemovalAndSpares) {
    // Gives back a closure that holds the array and row by value, because it runs later, inside
    // runCases(), when this call's parameters are gone.
    auto replace = [](u16 array, u8 row) {
        return [array, row](PhysicalDevice* p) { return p->replaceMissing(array, row); };
    };
    // Array 1 has rows 0 to 2 and the fixture leaves row 2 missing. So row 3 is the first past the
    // end, row 0 still has its drive, and array 5 does not exist: each refusal is reached with the
    // rest of the request in order.
    runCases({
        {"mark missing of an offline row", "", [](Json& c) { offline(c, 4); }, slot(4),
         [](PhysicalDevice* p) { return p->markMissing(); }, 0,
         [](const Json& c) {
             // Array 1 holds slots 2 to 4 in rows 0 to 2, so slot 4 is row 2. The value 65535
             // (0xFFFF) in place of a device id marks the row as missing, and the drive that held
             // it is free again.
             EXPECT_EQ(c["arrays"][1]["drives"][2], 65535);
             EXPECT_EQ(c["drives"][4]["state"], "UGood");
             EXPECT_EQ(c["vds"][1]["state"], 2);
         }},
        {"mark missing of an online row", "", nullptr, slot(4), [](PhysicalDevice* p) { return p->markMissing(); },
         kFwStatusWrongState, nullptr},
        {"replace into the missing row", "pd-missing-row.json", nullptr, slot(6), replace(1, 2), 0,
         [](const Json& c) {
             // Device 14 takes the row but is Offline: it holds none of the array's data yet, and
             // replacing does not start the rebuild.
             EXPECT_EQ(c["arrays"][1]["drives"][2], 14);
             EXPECT_EQ(c["drives"][6]["state"], "Offline");
         }},
        {"replace by an online drive", "pd-missing-row.json", nullptr, slot(0), replace(1, 2), kFwStatusWrongState,
         nullptr},
        {"replace into an unknown array", "pd-missing-row.json", nullptr, slot(6), replace(5, 2),
         kFwStatusArrayUnknown, nullptr},
        {"replace past the rows", "pd-missing-row.json", nullptr, slot(6), replace(1, 3), kFwStatusRowOutOfRange,
         nullptr},
        {"replace into a row with a drive", "pd-missing-row.json", nullptr, slot(6), replace(1, 0),
         kFwStatusRowNotMissing, nullptr},
        {"replace by a smaller drive", "pd-missing-row.json", nullptr, slot(10), replace(1, 2),
         kFwStatusSizeOutOfRange, nullptr},
        {"removal of an array member", "", nullptr, slot(0), [](PhysicalDevice* p) { return p->prepareForRemoval(); },
         kFwStatusWrongState, nullptr},
        {"removal of an unconfigured drive", "", nullptr, slot(6),
         [](PhysicalDevice* p) { return p->prepareForRemoval(); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][6]["disabledForRemoval"], true);
             EXPECT_EQ(c["drives"][6]["powerState"], 1);
         }},
        {"undo of no removal", "", nullptr, slot(6), [](PhysicalDevice* p) { return p->undoPrepareForRemoval(); },
         kFwStatusWrongState, nullptr},
        {"removing no spare", "", nullptr, slot(6), [](PhysicalDevice* p) { return p->removeHotSpare(); },
         kFwStatusWrongState, nullptr},
        {"removing the spare", "", nullptr, slot(5), [](PhysicalDevice* p) { return p->removeHotSpare(); }, 0,
         [](const Json& c) { EXPECT_TRUE(c["spares"].empty()); }},
    });
}

TEST(SimPdOps, StaleAndUnknownReferences) {
    Machine m("");
    // A reference is the sequence number in the high half and the device id in the low half. This
    // one names device 8 with number 2 while the drive is still at 1. It is sent as a raw command
    // because the case needs a reference that does not fit the drive.
    EXPECT_EQ(m.dcmd(0, kOpPdRebuildStart, wire::kDirNone, nullptr, 0, 0x00020008u), kFwStatusStaleDriveRef);
    // The low half 0x63 is device 99, and the machine's slots end at device 19.
    EXPECT_EQ(m.dcmd(0, kOpPdRebuildStart, wire::kDirNone, nullptr, 0, 0x00010063u), kFwStatusNoDevice);
}

TEST(SimPdOps, RebuildEndsOnlineAtItsEnd) {
    Machine m("pd-rebuilding.json");
    // The step is a percentage added by a progress read, so 100 takes the rebuild to its end in a
    // single read. It belongs to the library part of the state, not to a controller.
    m.mergePatch({{"library", {{"progressStep", 100}}}});
    PhysicalDevice* pd = m.pd(slot(0));
    ASSERT_NE(pd, nullptr);
    PdProgressBlock b{};
    ASSERT_EQ(pd->getProgress(&b), 0);
    EXPECT_EQ(b.rebuildProgress, 65535);
    // The mask leaves other operations out of the comparison. The answer still shows the rebuild
    // running, although the same read has already recorded its end in the state.
    EXPECT_EQ(b.active & kPdOpRebuild, kPdOpRebuild) << "the read that reaches the end answers it running";
    // The state has to be read after getProgress(), since that read is what puts the drive online
    // and makes the virtual drive optimal.
    const Json c = m.ctrl();
    EXPECT_EQ(c["drives"][0]["state"], "Online");
    EXPECT_EQ(c["drives"][0]["progress"]["active"], 0);
    EXPECT_EQ(c["vds"][0]["state"], 3);
}

// A copyback from drive 8 (VD 0) to drive 14 recorded as started.
void copying(Json& c) {
    c["drives"][6]["state"] = "Copyback";
    c["drives"][6]["copyback"] = {{"source", 8}, {"progress", 0}, {"elapsed", 0}, {"suspended", false}};
}

// The call is made on the source and takes the destination, which is fixed here to slot 6, device
// 14.
int copyTo14(Machine& m, PhysicalDevice* source) {
    return source->startCopyback(m.pd(slot(6)));
}

TEST(SimPdOps, CopybackStartRefusals) {
    // Hides the outer Case: a copyback needs two drives, and since every case is refused there is
    // no check. In the case of a source already copied, the destination is slot 7 and not slot 6,
    // so the running copyback of the source is the one reason to refuse.
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        u16 source;
        u16 destination;
        int status;
    } cases[] = {
        {"an online destination", nullptr, slot(0), slot(1), kFwStatusWrongState},
        {"an unconfigured source", nullptr, slot(7), slot(6), kFwStatusWrongState},
        {"the hot spare as destination", nullptr, slot(0), slot(5), kFwStatusWrongState},
        {"a source already copied", copying, slot(0), slot(7), kFwStatusWrongState},
        {"a destination being erased", [](Json& c) { c["drives"][6]["erase"] = {{"mode", 0}}; }, slot(0), slot(6),
         kFwStatusWrongState},
        {"an offline source", [](Json& c) { offline(c, 0); }, slot(0), slot(6), kFwStatusWrongState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m("", c.edit);
        const Json before = m.ctrl();
        ASSERT_NE(m.pd(c.source), nullptr);
        EXPECT_EQ(m.pd(c.source)->startCopyback(m.pd(c.destination)), c.status);
        EXPECT_EQ(m.ctrl(), before) << "a refusal changes nothing";
    }
    Machine m("");
    // The first mailbox word is the destination and the second the source. Here device 14 is named
    // correctly and device 8 with number 2 instead of 1, so the source's reference is the stale
    // one.
    EXPECT_EQ(m.dcmd(0, kOpPdCopybackStart, wire::kDirNone, nullptr, 0, 0x0001000Eu, 0x00020008u),
              kFwStatusStaleDriveRef);
    // Now the source is right and the destination is device 99, which does not exist.
    EXPECT_EQ(m.dcmd(0, kOpPdCopybackStart, wire::kDirNone, nullptr, 0, 0x00010063u, 0x00010008u),
              kFwStatusNoDevice);
}

TEST(SimPdOps, CopybackIsRecordedOnTheDestination) {
    Machine m("");
    ASSERT_EQ(copyTo14(m, m.pd(slot(0))), 0);
    const Json c = m.ctrl();
    EXPECT_EQ(c["drives"][6]["state"], "Copyback");
    EXPECT_EQ(c["drives"][6]["copyback"]["source"], 8);
    EXPECT_EQ(c["drives"][6]["copyback"]["progress"], 0);
    // Starting a copyback changes both drives, so both sequence numbers go from 1 to 2 and earlier
    // references to either one no longer match.
    EXPECT_EQ(c["drives"][6]["seq"], 2);
    EXPECT_EQ(c["drives"][0]["seq"], 2);
    EXPECT_EQ(c["arrays"][0]["drives"], Json::array({8, 9})) << "the source keeps its row until the end";
}

// Stop, suspend and resume are sent to either end of the copyback, and the effect is checked on
// the destination's record in each case.
TEST(SimPdOps, CopybackStopSuspendAndResume) {
    auto suspend = [](PhysicalDevice* p) { return p->suspendCopyback(); };
    auto resume = [](PhysicalDevice* p) { return p->resumeCopyback(); };
    auto stop = [](PhysicalDevice* p) { return p->stopCopyback(); };
    auto held = [](Json& c) {
        copying(c);
        c["drives"][6]["copyback"]["suspended"] = true;
    };
    runCases({
        {"stop of no copyback", "", nullptr, slot(6), stop, kFwStatusWrongState, nullptr},
        {"stop on the source", "", copying, slot(0), stop, 0,
         [](const Json& c) {
             // The stop was sent to the source, yet it is the destination that is released: it is
             // unconfigured good again and its record is gone, while device 8 keeps row 0.
             EXPECT_EQ(c["drives"][6]["state"], "UGood");
             EXPECT_EQ(c["drives"][6].count("copyback"), 0u);
             EXPECT_EQ(c["arrays"][0]["drives"], Json::array({8, 9}));
         }},
        {"suspend on the destination", "", copying, slot(6), suspend, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6]["copyback"]["suspended"], true); }},
        {"suspend of a suspended copyback", "", held, slot(6), suspend, kFwStatusWrongState, nullptr},
        {"resume on the source", "", held, slot(0), resume, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6]["copyback"]["suspended"], false); }},
        {"resume of a running copyback", "", copying, slot(6), resume, kFwStatusWrongState, nullptr},
        {"suspend of no copyback", "", nullptr, slot(0), suspend, kFwStatusWrongState, nullptr},
    });
}

TEST(SimPdOps, CopybackProgressAndItsEnd) {
    Machine m("", copying);
    // With a step of 50, one read adds half of 65535, rounded to 32768, and a second one reaches
    // the end.
    m.mergePatch({{"library", {{"progressStep", 50}}}});
    // Edits the flag in the file instead of sending a suspend or resume, so nothing else about the
    // two drives changes between the reads.
    auto hold = [&m](bool suspended) {
        Json doc = m.readState();
        doc["controllers"][0]["drives"][6]["copyback"]["suspended"] = suspended;
        m.writeState(doc);
    };
    PdProgressBlock b{};
    ASSERT_EQ(m.pd(slot(0))->getProgress(&b), 0);
    EXPECT_EQ(b.active, kPdOpCopyback) << "the source reads the copyback too";
    EXPECT_EQ(b.rebuildProgress, 32768) << "advanced, then answered";
    hold(true);
    // This read goes to the destination and the first one went to the source. The same 32768 shows
    // that both ends answer from one record.
    ASSERT_EQ(m.pd(slot(6))->getProgress(&b), 0);
    EXPECT_EQ(b.suspended, kPdOpCopyback);
    EXPECT_EQ(b.rebuildProgress, 32768) << "a suspended copyback does not advance";
    hold(false);
    ASSERT_EQ(m.pd(slot(6))->getProgress(&b), 0);
    EXPECT_EQ(b.rebuildProgress, 65535);
    EXPECT_EQ(b.active, kPdOpCopyback) << "the read that reaches the end answers it running";
    const Json c = m.ctrl();
    // Device 14 takes over row 0 from device 8, row 1 stays with device 9, and the old source
    // becomes unconfigured good.
    EXPECT_EQ(c["arrays"][0]["drives"], Json::array({14, 9}));
    EXPECT_EQ(c["drives"][6]["state"], "Online");
    EXPECT_EQ(c["drives"][6].count("copyback"), 0u);
    EXPECT_EQ(c["drives"][0]["state"], "UGood");
    // A virtual drive without a state member counts as optimal, hence the default of 3.
    EXPECT_EQ(c["vds"][0].value("state", 3), 3);
    bool posted = false;
    // Other events may be in the log, so the loop looks for the code anywhere in it. The default
    // of 0 covers an event without a code.
    for (const Json& e : c["events"]["items"]) {
        posted = posted || e.value("code", 0) == 0x7D;
    }
    EXPECT_TRUE(posted) << c["events"].dump();
}

TEST(SimPdOps, CopybackRecordBits) {
    // The last case has recordOps in the state, which takes the place of the derived bits: an
    // online member would answer bit 14, but this one answers bit 15 alone.
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        u16 drive;
        u32 bits; // of bits 14, 15, 22 and 23
    } cases[] = {
        {"an online member", nullptr, slot(0), 1u << 14},
        {"an unconfigured drive", nullptr, slot(6), 0},
        {"the source of a copyback", copying, slot(0), 1u << 14 | 1u << 15 | 1u << 22},
        {"the destination of a copyback", copying, slot(6), 1u << 15 | 1u << 22},
        {"the destination of a suspended copyback",
         [](Json& c) {
             copying(c);
             c["drives"][6]["copyback"]["suspended"] = true;
         },
         slot(6), 1u << 15 | 1u << 23},
        {"a drive with its own bits", [](Json& c) { c["drives"][0]["recordOps"] = 1u << 15; }, slot(0), 1u << 15},
    };
    const u32 mask = 1u << 14 | 1u << 15 | 1u << 22 | 1u << 23;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m("", c.edit);
        PhysicalDevice* pd = m.pd(c.drive);
        ASSERT_NE(pd, nullptr);
        // All start at 0, so an answer that is never filled in counts as not allowed.
        u8 start = 0, stop = 0, suspend = 0, resume = 0;
        ASSERT_EQ(pd->isStartCopybackAllowed(&start), 0);
        pd->isStopCopybackAllowed(&stop);
        pd->isSuspendCopybackAllowed(&suspend);
        pd->isResumeCopybackAllowed(&resume);
        // Puts the four answers back at their places in the record, so one comparison checks them
        // all. For the source of a copyback, start, stop and suspend are 1 and resume is 0, which
        // gives 0x40C000.
        const u32 bits = u32(start) << 14 | u32(stop) << 15 | u32(suspend) << 22 | u32(resume) << 23;
        EXPECT_EQ(bits & mask, c.bits);
    }
}

TEST(SimPdOps, EraseAndSecureErase) {
    auto erase = [](u8 mode, u8 a, u8 b) {
        return [mode, a, b](PhysicalDevice* p) { return p->startErase(mode, a, b); };
    };
    auto stopErase = [](PhysicalDevice* p) { return p->stopErase(); };
    auto secure = [](PhysicalDevice* p) { return p->secureErase(); };
    // The erase member is itself the sign of a running erase. The drive's state stays as it was,
    // and a stop removes the member.
    auto erasing = [](Json& c) { c["drives"][6]["erase"] = {{"mode", 0}, {"progress", 0}}; };
    runCases({
        {"erase of an online drive", "", nullptr, slot(0), erase(0, 0, 0), kFwStatusWrongState, nullptr},
        {"erase of the hot spare", "", nullptr, slot(5), erase(0, 0, 0), kFwStatusWrongState, nullptr},
        {"erase of an unconfigured drive", "", nullptr, slot(6), erase(2, 9, 0), 0,
         [](const Json& c) {
             const Json& op = c["drives"][6]["erase"];
             EXPECT_EQ(op["mode"], 2);
             EXPECT_EQ(op["patternA"], 9);
             // The erase was asked for with 9 and 0: the 9 is recorded as given, while a second
             // pattern of 0 is recorded as 0x55.
             EXPECT_EQ(op["patternB"], 0x55);
             EXPECT_EQ(op["progress"], 0);
             EXPECT_EQ(c["drives"][6]["seq"], 2);
         }},
        {"erase of a drive being erased", "", erasing, slot(6), erase(0, 0, 0), kFwStatusWrongState, nullptr},
        {"stop of no erase", "", nullptr, slot(6), stopErase, kFwStatusWrongState, nullptr},
        {"stop of an erase", "", erasing, slot(6), stopErase, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6].count("erase"), 0u); }},
        {"secure erase of an array member", "sed.json", nullptr, slot(0), secure, kFwStatusWrongState, nullptr},
        {"secure erase of a drive that is not self-encrypting", "", nullptr, slot(6), secure,
         kFwStatusNotSedCapable, nullptr},
        {"secure erase of a foreign locked drive", "sed.json",
         [](Json& c) { c["drives"][6]["keyId"] = "old"; }, slot(6), secure, 0,
         [](const Json& c) {
             const Json& d = c["drives"][6];
             // The edit gave the drive a key id. After the erase the key id is gone and the drive
             // is no longer foreign, so it can be used without the old key.
             EXPECT_EQ(d["security"], 1);
             EXPECT_EQ(d["foreign"], false);
             EXPECT_EQ(d.count("keyId"), 0u);
             EXPECT_EQ(d["seq"], 2);
         }},
        {"forced secure erase of a JBOD drive", "sed.json", [](Json& c) { c["drives"][7]["state"] = "JBOD"; },
         slot(7), [](PhysicalDevice* p) { return p->secureEraseForced(); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][7]["state"], "UGood"); }},
    });
    Machine m("");
    // The reference is right, device 14 at number 1, and the drive is free to be erased. What is
    // refused is the arguments: a second mailbox word of 3 with no data behind it.
    EXPECT_EQ(m.dcmd(0, kOpPdEraseStart, wire::kDirToDevice, nullptr, 0, 0x0001000Eu, 3u), kFwStatusInvalidArgs);
}

TEST(SimPdOps, EraseEndsAtItsEnd) {
    Machine m("");
    m.mergePatch({{"library", {{"progressStep", 100}}}});
    PhysicalDevice* pd = m.pd(slot(6));
    ASSERT_EQ(pd->startErase(1, 0, 0), 0);
    PdProgressBlock b{};
    ASSERT_EQ(pd->getProgress(&b), 0);
    EXPECT_EQ(b.active, kPdOpErase) << "the read that reaches the end answers it running";
    // An erase reports its progress in clearProgress, while a rebuild and a copyback use
    // rebuildProgress.
    EXPECT_EQ(b.clearProgress, 65535);
    EXPECT_EQ(m.ctrl()["drives"][6].count("erase"), 0u);
    // The first read has already removed the record, so a second read is needed to see that
    // nothing runs any more.
    ASSERT_EQ(pd->getProgress(&b), 0);
    EXPECT_EQ(b.active, 0u);
}

} // namespace
