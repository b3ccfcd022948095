// /cx set on controller 0 of the default machine: each handler's row, what reaches the simulated
// controller, and the frame's one properties update per command.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "CpMgmt/ObjectSyntaxMachine.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "support/JsonProbe.h"
#include "wire/FwOpcodes.h"

namespace {

using testsupport::Json;
// A vector of pairs rather than a map, because order and duplicates count: copy back reads the
// entry after its own, and the time takes four entries under the same token.
typedef std::vector<std::pair<u16, std::string>> Entries;

// "name=value|..." in member order (writers show a negative integer v as 1000 - v).
std::string flat(const json::UnknownElement& element) {
    const json::Object* row = probe::object(element);
    std::string out;
    for (json::Object::iterator it = row->Begin(); it != row->End(); ++it) {
        out += (out.empty() ? "" : "|") + it->name + "=" + probe::text(it->element);
    }
    return out;
}

// A null array gives no rows. The response has no property section when nothing succeeded, so
// callers can pass the lookup's result straight in.
std::vector<std::string> flatRows(const json::Array* rows) {
    std::vector<std::string> out;
    // The null test comes before the comparison with End(), so the default iterator of a missing
    // array is not used.
    for (json::Array::iterator it = rows ? rows->Begin() : json::Array::iterator(); rows && it != rows->End();
         ++it) {
        out.push_back(flat(*it));
    }
    return out;
}

std::string ok(const std::string& property, const std::string& value) {
    return "Ctrl_Prop=" + property + "|Value=" + value;
}

// The default 1001 is how the writer shows -1, the code of a refusal by the command itself.
// Failures that come from the firmware pass their own status instead.
std::string failed(const std::string& property, const std::string& message, int code = 1001) {
    return "Ctrl=0|Status=Failed|Ctrl_Prop=" + property + "|Value=-|ErrMsg=" + message +
           "|ErrCd=" + std::to_string(code);
}

// What a command left in the static status and the shared JSON, copied out because the next run()
// clears both.
struct Outcome {
    int status;
    std::string text;
    std::vector<std::string> failures;
    std::vector<std::string> successes;
};

// One entry per case: its row, whether the cached block reached the controller, and what it holds.
struct StoredCase {
    u16 key;
    const char* value;
    // Expected among the successes when accepted is true, among the failures otherwise.
    std::string row;
    bool accepted;
    // Name in the stored properties block, which can differ in polarity from the property: NCQ is
    // kept as "ncqDisabled".
    const char* member;
    Json stored; // null: the member is as it was
};

// Runs set commands on the default machine and compares three things: the rows reported, the
// packets traced and the state the simulated controller holds afterwards. run() issues one
// command, checkStored() drives it through a table of single-property cases, and editController()
// changes the controller underneath. State is kept between commands of one test, so a later case
// starts from what an earlier one stored.
class PropertySetTest : public cpmgmttest::ObjectSyntaxMachineTest {
protected:
    // Edits the controller's state; the next command reads it with a fresh configuration manager.
    template <class F> void editController(F edit) {
        Json doc = readState();
        edit(doc["controllers"][0]);
        writeState(doc);
        // A manager already created would go on using the configuration it read before the edit.
        // The static pointer is cleared along with the release, since it would otherwise refer to
        // a released object.
        RaidManager::releaseAll();
        ObCliRootCp::raidManager = nullptr;
        clearTrace();
    }
    void SetUp() override {
        // The base sets up the machine and the unit that run() needs, so it has to come first.
        cpmgmttest::ObjectSyntaxMachineTest::SetUp();
        // The state holds the properties block once it has been written.
        run({{TOKEN_REBUILDRATE, "30"}});
        clearTrace();
    }
    // Read anew from the stored state on each call, so the tests see what reached the controller
    // and not the block the command edits in memory.
    Json controllerState() { return readState()["controllers"][0]; }
    Json properties() { return controllerState()["properties"]; }

    Outcome run(const Entries& entries) {
        CmdObject command;
        // The command's list takes raw pointers; this vector remembers them so they can be deleted
        // after the command has run.
        std::vector<KeyValue*> owned;
        // The controller entry comes first, as in the object syntax, and the properties under test
        // follow in the given order.
        owned.push_back(new KeyValue(TOKEN_OBJ_CONTROLLER, "0"));
        for (const auto& e : entries) {
            owned.push_back(new KeyValue(e.first, e.second));
        }
        for (KeyValue* kv : owned) {
            command.getObjectList()->push_back(kv);
        }
        // Status and shared output are global to the process and collect across commands; without
        // the reset a case would also report its predecessor's rows.
        ObCliRootCp::statusCode = 0;
        ObCliRootCp::statusText.clear();
        sharedDetailedStatus()->Clear();
        sharedResponseData()->Clear();
        SetCtrlPropCp cp(0);
        Outcome out;
        out.status = cp.process(unit, &command);
        out.text = ObCliRootCp::statusText;
        out.failures = flatRows(sharedDetailedStatus());
        // Successes are listed in the response data and failures in the detailed status, so the
        // two are collected from different places.
        out.successes = flatRows(probe::array(*sharedResponseData(), "Controller Properties"));
        // Safe to delete only now: process() reads the entries through the command's list, and the
        // rows were already copied as strings.
        for (KeyValue* kv : owned) {
            delete kv;
        }
        return out;
    }

