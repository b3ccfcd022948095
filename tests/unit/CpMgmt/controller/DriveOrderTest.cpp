// The drive list order of the controller summary: enclosure device id, then slot.
#include <gtest/gtest.h>

#include "CpMgmt/CmdPro/controller/ShowCtrlCp.h"
#include "raid/PhysicalDevice.h"
#include "support/SimHarness.h"

namespace {

// Enclosure 252 has index 0 and enclosure 8 has index 1, so the test also tells sorting by device
// id from sorting by index, which would put 252 first.
TEST(ObDriveOrder, EnclosureThenSlot) {
    testsupport::SimMachine sim(R"("libraryId": 0,
      "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}, {"deviceId": 8, "index": 1, "slots": 12}],
      "drives": [
        {"deviceId": 20, "enclDeviceId": 252, "slot": 3, "coercedSize": 1000},
        {"deviceId": 21, "enclDeviceId": 8, "slot": 1, "coercedSize": 1000},
        {"deviceId": 22, "enclDeviceId": 252, "slot": 0, "coercedSize": 1000},
        {"deviceId": 23, "enclDeviceId": 8, "slot": 0, "coercedSize": 1000}])");
    ASSERT_NE(sim.rm(), nullptr);
    ASSERT_EQ(sim.rm()->refresh(), 0);
    List<PhysicalDevice*>* pds = nullptr;
    ASSERT_EQ(sim.rm()->getPdList(&pds), 0);
    pds->sort(comparePdByEnclSlot);
    std::vector<u16> order;
    for (u32 i = 0; i < pds->size(); ++i) {
        u16 id = 0;
        pds->get(i)->getDeviceId(&id);
        order.push_back(id);
    }
    // As enclosure and slot: 23 is (8, 0), 21 is (8, 1), 22 is (252, 0) and 20 is (252, 3).
    EXPECT_EQ(order, (std::vector<u16>{23, 21, 22, 20}));
}

} // namespace
