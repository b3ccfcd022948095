// Controller properties against the simulator: one read per refresh, one write per update.
#include <functional>

#include "fwdata/controller/AdapterDataZed.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::SimMachine;

namespace {

// One AdapterDataZed answers the whole list. The first call has to fetch the properties block and
// the later calls must be served from that copy, which the counters after the loop prove.
// beginCtrlPropUpdate stands in the list too, because starting an update must reuse a loaded block
// instead of reading it again.
TEST(AdapterProps, EveryGetterSharesOneRead) {
    SimMachine sim("\"properties\": {\"rebuildRate\": 44, \"spinDownTime\": 90, \"jbodEnabled\": true}");
    ASSERT_NE(sim.controller(), nullptr);
    AdapterDataZed data(sim.controller());
    // The lambdas capture these three by reference and share them by width, so each getter
    // overwrites the value of the one before. The loop can therefore check statuses only; values
    // are fetched again afterwards.
    u8 b = 0;
    u16 w = 0;
    u32 d = 0;
    std::vector<std::function<int()>> getters = {
        [&] { return data.getRebuildRate(&b); },
        [&] { return data.getCtrlPropSeqNum(&w); },
        [&] { return data.getPredFailPollInterval(&w); },
        [&] { return data.getIntrThrottleActiveCount(&w); },
        [&] { return data.getIntrThrottleCompletion(&w); },
        [&] { return data.getPatrolReadRate(&b); },
        [&] { return data.getBgiRate(&b); },
        [&] { return data.getCcRate(&b); },
        [&] { return data.getReconRate(&b); },
        [&] { return data.getCacheFlushInterval(&b); },
        [&] { return data.getSpinupDriveCount(&b); },
        [&] { return data.getSpinupDelay(&b); },
        [&] { return data.getClusterState(&b); },
        [&] { return data.getCoercionMode(&b); },
        [&] { return data.getAutoRbldState(&b); },
        [&] { return data.getBatteryWarningState(&b); },
        [&] { return data.getEccBucketSize(&b); },
        [&] { return data.getEccBucketLeakRate(&w); },
        [&] { return data.getAbortCCOnError(&b); },
        [&] { return data.getAutoDetectBackPlaneState(&b); },
        [&] { return data.getCopyBackState(&d); },
        [&] { return data.getJBODState(&d); },
        [&] { return data.getCacheBypassState(&d); },
        [&] { return data.getSMARTCopyBackState(&d); },
        [&] { return data.getSSDSMARTCopyBackState(&d); },
        [&] { return data.getEnableSpinDnUnconfState(&d); },
        [&] { return data.getDisableSpinDnHSState(&d); },
        [&] { return data.getSpinDownTime(&w); },
        [&] { return data.getLoadBalanceState(&d); },
        [&] { return data.getUseFDEOnlyEncrypt(&d); },
        [&] { return data.getNCQState(&d); },
        [&] { return data.getMaintPDFailHistState(&b); },
        [&] { return data.getPrIncludeSSDs(&b); },
        [&] { return data.getAutoEnhancedImportState(&d); },
        [&] { return data.getPrCorrectUncfgdAreas(&d); },
        [&] { return data.getRestoreHotSpareOnInsertState(&b); },
        [&] { return data.getOnlineCtrlResetState(&b); },
        [&] { return data.getBootWithPinnedCacheState(&b); },
        [&] { return data.getExposeEnclDevicesState(&b); },
        [&] { return data.getCtrlPropStub1(&b); },
        [&] { return data.getCtrlPropStub2(&b); },
        [&] { return data.getCtrlPropStub3(&b); },
        [&] { return data.getCtrlPropStub4(&b); },
        [&] { return data.getDefaultSnapshotSpace(&b); },
        [&] { return data.getDefaultViewSpace(&b); },
        [&] { return data.getAutoSnapshotSpace(&b); },
        [&] { return data.getPreventPIImport(&b); },
        [&] { return data.getPreventEnablePI(&b); },
        [&] { return data.getUseGlobalSparesForEmergency(&b); },
        [&] { return data.getUseUnconfGoodForEmergency(&b); },
        [&] { return data.getUseEmergencySparesForSMARTer(&b); },
        [&] { return data.isDiskActivityUsedForLocate(&b); },
        [&] { return data.getDefaultLDPSPolicy(&b); },
        [&] { return data.getDisableLDPSInterval(&b); },
        [&] { return data.getDisableLdPsTime(&w); },
        [&] { return data.getSpinUpEncDrvCnt(&b); },
        [&] { return data.getSpinUpEncDelay(&b); },
        [&] { return data.getForceSGPIO(&b); },
        [&] { return data.beginCtrlPropUpdate(); },
    };
    // The index in the message is the only way to tell which lambda failed, since lambdas carry no
    // name.
    for (size_t i = 0; i < getters.size(); ++i) {
        EXPECT_EQ(getters[i](), 0) << "getter " << i;
    }
    EXPECT_EQ(sim.count(kOpCtrlPropsRead), 1);
    // Counting all packets as well as the properties reads catches a getter that sends some other
    // command: the read count would still be 1, but this total would not.
    EXPECT_EQ(sim.packets(), 1);

    // Three values set in the simulator's text are read back, one for each width. They show that
    // the cached block holds the firmware's data and not just zeroes with a good status.
    ASSERT_EQ(data.getRebuildRate(&b), 0);
    EXPECT_EQ(b, 44);
    ASSERT_EQ(data.getSpinDownTime(&w), 0);
    EXPECT_EQ(w, 90);
    ASSERT_EQ(data.getJBODState(&d), 0);
    EXPECT_EQ(d, 1u);
}

TEST(AdapterProps, ChangeIsOneReadAndOneWriteCarryingEveryChange) {
    // Both rates start at 30 and are later set to 60 and 25, so a setter that hit the wrong field
    // would show up. The sequence number starts at 7 to make its step to 8 visible at the end.
    SimMachine sim("\"properties\": {\"seqNum\": 7, \"rebuildRate\": 30, \"ccRate\": 30}");
    {
        // The inner scope ends this object's life before the second one is made, so the later
        // values can't come from its cached block.
        AdapterDataZed data(sim.controller());
        ASSERT_EQ(data.beginCtrlPropUpdate(), 0);
        u8 rate = 60;
        ASSERT_EQ(data.setRebuildRate(&rate), 0);
        // The variable is reused on purpose: the setter must take the value during the call. If it
        // kept the pointer, the rebuild rate would come back as 25 instead of 60.
        rate = 25;
        ASSERT_EQ(data.setCcRate(&rate), 0);
        ASSERT_EQ(data.setSpinDownTime(120), 0);
        u32 on = 1;
        ASSERT_EQ(data.setJBODState(&on), 0);
        EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 0) << "setters change memory only";
        // Four setters ran since the begin, yet the end sends one write, because they all changed
        // the same block in memory. With the read from the begin, that makes the two packets
        // checked below.
        ASSERT_EQ(data.endCtrlPropUpdate(), 0);
        EXPECT_EQ(sim.count(kOpCtrlPropsRead), 1);
        EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 1);
        EXPECT_EQ(sim.packets(), 2);
        // The block stays cached: reading back sends nothing.
        u8 back = 0;
        ASSERT_EQ(data.getRebuildRate(&back), 0);
        EXPECT_EQ(back, 60);
        EXPECT_EQ(sim.packets(), 2);
        // Nothing changed since: the next end sends nothing.
        EXPECT_EQ(data.endCtrlPropUpdate(), 0);
        EXPECT_EQ(sim.packets(), 2);
    }
    // A new adapter data object (as after a refresh) reads the firmware again and sees the change.
    AdapterDataZed fresh(sim.controller());
    u8 rebuild = 0, cc = 0;
    u16 spinDown = 0, seq = 0;
    u32 jbod = 0;
    // The five getters on the new object cost one read together, which takes the total from 1 to
    // 2.
    ASSERT_EQ(fresh.getRebuildRate(&rebuild), 0);
    ASSERT_EQ(fresh.getCcRate(&cc), 0);
    ASSERT_EQ(fresh.getSpinDownTime(&spinDown), 0);
    ASSERT_EQ(fresh.getJBODState(&jbod), 0);
    ASSERT_EQ(fresh.getCtrlPropSeqNum(&seq), 0);
    EXPECT_EQ(rebuild, 60);
    EXPECT_EQ(cc, 25);
    EXPECT_EQ(spinDown, 120);
    EXPECT_EQ(jbod, 1u);
    EXPECT_EQ(seq, 8) << "the firmware advances the sequence number on a write";
    EXPECT_EQ(sim.count(kOpCtrlPropsRead), 2);
}