    // Each case alone in its command: a refused one writes nothing and leaves its member as it was.
    void checkStored(const std::vector<StoredCase>& cases) {
        for (const StoredCase& c : cases) {
            SCOPED_TRACE(std::string(c.member) + "=" + c.value);
            // Taken afresh for each case, because the cases share one machine and the previous one
            // may have changed this member.
            Json before = properties()[c.member];
            clearTrace();
            Outcome out = run({{c.key, c.value}});
            // A refused property gives 1 for the whole command; the property's own code is in its
            // row.
            EXPECT_EQ(out.status, c.accepted ? 0 : 1);
            EXPECT_EQ(c.accepted ? out.successes : out.failures, std::vector<std::string>{c.row});
            // The row must be in one list and not in both.
            EXPECT_TRUE((c.accepted ? out.failures : out.successes).empty());
            EXPECT_EQ(properties()[c.member], c.stored.is_null() ? before : c.stored);
            // With nothing accepted, the update is closed without a write to the controller.
            EXPECT_EQ(count(kOpCtrlPropsWrite), c.accepted ? 1 : 0);
        }
    }
};

TEST_F(PropertySetTest, NumericPropertiesCheckTheirRangeAndShowTheirFormat) {
    // Bounds are tested at the last accepted value and the first refused one, such as 255 and 256,
    // or 65535 and 65536. The texts differ in origin: the rebuild rate prints the parsed number,
    // so "050" becomes "50%", while patrol read, CC and BGI rates print the input in capitals.
    // There "7x" is stored as 7 but shown as "7X%", and "abc" is stored as 0.
    const std::vector<StoredCase> cases = {
        {TOKEN_REBUILDRATE, "100", ok("Rebuildrate", "100%"), true, "rebuildRate", 100},
        {TOKEN_REBUILDRATE, "050", ok("Rebuildrate", "50%"), true, "rebuildRate", 50},
        {TOKEN_REBUILDRATE, "101", failed("Rebuildrate", "range 0<=val<=100"), false, "rebuildRate", nullptr},
        {TOKEN_REBUILDRATE, "-1", failed("Rebuildrate", "range 0<=val<=100"), false, "rebuildRate", nullptr},
        {TOKEN_PATROLREADRATE, "050", ok("Patrol Read Rate", "050%"), true, "patrolReadRate", 50},
        {TOKEN_CCRATE, "7x", ok("CC Rate", "7X%"), true, "ccRate", 7},
        {TOKEN_BGIRATE, "abc", ok("BGI Rate", "ABC%"), true, "bgiRate", 0},
        {TOKEN_RECONRATE, "300", failed("ReconRate", "range 0<=val<=100"), false, "reconRate", nullptr},
        {TOKEN_SPINUPDRVCNT, "255", ok("Spin Up Drive Count", "255"), true, "spinupDriveCount", 255},
        {TOKEN_SPINUPDRVCNT, "256", failed("Spin Up Drive Count", "range 0<=val<=255"), false,
         "spinupDriveCount", nullptr},
        {TOKEN_SPINUPDELAY, "255", ok("Spin Up Delay", "255 second(s)"), true, "spinupDelay", 255},
        {TOKEN_CLUSTERENABLE, "1", ok("Cluster Enable", "1"), true, "clusterEnable", 1},
        {TOKEN_CLUSTERENABLE, "2", failed("Cluster Enable", "val 0|1"), false, "clusterEnable", nullptr},
        {TOKEN_ECCBUCKETSIZE, "9", ok("EccBucketSize", "9"), true, "eccBucketSize", 9},
        {TOKEN_ECCBUCKETLEAKRATE, "0", ok("EccBucketLeakRate", "0 minutes"), true, "eccBucketLeakRate", 0},
        {TOKEN_ECCBUCKETLEAKRATE, "65536", failed("EccBucketLeakRate", "range 0<=val<=65535"), false,
         "eccBucketLeakRate", nullptr},
        {TOKEN_SMARTPOLLINTERVAL, "65535", ok("SmartPollInterval", "65535 second(s)"), true,
         "predFailPollInterval", 65535},
        {TOKEN_SMARTPOLLINTERVAL, "65536", failed("SmartPollInterval", "range 0<=val<=65535"), false,
         "predFailPollInterval", nullptr},
        {TOKEN_CACHEFLUSH_INTERVAL, "255", ok("Cache Flush Interval", "255"), true, "cacheFlushInterval",
         255},
        {TOKEN_MCOERCIONMODE, "2", ok("Coercion Mode", "2"), true, "coercionMode", 2},
        {TOKEN_MCOERCIONMODE, "3", failed("Coercion Mode", "range is 0,1 and 2"), false, "coercionMode",
         nullptr},
    };
    checkStored(cases);
}

TEST_F(PropertySetTest, SwitchesHandTheirFlagWithTheirPolarity) {
    // The row echoes the word in capitals, whatever is stored. Members kept as disable flags turn
    // the word round: "off" for NCQ stores true, and "on" for auto rebuild, battery warning and
    // load balance stores 0. The order of the JBOD cases matters: "on" stores true first, so the
    // false stored for "yes" is a visible change. PI and emergency SMARTer are refused because the
    // default machine lacks their capability bits.
    const std::vector<StoredCase> cases = {
        {TOKEN_JBOD, "on", ok("JBOD", "ON"), true, "jbodEnabled", true},
        {TOKEN_JBOD, "yes", ok("JBOD", "YES"), true, "jbodEnabled", false},
        {TOKEN_AUTOREBUILD, "on", ok("AutoRebuild", "ON"), true, "autoRebuild", 0},
        {TOKEN_AUTOREBUILD, "off", ok("AutoRebuild", "OFF"), true, "autoRebuild", 1},
        {TOKEN_MNCQ, "off", ok("NCQ", "OFF"), true, "ncqDisabled", true},
        {TOKEN_MNCQ, "On", ok("NCQ", "ON"), true, "ncqDisabled", false},
        {TOKEN_BATTERYWARNING, "off", ok("BatteryWarning", "OFF"), true, "batteryWarning", 1},
        {TOKEN_BATTERYWARNING, "on", ok("BatteryWarning", "ON"), true, "batteryWarning", 0},
        {TOKEN_LOADBALANCE, "off", ok("Load Balance", "OFF"), true, "loadBalanceMode", 1},
        {TOKEN_LOADBALANCE, "on", ok("Load Balance", "ON"), true, "loadBalanceMode", 0},
        {TOKEN_OCR, "off", ok("Online Controller Reset Rate", "OFF"), true, "onlineCtrlResetDisabled", true},
        {TOKEN_OCR, "on", ok("Online Controller Reset Rate", "ON"), true, "onlineCtrlResetDisabled", false},
        {TOKEN_ALLOWBOOTWITHPINNEDCACHE, "on", ok("Boot With Pinned Cache", "ON"), true,
         "bootWithPinnedCache", true},
        {TOKEN_ACTIVITYFORLOCATE, "on", ok("Activity For Locate", "ON"), true, "diskActivityForLocate", true},
        {TOKEN_CACHEBYPASS, "on", ok("Cache By Pass", "ON"), true, "cacheBypassDisabled", true},
        {TOKEN_USEFDEONLYENCRYPT, "on", ok("Use FDE Only Encrypt", "ON"), true, "useFdeOnlyEncrypt", true},
        {TOKEN_PRCORRECTCONFGUREDAREAS, "on", ok("PR Correct Configured Areas", "ON"), true,
         "prCorrectUncfgdAreas", true},
        {TOKEN_ENBL_E_GHSP, "on", ok("EmergencyGHS", "ON"), true, "globalSparesForEmergency", true},
        {TOKEN_ENBL_E_UG, "on", ok("EmergencyUG", "ON"), true, "unconfGoodForEmergency", true},
        {TOKEN_ABORTCCONERROR, "on", ok("AbortCCOnError", "ON"), true, "abortCcOnError", 1},
        {TOKEN_MAINTAINPDFAILHISTORY, "off", ok("maintainPdFailHistory", "OFF"), true,
         "maintainPdFailHistory", 0},
        {TOKEN_RESTOREHOTSPAREONINSERTION, "on", ok("restoreHotSpareOnInsertion", "ON"), true,
         "restoreHotSpareOnInsert", 1},
        {TOKEN_PREVENTPIIMPORT, "on", ok("PreventPIImport", "ON"), true, "preventPiImport", true},
        {TOKEN_FOREIGNAUTOIMPORT, "off", ok("ForeignAutoImport", "OFF"), true, "autoEnhancedImport", false},
        {TOKEN_FOREIGNAUTOIMPORT, "3", ok("ForeignAutoImport", "3"), true, "autoEnhancedImport", true},
        {TOKEN_EXPOSEENCLDEV, "5", ok("ExposeEnclDevice", "5"), true, "exposeEnclDevices", 5},
        {TOKEN_EXPOSEENCLDEV, "off", ok("ExposeEnclDevice", "OFF"), true, "exposeEnclDevices", 0},
        {TOKEN_PI, "on", failed("PI", "Ctrl don't support PI"), false, "preventEnablePi", nullptr},
        {TOKEN_ENBL_E_SMARTER, "on", failed("EmergencySmarter", "Ctrl don't support Emergency Spare"), false,
         "emergencySparesForSmart", nullptr},
    };
    checkStored(cases);
}

TEST_F(PropertySetTest, CapabilityBitsLetPiAndEmergencySmarterThrough) {
    // Sets the two bits whose absence made the previous test's last cases fail. The edit has to
    // precede run(), as the command checks capabilities through its manager.
    editController([](Json& c) {
        c["info"]["caps1956"] = 1;
        c["info"]["caps1957"] = 1;
    });
    Outcome out = run({{TOKEN_PI, "on"}, {TOKEN_ENBL_E_SMARTER, "on"}});
    EXPECT_EQ(out.successes, (std::vector<std::string>{ok("PI", "ON"), ok("EmergencySmarter", "ON")}));
    EXPECT_EQ(properties()["preventEnablePi"], true);
    EXPECT_EQ(properties()["emergencySparesForSmart"], true);
    // Both properties change the same cached block, which goes out once at the end of the command.
    EXPECT_EQ(count(kOpCtrlPropsWrite), 1);
}

// These switches live in the BIOS data, outside the cached properties block, so three of them cost
// three writes instead of one.
TEST_F(PropertySetTest, BiosSwitchesAreEachTheirOwnWrite) {
    Outcome out = run({{TOKEN_BIOS, "off"}, {TOKEN_ABS, "on"}, {TOKEN_STOPONERROR, "on"}});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.successes,
              (std::vector<std::string>{ok("BIOS", "OFF"), ok("Auto Select Boot Logical Drive", "ON"),
                                        ok("Stop On Error", "ON")}));
    EXPECT_EQ(count(kOpBiosDataWrite), 3);
    Json bios = controllerState()["bios"];
    EXPECT_EQ(bios["biosDisabled"], 1);
    EXPECT_EQ(bios["autoSelectBootVd"], 1);
    // Stored with the opposite sense: turning "Stop On Error" on clears the continue flag.
    EXPECT_EQ(bios["continueOnError"], 0);
}

