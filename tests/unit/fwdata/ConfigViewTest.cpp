// The drive look-up of a configuration view answers what the search of the array records answers.
#include <gtest/gtest.h>

#include <vector>

#include "fwdata/ConfigView.h"

namespace {

// A configuration buffer holding only array records, one per list of device ids.
std::vector<u8> configOf(const std::vector<std::vector<u16>>& arrays) {
    std::vector<u8> buffer(kConfigHeaderSize + arrays.size() * kArrayRecordSize);
    ConfigHead* header = reinterpret_cast<ConfigHead*>(buffer.data());
    header->arrayCount = u16(arrays.size());
    header->arraySize = kArrayRecordSize;
    header->ldSize = kLdRecordSize;
    header->spareSize = kSpareRecordSize;
    ConfigView view(buffer.data());
    for (u32 a = 0; a < arrays.size(); ++a) {
        ArrayRecord* rec = view.array(a);
        rec->arrayRef = u16(a);
        rec->numDrives = u8(arrays[a].size());
        for (u32 k = 0; k < arrays[a].size(); ++k) {
            rec->drives[k].deviceId = arrays[a][k];
        }
    }
    return buffer;
}

} // namespace

TEST(ConfigViewDrives, IndexedAnswersAreTheRecordSearch) {
    const std::vector<std::vector<std::vector<u16>>> configs = {
        {},
        {{4, 5, 6}, {7, 8}},
        {{4, kNoDevice, 6}, {6, 4}, {kNoDevice}}, // a drive in two arrays: the first array and its row
        {{9, 9}, {}, {1}},                        // a drive twice in one array: its first row
    };
    for (const auto& arrays : configs) {
        std::vector<u8> buffer = configOf(arrays);
        ConfigView searched(buffer.data());
        ConfigView indexed(buffer.data());
        ASSERT_TRUE(indexed.indexDrives());
        for (u16 id : {u16(0), u16(1), u16(4), u16(5), u16(6), u16(8), u16(9), u16(42), kNoDevice}) {
            u32 wantArray = 99, wantRow = 99, gotArray = 99, gotRow = 99;
            bool want = searched.locateDrive(id, &wantArray, &wantRow);
            EXPECT_EQ(indexed.locateDrive(id, &gotArray, &gotRow), want) << "id " << id;
            EXPECT_EQ(gotArray, wantArray) << "id " << id;
            EXPECT_EQ(gotRow, wantRow) << "id " << id;
            EXPECT_EQ(indexed.arrayIndexOfDrive(id), searched.arrayIndexOfDrive(id)) << "id " << id;
        }
    }
    // Spot checks of the search itself.
    std::vector<u8> buffer = configOf({{4, kNoDevice, 6}, {6, 4}});
    ConfigView view(buffer.data());
    u32 array = 0, row = 0;
    ASSERT_TRUE(view.locateDrive(6, &array, &row));
    EXPECT_EQ(array, 0u);
    EXPECT_EQ(row, 2u);
    EXPECT_EQ(view.arrayIndexOfDrive(42), -1);
}

TEST(ConfigViewDrives, AResetViewForgetsItsLookUp) {
    std::vector<u8> first = configOf({{4, 5}});
    std::vector<u8> second = configOf({{7}, {5}});
    ConfigView view(first.data());
    ASSERT_TRUE(view.indexDrives());
    view.reset(second.data());
    EXPECT_EQ(view.arrayIndexOfDrive(5), 1);
    EXPECT_EQ(view.arrayIndexOfDrive(4), -1);
}
