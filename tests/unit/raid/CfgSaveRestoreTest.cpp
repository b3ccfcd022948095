// The configuration save file through the configuration manager against the simulator: what a save
// writes, a restore after a clear, and the damaged or mismatched files a restore refuses unsent.
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/ConfigFile.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

typedef std::vector<unsigned char> Bytes;

// Default machine: arrays 0 (8, 9) and 1 (10, 11, 12), VDs 0 and 1, global spare 13.
const u32 kDefaultConfigLength = kConfigHeaderSize + 2 * kArrayRecordSize + 2 * kLdRecordSize + kSpareRecordSize;
// Layout of the file these offsets rely on: the file head, then the configuration data (its own
// header, two array records, two LD records, one spare record), then the controller properties
// block. The data therefore starts at sizeof(ConfigFileHead), and the first array record one
// configuration header later.
const u32 kData = sizeof(ConfigFileHead);
const u32 kFirstArray = kData + kConfigHeaderSize;

// A file that cannot be opened comes back as an empty vector and not as an error, so the size
// comparison in the save test is what would show it.
Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncation matters for the edits that shorten the file, as old bytes would otherwise stay at its
// end. The stream is a temporary, closed at the end of the statement, so the bytes are on disk
// before a restore opens the file.
void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Copies byte by byte because the offset need not be aligned. The caller keeps at + 4 within the
// buffer.
u32 u32At(const Bytes& b, size_t at) {
    u32 v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void putU16(Bytes& b, size_t at, u16 v) {
    std::memcpy(b.data() + at, &v, 2);
}

// The header's checksum made to match the data again, so that only the edited content is wrong.
void fixChecksum(Bytes& b) {
    // The length is taken from the file itself, edited or not, so a test that changes it gets a
    // checksum over the changed range. Edits must therefore come before this call.
    const u32 length = u32At(b, offsetof(ConfigFileHead, length));
    u32 sum = 0;
    // Two limits hold the loop: the length the head states and the bytes really there. A tail of
    // fewer than four bytes is left out of the sum.
    for (u32 at = 0; at + 4 <= length && kData + at + 4 <= b.size(); at += 4) {
        sum += u32At(b, kData + at);
    }
    // Negated modulo 2^32, so that the checksum plus all data words comes to 0: words adding up to
    // 0x10 give 0xFFFFFFF0.
    const u32 checksum = 0u - sum;
    std::memcpy(b.data() + offsetof(ConfigFileHead, checksum), &checksum, 4);
}

// Counts from the simulator's state and not from the manager, so the result shows what the
// controller holds, whatever the manager believes.
int vdCount(SimMachine& sim) {
    return int(sim.readState()["controllers"][0]["vds"].size());
}

// The state without the fault entries, which count their packets.
Json withoutFaults(SimMachine& sim) {
    Json state = sim.readState();
    state.erase("faults");
    return state;
}

// The default machine with its configuration saved to c.bin and then cleared.
struct SavedAndCleared {
    SavedAndCleared() : sim("", "", true), file(sim.dir.file("c.bin")) {
        // EXPECT and not ASSERT: the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(sim.rm()->saveConfig(file.c_str()), 0);
        EXPECT_EQ(sim.rm()->clearConfig(1), 0);
        sim.rm()->refresh();
        // Emptied last, so that the counts of a test cover its own calls and not the save, the
        // clear and the refresh made here.
        sim.clearTrace();
    }
    // Nothing of a restore that changes the controller was sent.
    void expectNothingSent() {
        // Reads are left out of these counts on purpose: a restore may look drives up before it
        // refuses. The counts run from the latest clearTrace.
        EXPECT_EQ(sim.count(kOpPdSpinUpRequest), 0);
        EXPECT_EQ(sim.count(kOpConfigWrite), 0);
        EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 0);
    }
    // Must stay declared before file: members are built in the order of declaration, and the path
    // of file comes from sim.dir.
    SimMachine sim;
    std::string file;
};

} // namespace

