// /cx/vX|vall set KEY=VALUE: properties of virtual drives, one result row per drive and property.
#include "CpMgmt/CmdPro/vds/SetVdPropCp.h"

#include "CpMgmt/CmdPro/config/SsdCaching.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/PdId.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const char kSetFailed[] = "Set Vd Properties failed";
// Only these four keywords are tested by cachePolicyChange. Whatever else is given for the same
// key selects the remaining choice: WT, RA or Direct.
const u16 kValueWb = TOKEN_WB;
const u16 kValueAwb = TOKEN_FWB;
const u16 kValueNoRa = TOKEN_RAN;
const u16 kValueCached = TOKEN_CIO;
const u8 kSolidState = 1;
const size_t kNameMax = 15; // bytes, with the terminator the 16-byte field holds
const u32 kVdPdListRoom = 32;

// A value keyword, the code it stores and the label of its row.
struct ValueCode {
    u16 token;
    u8 policy;
    const char* label;
};

// The first row of table whose token is value, else otherwise.
template <size_t N>
const ValueCode& chooseValue(const ValueCode (&table)[N], int value, const ValueCode& otherwise) {
    // The result is a reference into the table or to otherwise, and callers keep its address, so
    // both must outlive the call. The namespace constants do.
    for (const ValueCode& v : table) {
        if (v.token == value) {
            return v;
        }
    }
    return otherwise;
}

// Tested in order; any other value is read-only.
const ValueCode kAccessValues[] = {
    {TOKEN_ACCESS_RW, 0, "RW"},
    {TOKEN_ACCESS_BLK, 3, "Blocked"},
};
const ValueCode kReadOnly = {TOKEN_ACCESS_RO, 2, "RO"};

// True when any drive of the virtual drive is solid state; *status the failing read's.
bool holdsSolidState(RaidManager* manager, u8 target, int* status) {
    // Solid state is looked for only if the drive list could be read; otherwise the answer is
    // false with *status set, so callers must check *status first. A physical drive whose media
    // type cannot be read is skipped and does not fail the search.
    ArrayList<PhysicalDevice*> pds(kVdPdListRoom);
    *status = manager->getVdPds(&pds, target);
    for (u32 i = 0; *status == 0 && i < pds.size(); ++i) {
        u8 media = 0xFF;
        if (pds.get(i) != nullptr && pds.get(i)->getMediaType(&media) == 0 && media == kSolidState) {
            return true;
        }
    }
    return false;
}

// Tested in order; any other value is maximum without caching.
const ValueCode kPowerSavingValues[] = {
    {TOKEN_DEFAULT, 0, "Default"},
    {TOKEN_MUXAUTO, 1, "Auto"},
    {TOKEN_NONE, 254, "None"},
    {TOKEN_MAX, 6, "Maximum"},
};
// Stores the same code as the Maximum row and differs in its label. For TOKEN_MAX, process
// replaces the table's 6 with 2 where the adapter supports maximum with cache.
const ValueCode kMaxNoCache = {TOKEN_MAX_NOCACH, 6, "MaxNoCache"};
const u8 kPowerSavingMaxWithCache = 2;
// Manufacturing power-saving option bit that bars a per-drive policy (unless the byte is 0xFF).
const u8 kPerVdPowerSavingBarred = 0x08;

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

} // namespace

SetVdPropCp::SetVdPropCp(unsigned short variant) : ObCliRootCp(variant) {}

void SetVdPropCp::fillVdPropRow(int vd, const std::string& property, const std::string& value, int code,
                                const std::string& message, json::Object& row) {
    // Every key is assigned on each call, so a reused row keeps nothing from the property before
    // it. The message is dropped when code is 0.
    row["VD"] = json::Integer(vd);
    row["Property"] = property.empty() ? std::string("-") : property;
    row["Value"] = value.empty() ? std::string("-") : value;
    row["Status"] = code != 0 ? "Failed" : "Success";
    row["ErrCd"] = json::Integer(long(code));
    row["ErrMsg"] = code != 0 ? message : std::string("-");
}

bool SetVdPropCp::cachePolicyChange(u16 key, int value, u8 b, u8* out, const char** property, const char** label) {
    // Works on the byte alone and touches no drive: it clears or sets the bits of one setting and
    // keeps the others, so the caller can write the whole byte back.
    switch (key) {
    case TOKEN_WRITE_CACHE:
        *property = "wrCache";
        // WB sets 0x01 and clears 0x10, AWB sets both, and WT clears only 0x01. From 0x11, WB
        // gives 0x01, AWB 0x11 and WT 0x10.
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
    // The two-bit field 0x0C is emptied before 0x04 is set, so an old 0x08 does not survive: 0x0D
    // becomes 0x05 for RA and 0x01 for NoRA.
    case TOKEN_RC:
        *property = "rdCache";
        *out = value == kValueNoRa ? u8(b & ~0x0C) : u8((b & ~0x0C) | 0x04);
        *label = value == kValueNoRa ? "NoRA" : "RA";
        return true;
    // Both bits of 0x60 change together: 0x01 becomes 0x61 for Cached, and 0x61 goes back to 0x01
    // for Direct.
    case TOKEN_IOPOLICY:
        *property = "IoPolicy";
        *out = value == kValueCached ? u8(b | 0x60) : u8(b & ~0x60);
        *label = value == kValueCached ? "Cached" : "Direct";
        return true;
    // The outputs stay untouched here, so the caller may use them only after true.
    default:
        return false;
    }
}