TEST(AdapterProps, EndWithoutChangeSendsNothing) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    // Ending before anything was loaded must succeed without touching the firmware. The single
    // packet counted at the end therefore belongs to the begin that follows.
    EXPECT_EQ(data.endCtrlPropUpdate(), 0);
    ASSERT_EQ(data.beginCtrlPropUpdate(), 0);
    EXPECT_EQ(data.endCtrlPropUpdate(), 0);
    EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 0);
    EXPECT_EQ(sim.packets(), 1);
}

TEST(AdapterProps, FailedReadIsRetriedAndLeavesOutValueAlone) {
    // The fault hits the first properties read with status 0x2D, and the next read goes through.
    // This shows that a failed read does not leave a block behind that counts as loaded.
    SimMachine sim("", testsupport::statusFault(kOpCtrlPropsRead, 0x2D));
    AdapterDataZed data(sim.controller());
    // 99 is a marker: it is still there after the failed getter, so a caller's variable is written
    // only when the read worked.
    u8 rate = 99;
    EXPECT_EQ(data.getRebuildRate(&rate), 0x2D);
    EXPECT_EQ(rate, 99);
    u8 value = 10;
    // A setter changes one field of a whole block, so it needs the block loaded first and triggers
    // the read itself, without a begin.
    EXPECT_EQ(data.setRebuildRate(&value), 0) << "the second operation reads again";
    EXPECT_EQ(sim.count(kOpCtrlPropsRead), 2);
}

