// "/cx show hdl": the power-saving settings of the controller.
#include "CpMgmt/CmdPro/controller/CtrlPropertyShow.h"
#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "CpMgmt/CmdPro/controller/ShowCtrlCp.h"
#include "CpMgmt/CommandProcessor.h"
#include "core/ExitStatus.h"
#include "fwdata/controller/PowerSavePolicyText.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/MfcDefaultsBlock.h"

namespace {

const char kLabel[] = "HDL";
const char kNoManager[] = "Failed to get RAID Manager Instance";
const char kNoAdapter[] = "Failed to communicate with the adapter.";
const u8 kAllOptionsDisabled = 0xFF;
const u8 kKeepConfiguredSpinning = 1u << 2; // of the manufacturing power-saving byte

#define SHOW_PROP(label, getter, T, format, failure)                                                         \
    CTRL_PROP_ROW(0, label, getter, T, format, failure, NONE, nullptr)
const CtrlPropShowRow kSpinDownRows[] = {
    SHOW_PROP("SpnDwnUncDrv", getEnableSpinDnUnconfState, u32, EnabledWhen1,
              "getEnableSpinDnUnconfState failed"),
    SHOW_PROP("SpnDwnHS", getDisableSpinDnHSState, u32, DisabledWhen1, "getDisableSpinDnHSState failed"),
    SHOW_PROP("SpnDwnTm", getSpinDownTime, u16, Minutes, "getSpinDownTime failed"),
};
const CtrlPropShowRow kSpinUpRows[] = {
    SHOW_PROP("SpnUpEncDly", getSpinUpEncDelay, u8, Seconds, "getSpinUpEncDelay failed"),
    SHOW_PROP("spinUpEncDrvCnt", getSpinUpEncDrvCnt, u8, NumberBlank, "getSpinUpEncDrvCnt failed"),
};
#undef SHOW_PROP


// The disable window, unless the manufacturing defaults turn power saving off.
void showDisableWindow(Adapter* adapter, PropertyRows& rows) {
    MfcDefaultsBlock defaults;
    u8 status = statusByte(adapter->readMfcDefaults(&defaults));
    if (status != 0) {
        rows.add(status, "DsblLDPS", "Failed to read MFC default data");
        return;
    }
    const u8 option = defaults.powerSavingOption;
    if (option == kAllOptionsDisabled || (option & kKeepConfiguredSpinning)) {
        rows.addAmongSuccesses(u32(-1), "DsblPwStt",
                               option == kAllOptionsDisabled
                                   ? "All power saving options are disabled!!"
                                   : "Don't auto spin down configured drives is set !!");
        rows.markFailed();
        return;
    }
    u8 hours = 0;
    status = statusByte(adapter->getDisableLDPSInterval(&hours));
    if (status != 0) {
        rows.add(status, "DsblLdPsIntvl", "getDisableLDPSInterval failed");
        return;
    }
    u16 minutes = 0;
    status = statusByte(adapter->getDisableLdPsTime(&minutes));
    if (status != 0) {
        rows.add(status, "DsblLdPsTime", "getDisableLdPsTime failed");
        return;
    }
    rows.add(0, "DsblLdPsInterval", printed("%d hours", hours));
    rows.add(0, "DsblLdPsTime", printed("%d minutes", minutes));
}

} // namespace

int ShowCtrlCp::showPowerSaving(CpController* unit, json::Array& successes, json::Array& failures) {
    PropertyRows rows(getControllerId(), successes, failures);
    RaidManager* manager = unitRaidManager(unit);
    Adapter* adapter = nullptr;
    if (manager == nullptr) {
        rows.add(u32(-1), kLabel, kNoManager);
        return -1;
    }
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        rows.add(u32(-1), kLabel, kNoAdapter);
        return -1;
    }
    // An unread information block shows as one without virtual-drive power saving.
    CtrlInfoBlock info;
    adapter->getControllerInfo(&info);

    u8 supported = 0;
    u8 status = statusByte(adapter->isPowerStateSupported(&supported));
    if (supported != 1) {
        if (status == 0) {
            rows.addCondition(kLabel, "Adapter does not support Power savings.");
        } else {
            rows.add(status, kLabel, "Adapter does not support Power savings.");
        }
        return -1;
    }
    for (const CtrlPropShowRow& row : kSpinDownRows) {
        addGetterRow(row, adapter, rows);
    }
    if (!hasCapability(info, CtrlCapability::LD_POWER_SAVINGS)) {
        rows.add(u32(-1), "LD Power savings", "LD Power savings is unsupported.");
        return -1;
    }
    u8 policy = 0;
    status = statusByte(adapter->getDefaultLDPSPolicy(&policy));
    rows.add(status, "DefaultLdPSPolicy",
             status ? "getDefaultLDPSPolicy failed"
                    : ldPowerSavingPolicyText(policy, hasCapability(info, CtrlCapability::MAX_POWER_SAVING_WITH_CACHE),
                                              "Controller Defined"));
    showDisableWindow(adapter, rows);
    for (const CtrlPropShowRow& row : kSpinUpRows) {
        addGetterRow(row, adapter, rows);
    }
    return rows.hasFailed() ? -1 : 0;
}