// Checks the whole command first, then applies each property to each selected drive in turn. A
// refused property adds a failed row and the loop goes on, so one command can succeed in part;
// only a second name stops it midway.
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
    // Ends the command before any row exists. The status goes into the envelope with the
    // firmware's text, or the general one when there is none, while the return value is -1
    // whatever the status.
    auto early = [&](int status) {
        std::string text = getFwStatusText(status);
        setStatus(u32(status), text.empty() ? kSetFailed : text);
        return -1;
    };
    Adapter* adapter = nullptr;
    int status = manager->getAdapter(&adapter);
    if (status != 0 || adapter == nullptr) {
        // A null adapter with status 0 would otherwise be recorded as a success, so it is turned
        // into -1.
        return early(status != 0 ? status : -1);
    }
    u8 count = 0;
    if ((status = manager->getVdCount(&count)) != 0) {
        return early(status);
    }
    const u32 vdEntries = objects.countObjects(TOKEN_OBJ_VD);
    KeyValue* first = objects.getObject(TOKEN_OBJ_VD, 0);
    const bool allVds = isAllObjects(first);
    // For vall the number of visits is the drive count; otherwise it is the number of typed
    // entries, so a drive typed twice is handled twice.
    const u32 visits = allVds ? count : vdEntries;
    // Tested before any drive is touched, so the refusal leaves nothing half done. It goes by the
    // form of the command: vall is refused even where one drive exists.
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
    // With vall the loop below walks this list by index, so the sorted order is also the order of
    // the result rows.
    manager->sortVdList(vds);

    bool failed = false;
    json::Object row;
    // Each result goes through here except a refused SSD caching change, which brings its own
    // text. A nonzero code marks the whole command as failed, and the fallback is used only when
    // the firmware has no text for the code.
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
    // The object list is taken to hold the controller and drive entries ahead of the properties.
    // With one controller, two drives and two properties, the properties start at index 1 + 2 = 3
    // and end at 4.
    const u32 firstProperty = objects.countObjects(TOKEN_OBJ_CONTROLLER) + vdEntries;
    for (u32 i = 0; i < visits; ++i) {
        row = json::Object();
        VirtualDisk* vd = nullptr;
        int number = 0;
        if (allVds) {
            // The list may be shorter than the count read earlier; the null then ends in the
            // invalid-number row below.
            vd = i < vds->size() ? vds->get(i) : nullptr;
            number = vdTargetId(vd);
        } else {
            number = getObjectNumber(objects.getObject(TOKEN_OBJ_VD, i));
            // A typed number must fit a byte, be in the configuration and be found in the list.
            // Failing one of the three leaves vd null.
            if (number >= 0 && number <= 0xFF && manager->isVdInConfig(u8(number), 0)) {
                vd = findVdByTarget(vds, u8(number));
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
            // Drive information and cache policy are read anew for each property. When one command
            // sets both the write cache and the IO policy, the second change therefore starts from
            // a byte read after the first was committed, and does not undo it. A failed read
            // refuses the property, even one unrelated to caching.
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
            // The value is looked up by key, so a key that is given twice uses the first entry's
            // value both times.
            KeyValue* valueEntry = objects.getObject(key, 0);
            const int value = valueEntry ? getKeyValueInt(*valueEntry) : 0;
            u8 next = 0;
            const char* property = nullptr;
            const char* label = nullptr;
            if (cachePolicyChange(key, value, cache, &next, &property, &label)) {
                // The setter and commitProperties must both succeed before a success row is
                // written, here and in most branches below. After a failed setter nothing is
                // committed.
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
            } else if (key == TOKEN_NAME) {
                // The row shows the second name as the rejected value. Rows and changes from
                // properties handled earlier remain.
                if (objects.countObjects(TOKEN_NAME) > 1) {
                    addRow(target, "Name", objects.getObject(TOKEN_NAME, 1)->getValue(), -1,
                           "Multiple names not accepted.");
                    // Ends the command: no further property or drive is touched.
                    setStatus(u32(-1), std::string());
                    return -1;
                }
                const std::string name = valueEntry ? valueEntry->getValue() : std::string();
                // The limit counts bytes, so a name with multi-byte characters reaches it before
                // 15 characters. The row leaves the value out and shows "-".
                if (name.size() > kNameMax) {
                    addRow(target, "Name", "", -1, "VD name cannot exceed 15 characters");
                    continue;
                }
                if ((status = vd->setName(name.c_str())) != 0) {
                    addRow(target, "Name", name, status, "Failed to set Name ");
                    continue;
                }
                if ((status = vd->commitProperties()) != 0) {
                    addRow(target, "Name", name, status, "Failed to set VD Prop");
                    continue;
                }
                addRow(target, "Name", name, 0, "");
            } else if (key == TOKEN_ACCPOLICY && value == TOKEN_RMV_BLKD) {
                // This branch has to come before the general access-policy one, where RmvBlkd is
                // not in the table and would be taken as read-only.
                u8 offline = 0;
                u8 access = 0;
                u8 current = 0;
                // The statuses are not looked at. If a read leaves its variable at 0, current and
                // offline fail the test below and the request is refused.
                vd->getLdParam18(&offline);
                vd->getAccessPolicy(&access);
                vd->getLdParam19(&current);
                // Goes on only when the drive's own policy is not blocked (3), the current one is,
                // and the offline flag is 1. For example access 0, current 3, offline 1 passes,
                // while access 3 is refused.
                if (access == 3 || current != 3 || offline != 1) {
                    addRow(target, "AccPolicy", "RmvBlkd", -1, "No Offline SSCD or NO VD with blkdaccess");
                    continue;
                }
                if ((status = vd->removeBlockedAccess(0)) != 0) {
                    addRow(target, "AccPolicy", "RmvBlkd", status, "Failed to set Access Policy");
                    continue;
                }
                if ((status = vd->commitProperties()) != 0) {
                    addRow(target, "AccPolicy", "RmvBlkd", status, "Failed to set VD Prop");
                    continue;
                }
                addRow(target, "AccPolicy", "RmvBlkd", 0, "");
            } else if (key == TOKEN_ACCPOLICY) {
                // An unlisted value gives the read-only row with policy 2; no value is rejected
                // here.
                const ValueCode* chosen = &chooseValue(kAccessValues, value, kReadOnly);
                if ((status = vd->setAccessPolicy(chosen->policy)) != 0) {
                    addRow(target, "AccPolicy", chosen->label, status, "Failed to set Access Policy");
                    continue;
                }
                if ((status = vd->commitProperties()) != 0) {
                    addRow(target, "AccPolicy", chosen->label, status, "Failed to set VD Prop");
                    continue;
                }
                addRow(target, "AccPolicy", chosen->label, 0, "");
            } else if (key == TOKEN_PDCACHE) {
                // Only an explicit On or Off needs the solid-state check; Default skips it and
                // goes straight to the setter.
                if (value == TOKEN_ON || value == TOKEN_OFF) {
                    u8 blocked = 0;
                    if ((status = adapter->getBlockSSDWriteCacheChange(&blocked)) != 0) {
                        addRow(target, "PdCac", "", status, "Failed to set PDCache Policy");
                        continue;
                    }
                    // The physical drives are read only if the adapter blocks the change. If it
                    // does not, status still holds the 0 of the call above and the next test
                    // passes.
                    const bool solid = blocked != 0 && holdsSolidState(manager, target, &status);
                    if (status != 0) {
                        addRow(target, "PdCac", "", status, "Failed to set PDCache Policy");
                        continue;
                    }
                    if (solid) {
                        addRow(target, "PdCac", "", -1, "SSD Pd is present");
                        continue;
                    }
                }
                // The stored codes are 1 for On, 2 for Off and 0 for anything else, which is
                // labelled Default.
                const u8 policy = value == TOKEN_ON ? 1 : value == TOKEN_OFF ? 2 : 0;
                const char* pdLabel = policy == 1 ? "On" : policy == 2 ? "Off" : "Default";
                if ((status = vd->setDiskCachePolicy(policy)) != 0) {
                    addRow(target, "PdCac", pdLabel, status, "Failed to set PDCache Policy");
                    continue;
                }
                if ((status = vd->commitProperties()) != 0) {
                    addRow(target, "PdCac", pdLabel, status, "Failed to set VD Prop");
                    continue;
                }
                addRow(target, "PdCac", pdLabel, 0, "");
            } else if (key == TOKEN_HDL) {
                // The adapter is asked first whether it supports this at all and then whether its
                // option byte bars a per-drive policy. The value is looked at only after both, so
                // these refusals show no value.
                u8 answer = 0;
                if ((status = adapter->isLdPowerSavingsSupported(&answer)) != 0) {
                    addRow(target, "HDL", "", status, "Failed to set HDL Property");
                    continue;
                }
                if (answer == 0) {
                    addRow(target, "HDL", "", -1, "HDL not Supported");
                    continue;
                }
                u8 option = 0;
                if ((status = adapter->getMfcPowerSavingOption(&option)) != 0) {
                    addRow(target, "HDL", "", status, "Failed to set HDL Property");
                    continue;
                }
                // 0xFF has the 0x08 bit set too and needs its own test: 0x0A is barred, 0xFF is
                // not.
                if (option != 0xFF && (option & kPerVdPowerSavingBarred) != 0) {
                    addRow(target, "HDL", "", -1, "HDL can not be set per VD");
                    continue;
                }
                const ValueCode* chosen = &chooseValue(kPowerSavingValues, value, kMaxNoCache);
                u8 code = chosen->policy;
                // Maximum is the one value whose code depends on the adapter: 2 with cache
                // support, otherwise 6. The label stays Maximum either way.
                if (value == TOKEN_MAX) {
                    u8 withCache = 0;
                    if ((status = adapter->isPowerSaveMaxWithCacheSupported(&withCache)) != 0) {
                        addRow(target, "HDL", chosen->label, status, "Failed to set HDL Property");
                        continue;
                    }
                    code = withCache != 0 ? kPowerSavingMaxWithCache : kMaxNoCache.policy;
                }
                if ((status = vd->setPowerSavingPolicy(code)) != 0) {
                    addRow(target, "HDL", chosen->label, status, "Failed to set HDL Policy");
                    continue;
                }
                if ((status = vd->commitProperties()) != 0) {
                    addRow(target, "HDL", chosen->label, status, "Failed to set VD Prop");
                    continue;
                }
                addRow(target, "HDL", chosen->label, 0, "");
            } else if (key == TOKEN_AUTOBGI) {
                const bool on = value == TOKEN_ON;
                const char* fallback = on ? "Failed to enable AutoBGI" : "Failed to disable AutoBGI";
                // The drive stores the opposite flag, so On writes 0 and Off writes 1. The ||
                // skips the commit after a failed setter and leaves status with the call that
                // failed.
                if ((status = vd->setNoBgi(on ? 0 : 1)) != 0 || (status = vd->commitProperties()) != 0) {
                    addRow(target, "AutoBGI", onOff(on), status, fallback);
                    continue;
                }
                addRow(target, "AutoBGI", onOff(on), 0, "");
            } else if (key == TOKEN_SSDCACHING) {
                // The association belongs to the add command, which records the refusal's code and text.
                const bool on = value == TOKEN_ON;
                // Cleared first, so that a text or code found after the call was put there by it
                // and not by an earlier property.
                setStatus(0, std::string());
                status = setVdSsdCaching(u8(target), on ? 1 : 0, unit);
                if (status == 0) {
                    addRow(target, "SSDCaching", onOff(on), 0, "");
                    continue;
                }
                const std::string text = !statusText.empty() ? statusText
                                         : on               ? "Failed to enable SSD caching"
                                                            : "Failed to disable SSD caching";
                // Written without addRow because the text is already chosen and the code comes
                // from statusCode; the failed flag must therefore be set by hand.
                fillVdPropRow(target, "SSDCaching", onOff(on), int(statusCode), text, row);
                detailedStatus->Insert(row);
                failed = true;
            } else if (key == TOKEN_SECURITY) {
                // A failed query leaves no answer: not allowed.
                u8 allowed = 0;
                // Permission is tested before the value, so Off on a drive that does not allow
                // securing reports "Not allowed".
                if (vd->isMakeSecureAllowed(&allowed) != 0 || allowed != 1) {
                    addRow(target, "Security", "", -1, "Not allowed");
                    continue;
                }
                if (value != TOKEN_ON) {
                    addRow(target, "Security", "Off", -1, "disabling security is not supported");
                    continue;
                }
                // The result goes directly into the row, and no commitProperties follows in this
                // branch.
                status = vd->makeSecure();
                addRow(target, "Security", "On", status, "Failed to enable security");
            } else if (objects.countObjects(TOKEN_BOOTDRIVE) != 0) {
                // Every other key lands here; only a bootdrive entry in the command changes anything.
                KeyValue* boot = objects.getObject(TOKEN_BOOTDRIVE, 0);
                // The count test above makes boot non-null, and the opening check limits such a
                // command to one typed drive. The value is read from the bootdrive entry, whatever
                // key led here.
                const bool on = getKeyValueInt(*boot) == TOKEN_ON;
                status = adapter->changeBootVd(vd, on);
                addRow(target, "Boot Drive", onOff(on), status, "Failed to modify Boot Drive setting.");
            }
        }
    }
    // The envelope says only whether some row failed; codes and texts are in the rows.
    const u32 envelope = failed ? 1 : 0;
    setStatus(envelope, std::string());
    return int(envelope);
}

OBJECT_SYNTAX_CREATOR(SetVdPropCp)
