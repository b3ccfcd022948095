// Controller information block and capability queries, through the adapter facade.
#include <memory>

#include "fwdata/controller/AdapterDataZed.h"
#include "raid/Adapter.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::Patch;
using testsupport::patchFault;
using testsupport::SimMachine;
using testsupport::statusFault;
using testsupport::textPatch;
using testsupport::valuePatch;

namespace {

// Puts the facade on top of a real data object, so the tests go through both layers down to the
// simulator. The factory returns the base type, hence the downcast to reach the adapter's own
// queries. The adapter works on the controller of sim, so sim must outlive it.
std::unique_ptr<Adapter> makeAdapter(const SimMachine& sim) {
    RaidElement* e = Adapter::create(new AdapterDataZed(sim.controller()), sim.controller());
    return std::unique_ptr<Adapter>(static_cast<Adapter*>(e));
}

// The controller information reply with these patches, on a controller of the simulator.
struct InfoSim {
    // The patches alter the simulator's reply to the information read and not its stored state;
    // members adds state in the JSON form. The adapter is built from sim, so sim has to be
    // initialised first.
    explicit InfoSim(const std::vector<Patch>& patches, const std::string& members = "")
        : sim(members, patchFault(kOpCtrlInfoRead, patches)), adapter(makeAdapter(sim)) {}
    // Member order matters: sim is constructed before the adapter that uses it and destroyed after
    // it. Swapping the two declarations would build the adapter on a machine that does not exist
    // yet.
    SimMachine sim;
    std::unique_ptr<Adapter> adapter;
};

// Every capability byte (1456 to 1530, 1956 to 1958) filled with one value, except one bit.
std::vector<Patch> capabilityBytes(unsigned byte, unsigned bit, bool set) {
    // Yields two patches, one for each range; the end offsets 1531 and 1959 are exclusive.
    std::vector<Patch> patches;
    for (unsigned start : {1456u, 1956u}) {
        unsigned end = start == 1456u ? 1531u : 1959u;
        std::string hex;
        for (unsigned off = start; off < end; ++off) {
            // The background is the opposite of the tested bit, so a query that looks at a
            // neighbouring bit or byte gets the wrong answer. For byte 1506, bit 2, the set case
            // is 04 among 00 bytes and the clear case FB among FF bytes.
            unsigned v = set ? 0x00 : 0xFF;
            if (off == byte) {
                v = set ? (1u << bit) : (0xFFu & ~(1u << bit));
            }
            // Nine characters hold any 32-bit value in hex with its terminator, though only two
            // digits are written here.
            char b[9];
            std::snprintf(b, sizeof b, "%02X", v);
            hex += b;
        }
        patches.push_back({start, hex});
    }
    return patches;
}

// Ties a query of the facade to the one bit it has to report, as byte offset in the information
// block and bit number from the lowest.
struct BitQuery {
    const char* name;
    // A pointer to member, so one loop can run all queries that share this signature; a query with
    // another output type cannot go into the table.
    int (Adapter::*query)(u8*);
    unsigned byte;
    unsigned bit;
};

// A new one-bit query with a u8 output is covered by adding a row here. Its byte has to lie in one
// of the two ranges that capabilityBytes fills, or neither the set nor the clear pattern would
// reach it.
const BitQuery kBitQueries[] = {
    {"isAlarmPresent", &Adapter::isAlarmPresent, 1456, 1},
    {"isMemoryPresent", &Adapter::isMemoryPresent, 1456, 4},
    {"isMoreThan8PhysSupported", &Adapter::isMoreThan8PhysSupported, 1506, 2},
    {"isEnhancedForeignImportSupported", &Adapter::isEnhancedForeignImportSupported, 1506, 4},
    {"isEnclosureEnumerationSupported", &Adapter::isEnclosureEnumerationSupported, 1506, 5},
    {"isAllowedOpsSupported", &Adapter::isAllowedOpsSupported, 1506, 6},
    {"isMultipathSupported", &Adapter::isMultipathSupported, 1507, 0},
    {"isSecuritySupported", &Adapter::isSecuritySupported, 1507, 2},
    {"isPhyDisableSupported", &Adapter::isPhyDisableSupported, 1507, 3},
    {"isOceWithoutAddingDrivesSupported", &Adapter::isOceWithoutAddingDrivesSupported, 1507, 4},
    {"isEkmSupported", &Adapter::isEkmSupported, 1507, 5},
    {"isSnapshotEnabled", &Adapter::isSnapshotEnabled, 1507, 6},
    {"isDiskCachePolicySupported", &Adapter::isDiskCachePolicySupported, 1508, 4},
    {"isLdBbmSupported", &Adapter::isLdBbmSupported, 1509, 1},
    {"isQuickwaySupported", &Adapter::isQuickwaySupported, 1509, 2},
    {"isLdPowerSavingsSupported", &Adapter::isLdPowerSavingsSupported, 1509, 4},
    {"isPowerSaveMaxWithCacheSupported", &Adapter::isPowerSaveMaxWithCacheSupported, 1509, 5},
    {"isBreakMirrorSupported", &Adapter::isBreakMirrorSupported, 1509, 6},
    {"isSscWriteBackSupported", &Adapter::isSscWriteBackSupported, 1509, 7},
    {"isSscRaid5Supported", &Adapter::isSscRaid5Supported, 1501, 6},
    {"isSscAssociationSupported", &Adapter::isSscAssociationSupported, 1510, 0},
    {"isPowerStateSupported", &Adapter::isPowerStateSupported, 1517, 0},
    {"isSetPowerStateForCfgSupported", &Adapter::isSetPowerStateForCfgSupported, 1517, 1},
    {"isTemperatureSupported", &Adapter::isTemperatureSupported, 1517, 3},
    {"isHddSasSataMixAllowed", &Adapter::isHddSasSataMixAllowed, 1520, 3},
    {"isSsdSasSataMixAllowed", &Adapter::isSsdSasSataMixAllowed, 1520, 5},
    {"isSsdHddMixAllowed", &Adapter::isSsdHddMixAllowed, 1520, 6},
    {"isLockKeyAssigned", &Adapter::isLockKeyAssigned, 1528, 1},
    {"isLockKeyFailedOnBoot", &Adapter::isLockKeyFailedOnBoot, 1528, 2},
    {"isSscPolicyWriteBack", &Adapter::isSscPolicyWriteBack, 1529, 1},
    {"isPISupported", &Adapter::isPISupported, 1956, 0},
    {"getBlockSSDWriteCacheChange", &Adapter::getBlockSSDWriteCacheChange, 1956, 6},
    {"isSuspendResumeBgOpsSupported", &Adapter::isSuspendResumeBgOpsSupported, 1956, 7},
    {"isEmergencySpareSupported", &Adapter::isEmergencySpareSupported, 1957, 0},
    {"isSetLinkSpeedSupported", &Adapter::isSetLinkSpeedSupported, 1957, 1},
    {"isEmulatedDriveSupported", &Adapter::isEmulatedDriveSupported, 1958, 1},
};

// Each query is tried with its bit alone set and then with its bit alone clear. Together the two
// rule out a query that reads another bit, tests several bits at once or returns a constant.
TEST(AdapterInfo, CapabilityBitsSetAndClear) {
    for (const BitQuery& q : kBitQueries) {
        for (bool set : {true, false}) {
            InfoSim s(capabilityBytes(q.byte, q.bit, set));
            ASSERT_NE(s.sim.controller(), nullptr);
            u8 out = 99;
            // The adapter is dereferenced first because unique_ptr has no operator for pointers to
            // members.
            EXPECT_EQ(((*s.adapter).*q.query)(&out), 0) << q.name;
            EXPECT_EQ(out, set ? 1 : 0) << q.name << (set ? " set" : " clear");
        }
    }
    // This query writes a u16, so it does not fit the table's pointer type and gets the same two
    // checks by hand.
    for (bool set : {true, false}) {
        InfoSim s(capabilityBytes(1505, 2, set));
        u16 out = 99;
        EXPECT_EQ(s.adapter->isRevertibleHotSpareSupported(&out), 0);
        EXPECT_EQ(out, set ? 1 : 0);
    }
}

// The information block is cached by the first query, and bits, texts and counts are all served
// from that copy.
TEST(AdapterInfo, OneReadServesEveryQuery) {
    InfoSim s({});
    u8 b = 0;
    u16 w = 0;
    std::string text;
    for (const BitQuery& q : kBitQueries) {
        EXPECT_EQ(((*s.adapter).*q.query)(&b), 0) << q.name;
    }
    EXPECT_EQ(s.adapter->getProductName(&text), 0);
    EXPECT_EQ(s.adapter->getMaxVdPerArray(&b), 0);
    EXPECT_EQ(s.adapter->getPdPresentCount(&w), 0);
    EXPECT_EQ(s.adapter->getBackendPortCount(&b), 0);
    EXPECT_EQ(s.sim.count(kOpCtrlInfoRead), 1);
    // The total packet count is 1 too, so neither creating the adapter nor any of these queries
    // sends some other command.
    EXPECT_EQ(s.sim.packets(), 1);
}

// Each field gets a value of its own, so a getter that reads the wrong offset returns a number
// that does not fit. The third argument of a patch is its width in bytes, for the 16-bit fields.
TEST(AdapterInfo, CountsAndLimits) {
    InfoSim s({valuePatch(111, 8), valuePatch(1343, 64), valuePatch(1472, 3, 2), valuePatch(1480, 11, 2),
               valuePatch(1494, 2, 2), valuePatch(1524, 0x1234, 2), valuePatch(1926, 0xBEEF, 2),
               valuePatch(1928, 0), valuePatch(1929, 0), valuePatch(1930, 4), valuePatch(1936, 512, 2),
               valuePatch(1938, 100, 2), valuePatch(1996, 0, 2), valuePatch(1583, 0xFE)});
    u8 b = 0;
    u16 w = 0;
    ASSERT_EQ(s.adapter->getBackendPortCount(&b), 0);
    EXPECT_EQ(b, 8);
    ASSERT_EQ(s.adapter->getMaxVdCount(&b), 0);
    EXPECT_EQ(b, 64);
    ASSERT_EQ(s.adapter->getVdPresentCount(&w), 0);
    EXPECT_EQ(w, 3);
    ASSERT_EQ(s.adapter->getPdPresentCount(&w), 0);
    EXPECT_EQ(w, 11);
    ASSERT_EQ(s.adapter->getMemUncorrectableErrorCount(&w), 0);
    EXPECT_EQ(w, 2);
    ASSERT_EQ(s.adapter->getEccBucketCount(&w), 0);
    EXPECT_EQ(w, 0x1234);
    ASSERT_EQ(s.adapter->getCtrlInfoWord1926(&w), 0);
    EXPECT_EQ(w, 0xBEEF);
    ASSERT_EQ(s.adapter->getMaxVdPerArray(&b), 0);
    EXPECT_EQ(b, 16) << "0 stands for 16";
    ASSERT_EQ(s.adapter->getEffectiveMaxVdPerArray(&b), 0);
    // Unlike the limit before it, this one hands a stored 0 on as it is.
    EXPECT_EQ(b, 0);
    ASSERT_EQ(s.adapter->getKeyMgmtMode(&b), 0);
    EXPECT_EQ(b, 4);
    ASSERT_EQ(s.adapter->getMaxSscSize(&w), 0);
    EXPECT_EQ(w, 512);
    ASSERT_EQ(s.adapter->getCurrentSscSize(&w), 0);
    EXPECT_EQ(w, 100);
    ASSERT_EQ(s.adapter->isSscSupported(&b), 0);
    // Support is derived from the maximum size: 512 counts as supported, and the second block
    // below with a maximum of 0 does not.
    EXPECT_EQ(b, 1);
    ASSERT_EQ(s.adapter->getCtrlInfoWord1996(&w), 0);
    EXPECT_EQ(w, 16) << "0 stands for 16";
    ASSERT_EQ(s.adapter->getPerfMode(&b), 0);
    // The byte holds 0xFE and 2 comes back, so the bits above the lowest two do not belong to the
    // mode.
    EXPECT_EQ(b, 2);

    // The counterpart with other values: the two fields that turn 0 into 16 have to return a
    // nonzero 8 and 7 unchanged.
    InfoSim alt({valuePatch(1928, 8), valuePatch(1929, 5), valuePatch(1996, 7, 2), valuePatch(1936, 0, 2)});
    ASSERT_EQ(alt.adapter->getMaxVdPerArray(&b), 0);
    EXPECT_EQ(b, 8);
    ASSERT_EQ(alt.adapter->getEffectiveMaxVdPerArray(&b), 0);
    EXPECT_EQ(b, 5);
    ASSERT_EQ(alt.adapter->getCtrlInfoWord1996(&w), 0);
    EXPECT_EQ(w, 7);
    ASSERT_EQ(alt.adapter->isSscSupported(&b), 0);
    EXPECT_EQ(b, 0);
}

// The 112 characters run from 1344 right up to 1456, across the 80-byte name field and what
// follows it. No terminator lies inside the name field, so only a length limit can stop the copy.
TEST(AdapterInfo, TextsAreBoundedByTheirFields) {
    std::string longName(112, 'N');
    InfoSim s({textPatch(1344, longName), valuePatch(1456, 0x13), textPatch(1600, "5.40.0-1234")});
    std::string name = "old";
    ASSERT_EQ(s.adapter->getProductName(&name), 0);
    EXPECT_EQ(name, std::string(80, 'N')) << "stops at the end of its field, before the serial number";
    std::string build;
    ASSERT_EQ(s.adapter->getFwPackageBuild(&build), 0);
    EXPECT_EQ(build, "5.40.0-1234");
}

// Component versions are found by comparing the start of each entry's name. The firmware entry is
// APP, and APPX comes before it in the table, so the version of APPX is returned.
TEST(AdapterInfo, ImageComponentLookup) {
    // Entry i lies at 184 + 72 i: name at +0, version at +8.
    InfoSim s({valuePatch(180, 3, 4), textPatch(184, "BIOSX"), textPatch(192, "B1.2"), textPatch(256, "APPX"),
               textPatch(264, "A1.0"), textPatch(328, "APP"), textPatch(336, "A2.0")});
    std::string v = "none";
    ASSERT_EQ(s.adapter->getFwVersion(&v), 0);
    EXPECT_EQ(v, "A1.0") << "prefix match, first entry wins";
    ASSERT_EQ(s.adapter->getBiosVersion(&v), 0);
    EXPECT_EQ(v, "B1.2");
    v = "none";
    // With no matching entry the call fails with -1 and leaves the caller's text untouched.
    EXPECT_EQ(s.adapter->getBootBlockVersion(&v), -1);
    EXPECT_EQ(v, "none");

    // A count beyond the table's eight entries is not followed into the next field.
    std::vector<Patch> bigCount = {valuePatch(180, 200, 4), textPatch(760, "BTBL"), textPatch(768, "X")};
    // The eight real entries get a name that matches nothing, so the search runs to the end of the
    // table. A ninth entry would start at 184 + 8 * 72 = 760, where the matching BTBL was planted;
    // finding it would mean that the count of 200 was believed.
    for (unsigned i = 0; i < 8; ++i) {
        bigCount.push_back(textPatch(184 + 72 * i, "ZZZ"));
    }
    InfoSim big(bigCount);
    v = "none";
    EXPECT_EQ(big.adapter->getBootBlockVersion(&v), -1);
    EXPECT_EQ(v, "none");

    // The entry itself is there and would match, but a count of 0 says the table is empty.
    InfoSim none({valuePatch(180, 0, 4), textPatch(184, "APP"), textPatch(192, "A")});
    EXPECT_EQ(none.adapter->getFwVersion(&v), -1);
}

// Covers the getters that deliver several values from one block.
TEST(AdapterInfo, TemperaturesPerfTunerAndCompatibility) {
    InfoSim s({valuePatch(1457, 0x08), valuePatch(1993, 71), valuePatch(1994, 45),
               valuePatch(1586, 0x1122, 2), valuePatch(2046, 0xA5B6, 2), valuePatch(1532, 3, 2),
               valuePatch(1534, 5, 2), valuePatch(1501, 0x01)});
    u8 present = 9, degrees = 0;
    // The presence flag and the degrees are independent: the reading of 71 is handed on even when
    // the sensor is reported as absent, so callers have to look at the flag.
    ASSERT_EQ(s.adapter->getRocTemperature(&present, &degrees), 0);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(degrees, 71);
    ASSERT_EQ(s.adapter->getCtrlTemperature(&present, &degrees), 0);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(degrees, 45);
    u8 first = 0, second = 0;
    // Pair i lies at 1584 + 2 * i, low byte first. Index 1 reads 1586 and 1587, where 0x1122 is
    // stored as 22 11.
    ASSERT_EQ(s.adapter->getPerfTunerValue(1, &first, &second), 0);
    EXPECT_EQ(first, 0x22);
    EXPECT_EQ(second, 0x11);
    // Index 231 reads bytes 2046 and 2047, the last two of the block; 232 would start at 2048 and
    // is refused.
    ASSERT_EQ(s.adapter->getPerfTunerValue(231, &first, &second), 0);
    EXPECT_EQ(first, 0xB6);
    EXPECT_EQ(second, 0xA5);
    EXPECT_EQ(s.adapter->getPerfTunerValue(232, &first, &second), -1) << "past the block";
    u8 needs = 9;
    u16 fw = 0, app = 9;
    ASSERT_EQ(s.adapter->getFwForwardCompatibility(&needs, &fw, &app), 0);
    EXPECT_EQ(needs, 1);
    EXPECT_EQ(fw, 3);
    // app started at 9, so the 0 is a value the call wrote and not one left over.
    EXPECT_EQ(app, 0);
    ASSERT_EQ(s.adapter->getFwBackwardCompatibility(&needs, &fw, &app), 0);
    EXPECT_EQ(needs, 0);
    EXPECT_EQ(fw, 5);
    // Starts at 1 so that the expected 0 must have been written, even though byte 1501 has its
    // lowest bit set.
    u8 srl3 = 1;
    ASSERT_EQ(s.adapter->isSrl3Supported(&srl3), 0);
    EXPECT_EQ(srl3, 0) << "never offered, whatever the bit says";
}

// The key is usable only when bit 1, assigned, is set and bit 2, failed on boot, is clear. So 0x02
// alone is available; 0x06 has a key that failed, and 0x00 and 0x04 have none.
TEST(AdapterInfo, LockKeyAndRealTimeScheduler) {
    struct Case {
        unsigned security;
        u8 unavailable;
    } cases[] = {{0x00, 1}, {0x04, 1}, {0x02, 0}, {0x06, 1}};
    for (const Case& c : cases) {
        InfoSim s({valuePatch(1528, c.security)});
        u8 out = 9;
        ASSERT_EQ(s.adapter->isLockKeyUnavailable(&out), 0);
        EXPECT_EQ(out, c.unavailable) << c.security;
    }
    // This query returns its answer directly and has no way to report an error.
    InfoSim rt({valuePatch(1957, 0x80)});
    EXPECT_EQ(rt.adapter->isRealTimeSchedulerSupported(), 1);
    // Every information read fails from the first one on. The scheduler query then answers 0, the
    // same as for not supported, while the alarm query passes the status 0x2D on and leaves its
    // output alone.
    SimMachine failing("", statusFault(kOpCtrlInfoRead, 0x2D, 1, -1));
    std::unique_ptr<Adapter> adapter = makeAdapter(failing);
    EXPECT_EQ(adapter->isRealTimeSchedulerSupported(), 0);
    u8 out = 9;
    EXPECT_EQ(adapter->isAlarmPresent(&out), 0x2D);
    EXPECT_EQ(out, 9);
    EXPECT_EQ(failing.count(kOpCtrlInfoRead), 2) << "a failed read is tried again";
}

TEST(AdapterInfo, RebootQueryReadsTheBlockAgain) {
    // The first read says no reboot needed; every later read says it is.
    std::string faults = "{\"opcode\": " + std::to_string(kOpCtrlInfoRead) +
                         ", \"nth\": 2, \"repeat\": -1, \"patch\": [{\"offset\": 1528, \"bytes\": \"40\"}, "
                         "{\"offset\": 1344, \"bytes\": \"4E455700\"}]}";
    // The changed reply starts with the second read and repeats, so the reboot bit and the new
    // name can be seen only by a caller that reads again.
    SimMachine sim("", faults);
    std::unique_ptr<Adapter> adapter = makeAdapter(sim);
    std::string name;
    ASSERT_EQ(adapter->getProductName(&name), 0);
    EXPECT_NE(name, "NEW");
    u8 reboot = 9;
    // The need for a reboot can arise while the program runs, so this query does not trust the
    // cached block, which would still answer 0.
    ASSERT_EQ(adapter->isRebootRequiredForSecurity(&reboot), 0);
    EXPECT_EQ(reboot, 1);
    // One read for the name and one for the reboot query, which refreshes the shared copy instead
    // of keeping its own.
    EXPECT_EQ(sim.count(kOpCtrlInfoRead), 2);
    ASSERT_EQ(adapter->getProductName(&name), 0);
    EXPECT_EQ(name, "NEW") << "later queries see the new copy";
    EXPECT_EQ(sim.count(kOpCtrlInfoRead), 2);
}

// Two calls cost two reads. The full copy goes to the caller alone and does not fill the cache, so
// the name query afterwards needs a third read.
TEST(AdapterInfo, ControllerInfoCopyIsAlwaysFresh) {
    InfoSim s({textPatch(1344, "FRESH")});
    CtrlInfoBlock info;
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(s.adapter->getControllerInfo(&info), 0);
    ASSERT_EQ(s.adapter->getControllerInfo(&info), 0);
    EXPECT_EQ(std::string(info.productName), "FRESH");
    EXPECT_EQ(s.sim.count(kOpCtrlInfoRead), 2);
    std::string name;
    ASSERT_EQ(s.adapter->getProductName(&name), 0) << "the cached copy is its own read";
    EXPECT_EQ(s.sim.count(kOpCtrlInfoRead), 3);
    EXPECT_EQ(s.adapter->getControllerInfo(nullptr), -1);
}

// Full means that the current size equals the maximum exactly. A current size above the maximum,
// 600 of 512, counts as not supported rather than as full, and so does a maximum of 0.
TEST(AdapterFacade, SscCapacity) {
    struct Case {
        unsigned maxSize, curSize;
        u8 supported, full;
    } cases[] = {{0, 0, 0, 0}, {512, 512, 1, 1}, {512, 600, 0, 0}, {512, 100, 1, 0}};
    for (const Case& c : cases) {
        InfoSim s({valuePatch(1936, c.maxSize, 2), valuePatch(1938, c.curSize, 2)});
        u8 supported = 9, full = 9;
        EXPECT_EQ(s.adapter->checkSscCapacity(&supported, &full), 0);
        EXPECT_EQ(supported, c.supported) << c.maxSize << "/" << c.curSize;
        EXPECT_EQ(full, c.full) << c.maxSize << "/" << c.curSize;
    }
    SimMachine failing("", statusFault(kOpCtrlInfoRead, 0x2D, 1, -1));
    std::unique_ptr<Adapter> adapter = makeAdapter(failing);
    u8 supported = 9, full = 9;
    // A failed information read is not reported: the call returns 0 and overwrites both outputs
    // with 0, so a caller cannot tell it from a controller without the feature.
    EXPECT_EQ(adapter->checkSscCapacity(&supported, &full), 0);
    EXPECT_EQ(supported, 0);
    EXPECT_EQ(full, 0);
}

TEST(AdapterFacade, CreationTextAndOemMode) {
    // Without a data object there is nothing to wrap, and the factory returns null instead of an
    // empty adapter.
    EXPECT_EQ(Adapter::create(nullptr, nullptr), nullptr);
    // The reply has 02 in its first byte and 01 in its fourth. Reading all four bytes as one
    // number would give 0x01000002 instead of 2.
    SimMachine sim("", patchFault(kOpOemRecordRead, {{0, "02000001"}}));
    std::unique_ptr<Adapter> adapter = makeAdapter(sim);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->toString(), "");
    u32 mode = 0;
    ASSERT_EQ(adapter->getOemMode(&mode), 0);
    EXPECT_EQ(mode, 2u) << "only the first reply byte";
}

} // namespace