TEST(ConfigSave, WritesTheHeaderTheDataAndTheProperties) {
    SimMachine sim("", "", true);
    const std::string file = sim.dir.file("c.bin");
    ASSERT_EQ(sim.rm()->saveConfig(file.c_str()), 0);
    const Bytes b = readBytes(file);
    // The three parts lie end to end without padding, so the size alone settles where the
    // properties block begins.
    ASSERT_EQ(b.size(), kData + kDefaultConfigLength + sizeof(CtrlPropsBlock));
    // Both texts are read up to their terminating zero, the version from offset 0 and the
    // signature from offset 8, so a missing terminator would show up here as a mismatch.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), kConfigFileVersion);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 8), kConfigFileSignature);
    EXPECT_EQ(u32At(b, offsetof(ConfigFileHead, length)), kDefaultConfigLength);
    // The total length takes eight bytes. Its low word equals the size of the whole file and its
    // high word, four bytes on, is 0.
    EXPECT_EQ(u32At(b, offsetof(ConfigFileHead, totalLength)), b.size());
    EXPECT_EQ(u32At(b, offsetof(ConfigFileHead, totalLength) + 4), 0u);
    EXPECT_EQ(u32At(b, kData), kDefaultConfigLength); // the data's own size
    // Starts from the stored checksum and adds each data word; a sum that wraps round to 0 proves
    // the file. The properties block takes no part in it.
    u32 sum = u32At(b, offsetof(ConfigFileHead, checksum));
    for (u32 at = 0; at < kDefaultConfigLength; at += 4) {
        sum += u32At(b, kData + at);
    }
    EXPECT_EQ(sum, 0u);
}

// A save needs both the configuration and the properties. Whichever read fails, its status 4 is
// returned as it is, and not even a partial file may be left behind.
TEST(ConfigSave, FailedReadsWriteNoFile) {
    for (u32 opcode : {kOpConfigRead, kOpCtrlPropsRead}) {
        SCOPED_TRACE(opcode);
        SimMachine sim(SimMachine::DefaultMachine{}, testsupport::statusFault(opcode, 4, 1, -1));
        const std::string file = sim.dir.file("c.bin");
        EXPECT_EQ(sim.rm()->saveConfig(file.c_str()), 4);
        EXPECT_FALSE(std::ifstream(file).good());
    }
}

TEST(ConfigRestore, BringsTheClearedConfigurationBack) {
    SavedAndCleared s;
    // Without this check, the two virtual drives found below could be left over from a clear that
    // did nothing.
    ASSERT_EQ(vdCount(s.sim), 0);
    ASSERT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), 0);
    Json ctrl = s.sim.readState()["controllers"][0];
    ASSERT_EQ(ctrl["vds"].size(), 2u);
    EXPECT_EQ(ctrl["vds"][0]["targetId"], 0);
    EXPECT_EQ(ctrl["vds"][1]["name"], "Data");
    EXPECT_EQ(ctrl["arrays"][1]["drives"], Json::parse("[10, 11, 12]"));
    EXPECT_EQ(ctrl["spares"][0]["deviceId"], 13);
    EXPECT_EQ(s.sim.count(kOpConfigWrite), 1);
    EXPECT_EQ(s.sim.count(kOpCtrlPropsWrite), 1);
}

TEST(ConfigRestore, KeepsAnSsdCacheDrive) {
    SimMachine sim("", "", true);
    Json state = sim.readState();
    // Virtual drive 1 (RAID 5 on drives 10-12) as an SSD cache the controller takes.
    Json& ctrl = state["controllers"][0];
    // The name ctrl is a reference into state, so these edits reach the simulator with writeState.
    // They have to be written before the save, or the saved record would lack the cache flag.
    ctrl["vds"][1]["ssdCache"] = true;
    ctrl["info"]["maxSscSize"] = 4096;
    ctrl["info"]["raidLevels"] = 0x40F7;
    // Indexes into the drive list, not device ids: index 0 is drive 8, so 2 to 4 are drives 10 to
    // 12, the members of array 1.
    for (int drive = 2; drive <= 4; ++drive) {
        ctrl["drives"][drive]["media"] = 1;
    }
    sim.writeState(state);
    const std::string file = sim.dir.file("c.bin");
    ASSERT_EQ(sim.rm()->saveConfig(file.c_str()), 0);
    ASSERT_EQ(sim.rm()->clearConfig(1), 0);
    sim.rm()->refresh();
    ASSERT_EQ(sim.rm()->restoreConfig(file.c_str()), 0);
    Json vds = sim.readState()["controllers"][0]["vds"];
    ASSERT_EQ(vds.size(), 2u);
    EXPECT_FALSE(vds[0].contains("ssdCache"));
    // A lost flag leaves no key behind; the default turns that into a failed comparison.
    EXPECT_EQ(vds[1].value("ssdCache", false), true);
}