TEST(AdapterProps, FailedWriteKeepsTheChangeInMemoryOnly) {
    SimMachine sim("\"properties\": {\"rebuildRate\": 30}",
                      testsupport::statusFault(kOpCtrlPropsWrite, 0x2D));
    AdapterDataZed data(sim.controller());
    u8 rate = 70;
    // No begin precedes this: the setter loads the block with 30, changes it to 70 in memory and
    // leaves it marked for the end call.
    ASSERT_EQ(data.setRebuildRate(&rate), 0);
    EXPECT_EQ(data.endCtrlPropUpdate(), 0x2D);
    u8 back = 0;
    // The object still answers 70 although the firmware holds 30, so after a failed write memory
    // and firmware differ until a new object is made.
    ASSERT_EQ(data.getRebuildRate(&back), 0);
    EXPECT_EQ(back, 70);
    // The dirty mark went with the failed write: nothing is written again.
    EXPECT_EQ(data.endCtrlPropUpdate(), 0);
    EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 1);
    // A new object has no cached block and must ask the firmware. It gets 30, which shows that the
    // failed write changed nothing there.
    AdapterDataZed fresh(sim.controller());
    ASSERT_EQ(fresh.getRebuildRate(&back), 0);
    EXPECT_EQ(back, 30);
}

TEST(AdapterProps, SwitchSettersTouchOnlyTheirBit) {
    // JBOD is bit 5 of byte 33; every other bit of that byte set.
    SimMachine sim(
        "\"properties\": {\"autoEnhancedImport\": true, \"switchB1\": true, "
        "\"onlineCtrlResetDisabled\": true, \"bootWithPinnedCache\": true, "
        "\"spinDownHotSparesDisabled\": true, \"jbodEnabled\": true, \"cacheBypassDisabled\": true, "
        "\"diskActivityForLocate\": true}");
    AdapterDataZed data(sim.controller());
    // 0xFE is nonzero but means off, since the setter looks at bit 0 alone. A plain test for
    // nonzero would switch JBOD on here. The later value 3 has bit 0 set and stores 1.
    u32 value = 0xFE; // bit 0 clear
    ASSERT_EQ(data.setJBODState(&value), 0);
    // Starting at 9 makes sure that the 0 checked below was written by the getter.
    u32 jbod = 9;
    ASSERT_EQ(data.getJBODState(&jbod), 0);
    EXPECT_EQ(jbod, 0u);
    u32 d = 0;
    u8 b = 0;
    // These neighbours share the byte with JBOD. They must still read as set after the JBOD bit
    // was cleared, so the setter has to mask its own bit and not store the whole byte.
    ASSERT_EQ(data.getAutoEnhancedImportState(&d), 0);
    EXPECT_EQ(d, 1u);
    ASSERT_EQ(data.getCacheBypassState(&d), 0);
    EXPECT_EQ(d, 1u);
    ASSERT_EQ(data.isDiskActivityUsedForLocate(&b), 0);
    EXPECT_EQ(b, 1);
    value = 3;
    ASSERT_EQ(data.setJBODState(&value), 0);
    ASSERT_EQ(data.getJBODState(&jbod), 0);
    EXPECT_EQ(jbod, 1u);
    ASSERT_EQ(data.endCtrlPropUpdate(), 0);
    EXPECT_NE(sim.state().find("\"switchB1\":true"), std::string::npos) << "unused bit written back as read";
}

