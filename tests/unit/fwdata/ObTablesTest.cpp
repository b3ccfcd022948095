// The object-syntax drive row, virtual-drive row and drive-group topology against a simulated controller.
#include <gtest/gtest.h>

#include "support/SimHarness.h"
#include "core/json/Elements.h"
#include "support/JsonProbe.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/VirtualDisk.h"

namespace {

// RAID 1 over three drives (8, 9, 10) with a dedicated spare (12); a SATA drive without enclosure (11)
// with 4096-byte sectors, spun down, FDE capable and PI eligible; a tape (13); a drive in transition (14).
const char kMachine[] = R"(
  "libraryId": 0,
  "mfcDefaults": {"treatR1EAsR10": 1},
  "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}],
  "drives": [
    {"deviceId": 8, "enclDeviceId": 252, "slot": 0, "coercedSize": 1952448512, "interface": 2},
    {"deviceId": 9, "enclDeviceId": 252, "slot": 1, "coercedSize": 1952448512, "interface": 2},
    {"deviceId": 10, "enclDeviceId": 252, "slot": 2, "coercedSize": 1952448512, "interface": 2},
    {"deviceId": 11, "enclDeviceId": 65535, "slot": 5, "coercedSize": 1000, "interface": 3,
     "sectorSize": 4096, "powerState": 1, "security": 1, "piFlags": 16, "inquiry": {"product": "SD0480A"}},
    {"deviceId": 12, "enclDeviceId": 252, "slot": 4, "coercedSize": 1952448512, "interface": 2},
    {"deviceId": 13, "enclDeviceId": 252, "slot": 6, "coercedSize": 1000, "interface": 2, "scsiType": 1},
    {"deviceId": 14, "enclDeviceId": 252, "slot": 7, "coercedSize": 1000, "interface": 4, "powerState": 255}
  ],
  "arrays": [{"ref": 0, "size": 1952448512, "drives": [8, 9, 10]}],
  "vds": [{"targetId": 0, "name": "Mirror", "raidLevel": 1, "stripe": 7, "diskCache": 2, "powerSaving": 6,
           "currentCache": 17, "spans": [{"array": 0, "start": 0, "blocks": 1952448512}]}],
  "spares": [{"deviceId": 12, "arrays": [0]}]
)";

// GoogleTest builds a new fixture for each TEST_F, so each of these tests starts from its own
// simulator loaded with kMachine, and nothing one test does to the machine reaches the next.
class ObTables : public ::testing::Test {
protected:
    ObTables() : sim(kMachine) {}

    // Returns the row by value and reports through status. -99 means there was no manager or no
    // drive with this id, so a caller can tell a failed lookup from a drive that succeeds with an
    // empty row, as the tape does.
    json::Object driveRow(u16 deviceId, int* status) {
        json::Object row;
        PhysicalDevice* pd = sim.rm() ? sim.rm()->getPd(deviceId) : nullptr;
        *status = pd ? pd->addToDriveTable(row) : -99;
        return row;
    }

    testsupport::SimMachine sim;
};