TEST_F(PropertySetTest, CopyBackTakesItsTypeFromTheNextEntry) {
    struct Case {
        const char* onOff;
        const char* type;
        std::vector<std::string> rows;
        // One flag disables copy back as a whole and the other two select it per drive kind. A
        // single type touches its own flag, while "all" sets all three: "off all" stores true,
        // false, false.
        Json disabled, hdd, ssd; // null: as before
    };
    const std::vector<Case> cases = {
        {"on", "smartssd", {ok("Copy Back", "SMARTSSD")}, nullptr, nullptr, true},
        {"off", "all", {ok("Copy Back", "ALL")}, true, false, false},
        {"on", "all", {ok("Copy Back", "ALL")}, false, true, true},
        {"off", "smarthdd", {ok("Copy Back", "SMARTHDD")}, nullptr, false, nullptr},
        // A type none of the three: no row, nothing changed; the entry is not a property of its own.
        {"on", "50", {}, nullptr, nullptr, nullptr},
    };
    // The cases build on one another without a reset, so a flag expected to stay is compared with
    // its value just before the command.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.onOff) + " " + c.type);
        Json before = properties();
        // The type travels under the rebuild rate's key to show that copy back takes the next
        // entry by position, whatever its token.
        Outcome out = run({{TOKEN_COPYBACK, c.onOff}, {TOKEN_REBUILDRATE, c.type}});
        EXPECT_EQ(out.status, 0);
        EXPECT_TRUE(out.failures.empty());
        EXPECT_EQ(out.successes, c.rows);
        Json after = properties();
        EXPECT_EQ(after["copyBackDisabled"], c.disabled.is_null() ? before["copyBackDisabled"] : c.disabled);
        EXPECT_EQ(after["smartCopyBackHdd"], c.hdd.is_null() ? before["smartCopyBackHdd"] : c.hdd);
        EXPECT_EQ(after["smartCopyBackSsd"], c.ssd.is_null() ? before["smartCopyBackSsd"] : c.ssd);
        // "50" would be a valid rebuild rate. That the rate stays as it was proves the entry was
        // consumed and not handled a second time.
        EXPECT_EQ(after["rebuildRate"], before["rebuildRate"]);
    }
    // Nothing after it to take the type from.
    Outcome last = run({{TOKEN_COPYBACK, "on"}});
    EXPECT_TRUE(last.successes.empty());
    EXPECT_TRUE(last.failures.empty());
}

