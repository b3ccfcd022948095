// The property road of "/cx show <word>...": one or more rows per word, read from the adapter.
#include "CpMgmt/CmdPro/controller/CtrlPropertyShow.h"

#include <cstdio>
#include <ctime>

#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "CpMgmt/CmdPro/controller/ShowCtrlCp.h"
#include "CpMgmt/FwStatusText.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/blocks/CtrlCmdBlocks.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/CtrlTimeBlock.h"
#include "wire/blocks/MfcDefaultsBlock.h"
#include "wire/blocks/PatrolReadBlock.h"
#include "wire/blocks/PdInfo.h"
#include "wire/blocks/PdProgressBlock.h"

namespace {

const char kSection[] = "Controller Properties";
const u8 kOutOfRangeStatus = 255; // a backplane value past the known ones

// clang-format off
const CtrlPropShowRow kRows[] = {
#define SHOW_PROP(token, label, getter, T, format, failure) \
    CTRL_PROP_ROW(token, label, getter, T, format, failure, NONE, nullptr),
#define SHOW_CHECKED(token, label, getter, T, format, failure, capability, unsupported) \
    CTRL_PROP_ROW(token, label, getter, T, format, failure, capability, unsupported),
#define SHOW_SPECIAL(token, label, kind, failure) \
    {token, label, nullptr, PropFormat::Number, failure, PropSpecial::kind, CtrlCapability::NONE, nullptr},
#include "CpMgmt/CmdPro/controller/CtrlPropShowWords.def"
};
// clang-format on

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

// The text of a value in a table of texts; the fallback past its end.
const char* textOf(const char* const* texts, size_t count, u32 value, const char* fallback) {
    return value < count ? texts[value] : fallback;
}

struct ShowContext {
    CpController* unit;
    RaidManager* manager;
    Adapter* adapter;
    const CtrlInfoBlock* info;
    PropertyRows* rows;
};

void showDirectPdMapping(const CtrlPropShowRow& row, ShowContext& c) {
    MfcDefaultsBlock defaults;
    u8 status = statusByte(c.adapter->readMfcDefaults(&defaults));
    c.rows->add(status, row.label, status ? row.failureText : onOff(defaults.directPdMapping != 0));
}

void showTime(const CtrlPropShowRow& row, ShowContext& c) {
    CtrlTimeBlock time = {};
    u8 status = statusByte(c.adapter->getCtrlTime(reinterpret_cast<u8*>(&time)));
    c.rows->add(status, row.label,
                status ? std::string(row.failureText)
                       : printed("%02d/%02d/%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                                 time.minute, time.second));
}

void showBadBlocks(const CtrlPropShowRow& row, ShowContext& c) {
    u32 counts[2] = {0, 0};
    u8 status = statusByte(c.adapter->getBadBlockCount(counts, 0));
    c.rows->add(status, row.label, status ? std::string(row.failureText) : printed("%d", int(counts[0])));
}

void showPerfMode(const CtrlPropShowRow& row, ShowContext& c) {
    static const char* const kModes[] = {"0 - tuned to provide Best IOPS",
                                         "1 - tuned to provide Least Latency"};
    if (!hasCapability(*c.info, CtrlCapability::PERF_TUNING)) {
        c.rows->addCondition(row.label, row.failureText);
        return;
    }
    c.rows->add(0, row.label, textOf(kModes, 2, c.info->perfMode & 3u, ""));
}

void showBackplane(const CtrlPropShowRow& row, ShowContext& c) {
    static const char* const kStates[] = {"auto detect logic of backplanes like SGPIO & i2c SEP",
                                          "disable auto detect SGPIO", "disable i2c SEP auto detect",
                                          "disable both auto detect"};
    u8 value = 0;
    u8 status = statusByte(c.adapter->getAutoDetectBackPlaneState(&value));
    if (status != 0) {
        c.rows->add(status, row.label, row.failureText);
    } else if (value < 4) {
        c.rows->add(0, row.label, kStates[value]);
    } else {
        c.rows->addAmongSuccesses(kOutOfRangeStatus, row.label, "");
    }
}

void showKeyId(const CtrlPropShowRow& row, ShowContext& c) {
    u8 supported = 0;
    c.adapter->isSecuritySupported(&supported);
    if (supported != 1) {
        c.rows->add(u32(-1), row.label, row.failureText);
        return;
    }
    std::string keyId;
    u8 status = statusByte(c.adapter->getKeyID(&keyId));
    c.rows->add(status, row.label, status ? fwStatusShortText(status) : keyId);
}

void showMemScrubPatterns(const CtrlPropShowRow& row, ShowContext& c) {
    u8* block = nullptr;
    u8 status = statusByte(c.adapter->getMemScrubPatterns(&block));
    if (status == 0 && block == nullptr) {
        status = statusByte(-1);
    }
    if (status != 0) {
        delete[] block;
        c.rows->add(status, row.label, row.failureText);
        return;
    }
    const MemScrubHead* head = reinterpret_cast<const MemScrubHead*>(block);
    const MemScrubEntry* entries = reinterpret_cast<const MemScrubEntry*>(block + sizeof(MemScrubHead));
    for (u32 i = 0; i < head->count && i < kMemScrubMaxPatterns; ++i) {
        c.rows->add(0, printed("Scrub Pattern %d", int(i)),
                    printed("%-16.*s %.*s", int(sizeof entries[i].name), entries[i].name,
                            int(sizeof entries[i].description), entries[i].description));
    }
    delete[] block;
}

void showCopyBack(const CtrlPropShowRow& row, ShowContext& c) {
    u32 value = 0;
    u8 status = statusByte(c.adapter->getCopyBackState(&value));
    if (status != 0) {
        c.rows->add(status, row.label, row.failureText);
        return;
    }
    if (value > 1) {
        return;
    }
    c.rows->add(0, row.label, onOff(value == 0)); // the block holds the disable bit
    u32 ssd = 0;
    status = statusByte(c.adapter->getSSDSMARTCopyBackState(&ssd));
    if (status != 0) {
        c.rows->add(status, row.label, "getSSDSMARTCopyBackState failed");
    } else {
        c.rows->add(0, "SSDSMARTerEnabled", onOff(ssd == 1));
    }
    u32 smart = 0;
    u32 full = u32(c.adapter->getSMARTCopyBackState(&smart));
    if (full != 0) {
        c.rows->add(full, row.label, "getSMARTCopyBackState failed");
    } else {
        c.rows->add(0, "SMARTerEnabled", onOff(smart == 1));
    }
}

void showBootDrive(const CtrlPropShowRow& row, ShowContext& c) {
    VirtualDisk* vd = nullptr;
    PhysicalDevice* pd = nullptr;
    c.adapter->getBootVd(&vd);
    u8 status = statusByte(c.adapter->getBootPd(&pd));
    if (vd != nullptr) {
        VdId* id = dynamic_cast<VdId*>(vd->getId());
        if (id == nullptr) {
            c.rows->add(statusByte(-1), row.label, "VD getId failed");
        } else {
            c.rows->addAmongSuccesses(status, row.label, printed("%s:%d", "VD", id->getTargetId()));
        }
    } else if (pd != nullptr) {
        u16 enclosure = 0;
        u8 slot = 0;
        pd->getEnclDeviceId(&enclosure);
        u8 slotStatus = statusByte(pd->getSlotNumber(&slot));
        c.rows->add(slotStatus, row.label,
                    slotStatus ? std::string("PD get failed") : printed("%s:%d_%d", "PD", enclosure, slot));
    } else {
        c.rows->addAmongSuccesses(status, row.label, "No Boot Drive");
    }
}

void showConsistencyCheck(const CtrlPropShowRow&, ShowContext& c) {
    static const char* const kModes[] = {"Disabled", "Sequential", "Concurrent", "Invalid"};
    static const char* const kStates[] = {"Stopped", "Ready", "Active", "Aborted", "Unknown"};
    Adapter* a = c.adapter;
    PropertyRows& rows = *c.rows;
    auto add = [&rows](int result, const char* label, const std::string& value, const char* failure) {
        u8 status = statusByte(result);
        rows.add(status, label, status ? std::string(failure) : value);
    };
    u8 mode = 255;
    int s = a->getCcSchedMode(&mode);
    add(s, "CC Operation Mode", textOf(kModes, 4, mode, "Invalid"), "getCcSchedMode failed");
    u32 delay = 0;
    s = a->getCcSchedExecDelay(&delay);
    add(s, "CC Execution Delay", printed("%d", int(delay / 3600)), "getCcSchedExecDelay failed");
    struct tm start = {};
    s = a->getCcSchedStartTime(&start);
    add(s, "CC Next Starttime",
        printed("%02d/%02d/%02d, %02d:00:00", start.tm_mon + 1, start.tm_mday, start.tm_year + 1900,
                start.tm_hour),
        "getCcSchedStartTime failed");
    u8 state = 0;
    s = a->getCcSchedState(&state);
    add(s, "CC Current State", textOf(kStates, 5, state, "Unknown"), "getCcSchedState failed");
    u32 iterations = 0;
    s = a->getCcSchedNumIteration(&iterations);
    add(s, "CC Number of iterations", printed("%d", int(iterations)), "getCcSchedNumIteration failed");
    u8 done = 0;
    s = a->getCcSchedNumLdDone(&done);
    add(s, "CC Number of VD completed", printed("%d", done), "getCcSchedNumLdDone failed");
    ArrayList<unsigned short> excluded(4);
    s = a->getCcSchedExcludedLdList(&excluded);
    std::string list;
    for (u32 i = 0; i < excluded.size(); ++i) {
        list += (i ? ", " : "") + std::to_string(excluded.get(i));
    }
    add(s, "CC Excluded VDs", list.empty() ? std::string("None") : list, "getCcSchedExcludedLdList failed");
}

// Whether an online drive has its patrol read both running and paused.
bool isPatrolReadPaused(List<PhysicalDevice*>* drives) {
    for (u32 i = 0; i < drives->size(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        u16 state = 0;
        if (drive == nullptr || drive->getFirmwareState(&state) != 0 || state != PD_STATE_ONLINE) {
            continue;
        }
        PdProgressBlock progress = {};
        drive->getProgress(&progress);
        if ((progress.active & kPdOpPatrolRead) && (progress.suspended & kPdOpPatrolRead)) {
            return true;
        }
    }
    return false;
}

void showPatrolRead(const CtrlPropShowRow&, ShowContext& c) {
    static const char* const kModes[] = {"Auto", "Manual", "Disable"};
    Adapter* a = c.adapter;
    u8 mode = a->getPrMode();
    if (mode < 3) {
        c.rows->add(0, "PR Mode", kModes[mode]);
    } else {
        c.rows->addCondition("PR Mode", "getPrMode failed");
    }
    u32 delay = a->getPrExecDelay();
    c.rows->add(0, "PR Execution Delay",
                delay == 0             ? std::string("unknown")
                : delay == 0xFFFFFFFFu ? std::string("Continuous")
                                       : printed("%d hours", int(delay / 3600)));
    c.rows->add(0, "PR iterations completed", printed("%d", int(a->getPrIterations())));
    u8 all = 0;
    u8 ssd = 0;
    a->getPrIncludeAllSSDs(&all);
    a->getPrIncludeSSDs(&ssd);
    c.rows->add(0, "PR on SSD", ssd == 0 ? "Disabled" : all == 1 ? "Enabled" : "OnlyMixed");

    u8 state = a->getPrState();
    List<PhysicalDevice*>* drives = nullptr;
    int listed = c.manager ? c.manager->getPdList(&drives) : -1;
    std::string text;
    if (listed == 0 && drives != nullptr && state > 2 && state != 255 && isPatrolReadPaused(drives)) {
        text = "Suspend";
    } else if (state == kTaskStateActive) {
        text = printed("%s %d", "Active", a->getPrNumPdDone());
    } else {
        static const char* const kStates[] = {"Stopped", "Ready", "Active", "Aborted"};
        text = textOf(kStates, 4, state, "Unknown");
    }
    u8 status = statusByte(text == "Unknown" ? -1 : listed);
    c.rows->addAmongSuccesses(status, "PR Current State", text);
}

void showSpecial(const CtrlPropShowRow& row, ShowContext& c) {
    switch (row.special) {
    case PropSpecial::DirectPdMapping:
        return showDirectPdMapping(row, c);
    case PropSpecial::Time:
        return showTime(row, c);
    case PropSpecial::BadBlocks:
        return showBadBlocks(row, c);
    case PropSpecial::PerfMode:
        return showPerfMode(row, c);
    case PropSpecial::Backplane:
        return showBackplane(row, c);
    case PropSpecial::KeyId:
        return showKeyId(row, c);
    case PropSpecial::MemScrubPatterns:
        return showMemScrubPatterns(row, c);
    case PropSpecial::CopyBack:
        return showCopyBack(row, c);
    case PropSpecial::BootDrive:
        return showBootDrive(row, c);
    case PropSpecial::ConsistencyCheck:
        return showConsistencyCheck(row, c);
    case PropSpecial::PatrolRead:
        return showPatrolRead(row, c);
    case PropSpecial::None:
    case PropSpecial::PowerSaving:
        return;
    }
}

} // namespace

std::string formatPropValue(PropFormat format, u32 value) {
    // The units of the number formats, which come first, in their order.
    static const char* const kUnits[] = {"%", "", " ", " second(s)", " sec", " min", " minute(s)"};
    if (size_t(format) < sizeof kUnits / sizeof kUnits[0]) {
        return std::to_string(int(value)) + kUnits[size_t(format)];
    }
    switch (format) {
    case PropFormat::EnabledWhen1:
        return value == 1 ? "Enabled" : "Disabled";
    case PropFormat::DisabledWhen1:
        return value == 1 ? "Disabled" : "Enabled";
    case PropFormat::OnWhen1:
        return onOff(value == 1);
    case PropFormat::OnWhenNot0:
        return onOff(value != 0);
    case PropFormat::OnWhen0:
        return onOff(value == 0);
    case PropFormat::OffWhen1:
        return onOff(value != 1);
    case PropFormat::Coercion:
        return value == 0 ? "Disabled" : value == 2 ? "1GB" : "128MB";
    case PropFormat::Alarm: {
        static const char* const kStates[] = {"OFF", "ON", "UNKNOWN", "Missing"};
        return textOf(kStates, 4, value, "UNKNOWN");
    }
    default:
        return std::string();
    }
}

const CtrlPropShowRow* ctrlPropShowRows(u32* count) {
    if (count) {
        *count = sizeof kRows / sizeof kRows[0];
    }
    return kRows;
}

void addGetterRow(const CtrlPropShowRow& row, Adapter* adapter, PropertyRows& rows) {
    u32 value = 0;
    u8 status = statusByte(row.read(adapter, &value));
    rows.add(status, row.label, status ? std::string(row.failureText) : formatPropValue(row.format, value));
}

void PropertyRows::append(json::Array& list, u32 status, const std::string& label, const std::string& text) {
    json::Object row;
    ObCliRootCp::fillPropertyRow(controller, status, label, text.substr(0, kPropertyTextMax), row);
    list.Insert(std::move(row));
}

void PropertyRows::add(u32 status, const std::string& label, const std::string& text) {
    if (status == 0) {
        append(successes, 0, label, text);
        return;
    }
    append(failures, status, label, text);
    failed = true;
}

void PropertyRows::addCondition(const std::string& label, const std::string& text) {
    append(failures, 0, label, text);
    failed = true;
}

void PropertyRows::addAmongSuccesses(u32 status, const std::string& label, const std::string& text) {
    append(successes, status, label, text);
}

int ShowCtrlCp::propertyRoad(CpController* unit, RaidManager* manager, Adapter* adapter,
                             const CtrlInfoBlock& info, ObjectListView& objects) {
    json::Array successes;
    json::Array failures;
    PropertyRows rows(getControllerId(), successes, failures);
    ShowContext context = {unit, manager, adapter, &info, &rows};
    u32 count = 0;
    const CtrlPropShowRow* table = ctrlPropShowRows(&count);
    for (u32 i = objects.countObjects(TOKEN_OBJ_CONTROLLER); i < objects.getCount(); ++i) {
        KeyValue* entry = objects.getAt(i);
        const u16 token = entry ? entry->getKey() : 0;
        for (u32 r = 0; r < count; ++r) {
            const CtrlPropShowRow& row = table[r];
            if (row.token != token) {
                continue;
            }
            if (row.special == PropSpecial::PowerSaving) {
                if (statusByte(showPowerSaving(unit, successes, failures)) != 0) {
                    rows.markFailed();
                }
            } else if (row.special != PropSpecial::None) {
                showSpecial(row, context);
            } else if (!hasCapability(info, row.support)) {
                rows.addCondition(row.label, row.unsupportedText);
            } else {
                addGetterRow(row, adapter, rows);
            }
        }
    }
    int status = endWithRows(failures, successes, kSection);
    if (status == 0 && rows.hasFailed()) {
        setStatus(1, std::string());
        status = 1;
    }
    return status;
}