TEST(AdapterProps, CopybackAsAWholeAndClusterState) {
    SimMachine sim(
        "\"properties\": {\"clusterEnable\": 5, \"smartCopyBackHdd\": true, \"smartCopyBackSsd\": true}");
    AdapterDataZed data(sim.controller());
    u8 cluster = 0;
    // The stored 5 comes out as 1: the getter reports a state, not the raw byte.
    ASSERT_EQ(data.getClusterState(&cluster), 0);
    EXPECT_EQ(cluster, 1);
    // The setter takes "on" while getCopyBackState reports "disabled", so setting 0 reads back as
    // 1. Switching off also clears both SMART copyback switches, which start as true here.
    u32 off = 0;
    ASSERT_EQ(data.setCopyBackState(&off), 0);
    u32 disabled = 0, smartHdd = 9, smartSsd = 9;
    ASSERT_EQ(data.getCopyBackState(&disabled), 0);
    ASSERT_EQ(data.getSMARTCopyBackState(&smartHdd), 0);
    ASSERT_EQ(data.getSSDSMARTCopyBackState(&smartSsd), 0);
    EXPECT_EQ(disabled, 1u);
    EXPECT_EQ(smartHdd, 0u);
    EXPECT_EQ(smartSsd, 0u);
    // Switching on reverses it: disabled goes back to 0 and the SMART switch returns to 1.
    u32 on = 1;
    ASSERT_EQ(data.setCopyBackState(&on), 0);
    ASSERT_EQ(data.getCopyBackState(&disabled), 0);
    ASSERT_EQ(data.getSMARTCopyBackState(&smartHdd), 0);
    EXPECT_EQ(disabled, 0u);
    EXPECT_EQ(smartHdd, 1u);
}

TEST(AdapterProps, PerformanceTuning) {
    SimMachine sim(
        "\"properties\": {\"perfMode\": 252, \"perfTuner\": [[1,2],[3,4],[5,6],[7,8],[9,10],[11,12],"
        "[13,14],[15,16]]}");
    AdapterDataZed data(sim.controller());
    // The block has eight pairs, for modes 0 to 7. A mode past them is refused before the block is
    // even loaded, hence no packet.
    EXPECT_EQ(data.setPerfTunerValue(8, 1, 1), -1) << "mode 8 lies past the block";
    EXPECT_EQ(sim.packets(), 0);
    ASSERT_EQ(data.setPerfTunerValue(1, 40, 50), 0);
    // Bits 0-1 of 0x0D are 01. The stored 252 is binary 11111100, so keeping its upper six bits
    // and adding 01 gives 253.
    ASSERT_EQ(data.setPerfMode(0x0D), 0);
    ASSERT_EQ(data.endCtrlPropUpdate(), 0);
    std::string state = sim.state();
    std::string compact;
    // Blanks and line ends are dropped so that the searches below do not depend on how the
    // simulator lays out its text.
    for (char c : state) {
        if (c != ' ' && c != '\n') {
            compact += c;
        }
    }
    EXPECT_NE(compact.find("\"perfTuner\":[[1,2],[40,50],[5,6],[7,8]"), std::string::npos) << compact;
    EXPECT_NE(compact.find("\"perfMode\":253"), std::string::npos) << "bits 2-7 kept, bits 0-1 from the mode";
}

TEST(AdapterProps, StubsLoadTheBlockAndTwoMarkItChanged) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    // Stub 1 accepts null and loads the block without marking it changed, so the end after it
    // writes nothing. Stub 3 marks it, so the second end writes once. Both use the same single
    // read.
    EXPECT_EQ(data.setCtrlPropStub1(nullptr), 0);
    EXPECT_EQ(data.endCtrlPropUpdate(), 0);
    EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 0);
    EXPECT_EQ(data.setCtrlPropStub3(1), 0);
    EXPECT_EQ(data.endCtrlPropUpdate(), 0);
    EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 1);
    EXPECT_EQ(sim.count(kOpCtrlPropsRead), 1);
}

TEST(AdapterProps, NullPointersAreRefused) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    // A null pointer gives -1, unlike the firmware's own status such as 0x2D. The calls cover a
    // plain rate, a switch bit, the cluster state and the copyback group.
    EXPECT_EQ(data.getRebuildRate(nullptr), -1);
    EXPECT_EQ(data.setRebuildRate(nullptr), -1);
    EXPECT_EQ(data.setJBODState(nullptr), -1);
    EXPECT_EQ(data.getClusterState(nullptr), -1);
    EXPECT_EQ(data.setCopyBackState(nullptr), -1);
}

} // namespace
