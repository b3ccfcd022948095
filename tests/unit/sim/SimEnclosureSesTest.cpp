// The enclosure services of the simulated enclosure: the list entry's counts and fields, the two
// diagnostic pages and their cut, the refused pages, and the vital product data pages.
#include <string>
#include <vector>

#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/FwPackets.h"
#include "wire/blocks/DeviceLists.h"

namespace testsupport {
namespace {

constexpr uint16_t kEnclosure = 252;
constexpr uint8_t kCheckCondition = 0x02;

EnclListEntry firstEntry(SimMachine& m) {
    EnclListBlock list{};
    EXPECT_EQ(m.dcmd(0, kOpEnclListRead, wire::kDirFromDevice, &list, sizeof list), 0);
    EXPECT_EQ(list.count, 1u);
    return list.entries[0];
}

void patchEnclosure(SimMachine& m, const Json& members) {
    Json doc = m.readState();
    doc["controllers"][0]["enclosures"][0].merge_patch(members);
    m.writeState(doc);
}

TEST(SimEnclosureSes, ListEntryFromTheElements) {
    SimMachine m(SimMachine::DefaultMachine{}, "");
    EnclListEntry e = firstEntry(m);
    EXPECT_EQ(e.enclDeviceId, kEnclosure);
    EXPECT_EQ(e.slots, 12);
    EXPECT_EQ(e.powerSupplies, 2);
    EXPECT_EQ(e.fans, 3);
    EXPECT_EQ(e.tempSensors, 2);
    EXPECT_EQ(e.alarms, 1);
    EXPECT_EQ(e.sims, 1);
    EXPECT_EQ(e.enclType, kEnclTypeSes);
    EXPECT_EQ(e.position, 1);
    EXPECT_EQ(e.enclIndex, 0);
    EXPECT_EQ(e.pdCount, 12);

    patchEnclosure(m, {{"position", 4},
                       {"index", 255},
                       {"ses", Json::array({{{"type", 23}}, {{"type", 1}, {"elements", {"01000000"}}},
                                            {{"type", 2}, {"elements", Json::array()}}})}});
    e = firstEntry(m);
    EXPECT_EQ(e.slots, 1) << "the later slot header counts";
    EXPECT_EQ(e.powerSupplies, 0);
    EXPECT_EQ(e.fans, 0);
    EXPECT_EQ(e.position, 4);
    EXPECT_EQ(e.enclIndex, kNoConnector);
}

TEST(SimEnclosureSes, PagesFromTheElements) {
    SimMachine m(SimMachine::DefaultMachine{}, "");
    Json doc = m.readState();
    // Slot 3 empty: its default element is "not installed".
    doc["controllers"][0]["drives"][3]["enclDeviceId"] = 0xFFFF;
    m.writeState(doc);
    patchEnclosure(m, {{"ses", Json::array({{{"type", 23}}, {{"type", 4}, {"elements", {"01002D00", "xyz1"}}}})}});
    std::vector<uint8_t> config(1008);
    uint8_t scsi = 0xFF;
    ASSERT_EQ(m.scsi(0, kEnclosure, {0x1C, 1, 1, 0x03, 0xF0, 0}, wire::kDirFromDevice, config, &scsi), 0);
    EXPECT_EQ(scsi, 0);
    EXPECT_EQ(config[0], 1);
    EXPECT_EQ(config[10], 2) << "headers";
    EXPECT_EQ(config[11], 36) << "descriptor length";
    EXPECT_EQ(config[3], 48 + 8 - 4) << "page length";
    EXPECT_EQ(config[48], 23);
    EXPECT_EQ(config[49], 12);
    EXPECT_EQ(config[52], 4);
    EXPECT_EQ(config[53], 2);

    std::vector<uint8_t> status(1024);
    ASSERT_EQ(m.scsi(0, kEnclosure, {0x1C, 1, 2, 0x04, 0x00, 0}, wire::kDirFromDevice, status, &scsi), 0);
    EXPECT_EQ(status[0], 2);
    // Header, the slots' overall element, slots 0-11, the sensors' overall element, the sensors.
    EXPECT_EQ(status[3], 4 + 4 * 16 - 4 + 4);
    EXPECT_EQ(status[12], 1);
    EXPECT_EQ(status[12 + 4 * 3], 5) << "empty slot";
    EXPECT_EQ(status[8 + 4 * 13], 0) << "overall element";
    EXPECT_EQ(status[8 + 4 * 14], 1);
    EXPECT_EQ(status[8 + 4 * 14 + 2], 45);
    EXPECT_EQ(status[8 + 4 * 15], 0) << "an element that is no hex reads as zeros";

    // Cut to the allocation length: the header count at byte 10 is not sent.
    std::vector<uint8_t> cut(16, 0);
    ASSERT_EQ(m.scsi(0, kEnclosure, {0x1C, 1, 1, 0x00, 0x0A, 0}, wire::kDirFromDevice, cut, &scsi), 0);
    EXPECT_EQ(cut[0], 1);
    EXPECT_EQ(cut[10], 0);
    EXPECT_EQ(cut[11], 0);
}

TEST(SimEnclosureSes, OtherPagesAndDevicesAnswerCheckCondition) {
    struct Case {
        const char* name;
        uint16_t target;
        std::vector<uint8_t> cdb;
    };
    const Case cases[] = {
        {"page 03h", kEnclosure, {0x1C, 1, 3, 0x04, 0x00, 0}},
        {"page code not valid", kEnclosure, {0x1C, 0, 1, 0x04, 0x00, 0}},
        {"a drive", 8, {0x1C, 1, 1, 0x04, 0x00, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine m(SimMachine::DefaultMachine{}, "");
        std::vector<uint8_t> data(1024, 0);
        uint8_t scsi = 0;
        EXPECT_EQ(m.scsi(0, c.target, c.cdb, wire::kDirFromDevice, data, &scsi), 0);
        EXPECT_EQ(scsi, kCheckCondition);
        EXPECT_EQ(data[0], 0);
    }
}

TEST(SimEnclosureSes, VitalProductDataPages) {
    SimMachine m(SimMachine::DefaultMachine{}, "");
    std::vector<uint8_t> page(256);
    uint8_t scsi = 0;
    ASSERT_EQ(m.scsi(0, kEnclosure, {0x12, 1, 0x01, 0, 0xFF, 0}, wire::kDirFromDevice, page, &scsi), 0);
    EXPECT_EQ(scsi, kCheckCondition) << "no vital product data without the member";

    patchEnclosure(m, {{"vpd", {{"partNumber", "FRU00001"}, {"esmSerial", "ESM777"}, {"zoningMode", "Z2"}}}});
    ASSERT_EQ(m.scsi(0, kEnclosure, {0x12, 1, 0x00, 0, 0xFF, 0}, wire::kDirFromDevice, page, &scsi), 0);
    EXPECT_EQ(page[3], 4);
    EXPECT_EQ(page[6], 0x01);
    EXPECT_EQ(page[7], 0xC3);
    ASSERT_EQ(m.scsi(0, kEnclosure, {0x12, 1, 0x01, 0, 0xFF, 0}, wire::kDirFromDevice, page, &scsi), 0);
    EXPECT_EQ(scsi, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&page[8]), 8), "FRU00001");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&page[26]), 6), "ESM777");
    ASSERT_EQ(m.scsi(0, kEnclosure, {0x12, 1, 0xC3, 0, 0xFF, 0}, wire::kDirFromDevice, page, &scsi), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&page[8]), 4), "Z2  ");
}

} // namespace
} // namespace testsupport
