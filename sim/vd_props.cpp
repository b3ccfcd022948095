// Virtual-drive property changes: the properties block (kOpLdPropsWrite, LD ref), blocked access removed
// (kOpLdBlockedAccessRemove; target id 255 all drives), consistency marked (kOpPrvLdConsistencySet, word 1),
// protection information switched off (kOpLdProtectionDisable) and securing (kOpLdMakeSecure: with a key
// held and every drive self-encrypting, the drives are secured with the controller's key id).
//
// Members of vds[] (sim/STATE.md): name, defaultCache, access, diskCache, noBgi, propFlags, powerSaving;
// currentCache, currentAccess and currentPowerSaving follow a written block unless pinCurrent is set.
#include <cstring>
#include <string>
#include <vector>

#include "cfg_life.h"
#include "config_model.h"
#include "security.h"
#include "sim_api.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/PdInfo.h"

namespace {

const uint8_t kAllTargets = 0xFF;

bool pinned(const sim::Json& vd) {
    return sim::flag(vd, "pinCurrent", false);
}

} // namespace

SIM_DCMD(kOpLdPropsWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(LdPropsBlock))) {
    LdPropsBlock p{};
    if (int st = call.request(&p, sizeof p, sizeof p)) {
        return st;
    }
    sim::Json* vd = nullptr;
    if (int st = sim::vdOfLdRef(call, &vd)) {
        return st;
    }
    if (int st = sim::blockWrite(call.ctrl, &sim::ldPropsView, call.mboxByte(0))) {
        return st;
    }
    (*vd)["name"] = std::string(p.name, strnlen(p.name, sizeof p.name));
    (*vd)["defaultCache"] = p.defaultCachePolicy;
    (*vd)["access"] = p.accessPolicy;
    (*vd)["diskCache"] = p.diskCachePolicy;
    (*vd)["noBgi"] = p.noBgi;
    (*vd)["propFlags"] = p.propFlags;
    (*vd)["powerSaving"] = p.powerSavingPolicy;
    if (!pinned(*vd)) {
        (*vd)["currentCache"] = p.defaultCachePolicy;
        (*vd)["currentAccess"] = p.accessPolicy;
        (*vd)["currentPowerSaving"] = p.powerSavingPolicy;
    }
    // Several properties go in one block: the sequence number stays.
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpLdBlockedAccessRemove, sim::Dir::None, sim::fixedLength(0)) {
    const uint8_t target = call.mboxByte(0);
    size_t position = 0;
    bool found = false;
    for (sim::Json& vd : sim::arrayMember(call.ctrl, "vds")) {
        const bool wanted = target == kAllTargets || sim::vdTargetId(vd, position) == target;
        ++position;
        if (!wanted) {
            continue;
        }
        found = true;
        if (sim::num(vd, "currentAccess", sim::num(vd, "access", 0)) == 3 && sim::num(vd, "access", 0) != 3) {
            vd["currentAccess"] = sim::num(vd, "access", 0);
            vd["accessReason"] = 0;
        }
    }
    if (!found) {
        return sim::kStatusNoDevice;
    }
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpPrvLdConsistencySet, sim::Dir::None, sim::fixedLength(0)) {
    const sim::Json* found = sim::findVd(call.ctrl, call.mboxByte(0));
    if (found == nullptr) {
        return sim::kStatusNoDevice;
    }
    sim::Json& vd = *const_cast<sim::Json*>(found);
    vd["consistent"] = call.mboxWord(1) != 0;
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpLdProtectionDisable, sim::Dir::None, sim::fixedLength(0)) {
    sim::Json* vd = nullptr;
    if (int st = sim::vdOfLdRef(call, &vd)) {
        return st;
    }
    if (sim::num(*vd, "pi", 0) == 0) {
        return 1; // protection information is not on
    }
    (*vd)["pi"] = 0;
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpLdMakeSecure, sim::Dir::None, sim::fixedLength(0)) {
    sim::Json* vd = nullptr;
    if (int st = sim::vdOfLdRef(call, &vd)) {
        return st;
    }
    if (!sim::lockKeyHeld(call.ctrl)) {
        return kFwStatusSecurityOff;
    }
    std::vector<sim::Json*> drives;
    for (const sim::Json& span : sim::list(*vd, "spans")) {
        const sim::Json* array = sim::findArray(call.ctrl, uint16_t(sim::num(span, "array", 0)));
        if (array == nullptr) {
            continue;
        }
        for (const sim::Json& entry : sim::list(*array, "drives")) {
            sim::Json* drive = sim::findDevice(call.ctrl, sim::entryId(entry));
            if (drive == nullptr || !(sim::num(*drive, "security", 0) & PD_SEC_FDE_CAPABLE)) {
                return kFwStatusWrongDevice;
            }
            drives.push_back(drive);
        }
    }
    const std::string keyId = sim::text(sim::list(call.ctrl, "security"), "keyId", "");
    for (sim::Json* drive : drives) {
        (*drive)["security"] = sim::num(*drive, "security", 0) | PD_SEC_FDE_ENABLED | PD_SEC_SECURED;
        (*drive)["keyId"] = keyId;
    }
    (*vd)["encryption"] = 1;
    sim::markDirty();
    return 0;
}