TEST_F(ObTables, DriveRows) {
    ASSERT_NE(sim.rm(), nullptr);
    // Runs before any row is read. The ASSERT forms end the test at once, which matters for the
    // null check above because this line already dereferences the pointer.
    ASSERT_EQ(sim.rm()->refresh(), 0);
    int status = 0;
    json::Object sata = driveRow(11, &status);
    ASSERT_EQ(status, 0);
    // Drive 11 has enclosure id 65535, so a blank stands before the colon where the enclosure id
    // would go, and slot 5 follows.
    EXPECT_EQ(probe::member(sata, "EID:Slt"), " :5");
    // 1000 * 4096 = 4,096,000 bytes, and divided by 1,048,576 that is 3.90625, shown with three
    // decimals. With 512-byte sectors the same count would come to about 0.488 MB.
    EXPECT_EQ(probe::member(sata, "Size"), "3.906 MB"); // 1000 blocks of 4 KB
    EXPECT_EQ(probe::member(sata, "SeSz"), "4 KB");
    EXPECT_EQ(probe::member(sata, "Intf"), "SATA");
    EXPECT_EQ(probe::member(sata, "SED"), "Y");
    EXPECT_EQ(probe::member(sata, "PI"), "Y");
    EXPECT_EQ(probe::member(sata, "Sp"), "D");
    EXPECT_EQ(probe::member(sata, "DG"), "-");
    EXPECT_EQ(probe::member(sata, "Model"), "SD0480A"); // trailing blanks of the ATA model removed

    json::Object spare = driveRow(12, &status);
    EXPECT_EQ(probe::member(spare, "State"), "DHS");
    // Drive 12 is not in the array's drive list; its group comes from the spares entry, which
    // dedicates it to array 0.
    EXPECT_EQ(probe::member(spare, "DG"), "0");

    json::Object member = driveRow(9, &status);
    EXPECT_EQ(probe::member(member, "DG"), "0");
    // kMachine gives this drive no product text, yet the model is 16 characters long, unlike the
    // SATA model above, which loses its padding.
    EXPECT_EQ(probe::member(member, "Model").size(), 16u);

    json::Object tape = driveRow(13, &status);
    EXPECT_EQ(status, 0);
    // The status of 0 is checked together with the empty row: the tape is found and skipped
    // without error, whereas -99 would also leave the row empty.
    EXPECT_TRUE(tape.Empty());

    json::Object fc = driveRow(14, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(probe::member(fc, "Intf"), "FC");
    EXPECT_FALSE(probe::has(fc, "Model"));
    EXPECT_EQ(probe::member(fc, "Sp"), "T");
}

TEST_F(ObTables, VirtualDriveRowAndTopology) {
    ASSERT_NE(sim.rm(), nullptr);
    ASSERT_EQ(sim.rm()->refresh(), 0);
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(sim.rm()->getVdList(&vds), 0);
    // Guards the get(0) below, since an EXPECT here would let the test go on with an empty list.
    ASSERT_EQ(vds->size(), 1u);
    json::Object row;
    ASSERT_EQ(vds->get(0)->addToVdTable(row), 0);
    EXPECT_EQ(probe::member(row, "DG/VD"), "0/0");
    // kMachine stores raidLevel 1 and sets treatR1EAsR10, so the type shown differs from the
    // stored level.
    EXPECT_EQ(probe::member(row, "TYPE"), "RAID10"); // single span over three drives, treated as RAID 10
    EXPECT_EQ(probe::member(row, "Cache"), "NRAWBD");
    EXPECT_EQ(probe::member(row, "sCC"), "-");
    EXPECT_FALSE(probe::has(row, "Vlt"));
    EXPECT_EQ(probe::member(row, "Name"), "Mirror");

    List<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(sim.rm()->getDiskGroupList(&groups), 0);
    ASSERT_EQ(groups->size(), 1u);
    json::Array rows;
    // The 3 is the caller's group number, printed as given in the DG column below, although this
    // is the only group and its array has ref 0.
    groups->get(0)->printTopology(rows, 3, 0, 0);
    ASSERT_EQ(rows.Size(), 6u); // group, array, three drives, the dedicated spare
    const json::Object* group = probe::object(rows[0]);
    EXPECT_EQ(probe::member(*group, "DG"), "3");
    EXPECT_EQ(probe::member(*group, "PDC"), "dsbl");
    EXPECT_EQ(probe::member(*group, "HDL3"), "maxnchc");
    // Rows 2 to 4 are the member drives, so this is the first of them and its Row is 0.
    const json::Object* drive = probe::object(rows[2]);
    EXPECT_EQ(probe::member(*drive, "PDC"), "dsbl");
    EXPECT_EQ(probe::member(*drive, "Row"), "0");
    // The spare comes last and holds no position in the array, hence the dashes for Arr and Row.
    const json::Object* spare = probe::object(rows[5]);
    EXPECT_EQ(probe::member(*spare, "State"), "DHS");
    EXPECT_EQ(probe::member(*spare, "Arr"), "-");
    EXPECT_EQ(probe::member(*spare, "BT"), "-");
    EXPECT_EQ(probe::member(*spare, "Row"), "-");

    // A separate output array keeps this count independent of the rows gathered above.
    json::Array foreign;
    groups->get(0)->printTopology(foreign, 0, 0, 1);
    ASSERT_EQ(foreign.Size(), 6u);
    // With the last argument 1, the group, array and three member rows (0 to 4) change their state
    // to Frgn, while the spare in row 5 keeps DHS.
    for (u32 i = 0; i < 5; ++i) {
        EXPECT_EQ(probe::member(*probe::object(foreign[i]), "State"), "Frgn") << i;
    }
    EXPECT_EQ(probe::member(*probe::object(foreign[5]), "State"), "DHS");

    json::Array sscOnly;
    groups->get(0)->printTopology(sscOnly, 0, 1, 0);
    // With the third argument 1 this group adds no rows at all.
    EXPECT_TRUE(sscOnly.Empty());
    EXPECT_EQ(DiskGroup::getPowerSavingKeyword(3), "dflt");
}

} // namespace

namespace {

// "BT" follows the first word of the progress records: the first virtual drive's for the group row
// (and so the first array row), each drive's own for its row.
TEST(ObTopology, BackgroundTaskColumn) {
    // Uses its own machine rather than the fixture's because it needs progress records: one on the
    // virtual drive, one on drive 9 and none on drive 8.
    testsupport::SimMachine sim(R"("libraryId": 0,
      "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}],
      "drives": [
        {"deviceId": 8, "enclDeviceId": 252, "slot": 0, "coercedSize": 1952448512},
        {"deviceId": 9, "enclDeviceId": 252, "slot": 1, "coercedSize": 1952448512,
         "progress": {"active": 1, "rebuildProgress": 100}}
      ],
      "arrays": [{"ref": 0, "size": 1952448512, "drives": [8, 9]}],
      "vds": [{"targetId": 0, "name": "Mirror", "raidLevel": 1, "stripe": 7,
               "progress": {"active": 1, "cc": 1000},
               "spans": [{"array": 0, "start": 0, "blocks": 419430400}]}])");
    ASSERT_NE(sim.rm(), nullptr);
    ASSERT_EQ(sim.rm()->refresh(), 0);
    List<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(sim.rm()->getDiskGroupList(&groups), 0);
    ASSERT_EQ(groups->size(), 1u);
    json::Array rows;
    groups->get(0)->printTopology(rows, 0, 0, 0);
    // Group, array and two drives. The virtual drive fills only 419430400 of the 1952448512
    // blocks, and the unused rest gets no row of its own.
    ASSERT_EQ(rows.Size(), 4u);
    const char* const expected[] = {"Y", "Y", "N", "Y"}; // group, array, drive 8, drive 9
    for (u32 i = 0; i < 4; ++i) {
        // Drive 8 stays N although the virtual drive above it is active, which shows that the
        // group's task is not passed down to the drive rows. The streamed index names the failing
        // row.
        EXPECT_EQ(probe::member(*probe::object(rows[i]), "BT"), expected[i]) << i;
    }
}

} // namespace