TEST_F(PropertySetTest, SpecialPropertiesCheckTheWholeNumber) {
    // The bit that announces performance tuning; without it the perf mode cases would be refused
    // for lack of support before their value is looked at.
    editController([](Json& c) { c["info"]["caps1957"] = 0x20; });
    // 256 is the telling case: cut to 8 bits it would become 0, which both properties accept. It
    // is refused, so the check sees the number before it is narrowed.
    const std::vector<StoredCase> cases = {
        {TOKEN_PERFMODE, "1", ok("Perf Mode", "1"), true, "perfMode", 1},
        {TOKEN_PERFMODE, "2", failed("Perf Mode", "setPerfMode failed"), false, "perfMode", nullptr},
        {TOKEN_PERFMODE, "256", failed("Perf Mode", "setPerfMode failed"), false, "perfMode", nullptr},
        {TOKEN_AUTOBACKPLANE, "3", ok("BackPlaneState", "disable both auto detect"), true,
         "autoDetectBackplane", 3},
        {TOKEN_AUTOBACKPLANE, "1", ok("BackPlaneState", "disable auto detect SGPIO"), true,
         "autoDetectBackplane", 1},
        {TOKEN_AUTOBACKPLANE, "4", failed("BackPlaneState", "Accetped value are 0,1,2 and 3"), false,
         "autoDetectBackplane", nullptr},
        {TOKEN_AUTOBACKPLANE, "256", failed("BackPlaneState", "Accetped value are 0,1,2 and 3"), false,
         "autoDetectBackplane", nullptr},
    };
    checkStored(cases);
}

// Uses the default machine without the tuning bit, and "0" as a value within range, so the refusal
// can come only from the missing support.
TEST_F(PropertySetTest, PerfModeNeedsTuningSupport) {
    Json before = properties()["perfMode"];
    Outcome out = run({{TOKEN_PERFMODE, "0"}});
    EXPECT_EQ(out.failures, std::vector<std::string>{failed("Perf Mode", "FW doesn't support Perf Tuning")});
    EXPECT_EQ(properties()["perfMode"], before);
    EXPECT_EQ(count(kOpCtrlPropsWrite), 0);
}