TEST(ConfigRestore, SpinsUpAStoppedDriveOfTheFile) {
    SavedAndCleared s;
    Json state = s.sim.readState();
    state["controllers"][0]["info"]["powerCaps"] = 0x0A; // spins up configured drives
    // Index 0 is drive 8, a member of array 0 and so named in the saved file. It is the one drive
    // stopped here, hence the single spin-up request expected below.
    state["controllers"][0]["drives"][0]["powerState"] = 1;
    s.sim.writeState(state);
    s.sim.newRun(); // the drive stopped outside this run
    s.sim.rm()->refresh();
    s.sim.clearTrace();
    ASSERT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), 0);
    EXPECT_EQ(s.sim.count(kOpPdSpinUpRequest), 1);
    EXPECT_EQ(vdCount(s.sim), 2);
}

TEST(ConfigRestore, AnEditedVersionStillRestores) {
    SavedAndCleared s;
    Bytes b = readBytes(s.file);
    // No checksum repair is needed, as the version text lies in the head and the sum covers the
    // data alone. Unlike the signature, a different version does not refuse the file.
    b[0] = '9';
    writeBytes(s.file, b);
    EXPECT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), 0);
    EXPECT_EQ(vdCount(s.sim), 2);
}

// Each case spoils one thing in a file that is otherwise valid. Edits inside the data or to its
// length are followed by fixChecksum, so that the refusal has to come from the check under test;
// the flipped bit goes without, since there the checksum itself is under test. A new case in the
// data needs the same repair.
TEST(ConfigRestore, RefusesADamagedFileUnsent) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> edit;
    };
    const Case cases[] = {
        {"one byte appended", [](Bytes& b) { b.push_back(0); }},
        {"one byte cut", [](Bytes& b) { b.pop_back(); }},
        {"a data bit flipped", [](Bytes& b) { b[kFirstArray + 40] ^= 0x10; }},
        {"signature edited", [](Bytes& b) { b[8] = 'W'; }},
        {"signature without its end",
         [](Bytes& b) { std::memset(b.data() + 8, 'V', sizeof(ConfigFileHead::signature)); }},
        {"a length that is not the total less the overhead",
         [](Bytes& b) {
             // The sum is redone over the lowered length and agrees, which leaves the total length
             // as the witness: head, data and properties no longer add up to it.
             b[offsetof(ConfigFileHead, length)] -= 4;
             fixChecksum(b);
         }},
        {"a data size that is not the length",
         [](Bytes& b) {
             // The first word of the data repeats its size, so it now contradicts the length in
             // the head.
             b[kData] += 4;
             fixChecksum(b);
         }},
        {"numDrives 200",
         [](Bytes& b) {
             // More rows than a record can hold: at two bytes for each device id alone, 200
             // entries would need 400 bytes of a 288-byte record.
             b[kFirstArray + offsetof(ArrayRecord, numDrives)] = 200;
             fixChecksum(b);
         }},
        {"an LD count past the length",
         [](Bytes& b) {
             // The data holds two LD records. A third, with the spare still to follow, would run
             // one record past the stated length.
             putU16(b, kData + offsetof(ConfigHead, ldCount), 3);
             fixChecksum(b);
         }},
        {"a record size other than 288",
         [](Bytes& b) {
             // Taken at its word, 280 would place the second array record 8 bytes too early.
             putU16(b, kData + offsetof(ConfigHead, arraySize), 280);
             fixChecksum(b);
         }},
        {"a huge total length",
         [](Bytes& b) {
             // Sets all eight bytes, the largest value there is, so that any addition to it would
             // wrap. The field is outside the checksum.
             std::memset(b.data() + offsetof(ConfigFileHead, totalLength), 0xFF, 8);
         }},
        {"a drive the controller lacks",
         [](Bytes& b) {
             // Targets the second row of the first array. The device id opens the entry, and 0x77
             // (119) is not among the default drives 8 to 13.
             putU16(b, kFirstArray + offsetof(ArrayRecord, drives) + sizeof(ArrayDriveEntry), 0x77);
             fixChecksum(b);
         }},
        {"a spare the controller lacks",
         [](Bytes& b) {
             // The spare record ends the data, directly before the properties block, so its place
             // is counted back from the end of the file.
             putU16(b, b.size() - sizeof(CtrlPropsBlock) - kSpareRecordSize, 0x77);
             fixChecksum(b);
         }},
        {"shorter than a header", [](Bytes& b) { b.resize(40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedAndCleared s;
        Bytes b = readBytes(s.file);
        c.edit(b);
        writeBytes(s.file, b);
        const Json before = withoutFaults(s.sim);
        // A refusal by the manager itself is -1, whereas a firmware status comes back under its
        // own number, as FirmwareRefusalsAreReturned shows.
        EXPECT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), -1);
        s.expectNothingSent();
        EXPECT_EQ(withoutFaults(s.sim), before);
    }
}

