// /cx/vX del and /cx/vall del: deleting virtual drives one by one, or all by clearing the configuration.
#include "CpMgmt/CmdPro/vds/DeleteVdCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/json/SpecialNames.h"
#include "raid/Adapter.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const int kForceNeeded = 102;

const ObCliRootCp::CommandStatusTexts& deleteTexts() {
    return ObCliRootCp::commandStatusTexts(ObCliRootCp::STATUS_TEXTS_DELETE_VD);
}

} // namespace

DeleteVdCp::DeleteVdCp(unsigned short variant) : ObCliRootCp(variant) {}

int DeleteVdCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    RunStart start;
    const RunOpening opening = {nullptr, nullptr, false, true};
    if (openRun(unit, command, opening, &start) != 0) {
        return -1;
    }
    RaidManager* manager = start.manager;
    if (manager == nullptr) {
        return setCommandStatus(-1, std::string(), deleteTexts());
    }
    ObjectListView objects(command->getObjectList());
    if (!allSelectedVdsExist(&objects)) {
        return setCommandStatus(-1, "Some of the specified VDs does not exist", deleteTexts());
    }
    manager->refresh();
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        setStatus(u32(-1), std::string());
        return -1;
    }
    const bool force = objects.countObjects(TOKEN_FORCE) != 0;
    const u32 named = objects.countObjects(TOKEN_OBJ_VD);
    KeyValue* first = objects.getObject(TOKEN_OBJ_VD, 0);
    if (isAllObjects(first)) {
        return deleteAllVds(manager, force);
    }
    u8 count = 0;
    if (manager->getVdCount(&count) != 0) {
        return setCommandStatus(-1, std::string(), deleteTexts());
    }
    if (count == 0) {
        return setCommandStatus(-1, "Controller has no VD", deleteTexts());
    }
    const bool velotier = objects.countObjects(TOKEN_VELOTIER) != 0;
    u8 supported = 0;
    adapter->isSscSupported(&supported);
    json::Array rows;
    bool failed = false;
    auto keepRows = [&]() {
        for (json::Array::iterator it = rows.Begin(); it != rows.End(); ++it) {
            detailedStatus->Insert(*it);
        }
    };
    for (u32 i = 0; i < named; ++i) {
        const u16 target = u16(getObjectNumber(objects.getObject(TOKEN_OBJ_VD, i)));
        if (!manager->isVdInConfig(u8(target), 0)) {
            continue;
        }
        VdIdZed id(0, target, 0xFFFF);
        VirtualDisk* vd = nullptr;
        json::Object row;
        row["VD"] = json::Integer(target);
        row["ErrCd"] = json::Integer(0);
        if (manager->getVd(&id, &vd) != 0 || vd == nullptr) {
            row["ErrCd"] = json::Integer(-1);
            row["Description"] = std::string(deleteTexts().failure);
            rows.Insert(row);
            failed = true;
            continue;
        }
        if (vd->isSnapshotEnabled()) {
            row["ErrCd"] = json::Integer(-1);
            row["Description"] = std::string("Snapshot is Enabled");
            rows.Insert(row);
            failed = true;
            continue;
        }
        const bool cache = vd->isSsdCacheVd() != 0;
        if (velotier && !supported) {
            keepRows();
            return setCommandStatus(-1, "Velotier is not supported", deleteTexts());
        }
        const char* refusal = nullptr;
        if (velotier && !cache) {
            refusal = "VD is not Velotier";
        } else if (!velotier && supported && cache) {
            refusal = "option cc|velotier missing";
        }
        if (refusal != nullptr) {
            if (named == 1) {
                return setCommandStatus(-1, refusal, deleteTexts());
            }
            row["ErrCd"] = json::Integer(-1);
            row["Description"] = std::string(refusal);
            rows.Insert(row);
            failed = true;
            continue;
        }
        const int status = manager->deleteVd(&id, cache ? 1 : 0, force ? 1 : 0);
        row["ErrCd"] = json::Integer(status);
        std::string text = "Succeeded";
        if (status != 0) {
            failed = true;
            text = getFwStatusText(status);
            if (text.empty()) {
                text = status == -2 ? "Failed disassociating VD from OS" : deleteTexts().failure;
            }
        }
        row["Status"] = text;
        rows.Insert(row);
    }
    if (failed) {
        keepRows();
        return setCommandStatus(-1, std::string(), deleteTexts());
    }
    return setCommandStatus(0, std::string(), deleteTexts());
}

int DeleteVdCp::deleteAllVds(RaidManager* manager, bool force) {
    u8 count = 0;
    if (manager->getVdCount(&count) == 0 && count == 0) {
        (*responseData)[json::LEGACY_MESSAGE] = std::string("Controller has no VD, Clearing other configurations");
    }
    const int status = manager->clearConfig(force ? 1 : 0);
    if (status == -2) {
        return setCommandStatus(0, std::string(), deleteTexts());
    }
    if (status == kForceNeeded) {
        return setCommandStatus(status, "need option 'force'", deleteTexts());
    }
    return setCommandStatus(status, std::string(), deleteTexts());
}

OBJECT_SYNTAX_CREATOR(DeleteVdCp)
