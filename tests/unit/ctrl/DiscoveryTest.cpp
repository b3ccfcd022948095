// Discovery and identity against the simulator library.
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

#include "ctrl/ArdlibDp.h"
#include "ctrl/ControllerDetector.h"
#include "ctrl/ControllerKinds.h"
#include "ctrl/DcmdZedDpParams.h"
#include "wire/LibPacket.h"

namespace testsupport {
namespace {

// Adds nothing to SimTest; it exists so that TEST_F groups these tests under their own name.
class Discovery : public SimTest {};

TEST_F(Discovery, OneController) {
    useState(machineJson(controllerJson(0)));
    std::vector<Controller*> ctrls = discoverControllers();
    // discoverControllers leaves the id list in the fixture's ids member, beside the controllers
    // it returns.
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->size(), 1u);
    ArCtrlId* id = dynamic_cast<ArCtrlId*>(ids->get(0));
    ASSERT_NE(id, nullptr);
    // Zero is a valid library id, not a sign of a missing controller. The index is still 255,
    // since discovery does not number the controllers.
    EXPECT_EQ(id->getLibraryId(), 0u);
    EXPECT_EQ(id->getIndex(), 255);
    ASSERT_EQ(ctrls.size(), 1u);
    EXPECT_EQ(ctrls[0]->kind(), 7);
    // The same object and not a copy: the controller refers to the id in the list.
    EXPECT_EQ(ctrls[0]->getControllerId(), id);

    // The lines are counted from the end, because a provider that binds during the test writes an
    // initialisation line before them.
    std::vector<TraceLine> t = trace();
    ASSERT_GE(t.size(), 2u);
    TraceLine list = t[t.size() - 2], info = t.back();
    EXPECT_EQ(list["pkt"], "0/3");
    EXPECT_EQ(list["ctrl"], "0x00000000");
    EXPECT_EQ(list["len"], "68");
    EXPECT_EQ(info["pkt"], "1/0");
    EXPECT_EQ(info["len"], "2048");
    EXPECT_EQ(info["status"], "0x0");
}

TEST_F(Discovery, ThreeControllersInLibraryOrder) {
    // The ids are deliberately unsorted, so sorting anywhere on the way would fail the test. The
    // last three trace lines are the identity reads, one for each controller in the same order.
    useState(machineJson(controllerJson(7) + "," + controllerJson(3) + "," + controllerJson(12)));
    std::vector<Controller*> ctrls = discoverControllers();
    ASSERT_EQ(ctrls.size(), 3u);
    const u32 expected[] = {7, 3, 12};
    for (size_t i = 0; i < 3; ++i) {
        ArCtrlId* id = dynamic_cast<ArCtrlId*>(ctrls[i]->getControllerId());
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->getLibraryId(), expected[i]);
    }
    std::vector<TraceLine> t = trace();
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[t.size() - 3]["ctrl"], "0x00000007");
    EXPECT_EQ(t[t.size() - 2]["ctrl"], "0x00000003");
    EXPECT_EQ(t[t.size() - 1]["ctrl"], "0x0000000C");
}

// A controller whose identity read fails gets no Controller; the others keep their order.
TEST_F(Discovery, FailedIdentityReadIsSkippedWithItsLine) {
    useState(machineJson(controllerJson(1) + "," + controllerJson(2, "\"identityStatus\": \"0x800A\"") + "," +
                         controllerJson(3) + "," + controllerJson(4, "\"identityStatus\": \"0x22\"")));
    testing::internal::CaptureStdout();
    std::vector<Controller*> ctrls = discoverControllers();
    std::string out = testing::internal::GetCapturedStdout();
    // Status 0x800A has a message of its own; others, such as 0x22, get the general line with the
    // code in hex. Each failing controller prints one line, in list order.
    EXPECT_EQ(out, "Invalid controller\nGetCtrlInfo : ProcessLibCommand failed; retCode = 0x22\n");
    ASSERT_EQ(ctrls.size(), 2u);
    EXPECT_EQ(dynamic_cast<ArCtrlId*>(ctrls[0]->getControllerId())->getLibraryId(), 1u);
    EXPECT_EQ(dynamic_cast<ArCtrlId*>(ctrls[1]->getControllerId())->getLibraryId(), 3u);
}

TEST_F(Discovery, LibrarySwitchesGiveNoIds) {
    // One switch reports no controllers, the other makes the list command answer 34. Either way
    // the list packet is the last one traced, so no identity read followed.
    const std::string switches[] = {"\"library\": {\"noControllers\": true}",
                                    "\"library\": {\"listStatus\": 34}"};
    for (const std::string& s : switches) {
        SCOPED_TRACE(s);
        useState(machineJson(controllerJson(0), s));
        EXPECT_EQ(ControllerMgmt::getInstance(-1)->discover(), nullptr);
        EXPECT_EQ(lastPacket()["pkt"], "0/3");
    }
    // An empty machine also gives null, so a caller cannot tell it from a failed list command by
    // the result alone.
    useState(machineJson(""));
    EXPECT_EQ(ControllerMgmt::getInstance(-1)->discover(), nullptr);
}

