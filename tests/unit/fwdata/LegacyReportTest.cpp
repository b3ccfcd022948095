// The legacy virtual-drive and drive reports against simulated controllers: the lines whose presence,
// layout or value depends on the record, the capabilities or a second firmware read.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/DeviceLists.h"

using testsupport::SimMachine;
using testsupport::enclosure;

namespace {

// Starts a simulated machine from JSON text, refreshes the manager and looks for pieces of text in
// the reports of virtual drives and drives. Most checks are table rows that name a record, a piece
// that must appear and sometimes one that must not. Where the simulator has no member for a field,
// a fault patches bytes into the firmware's reply instead. The association tests use such faults
// to change an id count between two reads, and compare the lengths of the reads that follow.
// Look-ups that find nothing give null, which the helpers turn into a failed check and a harmless
// text.
VirtualDisk* vdOf(RaidManager* rm, u8 targetId) {
    List<VirtualDisk*>* list = nullptr;
    if (rm == nullptr || rm->getVdList(&list) != 0 || list == nullptr) {
        return nullptr;
    }
    for (u32 i = 0; i < list->size(); ++i) {
        VdId* id = dynamic_cast<VdId*>(list->get(i)->getId());
        if (id && id->getTargetId() == targetId) {
            return list->get(i);
        }
    }
    return nullptr;
}

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Drives 8..13 in arrays 0 (8, 9), 1 (10, 11) and 2 (12, 13); the virtual drives come from the test.
std::string machine(const std::string& vds, const std::string& info = "",
                    const std::string& driveExtra = "") {
    // The info text goes inside braces and the virtual drives inside brackets, so an empty
    // argument leaves an empty object or list. Several virtual drives can be passed as objects
    // separated by commas.
    return enclosure() + ", \"info\": {" + info + "}, \"drives\": [" + testsupport::drives(8, 6, driveExtra) +
           "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}, {\"ref\": 1, \"drives\": [10, 11]},"
           " {\"ref\": 2, \"drives\": [12, 13]}], \"vds\": [" +
           vds + "]";
}

std::string reportOf(SimMachine& sim, u8 targetId) {
    // The non-fatal checks are needed because the fatal ones cannot be used in a function that
    // returns a value. The placeholder keeps a missing drive from being dereferenced, and it
    // differs from the empty report that one test expects of a drive that does exist.
    EXPECT_EQ(0, sim.rm()->refresh());
    VirtualDisk* vd = vdOf(sim.rm(), targetId);
    EXPECT_NE(nullptr, vd);
    return vd ? vd->toString() : std::string("<no drive>");
}

struct VdCase {
    const char* name;
    std::string vd;
    std::string info;
    std::string driveExtra;
    // An empty piece means that nothing is checked. It has to be skipped, since a search for an
    // empty string succeeds in any text: as a present piece it would prove nothing, and as an
    // absent piece it would fail every time.
    std::string present;
    std::string absent;
};

void PrintTo(const VdCase& c, std::ostream* os) {
    *os << c.name;
}

class VdReportTest : public ::testing::TestWithParam<VdCase> {};

// Some rows set several flags in one number. An "active" value of 15 has the four low bits set and
// lists four operations, while 16 sets none of them and the whole progress block is left out. A
// powerFlags value of 5 has bits 0 and 2 set, which matches the answers Yes, No, Yes in the three
// lines expected.
TEST_P(VdReportTest, LinesFollowTheRecord) {
    const VdCase& c = GetParam();
    SimMachine sim(machine(c.vd, c.info, c.driveExtra));
    std::string text = reportOf(sim, 0);
    if (!c.present.empty()) {
        EXPECT_TRUE(has(text, c.present)) << c.name << ":\n" << text;
    }
    if (!c.absent.empty()) {
        EXPECT_FALSE(has(text, c.absent)) << c.name << ":\n" << text;
    }
}

// The object is left open on purpose: each row adds its remaining members and the closing brace.
const char* const kVd0 = "{\"targetId\": 0, \"name\": \"T\", \"spans\": [{\"array\": 0}], ";

// The strip size is the sector size doubled "stripe" times: 4096-byte sectors with 7 give 4096 *
// 128 = 524288 bytes, or 512 KB, and 512-byte sectors with 0 give 512 bytes. Progress is a
// fraction of 65535 with the remainder cut off: 6553 gives 9% and 32767 gives 49%, not 10% and
// 50%. Elapsed seconds are cut to whole minutes in the same way, so 59 prints as 0, 150 as 2 and
// 3599 as 59.
INSTANTIATE_TEST_SUITE_P(
    Records, VdReportTest,
    ::testing::Values(
        VdCase{"strip exponent 0", std::string(kVd0) + "\"raidLevel\": 0, \"stripe\": 0}", "", "",
               "Strip Size          : 512Bytes\n", ""},
        VdCase{"drives without sector size, strip 0", std::string(kVd0) + "\"raidLevel\": 0, \"stripe\": 0}",
               "", "\"sectorSize\": 0", "Physical Sector Size: 0\n", ""},
        VdCase{"drives without sector size, strip 7", std::string(kVd0) + "\"raidLevel\": 0, \"stripe\": 7}",
               "", "\"sectorSize\": 0", "Physical Sector Size: 512\nLogical Sector Size : 512\n", ""},
        VdCase{"4096-byte sectors", std::string(kVd0) + "\"raidLevel\": 1, \"stripe\": 7}", "",
               "\"sectorSize\": 4096", "Strip Size          : 512 KB\n", ""},
        VdCase{"current access policy 1",
               std::string(kVd0) + "\"raidLevel\": 1, \"access\": 1, \"currentAccess\": 1}", "", "",
               "Default Access Policy: Read/Write\nCurrent Access Policy:  \n", ""},
        VdCase{"offline SSD cache",
               std::string(kVd0) + "\"raidLevel\": 1, \"currentAccess\": 3, \"accessReason\": 1}", "", "",
               "Reason for difference in Access Policy: Associated Velotier", ""},
        VdCase{"encryption type 3", std::string(kVd0) + "\"raidLevel\": 1, \"encryption\": 3}", "", "",
               "Encryption Type     : \n", ""},
        VdCase{"RAID 0 parity", std::string(kVd0) + "\"raidLevel\": 0}", "", "", "Parity Size         : 0\n",
               "Mirror Data"},
        VdCase{"recovery drive", std::string(kVd0) + "\"raidLevel\": 5, \"recovery\": true}", "", "",
               "State               : ", "Parity Size"},
        VdCase{"PI unknown type", std::string(kVd0) + "\"raidLevel\": 1, \"pi\": 9}", "\"caps1956\": 1", "",
               "PI type: PI Unknown \n\n", ""},
        VdCase{"no PI support", std::string(kVd0) + "\"raidLevel\": 1, \"pi\": 9}", "", "", "", "PI type"},
        VdCase{"power savings",
               std::string(kVd0) + "\"raidLevel\": 1, \"powerSaving\": 6, \"currentPowerSaving\": 0,"
                                   " \"powerFlags\": 5}",
               "\"moreCaps\": \"0x52\"", "",
               "Default Power Savings Policy: Maximum\nCurrent Power Savings Policy: Controller Defined\n"
               "Can spin up in 1 minute: Yes\nLD has drives that support T10 power conditions: No\n"
               "LD's IO profile supports MAX power savings with cached writes: Yes\n",
               ""},
        VdCase{"power savings value 7", std::string(kVd0) + "\"raidLevel\": 1, \"currentPowerSaving\": 7}",
               "\"moreCaps\": \"0x72\"", "", "Current Power Savings Policy: \n", ""},
        VdCase{"four operations running",
               std::string(kVd0) + "\"raidLevel\": 1, \"progress\": {\"active\": 15, \"cc\": 65535,"
                                   " \"ccElapsed\": 59, \"bgi\": 6553, \"bgiElapsed\": 150, \"init\": 32767,"
                                   " \"initElapsed\": 60, \"recon\": 0, \"reconElapsed\": 3599}}",
               "", "",
               "Disk Cache Policy   : Disk's Default\nOngoing Progresses:\n"
               "  Check Consistency        : Completed 100%, Taken 0 min.\n"
               "  Background Initialization: Completed 9%, Taken 2 min.\n"
               "  Foreground Initialization: Completed 49%, Taken 1 min.\n"
               "  Reconstruction           : Completed 0%, Taken 59 min.\nEncryption Type     : None\n",
               ""},
        VdCase{"no operation running",
               std::string(kVd0) + "\"raidLevel\": 1, \"progress\": {\"active\": 16}}", "", "", "",
               "Ongoing Progresses"},
        VdCase{"preserved cache, disk cache disabled",
               std::string(kVd0) + "\"raidLevel\": 1, \"preservedCache\": true, \"diskCache\": 2}", "", "",
               "Disk Cache Policy   : Disabled\nPreserved Cache Data: Yes\nEncryption Type     : None\n", ""},
        VdCase{"bad blocks", std::string(kVd0) + "\"raidLevel\": 1, \"badBlocks\": true}", "", "",
               "Bad Blocks Exist: Yes\n", ""},
        VdCase{"cached by itself", std::string(kVd0) + "\"raidLevel\": 1, \"associations\": [0]}", "", "",
               "Is VD Cached: Yes\nVelotier Type : Read Only\n", ""},
        VdCase{"cached by another", std::string(kVd0) + "\"raidLevel\": 1, \"associations\": [2]}", "", "",
               "Is VD Cached: No\n", "Velotier"}));

TEST(VdReport, UnknownRaidLevelGivesNoReport) {
    SimMachine sim(machine(std::string(kVd0) + "\"raidLevel\": 3}"));
    // The drive is found but its report is empty, which is not the same as the placeholder for a
    // missing drive.
    EXPECT_EQ("", reportOf(sim, 0));
}

// A cache drive has a short layout of its own. The first report is compared whole, so a line of
// the ordinary layout that slipped in would fail the test. The size is given in sectors: 4096 *
// 512 bytes is 2.0 MB.
TEST(VdReport, SsdCacheLayout) {
    SimMachine sim(machine(
        std::string(kVd0) + "\"raidLevel\": 1, \"ssdCache\": true, \"size\": 4096, \"associations\": [0, 3]},"
                            " {\"targetId\": 1, \"name\": \"Lone\", \"raidLevel\": 0, \"ssdCache\": true,"
                            " \"spans\": [{\"array\": 1}]}",
        "\"maxSscSize\": 512"));
    EXPECT_EQ("Virtual Drive Type: Velotier \nName:T\nSize:2.0 MB\nTarget Id of the Associated LDs : 0,3\n"
              "Default Cache Policy: WriteBack, ReadAdaptive, Direct, No Write Cache if Bad BBU\n"
              "Current Cache Policy: WriteBack, ReadAdaptive, Direct, No Write Cache if Bad BBU\n",
              reportOf(sim, 0));
    // The second drive has no associations, and its line then says None instead of ending after
    // the colon.
    EXPECT_TRUE(has(reportOf(sim, 1), "Target Id of the Associated LDs : None\n"));
}

// A fault that writes count over the id count of the associated-drive list's answers, from the nth on
// (repeat of them; -1 for all).
std::string assocCountFault(int nth, int repeat, u32 count) {
    // Offset 4 with width 4 is the second 32-bit word of the answer, the same word the test below
    // reads as list[1].
    return "{\"type\": 6, \"command\": 3, \"opcode\": " + std::to_string(kOpLdAssocListRead) +
           ", \"nth\": " + std::to_string(nth) + ", \"repeat\": " + std::to_string(repeat) +
           ", \"patch\": [{\"offset\": 4, \"value\": " + std::to_string(count) + ", \"width\": 4}]}";
}

// Faults that write count over the id count of the associated-drive list's answers at each of these reads
// (1 the first), one read each.
std::string assocCountFaults(const std::vector<int>& reads, u32 count) {
    std::string faults;
    // Each fault covers a single read, so the reads between the listed ones are answered
    // unpatched. With {2, 4, 6, 8} the second read of each of four passes is changed and the first
    // is left alone.
    for (int nth : reads) {
        faults += (faults.empty() ? "" : ", ") + assocCountFault(nth, 1, count);
    }
    return faults;
}

// The associated-drive list of drive 0 read while its answers' counts are faulted: the read's status, the
// ids it gives and the length of every read of the list.
struct AssocCase {
    // This name also becomes part of the test's name, so it may hold only letters, digits and
    // underscores, unlike the names with spaces in the other tables.
    const char* name;
    std::string associations;
    std::string faults;
    // With a status other than 0 the ids are not compared; the list pointer must then still be
    // null.
    int status;
    std::vector<u8> ids;
    std::vector<unsigned> lengths;
};

void PrintTo(const AssocCase& c, std::ostream* os) {
    *os << c.name;
}

class AssociationCountTest : public ::testing::TestWithParam<AssocCase> {};

TEST_P(AssociationCountTest, ListFollowsTheCounts) {
    const AssocCase& c = GetParam();
    SimMachine sim(machine(std::string(kVd0) + "\"raidLevel\": 1, \"associations\": " + c.associations + "}"),
                   c.faults);
    ASSERT_EQ(0, sim.rm()->refresh());
    VirtualDisk* vd = vdOf(sim.rm(), 0);
    ASSERT_NE(nullptr, vd);
    // Drops the packets of the refresh, so that the lengths compared at the end belong to
    // getPdRefList alone. The rows also count on the refresh not reading this list: a fault on
    // read 1 has to hit the first read made here.
    sim.clearTrace();
    u32* list = nullptr;
    ASSERT_EQ(c.status, vd->getPdRefList(&list));
    if (c.status == 0) {
        ASSERT_NE(nullptr, list);
        const u8* bytes = reinterpret_cast<u8*>(list);
        // The ids are single bytes, and the word at index 1 says how many follow. This range
        // trusts that count, so the list handed back must carry one that fits its buffer, even
        // when the firmware's reply claimed four billion.
        EXPECT_EQ(c.ids,
                  std::vector<u8>(bytes + kTargetIdListIdsOffset, bytes + kTargetIdListIdsOffset + list[1]));
    } else {
        EXPECT_EQ(nullptr, list);
    }
    // The caller owns the array. After a refused read the pointer is null and the delete does
    // nothing.
    delete[] list;
    EXPECT_EQ(c.lengths, sim.lengths(kOpLdAssocListRead));
}

// A pass is a 12-byte read that learns the count, then a read with 12 bytes for each id counted.
// Two ids therefore give 12 and 24. When the first answer counts one id where there are two, the
// pass reads 12 and 12, and a new pass then reads 12 and 24. A huge count is held to 256 ids, so
// the second read asks for 256 * 12 = 3072 bytes.
INSTANTIATE_TEST_SUITE_P(
    Faults, AssociationCountTest,
    ::testing::Values(
        // The second read claims four billion ids: the list walk stays inside the reply.
        AssocCase{"CountIsBoundedByTheReply", "[5]", assocCountFault(2, -1, 4000000000u), 0, {5}, {12, 12}},
        // 256 ids at most: 256 entries of 12 bytes.
        AssocCase{"HugeFirstCountDoesNotSizeTheBuffer",
                  "[0]",
                  assocCountFault(1, 1, 4000000000u),
                  0,
                  {0},
                  {12, 3072}},
        // Another run added id 6 between the reads: the first answer counts one id, the second two.
        AssocCase{"ChangedBetweenTheReadsIsReadAgain",
                  "[5, 6]",
                  assocCountFault(1, 1, 1),
                  0,
                  {5, 6},
                  {12, 12, 12, 24}},
        // Each second read counts one id where its first read counted two: four passes, then refused.
        AssocCase{"ChangedAtEveryReadIsRefused",
                  "[5, 6]",
                  assocCountFaults({2, 4, 6, 8}, 1),
                  -1,
                  {},
                  {12, 24, 12, 24, 12, 24, 12, 24}}),
    [](const ::testing::TestParamInfo<AssocCase>& info) { return std::string(info.param.name); });

std::string driveReport(const std::string& drivesText, const std::string& info = "", u16 deviceId = 8) {
    // The state includes a spare record for device 9 in every row. That is why the rows that
    // report on drive 9 expect a hot spare, while drive 8 never has the spare lines.
    SimMachine sim(enclosure() + ", \"info\": {" + info + "}, \"drives\": [" + drivesText +
                  "], \"spares\": [{\"deviceId\": 9}]");
    EXPECT_EQ(0, sim.rm()->refresh());
    PhysicalDevice* pd = sim.rm()->getPd(deviceId);
    EXPECT_NE(nullptr, pd);
    // The three texts are joined, so a row can look for a line of any of them. An absent piece
    // must then be missing from all three.
    return pd ? pd->toString() + pd->toPdListString() + pd->toSecurityString() : std::string();
}

struct PdCase {
    const char* name;
    // May hold several drive objects separated by commas; deviceId picks the one whose report is
    // checked.
    std::string drive;
    std::string info;
    u16 deviceId;
    std::string present;
    std::string absent;
};

void PrintTo(const PdCase& c, std::ostream* os) {
    *os << c.name;
}

class PdReportTest : public ::testing::TestWithParam<PdCase> {};

// Each row starts a machine of its own, so no record, spare or capability carries over from one
// row to the next.
TEST_P(PdReportTest, LinesFollowTheRecord) {
    const PdCase& c = GetParam();
    std::string text = driveReport(c.drive, c.info, c.deviceId);
    if (!c.present.empty()) {
        EXPECT_TRUE(has(text, c.present)) << c.name << ":\n" << text;
    }
    if (!c.absent.empty()) {
        EXPECT_FALSE(has(text, c.absent)) << c.name << ":\n" << text;
    }
}

// A temperature of 255 in the record stands for no reading: the log page's value is used then, and
// a spun-down drive prints N/A. Fahrenheit is C * 9 / 5 + 32, so 37 gives 98.60 and 41 gives
// 105.80. An emulation shift of 3 makes the physical sector 512 * 8 = 4096 bytes. In the SATA
// product text of 40 characters, the part number is the eight characters from index 20 and "IBM"
// stands at index 36.
INSTANTIATE_TEST_SUITE_P(
    Records, PdReportTest,
    ::testing::Values(
        PdCase{"no enclosure", "{\"deviceId\": 8, \"slot\": 3, \"coercedSize\": 1000}", "", 8,
               "Enclosure Device ID: N/A\nSlot Number: 3\n", ""},
        PdCase{"spun-down spare",
               testsupport::drive(8, 0) + ", " + testsupport::drive(9, 1, "\"powerState\": 1"), "", 9,
               "Firmware state: Hotspare, Spun down\n", ""},
        PdCase{"online in transition", testsupport::drive(8, 0, "\"state\": \"Online\", \"powerState\": 255"),
               "", 8, "Firmware state: Online, Transition\n", ""},
        PdCase{"unknown state", testsupport::drive(8, 0, "\"state\": 160"), "", 8, "Firmware state: Unknown\n",
               ""},
        PdCase{"4 KiB blocks", testsupport::drive(8, 0, "\"sectorSize\": 4096"), "", 8,
               "Coerced Size: 7.628 GB [0x1e8480 Sectors]\nSector Size:  4096\n", ""},
        PdCase{"emulated drive", testsupport::drive(8, 0, "\"emulationShift\": 3"), "\"caps1958\": 2", 8,
               "Logical Sector Size: 512 \nPhysical Sector Size:  4096\n", "\nSector Size: "},
        PdCase{"temperature from the record", testsupport::drive(8, 0, "\"temperature\": 37"), "", 8,
               "Drive Temperature :37C (98.60 F)\n", ""},
        PdCase{"temperature from the log page",
               testsupport::drive(8, 0, "\"temperature\": 255, \"logTemperature\": 41"), "", 8,
               "Drive Temperature :41C (105.80 F)\n", ""},
        PdCase{"spun down without a reading",
               testsupport::drive(8, 0, "\"temperature\": 255, \"powerState\": 1"), "", 8,
               "Drive Temperature : N/A\n", ""},
        PdCase{"SATA identity and part number",
               testsupport::drive(8, 0,
                                 "\"interface\": 3, \"inquiry\": {\"serial\": \"S1\", \"revision\": \"R9\","
                                 " \"product\": \"ABCDEFGHIJKLMNOPQRSTPN123456XXXXXXXXIBMX\"}"),
               "", 8,
               "Inquiry Data: S1                  ABCDEFGHIJKLMNOPQRSTPN123456XXXXXXXXIBMXR9      \n"
               "IBM FRU/CRU: PN123456    \n",
               ""},
        PdCase{"SAS drive with a part number",
               testsupport::drive(8, 0,
                                 "\"inquiry\": {\"vendor\": \"IBM-ESXS\", \"partNumber\": \"FRU12345AB\"}"),
               "", 8, "\nIBM FRU/CRU: FRU12345AB  \n", ""},
        PdCase{"SAS drive without a part number", testsupport::drive(8, 0), "", 8, "Inquiry Data: VOR ",
               "IBM FRU/CRU"},
        PdCase{"SATA bridge",
               testsupport::drive(8, 0,
                                 "\"sataBridge\": true, \"bridge\": {\"fwVersion\": \"FW12\","
                                 " \"bootloaderVersion\": \"BL3\", \"cfgVersion\": \"C7\"}"),
               "", 8,
               "\nSasSataBridge FW Version: FW12        \nSasSataBridge BTLDR Ver: BL3         \n"
               "SasSataBridge CFG Ver: C7      \n\n\n",
               ""},
        PdCase{"commissioned emergency spare",
               testsupport::drive(8, 0) + ", " +
                   testsupport::drive(9, 1, "\"piFlags\": 128, \"spareFlags\": 1"),
               "\"caps1957\": 1", 9,
               "Firmware state: Hotspare, Spun Up\nCommissioned Spare : Yes\nEmergency Spare : Yes\n"
               "Device Firmware Level: ",
               ""},
        PdCase{"unconfigured drive has no spare lines", testsupport::drive(8, 0, "\"piFlags\": 128"),
               "\"caps1957\": 1", 8, "", "Commissioned Spare"},
        PdCase{"FC interface", testsupport::drive(8, 0, "\"interface\": 4"), "", 8, "PD Type: FC\n", ""},
        PdCase{"parallel SCSI interface", testsupport::drive(8, 0, "\"interface\": 1"), "", 8,
               "PD Type: Parallel SCSI\n", ""},
        PdCase{"unknown interface", testsupport::drive(8, 0, "\"interface\": 6"), "", 8, "PD Type: Unknown\n",
               ""},
        PdCase{"SMART alert", testsupport::drive(8, 0, "\"predictiveFailures\": 2"), "", 8,
               "Drive has flagged a S.M.A.R.T alert : Yes\n", ""},
        PdCase{"security and foreign", testsupport::drive(8, 0, "\"security\": 21, \"foreign\": true"), "", 8,
               "FDE Capable: Capable\nFDE Enable: Disable\nSecured: Secured\nLocked: Unlocked\n"
               "Needs EKM Attention: No\nForeign State: Foreign \n"
               "Foreign Secure: Drive is secured by a foreign lock key\n",
               ""}));

// Record fields the simulator has no member for (paths, ports, diagnostics), patched into the reply of
// drive 8's information read.
std::string patchedDriveReport(const std::string& patches, const std::string& info,
                               const std::string& extra) {
    // The mailbox byte limits the fault to reads of drive 8. Repeating it without end keeps the
    // record the same at the refresh and at any later read, so a report cannot mix patched and
    // unpatched values.
    const std::string faults = "{\"type\": 6, \"command\": 3, \"opcode\": " + std::to_string(kOpPdInfoRead) +
                               ", \"mbox\": {\"0\": 8},"
                               " \"repeat\": -1, \"patch\": [" +
                               patches + "]}";
    SimMachine sim(enclosure() + ", \"info\": {" + info + "}, \"drives\": [" + testsupport::drive(8, 0, extra) +
                      "]",
                  faults);
    EXPECT_EQ(0, sim.rm()->refresh());
    PhysicalDevice* pd = sim.rm()->getPd(8);
    EXPECT_NE(nullptr, pd);
    return pd ? pd->toString() + pd->toPdListString() + pd->toSecurityString() : std::string();
}

struct PatchCase {
    const char* name;
    // Patch objects separated by commas, without the brackets. The bytes are hexadecimal in the
    // order they lie in the record. Port byte 05 has bits 0 and 2 set, so ports 0 and 2 are
    // listed; with two paths 54 is read by halves, the low one giving 4 for path 0 and the high
    // one 5 for path 1.
    std::string patches;
    std::string info;
    std::string extra;
    // There is no absent piece here and no skip for an empty one, so a row must name a text or it
    // would pass without checking anything.
    std::string present;
};

void PrintTo(const PatchCase& c, std::ostream* os) {
    *os << c.name;
}

class PdRecordPatchTest : public ::testing::TestWithParam<PatchCase> {};

TEST_P(PdRecordPatchTest, LinesFollowTheRecord) {
    const PatchCase& c = GetParam();
    std::string text = patchedDriveReport(c.patches, c.info, c.extra);
    EXPECT_TRUE(has(text, c.present)) << c.name << ":\n" << text;
}

// Offsets in the drive record: 166 connected ports, 187 link speed, 192 path count, 193 path flags,
// 200/208 SAS addresses, 412 diagnostics completion, 421 passive link speed.
const char* const kTwoPaths =
    "{\"offset\": 192, \"bytes\": \"02\"}, {\"offset\": 208, \"bytes\": \"0200000000a0c250\"},"
    " {\"offset\": 187, \"bytes\": \"03\"}, {\"offset\": 421, \"bytes\": \"04\"}";

// Values of several bytes have the lowest byte first: 0200000000a0c250 is the address
// 0x50c2a00000000002, and e907 is 0x07e9, the year 2025. The rest of that date is 03, 07, 0e, 05,
// 09, printed as 3-7-2025 and 14:5:9 without leading zeros. Speed codes 03 and 04 print as 6.0 and
// 12.0Gb/s. With path 0 broken, port 0 turns passive and takes the passive speed, so the two
// speeds change places.
INSTANTIATE_TEST_SUITE_P(
    Records, PdRecordPatchTest,
    ::testing::Values(
        PatchCase{"two active paths", kTwoPaths, "", "", "SAS Address(1): 0x50c2a00000000002\n"},
        PatchCase{"two active paths: port 1 at the passive speed", kTwoPaths, "", "",
                  "Port-0 :\nPort status: Active\nPort's Linkspeed: 6.0Gb/s \n"
                  "Port-1 :\nPort status: Active\nPort's Linkspeed: 12.0Gb/s \n"},
        PatchCase{"broken path 0", std::string(kTwoPaths) + ", {\"offset\": 193, \"bytes\": \"01\"}", "", "",
                  "Port-0 :\nPort status: Passive\nPort's Linkspeed: 12.0Gb/s \n"
                  "Port-1 :\nPort status: Active\nPort's Linkspeed: 6.0Gb/s \n"},
        PatchCase{"wide port", "{\"offset\": 193, \"bytes\": \"80\"}", "", "",
                  "S.M.A.R.T alert : No\nWide Port Capable\n\n\n"},
        PatchCase{"wide port after a bridge", "{\"offset\": 193, \"bytes\": \"80\"}", "",
                  "\"sataBridge\": true, \"bridge\": {\"cfgVersion\": \"C7\"}",
                  "SasSataBridge CFG Ver: C7      \nWide Port Capable\n\n\n"},
        PatchCase{"ports by bit", "{\"offset\": 166, \"bytes\": \"05\"}", "", "",
                  "Connected Port Number: 0 2 \n"},
        PatchCase{"ports by path", std::string(kTwoPaths) + ", {\"offset\": 166, \"bytes\": \"54\"}",
                  "\"raw\": [{\"offset\": 1506, \"bytes\": \"04\"}]", "",
                  "Connected Port Number: 4(path0) 5(path1) \n"},
        PatchCase{"diagnostics date", "{\"offset\": 412, \"bytes\": \"e90703070e0509\"}", "", "",
                  "\nSuccessful diagnostics completion on (MM-DD-YYYY):  3-7-2025  14:5:9\n"}));

TEST(PdReport, DeviceIdAboveAByteIsNotSentToAnotherDrive) {
    // The pass-through target is one byte: drive 300 must not read the identity of drive 44.
    std::string text =
        driveReport(testsupport::drive(44, 0, "\"interface\": 3, \"inquiry\": {\"serial\": \"OTHER\"}") +
                        ", " + testsupport::drive(300, 1, "\"interface\": 3"),
                    "", 300);
    // Cut to one byte, 300 becomes 300 - 256 = 44, which is why drive 44 is present with a serial
    // number that would give the mistake away.
    EXPECT_FALSE(has(text, "OTHER")) << text;
    // The report still has an inquiry line for drive 300, so leaving out the pass-through read
    // does not cost the line.
    EXPECT_TRUE(has(text, "Inquiry Data: ATA     DISK            0001")) << text;
}

TEST(PdReport, TapeDrive) {
    // The machine is built here and not through driveReport, because the three texts have to be
    // looked at one by one.
    SimMachine sim(enclosure() + ", \"drives\": [" + testsupport::drive(8, 0, "\"scsiType\": 1") + "]");
    ASSERT_EQ(0, sim.rm()->refresh());
    PhysicalDevice* pd = sim.rm()->getPd(8);
    ASSERT_NE(nullptr, pd);
    std::string text = pd->toString();
    EXPECT_TRUE(has(text, "Device Id: 8\nInquiry Data: VOR     DISK            0001")) << text;
    EXPECT_TRUE(has(text, "SCSI Device Type : Tape\nInterface Type: SAS\nLink Speed: 6.0Gb/s \n")) << text;
    // A tape drive has only the main report. The other two shrink to a line end, not to an empty
    // string.
    EXPECT_EQ("\n", pd->toPdListString());
    EXPECT_EQ("\n", pd->toSecurityString());
}

} // namespace
