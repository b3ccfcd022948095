// -LDViewMirror against the simulator: the mirror's tree is built over the mirror block, and the
// configuration manager is back on the controller's own configuration when the command ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/vds/LdMirrorCp.h"
#include "CpMgmt/CpController.h"
#include "cmdline/TokenCodes.h"
#include "parsers/vds/LdMirrorParser.h"
#include "raid/DiskGroup.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

class LdMirrorCpTest : public testsupport::SimTest {
protected:
    void SetUp() override {
        testsupport::SimTest::SetUp();
        useFixture("vd-mirror.json");
        std::vector<Controller*> controllers = discoverControllers();
        ASSERT_FALSE(controllers.empty());
        controllers[0]->getControllerId()->setIndex(0);
        controller = controllers[0];
        manager = RaidManager::getInstance(controller);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->refresh(), 0);
    }
    int view(std::vector<u8> targets, std::string* printed) {
        SelectionList list;
        for (u8 t : targets) {
            list.add(t);
        }
        // The unit owns the parsed object.
        CpController unit(controller,
                          new LdMirrorParsedObject(TOKEN_LDVIEWMIRROR, &list, LdMirrorParsedObject::kNoDataSource, 0, 0));
        LdMirrorCp cp;
        testing::internal::CaptureStdout();
        const int result = cp.process(&unit, unit.getParsedObject());
        *printed = testing::internal::GetCapturedStdout();
        return result;
    }
    u32 groupCount() {
        List<DiskGroup*>* groups = nullptr;
        return manager->getDiskGroupList(&groups) == 0 && groups ? groups->size() : 0;
    }

    Controller* controller = nullptr;
    RaidManager* manager = nullptr;
};

TEST_F(LdMirrorCpTest, TheManagerLeavesTheMirrorBlocksBehind) {
    // Each mirror holds one drive group, the controller two: after the command the manager must answer
    // from the controller's configuration, not from a mirror block the command has freed.
    ASSERT_EQ(groupCount(), 2u);
    std::string printed;
    ASSERT_EQ(view({0, 1}, &printed), 0);
    EXPECT_EQ(printed.find("Number of DISK GROUPS: 1\n\n"), 0u) << printed;
    EXPECT_NE(printed.find("Virtual Drive: 0 (Target Id: 1)\n"), std::string::npos) << printed;
    EXPECT_EQ(groupCount(), 2u);
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(manager->getVdList(&vds), 0);
    ASSERT_EQ(vds->size(), 2u);
    EXPECT_NE(vds->get(1)->toString().find("Name                :Data"), std::string::npos);
}

TEST_F(LdMirrorCpTest, AFailedViewKeepsTheControllersConfiguration) {
    // The first mirror is shown, the second read fails: the status is the result, and the manager is
    // still handed back.
    mergePatch({{"faults", testsupport::Json::parse(
                               "[" + testsupport::statusFault(kOpLdMirrorConfigRead, 4, 3) + "]")}});
    std::string printed;
    EXPECT_EQ(view({0, 1}, &printed), 4);
    EXPECT_EQ(printed.find("Number of DISK GROUPS: 1\n\n"), 0u) << printed;
    EXPECT_EQ(groupCount(), 2u);
}

} // namespace