// The alarm has a firmware command per word and does not wait for the end of the properties
// update, hence no properties write in any case. The controller then holds state 2 for silence, 0
// for off and 1 for on.
TEST_F(PropertySetTest, AlarmWordsSendTheirCommandAtOnce) {
    struct Case {
        const char* value;
        u32 opcode;
        int state;
    };
    const Case cases[] = {
        {"silence", kOpAlarmSilence, 2}, {"off", kOpAlarmDisable, 0}, {"on", kOpAlarmEnable, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Outcome out = run({{TOKEN_CTRL_ALARM, c.value}});
        EXPECT_EQ(out.successes,
                  std::vector<std::string>{ok("Alarm", PropertySetContext::upperCase(c.value))});
        EXPECT_EQ(count(c.opcode), 1);
        EXPECT_EQ(controllerState()["alarm"]["state"], c.state);
        EXPECT_EQ(count(kOpCtrlPropsWrite), 0);
        // The counts are per case, and the sum after the loop must start from an empty trace.
        clearTrace();
    }
    Outcome other = run({{TOKEN_CTRL_ALARM, "loud"}});
    EXPECT_EQ(other.failures, std::vector<std::string>{failed("Alarm", "setalarmState failed")});
    // Counts cannot be negative, so a sum of 0 means that none of the three commands was sent for
    // the unknown word.
    EXPECT_EQ(count(kOpAlarmSilence) + count(kOpAlarmDisable) + count(kOpAlarmEnable), 0);
}

TEST_F(PropertySetTest, DirectPdMappingRewritesTheManufacturingDefaults) {
    // Offset of the one byte in the manufacturing defaults block that the property may change.
    const unsigned kDirectPdMapping = 31;
    // Fetches the block straight from the controller, independent of the command under test, so
    // the comparison does not rely on the command's own reading.
    auto block = [this] {
        std::vector<u8> bytes(kLenMfcDefaults);
        EXPECT_EQ(dcmd(0, kOpMfcDefaultsRead, wire::kDirFromDevice, bytes.data(), kLenMfcDefaults), 0);
        return bytes;
    };
    std::vector<u8> before = block();
    // Drops the packet this helper just sent along with anything earlier.
    clearTrace();
    Outcome on = run({{TOKEN_DIRECTPDMAPPING, "on"}});
    EXPECT_EQ(on.successes,
              std::vector<std::string>{ok("Directpdmapping", "ON (Requires reboot for effect)")});
    EXPECT_EQ(count(kOpMfcDefaultsWrite), 1);
    std::vector<u8> after = block();
    EXPECT_EQ(after[kDirectPdMapping], 1);
    // With the one expected change put back, the two blocks must match byte for byte. That shows
    // the command reads the block, alters one byte and writes the rest back untouched.
    after[kDirectPdMapping] = before[kDirectPdMapping];
    EXPECT_EQ(after, before);
    Outcome off = run({{TOKEN_DIRECTPDMAPPING, "off"}});
    EXPECT_EQ(off.successes,
              std::vector<std::string>{ok("Directpdmapping", "OFF (Requires reboot for effect)")});
    EXPECT_EQ(controllerState()["mfcDefaults"]["directPdMapping"], 0);
}

TEST_F(PropertySetTest, ScrubPatternSendsItsMaskAndForceFlag) {
    Outcome set = run({{TOKEN_MEMSCRUBPATTERN, "5"}, {TOKEN_FORCE, ""}});
    EXPECT_EQ(set.successes, std::vector<std::string>{ok("Scrub Pattern", "pattern 5 is set")});
    EXPECT_EQ(set.text, "-");
    // The mailbox is twelve bytes in little-endian order. Pattern 5 is sent as a bit, 1 << 5 =
    // 0x20, seen at byte 4; the 01 at byte 0 goes with the force entry.
    EXPECT_EQ(fields(kOpMemScrubPatternSet, "mbox"), std::vector<std::string>{"010000002000000000000000"});
    clearTrace();
    // 256 would turn into pattern 0 if it were cut to 8 bits before the check. Refused values must
    // not reach the firmware.
    for (const char* refused : {"32", "33", "256"}) {
        SCOPED_TRACE(refused);
        Outcome out = run({{TOKEN_MEMSCRUBPATTERN, refused}});
        EXPECT_EQ(out.failures, std::vector<std::string>{failed("Scrub Pattern", "range 0<=val<=32")});
        EXPECT_EQ(count(kOpMemScrubPatternSet), 0);
    }
    // Status 89 counts as success: the row says the pattern is set, the command returns 0, and the
    // status text asks for a reboot.
    mergePatch({{"faults", Json::parse("[" + testsupport::statusFault(kOpMemScrubPatternSet, 89) + "]")}});
    Outcome reboot = run({{TOKEN_MEMSCRUBPATTERN, "0"}});
    EXPECT_EQ(reboot.status, 0);
    EXPECT_EQ(reboot.successes, std::vector<std::string>{ok("Scrub Pattern", "pattern 0 is set")});
    EXPECT_EQ(reboot.text, "please reboot the system before retry");
    // A merge patch replaces an array whole, so this fault takes the place of the previous one.
    // Status 3 is an ordinary failure, and its code shows unchanged in the row.
    mergePatch({{"faults", Json::parse("[" + testsupport::statusFault(kOpMemScrubPatternSet, 3) + "]")}});
    Outcome refused = run({{TOKEN_MEMSCRUBPATTERN, "1"}});
    EXPECT_EQ(refused.failures,
              std::vector<std::string>{failed("Scrub Pattern", "setMemScrubPattern failed", 3)});
}

// A refused property does not stop the ones after it. The rebuild rate fails, both later rates are
// stored by a single write, and the command still returns 1. The force entry in between has no
// handler here and is passed over.
TEST_F(PropertySetTest, OneUpdatePerCommandWhateverTheSinglePropertiesDid) {
    Outcome out =
        run({{TOKEN_REBUILDRATE, "101"}, {TOKEN_CCRATE, "40"}, {TOKEN_FORCE, ""}, {TOKEN_BGIRATE, "20"}});
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(out.failures, std::vector<std::string>{failed("Rebuildrate", "range 0<=val<=100")});
    EXPECT_EQ(out.successes, (std::vector<std::string>{ok("CC Rate", "40%"), ok("BGI Rate", "20%")}));
    EXPECT_EQ(count(kOpCtrlPropsWrite), 1);
    EXPECT_EQ(properties()["ccRate"], 40);
    EXPECT_EQ(properties()["bgiRate"], 20);
    clearTrace();
    // Keys without a handler: success without rows, nothing written.
    Outcome none = run({{TOKEN_FORCE, ""}});
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.failures.empty());
    EXPECT_TRUE(none.successes.empty());
    EXPECT_EQ(count(kOpCtrlPropsWrite), 0);
}

TEST_F(PropertySetTest, FirmwareFailuresBeforeAndAtTheEndOfTheUpdate) {
    struct Case {
        u32 opcode;
        Entries entries;
        std::string text;
        std::vector<std::string> failures;
        std::vector<std::string> successes;
        // Counts attempts, so the write that the firmware refuses is included as 1.
        int propsWrites;
    };
    // Failures fall into three groups. When one of the three opening reads fails, no handler runs,
    // and the command reports a status text without rows. When the closing write fails, the
    // property's success row is already there, so a failure row under "-" is added beside it. A
    // manufacturing defaults failure concerns its own property and gives one failure row for it.
    const std::vector<Case> cases = {
        {kOpCtrlInfoRead, {{TOKEN_REBUILDRATE, "30"}}, "CTRL_GET_INFO failed", {}, {}, 0},
        {kOpCtrlPropsRead, {{TOKEN_REBUILDRATE, "30"}}, "CTRL_PROPERTIES_GET failed", {}, {}, 0},
        {kOpOemRecordRead, {{TOKEN_REBUILDRATE, "30"}}, "getOem failed", {}, {}, 0},
        {kOpCtrlPropsWrite,
         {{TOKEN_REBUILDRATE, "30"}},
         "",
         {failed("-", "endCtlrPropUpdate failed", 4)},
         {ok("Rebuildrate", "30%")},
         1},
        {kOpMfcDefaultsRead,
         {{TOKEN_DIRECTPDMAPPING, "on"}},
         "",
         {failed("Directpdmapping", "Directpdmapping failed for get cmd", 4)},
         {},
         0},
        {kOpMfcDefaultsWrite,
         {{TOKEN_DIRECTPDMAPPING, "on"}},
         "",
         {failed("Directpdmapping", "Directpdmapping failed for set cmd", 4)},
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.opcode));
        mergePatch({{"faults", Json::parse("[" + testsupport::statusFault(c.opcode, 4, 1, -1) + "]")}});
        clearTrace();
        Outcome out = run(c.entries);
        // The exact status differs between the groups, so it is checked merely for failure.
        EXPECT_NE(out.status, 0);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.failures, c.failures);
        EXPECT_EQ(out.successes, c.successes);
        EXPECT_EQ(count(kOpCtrlPropsWrite), c.propsWrites);
        // After a failed read the block's contents are unknown; writing it back would overwrite
        // the manufacturing defaults with them.
        if (c.opcode == kOpMfcDefaultsRead) {
            EXPECT_EQ(count(kOpMfcDefaultsWrite), 0);
        }
        // Removes the fault, as it would otherwise still be in the state when the next command
        // starts.
        mergePatch({{"faults", Json::array()}});
        // Keeps the next case from running on a manager created while this case's fault was
        // active.
        RaidManager::releaseAll();
    }
}

