// A configuration view: its drive look-up answers what the search of the array records answers, and the
// length a first read's header announces.
#include <gtest/gtest.h>

#include <vector>

#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"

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

// The length a first read's header announces is the record's layout, refused past the largest
// configuration a controller holds however the counts reach it.
TEST(ConfigViewLength, AnnouncedLengthStopsAtTheLargestConfiguration) {
    struct Case {
        const char* what;
        u16 arrays;
        u16 lds;
        u16 spares;
        u32 expected;
    };
    const u32 layoutOfDefault =
        kConfigHeaderSize + 2 * kArrayRecordSize + 2 * kLdRecordSize + kSpareRecordSize;
    const Case cases[] = {
        {"two arrays, two LDs, a spare", 2, 2, 1, layoutOfDefault},
        {"the largest configuration", kMaxConfigArrays, kMaxVds, kMaxDeviceIds, kLargestConfigSize},
        {"one array more than the largest", kMaxConfigArrays + 1, kMaxVds, kMaxDeviceIds, kRefuseBlock},
        {"every array count", 0xFFFF, 1, 0, kRefuseBlock},
        {"every array and spare count without LDs", 0xFFFF, 0, 0xFFFF, kRefuseBlock},
        // Room for one array record and one LD record before the spares.
        {"every spare count alone", 0, 0, 0xFFFF,
         kConfigHeaderSize + kArrayRecordSize + kLdRecordSize + 0xFFFFu * kSpareRecordSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u8 first[kConfigFirstReadSize] = {};
        ConfigHead* header = reinterpret_cast<ConfigHead*>(first);
        header->arrayCount = c.arrays;
        header->arraySize = kArrayRecordSize;
        header->ldCount = c.lds;
        header->ldSize = kLdRecordSize;
        header->spareCount = c.spares;
        header->spareSize = kSpareRecordSize;
        EXPECT_EQ(ConfigView::fullLength(first, sizeof first), c.expected);
    }
}
