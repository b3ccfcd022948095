// The controller class tree, command dispatch to providers, detection and the process-wide objects.
#include <gtest/gtest.h>

#include "ctrl/ArdlibHb2DpParams.h"
#include "ctrl/ControllerDetector.h"
#include "ctrl/ControllerFactory.h"
#include "ctrl/ControllerId.h"
#include "ctrl/ControllerKinds.h"
#include "ctrl/ControllerMgmt.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/DetectMethods.h"
#include "ctrl/ExpLd.h"
#include "ctrl/ZedDataProvider.h"
#include "ctrl/ZedDpErrors.h"
#include "wire/FwOpcodes.h"

namespace {

// A provider that answers a fixed status for the kinds it supports and counts its calls.
class FakeProvider : public DataProvider {
public:
    // Several of these with different statuses and kinds show, by the status returned and the call
    // counts, which provider a controller picked.
    FakeProvider(int status, u16 onlyKind) : status(status), onlyKind(onlyKind) {}
    int process(DpParams* p) override {
        ++calls;
        // Read from the parameters during the call, so it proves that the controller id was set
        // before process ran.
        seenController = p->getController();
        return status;
    }
    bool supports(u16 kind) override { return kind == onlyKind; }
    int status;
    u16 onlyKind;
    int calls = 0;
    ControllerId* seenController = nullptr;
};

// A dispatching provider whose senders answer distinct statuses.
class EchoZedProvider : public ZedDataProvider {
public:
    // 0x1800A does not fit in 16 bits, so the reduced result and the stored status differ and can
    // be checked separately.
    int dcmdStatus = 0x10000 + 0x800A;
    int sendDcmd(DpParams*) override { return finish(dcmdStatus); }
    int sendDcdb(DpParams*) override { return finish(1); }
    int sendDriverCommand(DpParams*) override { return finish(2); }
    int sendStp(DpParams*) override { return finish(3); }

private:
    // The full status is stored before returning, because process hands the caller a reduced one;
    // getLastStatus then gives the stored value.
    int finish(int s) {
        errors->set(u32(s));
        return s;
    }
};

TEST(ControllerKinds, TypeListAndKind) {
    ArCtrlId id(9, 255);
    VorSasHwrController c(&id);
    // The list holds every type the controller answers to, and its last entry, 7, is the
    // controller's own kind. Reading at the count, index 8, gives 255 and not an error.
    const u16 expected[] = {0, 1, 4, 2, 5, 10, 11, 7};
    ControllerTypeList* types = c.getTypeList();
    ASSERT_EQ(types->getCount(), 8);
    for (u16 i = 0; i < 8; ++i) {
        EXPECT_EQ(types->get(i), expected[i]) << "index " << i;
    }
    EXPECT_EQ(types->get(8), 255);
    EXPECT_EQ(c.kind(), 7);
    // The same calls through the base class check that the answers are virtual.
    Controller& base = c;
    EXPECT_EQ(base.kind(), 7);
    EXPECT_STREQ(base.getDescription(), "VOR Sas Controller");
    EXPECT_STREQ(base.getName(), "VOR");
    EXPECT_EQ(base.getIndexOffset(), 0);
    EXPECT_EQ(base.getControllerId(), &id);
}

TEST(ControllerKinds, FindCommonKind) {
    ArCtrlId id(9, 255);
    VorSasHwrController c(&id);
    ControllerTypeList oneTwo(32);
    oneTwo.add(1);
    oneTwo.add(2);
    // Both 1 and 2 are in the controller's list (0, 1, 4, 2, ...). The result is 2, the later one,
    // and not the first match. With nothing in common the answer is 255.
    EXPECT_EQ(c.findCommonKind(&oneTwo), 2);
    ControllerTypeList three(32);
    three.add(3);
    EXPECT_EQ(c.findCommonKind(&three), 255);
}

TEST(ControllerTypeList, IgnoresAddsWhenFull) {
    // Capacity 2: the third add is dropped without an error, and the entries already there stay.
    ControllerTypeList list(2);
    list.add(5);
    list.add(6);
    list.add(7);
    EXPECT_EQ(list.getCount(), 2);
    EXPECT_EQ(list.get(1), 6);
    EXPECT_EQ(list.get(2), 255);
}

TEST(ControllerDispatch, FirstSupportingProviderOnly) {
    ArCtrlId id(3, 255);
    Controller* c = VorSasHwrController::create(&id);
    // A dcmd parameter is kind 0. The provider added first supports only kind 1 and is passed
    // over; of the two that support kind 0, the one added earlier answers 0x22 and the other is
    // not called.
    FakeProvider other(5, 1), first(0x22, 0), second(7, 0);
    c->addDataProvider(&other);
    c->addDataProvider(&first);
    c->addDataProvider(&second);
    DcmdZedDpParams p(kOpCtrlInfoRead, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(c->sendCommand(&p), 0x22);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(first.seenController, &id);
    EXPECT_EQ(p.getController(), &id);

    // A packet is kind 4, which none of the three providers supports, so the null packet pointer
    // is not used.
    ArdlibHb2DpParams packet(nullptr);
    EXPECT_EQ(c->sendCommand(&packet), -1);
    c->destroy();
}

TEST(ControllerDispatch, NoProviderGivesMinusOne) {
    ArCtrlId id(3, 255);
    VorSasHwrController c(&id);
    DcmdZedDpParams p(kOpCtrlInfoRead, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(c.sendCommand(&p), -1);
}

TEST(ZedDataProvider, DispatchByKindAndSixteenBitStatus) {
    EchoZedProvider dp;
    // The four kinds match the four senders: dcmd, dcdb, driver command and stp. Kind 4, a library
    // packet, has no sender here and gives -1.
    for (u16 kind = 0; kind < 4; ++kind) {
        EXPECT_TRUE(dp.supports(kind)) << kind;
    }
    EXPECT_FALSE(dp.supports(4));
    DcmdZedDpParams p(kOpCtrlInfoRead, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(dp.process(&p), 0x800A);
    // The last status keeps all the bits that process cut off.
    EXPECT_EQ(dp.getLastStatus(), 0x1800Au);
    ArdlibHb2DpParams packet(nullptr);
    EXPECT_EQ(dp.process(&packet), -1);
}

// Statuses are reduced to 16 bits, but a failure never reduces to success.
TEST(DataProvider, ReducedStatusKeepsAFailure) {
    // Plain truncation would turn 0x10000, 0x7FFF0000 and -65536 into 0, because their low 16 bits
    // are zero; these become 0xFFFF. 0x1800A has nonzero low bits and keeps them as 0x800A.
    struct Case {
        int sent;
        int expect;
    } cases[] = {
        {0, 0}, {45, 45}, {0x1800A, 0x800A}, {0x10000, 0xFFFF}, {0x7FFF0000, 0xFFFF}, {-65536, 0xFFFF}, {-1, 0xFFFF},
    };
    EchoZedProvider dp;
    DcmdZedDpParams p(kOpCtrlInfoRead, 0, 0, 0, nullptr, 0);
    for (const Case& c : cases) {
        dp.dcmdStatus = c.sent;
        EXPECT_EQ(dp.process(&p), c.expect) << std::hex << c.sent;
    }
}

TEST(DataProvider, OnlyKindsZeroAndMinusOne) {
    EXPECT_EQ(DataProvider::getInstance(1), nullptr);
    EXPECT_EQ(DataProvider::getInstance(7), nullptr);
}

TEST(ControllerMgmt, SingletonByKind) {
    ControllerMgmt* m = ControllerMgmt::getInstance(-1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ControllerMgmt::getInstance(-1), m);
    EXPECT_EQ(ControllerMgmt::getInstance(0), m);
    EXPECT_EQ(ControllerMgmt::getInstance(1), nullptr);
    // A byte of 255 turned into a signed one is -1, so it reaches the same object.
    EXPECT_EQ(ControllerMgmt::getInstance(i8(u8(255))), m);
}

TEST(ControllerMgmt, RegistrationsDetectEveryIdentityAsKind7) {
    ASSERT_NE(ControllerMgmt::getInstance(-1), nullptr);
    // The two identities share neither device nor vendor id, yet both are detected as kind 7.
    CddpData known(0x005D, 0x1F47, 0x1000, 0x1028);
    CddpData foreign(0x9999, 0, 0x1234, 0);
    EXPECT_EQ(detectControllerKind(&known), 7);
    EXPECT_EQ(detectControllerKind(&foreign), 7);
    ArCtrlId id(1, 255);
    Controller* c = ControllerFactory::getInstance()->create(7, &id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind(), 7);
    c->destroy();
    // Type 4 is in the controller's type list but has no creator in the factory, so create answers
    // null just as it does for the unknown 200.
    EXPECT_EQ(ControllerFactory::getInstance()->create(4, &id), nullptr);
    EXPECT_EQ(ControllerFactory::getInstance()->create(200, &id), nullptr);
}

TEST(ControllerMgmt, SupportedIdsListedThenReleased) {
    ASSERT_NE(ControllerMgmt::getInstance(-1), nullptr);
    ArrayList<CtVendorDeviceId*>* ids = ControllerMgmt::getSupportedIds();
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->size(), 14u);
    EXPECT_EQ(ids->get(0)->getVendorId(), 0x1028u);
    EXPECT_EQ(ids->get(0)->getDeviceId(), 0x0015u);
    EXPECT_EQ(ids->get(13)->getDeviceId(), 0x005Fu);
    // The list belongs to the whole process. After the release the getter answers null, and
    // releasing again is allowed.
    ControllerMgmt::releaseSupportedIds();
    EXPECT_EQ(ControllerMgmt::getSupportedIds(), nullptr);
    ControllerMgmt::releaseSupportedIds();
}

TEST(ControllerMgmt, EmptyIdListGivesNone) {
    ControllerMgmt* m = ControllerMgmt::getInstance(0);
    ArrayList<ControllerId*> none(0);
    // An empty list and a null one both give null, not an empty result, so callers must test the
    // pointer.
    EXPECT_EQ(m->createControllers(&none), nullptr);
    EXPECT_EQ(m->createControllers(nullptr), nullptr);
}

TEST(DetectMethods, ListRunsInOrderAndCapsAt32) {
    ControllerDetectMethodList list;
    // 255 means no match. It is the answer of an empty list, and a method returning it passes the
    // turn to the next one, so below 9 wins and 3 is not used.
    EXPECT_EQ(list.run(nullptr), 255);
    list.add([](CddpData*) -> u16 { return 255; });
    list.add([](CddpData*) -> u16 { return 9; });
    list.add([](CddpData*) -> u16 { return 3; });
    EXPECT_EQ(list.run(nullptr), 9);
    // Three methods are already in, so 43 are added in all; those beyond 32 are dropped.
    for (int i = 0; i < 40; ++i) {
        list.add([](CddpData*) -> u16 { return 1; });
    }
    EXPECT_EQ(list.getCount(), 32);
}

TEST(ExpLd, OneObjectAnsweringZero) {
    // The argument does not select anything: 0 and 17 give the same object. The notifications
    // accept null and answer 0.
    ExpLd* hook = ExpLd::getInstance(0);
    EXPECT_EQ(ExpLd::getInstance(17), hook);
    EXPECT_EQ(hook->notifyLdChange(nullptr, 0, 0), 0);
    EXPECT_EQ(hook->notifyLdChange(nullptr, 4, 1), 0);
    EXPECT_EQ(hook->notifyLdChanged(nullptr, 4, 3), 0);
    EXPECT_EQ(hook->notifyRescan(nullptr), 0);
}

TEST(ControllerIds, IndexAndLibraryId) {
    // The index starts as the value passed in and can be changed later. The library id, which is
    // what addresses the controller in packets, is not affected.
    ArCtrlId id(0x1234, 255);
    EXPECT_EQ(id.getIndex(), 255);
    id.setIndex(2);
    EXPECT_EQ(id.getIndex(), 2);
    EXPECT_EQ(id.getLibraryId(), 0x1234u);
    EXPECT_EQ(getControllerIndexBase(), 0);
}

} // namespace