// Calls process() itself instead of run(), which always passes the fixture's unit. The packet
// count can be 0 because SetUp() clears the trace after its own command.
TEST_F(PropertySetTest, WithoutAConfigurationManagerNothingIsRead) {
    CmdObject command;
    // Lives on the stack and outlasts the command's use of it, so nothing has to be deleted here.
    KeyValue rate(TOKEN_REBUILDRATE, "30");
    command.getObjectList()->push_back(&rate);
    SetCtrlPropCp cp(0);
    EXPECT_EQ(cp.process(nullptr, &command), -1);
    EXPECT_EQ(ObCliRootCp::statusText, "Failed to get RAID Manager Instance");
    EXPECT_EQ(packets(), 0);
}

TEST_F(PropertySetTest, TextsAreCutAt99Characters) {
    const std::string longText(150, 'a');
    Outcome out = run({{TOKEN_PATROLREADRATE, longText}});
    ASSERT_EQ(out.successes.size(), 1u);
    // The percent sign would be character 151 of the text and is cut off with the surplus, leaving
    // 99 capitals.
    EXPECT_EQ(out.successes[0], ok("Patrol Read Rate", std::string(99, 'A')));
    Outcome mapping = run({{TOKEN_DIRECTPDMAPPING, longText}});
    ASSERT_EQ(mapping.successes.size(), 1u);
    // Here the length is enough: whatever the value says, it must end 99 characters after the
    // fixed start of the row.
    EXPECT_EQ(mapping.successes[0].size(), std::string("Ctrl_Prop=Directpdmapping|Value=").size() + 99);
}

} // namespace

