// /cx set hdl...: the power-saving options of the whole command, checked against the controller's
// capabilities and applied to the cached properties block, one row per outcome.
#include <string>

#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"
#include "wire/blocks/MfcDefaultsBlock.h"

namespace {

const u32 kNotGiven = 0xFFFFFFFFu;
const u32 kShortestSpinDown = 30;
const u32 kLongestSpinDown = 1440;
const u32 kMostSpinUpDrives = 255;
// Manufacturing power-saving option: 0xFF unset; bit 6 allows the disable window.
const u8 kPowerSavingOptionUnset = 0xFF;
const u8 kDisableWindowAllowed = 0x40;

enum HdlType { TYPE_UNCONFIGURED = 1, TYPE_HOT_SPARE = 2, TYPE_VD = 3, TYPE_ALL = 4 };

struct PolicyWord {
    const char* word;
    u8 code;
};

const PolicyWord kPolicyWords[] = {{"AUTO", 1}, {"MAX", 2}, {"NONE", 0xFE}, {"MAXNOCACHE", 6}};
const u8 kPolicyNone = 0xFE;
const u8 kPolicyMaxNoCache = 6;

struct PowerSavingsOptions {
    i32 state = -1; // 1 on, 0 off, -1 not given
    u32 type = 0;   // compared signed
    std::string defaultLdType;
    u32 disableLdPsInterval = kNotGiven;
    u32 disableLdPsTime = kNotGiven;
    u32 spinDownTime = kNotGiven;
    u32 spinUpEncDrvCnt = kNotGiven;
    u32 spinUpEncDelay = kNotGiven;
};

// Rows of the power-saving settings: each named on its own. The result follows the last step.
struct PowerSavingRun {
    PropertySetContext& context;
    int last = 0;
    bool failed = false;

