#include "CpMgmt/CmdPro/SetVdPropCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/PdId.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const char kSetFailed[] = "Set Vd Properties failed";
const u32 kAllVds = 581;
const u16 kValueWb = TOKEN_WB;
const u16 kValueAwb = TOKEN_FWB;
const u16 kValueNoRa = TOKEN_RAN;
const u16 kValueCached = TOKEN_CIO;

u8 targetIdOf(VirtualDisk* vd) {
    VdId* id = vd ? static_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getTargetId() : 0xFF;
}

} // namespace

SetVdPropCp::SetVdPropCp(unsigned short variant) : ObCliRootCp(variant) {}

void SetVdPropCp::fillVdPropRow(int vd, const std::string& property, const std::string& value, int code,
                                const std::string& message, json::Object& row) {
    row["VD"] = json::Integer(vd);
    row["Property"] = property.empty() ? std::string("-") : property;
    row["Value"] = value.empty() ? std::string("-") : value;
    row["Status"] = code != 0 ? "Failed" : "Success";
    row["ErrCd"] = json::Integer(long(code));
    row["ErrMsg"] = code != 0 ? message : std::string("-");
}

bool SetVdPropCp::cachePolicyChange(u16 key, int value, u8 b, u8* out, const char** property, const char** label) {
    switch (key) {
    case TOKEN_WRITE_CACHE:
        *property = "wrCache";
        if (value == kValueWb) {
            *out = u8((b & ~0x10) | 0x01);
            *label = "WB";
        } else if (value == kValueAwb) {
            *out = u8(b | 0x11);
            *label = "AWB";
        } else {
            *out = u8(b & ~0x01);
            *label = "WT";
        }
        return true;
    case TOKEN_RC:
        *property = "rdCache";
        *out = value == kValueNoRa ? u8(b & ~0x0C) : u8((b & ~0x0C) | 0x04);
        *label = value == kValueNoRa ? "NoRA" : "RA";
        return true;
    case TOKEN_IOPOLICY:
        *property = "IoPolicy";
        *out = value == kValueCached ? u8(b | 0x60) : u8(b & ~0x60);
        *label = value == kValueCached ? "Cached" : "Direct";
        return true;
    default:
        return false;
    }
}

int SetVdPropCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    showDetailedAlways = 1;
    RunStart start;
    const RunOpening opening = {kSetFailed, nullptr, false, false};
    if (openRun(unit, command, opening, &start) != 0) {
        setStatus(u32(-1), kSetFailed);
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    RaidManager* manager = start.manager;
    auto early = [&](int status) {
        std::string text = getFwStatusText(status);
        setStatus(u32(status), text.empty() ? kSetFailed : text);
        return -1;
    };
    Adapter* adapter = nullptr;
    int status = manager->getAdapter(&adapter);
    if (status != 0 || adapter == nullptr) {
        return early(status != 0 ? status : -1);
    }
    u8 count = 0;
    if ((status = manager->getVdCount(&count)) != 0) {
        return early(status);
    }
    const u32 vdEntries = objects.countObjects(TOKEN_OBJ_VD);
    KeyValue* first = objects.getObject(TOKEN_OBJ_VD, 0);
    const bool allVds = first != nullptr && getObjectNumber(first) == int(kAllVds);
    const u32 visits = allVds ? count : vdEntries;
    if (objects.countObjects(TOKEN_BOOTDRIVE) != 0 && (allVds || vdEntries > 1)) {
        setStatus(u32(-1), "Only one virtual drive can be set as Boot Drive.");
        return -1;
    }
    if (count == 0) {
        setStatus(0, "No VDs have been configured");
        return 0;
    }
    List<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) {
        setStatus(u32(-1), kSetFailed);
        return -1;
    }
    manager->sortVdList(vds);

    bool failed = false;
    json::Object row;
    auto addRow = [&](int vd, const std::string& property, const std::string& value, int code,
                      const char* fallback) {
        std::string text;
        if (code != 0) {
            text = getFwStatusText(code);
            if (text.empty()) {
                text = fallback;
            }
            failed = true;
        }
        fillVdPropRow(vd, property, value, code, text, row);
        detailedStatus->Insert(row);
    };
    const u32 firstProperty = objects.countObjects(TOKEN_OBJ_CONTROLLER) + vdEntries;
    for (u32 i = 0; i < visits; ++i) {
        row = json::Object();
        VirtualDisk* vd = nullptr;
        int number = 0;
        if (allVds) {
            vd = i < vds->size() ? vds->get(i) : nullptr;
            number = targetIdOf(vd);
        } else {
            number = getObjectNumber(objects.getObject(TOKEN_OBJ_VD, i));
            if (number >= 0 && number <= 0xFF && manager->isVdInConfig(u8(number), 0)) {
                for (u32 k = 0; k < vds->size() && vd == nullptr; ++k) {
                    vd = targetIdOf(vds->get(k)) == number ? vds->get(k) : nullptr;
                }
            }
        }
        if (vd == nullptr) {
            // A number above 255 names no drive; it must not wrap onto a low one.
            addRow(number, "", "", -1, "Invalid VD number");
            continue;
        }
        const u8 target = u8(number);
        for (u32 j = firstProperty; j < objects.size(); ++j) {
            KeyValue* entry = objects.at(j);
            if (entry == nullptr) {
                continue;
            }
            if ((status = vd->loadInfo()) != 0) {
                addRow(target, "", "", status, "Failed to get VD Prop");
                continue;
            }
            u8 cache = 0;
            if ((status = vd->getDefaultCachePolicy(&cache)) != 0) {
                addRow(target, "", "", status, "Failed to get Cache Policy");
                continue;
            }
            const u16 key = entry->getKey();
            KeyValue* valueEntry = objects.getObject(key, 0);
            const int value = valueEntry ? getKeyValueInt(*valueEntry) : 0;
            u8 next = 0;
            const char* property = nullptr;
            const char* label = nullptr;
            if (cachePolicyChange(key, value, cache, &next, &property, &label)) {
                if ((status = vd->setDefaultCachePolicy(next)) != 0) {
                    addRow(target, property, label, status, "Failed to set Cache Policy");
                    continue;
                }
                if ((status = vd->commitProperties()) != 0) {
                    addRow(target, property, label, status,
                           key == TOKEN_WRITE_CACHE ? "Failed to set VD Prop" : "Failed to set Cache Policy");
                    continue;
                }
                addRow(target, property, label, 0, "");
            } else {
                // Not served by this command yet: said so, nothing sent.
                addRow(target, "", "", -1, "Un-supported property");
            }
        }
    }
    const u32 envelope = failed ? 1 : 0;
    setStatus(envelope, std::string());
    return int(envelope);
}

OBJECT_SYNTAX_CREATOR(SetVdPropCp)