namespace {

// Power saving on a controller with power-state support; the capability bits of byte 1509 and the
// manufacturing power-saving option as each case sets them.
class PowerSavingTest : public PropertySetTest {
protected:
    // Both arguments replace the stored values whole, so no bit carries over from the previous
    // case. The properties block is left alone, and changes made there do carry over.
    void useMachine(unsigned moreCaps, unsigned option) {
        editController([&](Json& c) {
            // Gives the controller power-state support; the default machine is refused before any
            // power-saving setting is looked at.
            c["info"]["powerCaps"] = 0x09;
            c["info"]["moreCaps"] = moreCaps;
            c["mfcDefaults"]["powerSavingOption"] = option;
        });
    }
};

// This bit and the next belong in moreCaps and may be combined.
const unsigned kLdPowerSavings = 0x10;
const unsigned kMaxWithCache = 0x20;
// A bit of the manufacturing option, not of moreCaps; it permits the window in which drive power
// saving is disabled.
const unsigned kWindowAllowed = 0x40;

TEST_F(PowerSavingTest, EveryFormWithPowerStateSupport) {
    struct Case {
        const char* name;
        unsigned moreCaps;
        unsigned option;
        Entries entries;
        std::vector<std::string> successes;
        std::vector<std::string> failures;
        // An empty object means the block must come out as it was.
        Json stored; // members of the properties block after the command
    };
    const std::string typeRow = "Parm type should be 1(UncDrv),2(HS),3(VD) and 4(all)";
    // Type 4 covers unconfigured drives, hot spares and virtual drives in one go. Without a policy
    // word its first two parts still succeed and are stored, although the command returns 1. The
    // hot spare flag is kept inverted, so "Enabled" stores false. Policy "max" is sent as 2, or as
    // 6 when caching is not supported, and "none" as 0xFE. The option value 0xFF contains the
    // window's bit but counts as unset, so the window is refused there too.
    const std::vector<Case> cases = {
        {"max without caching support is sent as max without cache",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "on"}, {TOKEN_RAID_TYPE, "3"}, {TOKEN_DEFAULTLDPSPOLICY, "max"}},
         {ok("DfltLdPSPol", "MAX")},
         {},
         {{"defaultLdPsPolicy", 6}}},
        {"max with caching support",
         kLdPowerSavings | kMaxWithCache,
         0,
         {{TOKEN_HDL, "on"}, {TOKEN_RAID_TYPE, "3"}, {TOKEN_DEFAULTLDPSPOLICY, "max"}},
         {ok("DfltLdPSPol", "MAX")},
         {},
         {{"defaultLdPsPolicy", 2}}},
        {"type 4 without a policy word",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "on"}, {TOKEN_RAID_TYPE, "4"}},
         {ok("SpnDwnUncDrv", "Enabled"), ok("SpnDwnHS", "Enabled")},
         {failed("DefaultLdType", "DefaultLdType should be auto | max | maxnocache | none for type=3|4")},
         {{"spinDownUnconfigured", true}, {"spinDownHotSparesDisabled", false}}},
        {"off for virtual drives sends none whatever the word",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "off"}, {TOKEN_RAID_TYPE, "3"}, {TOKEN_DEFAULTLDPSPOLICY, "auto"}},
         {ok("DfltLdPSPol", "NONE")},
         {},
         {{"defaultLdPsPolicy", 0xFE}}},
        {"off for all drives",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "off"}, {TOKEN_RAID_TYPE, "4"}},
         {ok("SpnDwnUncDrv", "Disabled"), ok("SpnDwnHS", "Disabled"), ok("DfltLdPSPol", "NONE")},
         {},
         {{"spinDownUnconfigured", false}, {"spinDownHotSparesDisabled", true}}},
        {"on without a type",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "on"}},
         {},
         {failed("-", typeRow)},
         Json::object()},
        {"type 5",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "off"}, {TOKEN_RAID_TYPE, "5"}},
         {},
         {failed("-", typeRow)},
         Json::object()},
        {"virtual drives without power-saving support",
         0,
         0,
         {{TOKEN_HDL, "on"}, {TOKEN_RAID_TYPE, "3"}, {TOKEN_DEFAULTLDPSPOLICY, "auto"}},
         {},
         {failed("DfltLdPSPol", "LD Power savings is unsupported.")},
         Json::object()},
        {"an unknown policy word",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "on"}, {TOKEN_RAID_TYPE, "3"}, {TOKEN_DEFAULTLDPSPOLICY, "most"}},
         {},
         {failed("DefaultLdType", "ldpsPolicy should be auto | max | maxnocache | none")},
         Json::object()},
        {"a policy word for unconfigured drives",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "on"}, {TOKEN_RAID_TYPE, "1"}, {TOKEN_DEFAULTLDPSPOLICY, "auto"}},
         {ok("SpnDwnUncDrv", "Enabled")},
         {failed("DefaultLdType", "DefaultLdType is applicable only for power savings on VDs.")},
         {{"spinDownUnconfigured", true}}},
        {"spin-down time bounds need no capability",
         0,
         0,
         {{TOKEN_HDL, "hdl"}, {TOKEN_SPINDOWNTIME, "30"}},
         {ok("SpnDwnTm", "30 minutes")},
         {},
         {{"spinDownTime", 30}}},
        {"spin-down time too short",
         0,
         0,
         {{TOKEN_HDL, "hdl"}, {TOKEN_SPINDOWNTIME, "29"}},
         {},
         {failed("SpnDwnTm", "SpinDown time value should be with in 30-1440 minutes")},
         Json::object()},
        {"spin-down time too long",
         0,
         0,
         {{TOKEN_HDL, "hdl"}, {TOKEN_SPINDOWNTIME, "1441"}},
         {},
         {failed("SpnDwnTm", "SpinDown time value should be with in 30-1440 minutes")},
         Json::object()},
        {"spin-up drive count",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "hdl"}, {TOKEN_SPINUPENCDRVCNT, "255"}, {TOKEN_SPINUPENCDELAY, "7"}},
         {ok("SpnUpEncDly", "7"), ok("SpinUpEncDrvCnt", "255")},
         {},
         {{"spinUpEncDrvCnt", 255}, {"spinUpEncDelay", 7}}},
        {"spin-up drive count too big",
         kLdPowerSavings,
         0,
         {{TOKEN_HDL, "hdl"}, {TOKEN_SPINUPENCDRVCNT, "256"}},
         {},
         {failed("SpnUpEncDrvCnt", "spinUpEncDrvCnt value should be with in 0-255")},
         Json::object()},
        {"spin-up settings without power-saving support",
         0,
         kWindowAllowed,
         {{TOKEN_HDL, "hdl"}, {TOKEN_SPINUPENCDELAY, "7"}},
         {},
         {failed("DfltLdPSPol", "LD Power savings is unsupported.")},
         Json::object()},
        {"the disable window where the option allows it",
         kLdPowerSavings,
         kWindowAllowed,
         {{TOKEN_HDL, "hdl"}, {TOKEN_DISABLELDPS, "2"}, {TOKEN_DISABLELDPS, "30"}},
         {ok("DisableLdPS hh:mm", "2 hours and 30 minutes")},
         {},
         {{"disableLdPsInterval", 2}, {"disableLdPsTime", 30}}},
        {"the disable window without the option's bit",
         kLdPowerSavings,
         0x04,
         {{TOKEN_HDL, "hdl"}, {TOKEN_DISABLELDPS, "2"}, {TOKEN_DISABLELDPS, "30"}},
         {},
         {failed("DisableLdPS", "Failed to schedule disable power savings on the adapter")},
         Json::object()},
        {"the disable window with the option unset",
         kLdPowerSavings,
         0xFF,
         {{TOKEN_HDL, "hdl"}, {TOKEN_DISABLELDPS, "2"}, {TOKEN_DISABLELDPS, "30"}},
         {},
         {failed("DisableLdPS", "Failed to schedule disable power savings on the adapter")},
         Json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the snapshot, so the comparison below covers the command's changes alone.
        useMachine(c.moreCaps, c.option);
        Json before = properties();
        Outcome out = run(c.entries);
        EXPECT_EQ(out.status, c.failures.empty() ? 0 : 1);
        EXPECT_EQ(out.text, "");
        EXPECT_EQ(out.successes, c.successes);
        EXPECT_EQ(out.failures, c.failures);
        Json after = properties();
        // The expectation is the whole block with the listed members laid over it. A setting that
        // also disturbed some other member would fail the comparison, even if its own value is
        // right.
        Json expected = before;
        expected.merge_patch(c.stored);
        // The sequence number moves with writes and is no result of the setting, so it is taken
        // over as found.
        expected["seqNum"] = after["seqNum"];
        EXPECT_EQ(after, expected);
        // One success is enough for the write, even beside failures; a command whose settings all
        // failed sends none.
        EXPECT_EQ(count(kOpCtrlPropsWrite), c.successes.empty() ? 0 : 1);
    }
}