TEST_F(Discovery, UnreadableStateFailsTheListWithoutACrash) {
    // The library still traces the packet, with a nonzero status, although it could not read its
    // state.
    useState("{ this is not a state");
    EXPECT_EQ(ControllerMgmt::getInstance(-1)->discover(), nullptr);
    TraceLine l = lastPacket();
    EXPECT_EQ(l["pkt"], "0/3");
    EXPECT_NE(l["status"], "0x0");
}

// The block holds 16 ids; the rest of a larger count is dropped.
TEST_F(Discovery, MoreThanSixteenControllersKeepsTheSixteenIds) {
    std::string ctrls;
    // Ids 100 to 117 are offered. The first 16 are kept, so index 15 holds 115, while 116 and 117
    // are dropped.
    for (unsigned i = 0; i < 18; ++i) {
        ctrls += (i ? "," : "") + std::string("{\"libraryId\": ") + std::to_string(100 + i) + "}";
    }
    useState(machineJson(ctrls));
    ArrayList<ControllerId*>* list = ControllerMgmt::getInstance(-1)->discover();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 16u);
    EXPECT_EQ(dynamic_cast<ArCtrlId*>(list->get(15))->getLibraryId(), 115u);
    // The list came straight from discover and not through the fixture, so the test frees it:
    // first the ids it points to, then the list itself.
    for (u32 i = 0; i < list->size(); ++i) {
        delete list->get(i);
    }
    delete list;
}

TEST_F(Discovery, PciLocation) {
    useState(machineJson(controllerJson(5, "\"pci\": {\"bus\": 7, \"device\": 3, \"function\": 1}") + "," +
                         controllerJson(6, "\"pciStatus\": \"0x800A\"")));
    std::vector<Controller*> ctrls = discoverControllers();
    ASSERT_EQ(ctrls.size(), 2u);
    wire::PciLocationBlock pci;
    // The 0xEE fill shows what the call wrote. After success even the reserved bytes are 0, so the
    // whole reply was copied.
    memset(&pci, 0xEE, sizeof pci);
    EXPECT_EQ(ctrls[0]->getPciInfo(&pci), 0);
    EXPECT_EQ(pci.bus, 7u);
    EXPECT_EQ(pci.device, 3);
    EXPECT_EQ(pci.function, 1);
    EXPECT_EQ(pci.reserved[0], 0);
    EXPECT_EQ(lastPacket()["pkt"], "1/11");
    EXPECT_EQ(lastPacket()["len"], "112");

    memset(&pci, 0xEE, sizeof pci);
    testing::internal::CaptureStdout();
    // The library answers 0x800A, but only its low byte, 0x0A, is returned. The message has no
    // line end here, unlike the one printed in discovery.
    EXPECT_EQ(ctrls[1]->getPciInfo(&pci), 0x0A);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid controller");
    // A failed read leaves the block as it was: four bytes of 0xEE.
    EXPECT_EQ(pci.bus, 0xEEEEEEEEu);
}

// A provider of its own: the initialisation packet goes out once, when it binds.
class OwnProvider : public ArdlibDp {
public:
    OwnProvider(const char* lib, const char* entry) : ArdlibDp(lib, entry) {}
};

TEST_F(Discovery, BindingSendsTheInitialisationPacket) {
    useState(machineJson(controllerJson(0)));
    {
        // The inner scope destroys the provider before the trace is read. Exactly one line then
        // shows that binding sends a single packet and that destruction sends none.
        OwnProvider dp("ardlib", "ProcessLibCommand");
        EXPECT_TRUE(dp.isBound());
    }
    std::vector<TraceLine> t = trace();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]["pkt"], "0/0");
    EXPECT_EQ(t[0]["ctrl"], "0x00000000");
    EXPECT_EQ(t[0]["len"], "68");
}

TEST_F(Discovery, NoLibraryGivesStatusOneForEveryPacket) {
    useState(machineJson(controllerJson(0)));
    // The message is printed while the provider is constructed, so the capture has to start first.
    testing::internal::CaptureStdout();
    OwnProvider missing("ctrl_test_missing", "ProcessLibCommand");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(missing.isBound());
    EXPECT_NE(out.find("libctrl_test_missing.so"), std::string::npos) << out;
    // The first line end is also the last character, so exactly one line was printed. The name in
    // it is the bare library name with "lib" and ".so" added.
    EXPECT_EQ(out.find('\n'), out.size() - 1);

    testing::internal::CaptureStdout();
    // Here the library exists but the entry point does not, which prints nothing.
    OwnProvider noEntry("ardlib", "NoSuchEntry");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Both providers stay usable without an entry point: a raw library packet and a command sent
    // through a controller each answer 1. The trace is empty at the end, so nothing reached the
    // library.
    for (OwnProvider* dp : {&missing, &noEntry}) {
        wire::CtrlListBlock block{};
        EXPECT_EQ(
            dp->sendLibPacket(wire::kPktTypeLibrary, wire::kPktCmdListControllers, 0, &block, sizeof block),
            1);
        ArCtrlId id(0, 0);
        VorSasHwrController c(&id);
        c.addDataProvider(dp);
        char buffer[2048];
        DcmdZedDpParams p(kOpCtrlInfoRead, 0, 0, 0, buffer, 0);
        EXPECT_EQ(c.sendCommand(&p), 1);
    }
    EXPECT_TRUE(trace().empty());
}

} // namespace
} // namespace testsupport