    void fail(const char* name, int status, const char* text) {
        context.propertyName = name;
        context.fail(status, text);
        last = status;
        failed = true;
    }
    void succeed(const char* name, const std::string& text) {
        context.propertyName = name;
        context.succeed(text);
        last = 0;
    }
    // A setter's outcome: the failure row, else the success row.
    bool report(int status, const char* failName, const char* failText, const char* name,
                const std::string& text) {
        if (status != 0) {
            fail(failName, status, failText);
            return false;
        }
        succeed(name, text);
        return true;
    }
    int result() const { return last != 0 ? last : failed ? -1 : 0; }
};

bool includes(i32 type, HdlType one) {
    return type == one || type == TYPE_ALL;
}

PowerSavingsOptions readOptions(const PropertySetContext& context) {
    PowerSavingsOptions options;
    ObjectListView& objects = *context.objects;
    if (objects.countObjects(TOKEN_HDL) > 0) {
        const std::string word = PropertySetContext::upperCase(objects.getObject(TOKEN_HDL, 0)->getValue());
        options.state = word == "ON" ? 1 : word == "OFF" ? 0 : -1;
    }
    struct NumberOption {
        u16 key;
        u32* field;
    };
    const NumberOption numbers[] = {
        {TOKEN_RAID_TYPE, &options.type},
        {TOKEN_DISABLELDPS, &options.disableLdPsInterval},
        {TOKEN_SPINDOWNTIME, &options.spinDownTime},
        {TOKEN_SPINUPENCDRVCNT, &options.spinUpEncDrvCnt},
        {TOKEN_SPINUPENCDELAY, &options.spinUpEncDelay},
    };
    for (const NumberOption& n : numbers) {
        if (objects.countObjects(n.key) > 0) {
            *n.field = u32(getObjectNumber(objects.getObject(n.key, 0)));
        }
    }
    if (objects.countObjects(TOKEN_DISABLELDPS) > 1) {
        options.disableLdPsTime = u32(getObjectNumber(objects.getObject(TOKEN_DISABLELDPS, 1)));
    }
    if (objects.countObjects(TOKEN_DEFAULTLDPSPOLICY) > 0) {
        options.defaultLdType =
            PropertySetContext::upperCase(objects.getObject(TOKEN_DEFAULTLDPSPOLICY, 0)->getValue());
    }
    return options;
}

const PolicyWord* policyOf(const std::string& word) {
    for (const PolicyWord& p : kPolicyWords) {
        if (word == p.word) {
            return &p;
        }
    }
    return nullptr;
}

// The virtual-drive policy of hdl=ON; false when the command ends here.
bool setVdPolicyOn(PowerSavingRun& run, const PowerSavingsOptions& options, const CtrlInfoBlock& info) {
    PropertySetContext& context = run.context;
    if (!hasCapability(info, CtrlCapability::LD_POWER_SAVINGS)) {
        run.fail("DfltLdPSPol", -1, "LD Power savings is unsupported.");
        return true;
    }
    if (options.defaultLdType.empty()) {
        run.fail("DefaultLdType", -1, "DefaultLdType should be auto | max | maxnocache | none for type=3|4");
        return true;
    }
    const PolicyWord* policy = policyOf(options.defaultLdType);
    if (!policy) {
        run.fail("DefaultLdType", -1, "ldpsPolicy should be auto | max | maxnocache | none");
        return true;
    }
    u8 code = policy->code;
    if (!hasCapability(info, CtrlCapability::MAX_POWER_SAVING_WITH_CACHE)) {
        if (code == kPolicyMaxNoCache) {
            context.endCommand(-1, "Invalid power savings level input.");
            run.last = -1;
            return false;
        }
        if (options.defaultLdType == "MAX") {
            code = kPolicyMaxNoCache;
        }
    }
    run.report(context.adapter->setDefaultLDPSPolicy(code), "DefaultLdType", "setDefaultLDPSPolicy failed",
               "DfltLdPSPol", options.defaultLdType);
    return true;
}

// hdl=ON or hdl=OFF for the drives of the type; false when the command ends here.
bool setState(PowerSavingRun& run, const PowerSavingsOptions& options, const CtrlInfoBlock& info) {
    PropertySetContext& context = run.context;
    const bool on = options.state == 1;
    const char* done = on ? "Enabled" : "Disabled";
    const i32 type = i32(options.type);
    if (type < TYPE_UNCONFIGURED || type > TYPE_ALL) {
        run.fail("-", -1, "Parm type should be 1(UncDrv),2(HS),3(VD) and 4(all)");
        return true;
    }
    if (includes(type, TYPE_UNCONFIGURED)) {
        run.report(context.adapter->setEnableSpinDnUnconfState(on ? 1 : 0), "EnblSpnUpUncDrv",
                   "setEnableSpinDnUnconfState failed", "SpnDwnUncDrv", done);
    }
    if (includes(type, TYPE_HOT_SPARE)) {
        run.report(context.adapter->setDisableSpinDnHSState(on ? 0 : 1), "DsblSpnDnHS",
                   "setDisableSpinDnHSState failed", "SpnDwnHS", done);
    }
    if (!includes(type, TYPE_VD)) {
        return true;
    }
    if (on) {
        return setVdPolicyOn(run, options, info);
    }
    if (!hasCapability(info, CtrlCapability::LD_POWER_SAVINGS)) {
        run.fail("DfltLdPSPol", -1, "LD Power savings is unsupported.");
        return true;
    }
    run.report(context.adapter->setDefaultLDPSPolicy(kPolicyNone), "DefaultLdType",
               "setDefaultLDPSPolicy failed", "DfltLdPSPol", "NONE");
    return true;
}

void setDisableWindow(PowerSavingRun& run, const PowerSavingsOptions& options) {
    PropertySetContext& context = run.context;
    MfcDefaultsBlock mfc;
    int status = context.adapter->readMfcDefaults(&mfc);
    if (status != 0) {
        run.fail("DslbLdPS", status, "Failed to read MFC default data");
        return;
    }
    if (mfc.powerSavingOption == kPowerSavingOptionUnset ||
        !(mfc.powerSavingOption & kDisableWindowAllowed)) {
        run.fail("DisableLdPS", -1, "Failed to schedule disable power savings on the adapter");
        return;
    }
    status = context.adapter->setDisableLDPSInterval(u8(options.disableLdPsInterval));
    if (status != 0) {
        run.fail("DsblLdPsInterval", status, "setDisableLDPSInterval");
        return;
    }
    status = context.adapter->setDisableLdPsTime(u16(options.disableLdPsTime));
    if (status != 0) {
        run.fail("DsblLdPsTime", status, "setDisableLdPsTime failed");
        return;
    }
    run.succeed("DisableLdPS hh:mm", printed("%d hours and %d minutes", int(u8(options.disableLdPsInterval)),
                                             int(u16(options.disableLdPsTime))));
}

int setPowerSavings(PropertySetContext& context, const PowerSavingsOptions& options) {
    PowerSavingRun run{context};
    // A failed read leaves every capability bit clear.
    CtrlInfoBlock info;
    if (context.adapter->getControllerInfo(&info) != 0) {
        info = CtrlInfoBlock();
    }
    u8 supported = 0;
    if (context.adapter->isPowerStateSupported(&supported) != 0 || !supported) {
        context.endCommand(-1, "does not support PowerState");
        return -1;
    }
    if (i32(options.type) <= TYPE_HOT_SPARE && !options.defaultLdType.empty()) {
        run.fail("DefaultLdType", -1, "DefaultLdType is applicable only for power savings on VDs.");
    }
    if (options.state != -1 && !setState(run, options, info)) {
        return -1;
    }
    if (options.spinDownTime != kNotGiven) {
        if (options.spinDownTime < kShortestSpinDown || options.spinDownTime > kLongestSpinDown) {
            run.fail("SpnDwnTm", -1, "SpinDown time value should be with in 30-1440 minutes");
        } else {
            run.report(context.adapter->setSpinDownTime(u16(options.spinDownTime)), "SpnDwnTm",
                       "setSpinDownTime failed", "SpnDwnTm",
                       printed("%d minutes", int(options.spinDownTime)));
        }
    }
    const bool window = options.disableLdPsInterval != kNotGiven || options.disableLdPsTime != kNotGiven;
    if (!window && options.spinUpEncDrvCnt == kNotGiven && options.spinUpEncDelay == kNotGiven) {
        return run.result();
    }
    if (!hasCapability(info, CtrlCapability::LD_POWER_SAVINGS)) {
        run.fail("DfltLdPSPol", -1, "LD Power savings is unsupported.");
        return run.result();
    }
    if (window) {
        setDisableWindow(run, options);
    }
    if (options.spinUpEncDelay != kNotGiven) {
        run.report(context.adapter->setSpinUpEncDelay(u8(options.spinUpEncDelay)), "SpnUpEncDly",
                   "setSpinUpEncDelay failed", "SpnUpEncDly", printed("%d", int(u8(options.spinUpEncDelay))));
    }
    if (options.spinUpEncDrvCnt != kNotGiven) {
        if (options.spinUpEncDrvCnt > kMostSpinUpDrives) {
            run.fail("SpnUpEncDrvCnt", -1, "spinUpEncDrvCnt value should be with in 0-255");
        } else {
            run.report(context.adapter->setSpinUpEncDrvCnt(u8(options.spinUpEncDrvCnt)), "SpnUpEncDrvCnt",
                       "setSpinUpEncDrvCnt failed", "SpinUpEncDrvCnt",
                       printed("%d", int(options.spinUpEncDrvCnt)));
        }
    }
    return run.result();
}

} // namespace

void setPowerSaving(PropertySetContext& context) {
    if (setPowerSavings(context, readOptions(context)) != 0) {
        context.anyFailed = true;
    }
}