// The properties block, outside the checksum, is judged by the ranges -AdpSetProp sets: one field out
// of its range refuses the restore unsent; every field at the top of its range restores.
TEST(ConfigRestore, RefusesPropertiesOutOfRangeUnsent) {
    struct Case {
        const char* name;
        size_t offset;
        u8 value;
    };
    // Most values are one above the top of the range: 101 for a rate that ends at 100, 3 for a
    // coercion mode up to 2, 4 for a detection mode up to 3. The reconstruction rate uses 255, the
    // far end of the byte.
    const Case cases[] = {
        {"rebuild rate", offsetof(CtrlPropsBlock, rebuildRate), 101},
        {"patrol read rate", offsetof(CtrlPropsBlock, patrolReadRate), 101},
        {"background initialisation rate", offsetof(CtrlPropsBlock, bgiRate), 101},
        {"consistency check rate", offsetof(CtrlPropsBlock, ccRate), 101},
        {"reconstruction rate", offsetof(CtrlPropsBlock, reconRate), 255},
        {"coercion mode", offsetof(CtrlPropsBlock, coercionMode), 3},
        {"backplane detection", offsetof(CtrlPropsBlock, autoDetectBackplane), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedAndCleared s;
        Bytes b = readBytes(s.file);
        // Counted back from the end of the file, where the block lies. The checksum needs no
        // repair, so nothing but the range check can refuse this file.
        b[b.size() - sizeof(CtrlPropsBlock) + c.offset] = c.value;
        writeBytes(s.file, b);
        const Json before = withoutFaults(s.sim);
        EXPECT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), -1);
        s.expectNothingSent();
        EXPECT_EQ(withoutFaults(s.sim), before);
    }
    SCOPED_TRACE("the whole block 0xFF");
    SavedAndCleared s;
    Bytes b = readBytes(s.file);
    std::memset(b.data() + b.size() - sizeof(CtrlPropsBlock), 0xFF, sizeof(CtrlPropsBlock));
    writeBytes(s.file, b);
    EXPECT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), -1);
    s.expectNothingSent();
}

TEST(ConfigRestore, PropertiesAtTheTopOfTheirRangesRestore) {
    SavedAndCleared s;
    Bytes b = readBytes(s.file);
    CtrlPropsBlock props;
    std::memcpy(&props, b.data() + b.size() - sizeof props, sizeof props);
    // Fields not named here keep their saved values, because the block was copied out whole and
    // goes back whole.
    props.rebuildRate = props.patrolReadRate = props.bgiRate = props.ccRate = props.reconRate = 100;
    props.coercionMode = 2;
    props.autoDetectBackplane = 3;
    props.clusterEnable = 5; // a flag reads any value other than 0 as on
    std::memcpy(b.data() + b.size() - sizeof props, &props, sizeof props);
    writeBytes(s.file, b);
    ASSERT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), 0);
    EXPECT_EQ(vdCount(s.sim), 2);
    const Json written = s.sim.readState()["controllers"][0]["properties"];
    for (const char* rate : {"rebuildRate", "patrolReadRate", "bgiRate", "ccRate", "reconRate"}) {
        EXPECT_EQ(written[rate], 100) << rate;
    }
    EXPECT_EQ(written["coercionMode"], 2);
    EXPECT_EQ(written["autoDetectBackplane"], 3);
}

