// The configuration look-ups: the first of duplicate ids wins everywhere, as a walk down the state's
// lists finds it, and a state read again is looked up afresh.
#include "support/SimHarness.h"

#include "ctrl/wire/FwOpcodes.h"

#include "fwdata/blocks/ConfigData.h"
#include "fwdata/blocks/LdInfo.h"
#include "fwdata/blocks/PdInfo.h"

namespace testsupport {
namespace {

class SimConfigIndex : public SimTest {
protected:
    void writeController(const char* members) {
        writeState(Json::parse(std::string(R"({"controllers": [{"libraryId": 0, )") + members + "}]}"));
    }
    ZedPdInfo pdInfo(uint16_t deviceId) {
        ZedPdInfo info{};
        EXPECT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &info, sizeof info, deviceId), 0) << deviceId;
        return info;
    }
    std::vector<uint8_t> configData() {
        std::vector<uint8_t> buf(8192);
        EXPECT_EQ(dcmd(0, kOpConfigRead, wire::kDirFromDevice, buf.data(), uint32_t(buf.size())), 0);
        return buf;
    }
};

const char* const kDuplicates = R"(
  "drives": [{"deviceId": 5, "seq": 3, "coercedSize": 1000, "enclDeviceId": 252},
             {"deviceId": 5, "seq": 9, "coercedSize": 10, "enclDeviceId": 252},
             {"deviceId": 65542, "seq": 7, "coercedSize": 10},
             {"deviceId": 6, "seq": 4, "coercedSize": 2000},
             {"deviceId": 7, "coercedSize": 2000}],
  "enclosures": [{"deviceId": 252, "index": 2}, {"deviceId": 252, "index": 7}],
  "arrays": [{"ref": 1, "drives": ["0x5", 6]}, {"ref": 1, "drives": [6], "size": 10}],
  "vds": [{"targetId": 0, "name": "first", "spans": [{"array": 1}]},
          {"targetId": 0, "name": "second", "spans": [{"array": 1}]}],
  "spares": [{"deviceId": 7}, {"deviceId": 7, "arrays": [1]}])";

TEST_F(SimConfigIndex, FirstOfDuplicateIdsWins) {
    writeController(kDuplicates);
    ZedPdInfo five = pdInfo(5);
    EXPECT_EQ(five.seqNum, 3) << "the first drive with the id";
    EXPECT_EQ(five.firmwareState, 0x18) << "a member through the row written as text";
    EXPECT_EQ(five.enclIndex, 2) << "the first enclosure with the id";
    EXPECT_EQ(pdInfo(6).seqNum, 4) << "an id beyond 16 bits names no drive";
    ZedPdInfo seven = pdInfo(7);
    EXPECT_EQ(seven.firmwareState, 0x02);
    EXPECT_EQ(seven.ddfType & (PD_DDF_GLOBAL_SPARE | PD_DDF_DEDICATED_SPARE), PD_DDF_GLOBAL_SPARE)
        << "the first spare entry";

    std::vector<uint8_t> config = configData();
    ZedConfigHeader h;
    std::memcpy(&h, config.data(), sizeof h);
    ASSERT_EQ(h.arrayCount, 2);
    ASSERT_EQ(h.ldCount, 2);
    ZedArrayRecord first;
    std::memcpy(&first, config.data() + kConfigHeaderSize, sizeof first);
    EXPECT_EQ(first.size, 1000u) << "the smallest of the first drives of each row";
    ASSERT_EQ(first.numDrives, 2);
    EXPECT_EQ(first.drives[0].deviceId, 5);
    EXPECT_EQ(first.drives[0].seqNum, 3);
    EXPECT_EQ(first.drives[1].seqNum, 4);
    ZedLdRecord ld;
    std::memcpy(&ld, config.data() + kConfigHeaderSize + 2 * kArrayRecordSize + kLdRecordSize, sizeof ld);
    EXPECT_EQ(ld.spans[0].numBlocks, 1000u) << "a span covers the first array with its reference";

    ZedLdInfo info{};
    ASSERT_EQ(dcmd(0, kOpLdInfoRead, wire::kDirFromDevice, &info, sizeof info, 0), 0);
    EXPECT_EQ(std::string(info.properties.name), "first");
}

TEST_F(SimConfigIndex, StateReadAgainIsLookedUpAfresh) {
    writeController(R"("drives": [{"deviceId": 8}, {"deviceId": 9}], "arrays": [{"drives": [9]}])");
    EXPECT_EQ(pdInfo(8).firmwareState, 0x00);
    EXPECT_EQ(pdInfo(9).firmwareState, 0x18);
    writeController(R"("drives": [{"deviceId": 9}, {"deviceId": 8}], "arrays": [{"drives": [8]}],
                       "spares": [{"deviceId": 9}])");
    EXPECT_EQ(pdInfo(8).firmwareState, 0x18);
    EXPECT_EQ(pdInfo(9).firmwareState, 0x02);
    ZedPdInfo missing{};
    EXPECT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &missing, sizeof missing, 10), kFwStatusNoDevice);
    // The first shape again with another member.
    writeController(R"("drives": [{"deviceId": 8}, {"deviceId": 9}], "arrays": [{"drives": [8]}])");
    EXPECT_EQ(pdInfo(8).firmwareState, 0x18);
    EXPECT_EQ(pdInfo(9).firmwareState, 0x00);
}

} // namespace
} // namespace testsupport