// An invalid policy level ends the command with -1 and a status text in place of rows. Settings
// made before that point are kept: the rebuild rate and the spin-down of unconfigured drives are
// in the cached block when the update is closed, so one write stores both. The out-of-range CC
// rate at the end leaves no row either.
TEST_F(PowerSavingTest, AnEarlyResultHidesTheRowsButTheUpdateIsStillClosed) {
    useMachine(kLdPowerSavings, 0);
    Outcome out = run({{TOKEN_REBUILDRATE, "40"},
                       {TOKEN_HDL, "on"},
                       {TOKEN_RAID_TYPE, "4"},
                       {TOKEN_DEFAULTLDPSPOLICY, "maxnocache"},
                       {TOKEN_CCRATE, "101"}});
    EXPECT_EQ(out.status, -1);
    EXPECT_EQ(out.text, "Invalid power savings level input.");
    EXPECT_TRUE(out.successes.empty());
    EXPECT_TRUE(out.failures.empty());
    EXPECT_EQ(count(kOpCtrlPropsWrite), 1);
    EXPECT_EQ(properties()["rebuildRate"], 40);
    EXPECT_EQ(properties()["spinDownUnconfigured"], true);
}

// Type and time are valid values, so the refusal is due to the default machine's missing
// power-state support. It ends the whole command, and nothing is written.
TEST_F(PropertySetTest, PowerSavingNeedsPowerStateSupport) {
    Outcome out = run({{TOKEN_HDL, "on"}, {TOKEN_RAID_TYPE, "1"}, {TOKEN_SPINDOWNTIME, "60"}});
    EXPECT_EQ(out.status, -1);
    EXPECT_EQ(out.text, "does not support PowerState");
    EXPECT_TRUE(out.successes.empty());
    EXPECT_TRUE(out.failures.empty());
    EXPECT_EQ(count(kOpCtrlPropsWrite), 0);
}

TEST_F(PropertySetTest, TimeTakesTheThreeEntriesAfterTheDate) {
    struct Case {
        const char* name;
        Entries entries;
        std::vector<std::string> failures;
        std::vector<std::string> successes;
        // Attempts to set the clock, whether or not the controller takes them. The impossible date
        // counts 1: 2013 has no 29 February, but the command passes it on and the controller
        // answers 3. The year check and the count of entries stop the command before anything is
        // sent.
        int writes;
    } cases[] = {
        {"set",
         {{TOKEN_TIME, "20121217"}, {TOKEN_TIME, "13"}, {TOKEN_TIME, "5"}, {TOKEN_TIME, "9"}},
         {},
         {ok("Time", "2012/12/17 13:05:09")},
         1},
        // The three entries are the handler's: the next property is handled as usual.
        {"then another property",
         {{TOKEN_TIME, "20000101"},
          {TOKEN_TIME, "0"},
          {TOKEN_TIME, "0"},
          {TOKEN_TIME, "0"},
          {TOKEN_REBUILDRATE, "40"}},
         {},
         {ok("Time", "2000/01/01 00:00:00"), ok("Rebuildrate", "40%")},
         1},
        {"before 2000",
         {{TOKEN_TIME, "19991231"}, {TOKEN_TIME, "10"}, {TOKEN_TIME, "0"}, {TOKEN_TIME, "0"}},
         {failed("Time", "Yr should be >= 2000"), failed("Time", "CTRL_TIME_SET failed")},
         {},
         0},
        {"entries missing",
         {{TOKEN_TIME, "20121217"}, {TOKEN_TIME, "13"}},
         {failed("Time", "Invalid Time")},
         {},
         0},
        // The controller refuses what it cannot hold.
        {"impossible date",
         {{TOKEN_TIME, "20130229"}, {TOKEN_TIME, "10"}, {TOKEN_TIME, "0"}, {TOKEN_TIME, "0"}},
         {failed("Time", "CTRL_TIME_SET failed", 3)},
         {},
         1},
    };
    // A date before 2000 gives two rows, one from the year check and one from the failed set.
    // Hours, minutes and seconds are padded in the row, so 13, 5 and 9 show as 13:05:09.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTrace();
        Outcome out = run(c.entries);
        EXPECT_EQ(out.status, c.failures.empty() ? 0 : 1);
        EXPECT_EQ(out.failures, c.failures);
        EXPECT_EQ(out.successes, c.successes);
        EXPECT_EQ(count(kOpCtrlTimeWrite), c.writes);
    }
    // The first case's clock: seconds since 2000-01-01, overwritten by the second case's.
    EXPECT_EQ(controllerState()["clock"]["time"], 0);
}

TEST_F(PropertySetTest, TimeSetFailureAndSystemTime) {
    const Entries time = {{TOKEN_TIME, "20121217"}, {TOKEN_TIME, "13"}, {TOKEN_TIME, "5"}, {TOKEN_TIME, "9"}};
    // The fault strikes once: the same command, run again without any change to the state, goes
    // through.
    mergePatch({{"faults", Json::parse("[" + testsupport::statusFault(kOpCtrlTimeWrite, 4) + "]")}});
    Outcome out = run(time);
    EXPECT_EQ(out.failures, std::vector<std::string>{failed("Time", "CTRL_TIME_SET failed", 4)});
    out = run(time);
    EXPECT_EQ(out.successes, std::vector<std::string>{ok("Time", "2012/12/17 13:05:09")});
    // 2000-01-01 to 2012-12-17 is 4734 days, or 409017600 seconds; 13:05:09 adds 47109, which
    // makes 409064709.
    EXPECT_EQ(controllerState()["clock"]["time"], 409064709);

    clearTrace();
    out = run({{TOKEN_TIME, "systemtime"}});
    EXPECT_TRUE(out.failures.empty());
    ASSERT_EQ(out.successes.size(), 1u);
    // The value is the host's current time and cannot be known beforehand, so just the start of
    // the row is compared. This form needs no further entries, and its row is named after the word
    // instead of "Time".
    EXPECT_EQ(out.successes[0].rfind("Ctrl_Prop=systemtime|Value=", 0), 0u) << out.successes[0];
    EXPECT_EQ(count(kOpCtrlTimeWrite), 1);
}

} // namespace