// Drive 8 is stopped and would be spun up, while the spare that cannot be found is the last drive
// looked up. A restore that mixed lookups with spin-ups would have started drive 8 before it
// failed.
TEST(ConfigRestore, LooksUpEveryDriveBeforeSpinningAnyUp) {
    SavedAndCleared s;
    Json state = s.sim.readState();
    state["controllers"][0]["info"]["powerCaps"] = 0x0A;
    state["controllers"][0]["drives"][0]["powerState"] = 1; // drive 8, the file's first row
    s.sim.writeState(state);
    Bytes b = readBytes(s.file);
    putU16(b, b.size() - sizeof(CtrlPropsBlock) - kSpareRecordSize, 0x77); // the spare, looked up last
    fixChecksum(b);
    writeBytes(s.file, b);
    s.sim.rm()->refresh();
    s.sim.clearTrace();
    EXPECT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), -1);
    s.expectNothingSent();
    EXPECT_EQ(s.sim.readState()["controllers"][0]["drives"][0]["powerState"], 1);
}

TEST(ConfigRestore, AMissingFileSendsNothing) {
    SavedAndCleared s;
    EXPECT_EQ(s.sim.rm()->restoreConfig(s.sim.dir.file("none.bin").c_str()), -1);
    s.expectNothingSent();
}

TEST(ConfigRestore, AMissingRowIsNotLookedUp) {
    SavedAndCleared s;
    Bytes b = readBytes(s.file);
    // The same row as in the refused case with 0x77, but kNoDevice marks it as empty: it must be
    // passed over and not treated as an unknown drive.
    putU16(b, kFirstArray + offsetof(ArrayRecord, drives) + sizeof(ArrayDriveEntry), kNoDevice);
    fixChecksum(b);
    writeBytes(s.file, b);
    Json state = s.sim.readState();
    state["controllers"][0]["drives"].erase(1); // drive 9, the missing row
    s.sim.writeState(state);
    s.sim.rm()->refresh();
    EXPECT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), 0);
    EXPECT_EQ(vdCount(s.sim), 2);
}

TEST(ConfigRestore, OverAnExistingConfigurationIsRefusedUnchanged) {
    SimMachine sim("", "", true);
    const std::string file = sim.dir.file("c.bin");
    ASSERT_EQ(sim.rm()->saveConfig(file.c_str()), 0);
    sim.rm()->refresh();
    sim.clearTrace();
    sim.checkRefusals = false;
    const Json before = withoutFaults(sim);
    // No clear came before this, so virtual drives 0 and 1 still exist. Any nonzero result will
    // do, and the configuration write is not counted, since the refusal may come from the
    // firmware; the properties must not follow it.
    EXPECT_NE(sim.rm()->restoreConfig(file.c_str()), 0);
    EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 0);
    EXPECT_EQ(withoutFaults(sim), before);
}

TEST(ConfigRestore, FirmwareRefusalsAreReturned) {
    for (u32 opcode : {kOpConfigWrite, kOpCtrlPropsWrite}) {
        SCOPED_TRACE(opcode);
        SavedAndCleared s;
        // Planted after the fixture has saved and cleared, so that the fault meets the restore and
        // not the preparation.
        s.sim.mergePatch({{"faults", Json::parse("[" + testsupport::statusFault(opcode, 4) + "]")}});
        EXPECT_EQ(s.sim.rm()->restoreConfig(s.file.c_str()), 4);
        // Shows the order of the two writes: a refused configuration write leaves 0 virtual
        // drives, while a refused properties write comes after the configuration is in place and
        // does not undo it, which leaves 2.
        EXPECT_EQ(vdCount(s.sim), opcode == kOpConfigWrite ? 0 : 2);
    }
}
