// Element status of an enclosure, read from its enclosure services pages.
#include "fwdata/enclosures/EnclStatus.h"

#include <cstring>

#include "ctrl/DataProvider.h"
#include "fwdata/DriveScsi.h"
#include "wire/FwOpcodes.h"

namespace {

constexpr i8 kAnyProvider = -1;
// Past the status page header and the first overall element.
constexpr u32 kFirstElementOffset = kSesStatusHeaderLength + 4;

// The type headers of the primary subenclosure: type and element count of each, cut where the bytes
// read end.
struct TypeHeaders {
    const u8* at;
    u32 count;

    TypeHeaders(const u8* config, u32 bytes) : at(nullptr), count(0) {
        const u32 first = kSesDescriptorOffset + config[kSesDescriptorLengthByte];
        const u32 listed = config[kSesHeaderCountByte];
        if (first >= bytes) {
            return;
        }
        at = config + first;
        count = (bytes - first) / 4 < listed ? (bytes - first) / 4 : listed;
    }
    u8 type(u32 j) const { return at[4 * j]; }
    u8 elements(u32 j) const { return at[4 * j + 1]; }
};

struct ReadFrame {
    Controller* controller;
    u16 deviceId;
    SesReadReport* report;

    int fail(SesReadReport::Failure failure, u8 page, int status) const {
        report->failure = failure;
        report->page = page;
        report->status = status;
        return status;
    }
    // The configuration page into config; its failure recorded.
    int readConfig(std::vector<u8>& config) const {
        config.assign(kSesConfigLength, 0);
        int status = readSesPage(controller, deviceId, kSesPageConfiguration, kSesConfigLength, config.data());
        return status == 0 ? 0 : fail(failureOf(status, SesReadReport::ConfigPage), kSesPageConfiguration, status);
    }
    int readStatus(std::vector<u8>& page, u16 length) const {
        page.assign(length, 0);
        int status = readSesPage(controller, deviceId, kSesPageStatus, length, page.data());
        return status == 0 ? 0 : fail(failureOf(status, SesReadReport::StatusPage), kSesPageStatus, status);
    }
    static SesReadReport::Failure failureOf(int status, SesReadReport::Failure read) {
        return status == -1 && DataProvider::getInstance(kAnyProvider) == nullptr ? SesReadReport::NoProvider
                                                                                 : read;
    }
};

// Copies element i of a type from the status page; false when it cannot be located there.
bool copyElement(const std::vector<u8>& config, const std::vector<u8>& status, u8 type, u32 i, SesElement* out) {
    const u32 offset = sesElementOffset(config.data(), u32(config.size()), type, i);
    if (offset == 0 || offset + 4 > status.size()) {
        return false;
    }
    std::memcpy(out->bytes, &status[offset], 4);
    out->code = status[offset] & 0x0F;
    return true;
}

// Clears the record and the report and reads the configuration page; a failure is in the report.
template <class Record>
ReadFrame startRead(Controller* controller, u16 deviceId, Record* record, SesReadReport* report,
                    std::vector<u8>& config) {
    std::memset(record, 0, sizeof *record);
    *report = SesReadReport();
    const ReadFrame frame{controller, deviceId, report};
    frame.readConfig(config);
    return frame;
}

u32 sum(const u32* counts, u32 n) {
    u32 total = 0;
    for (u32 i = 0; i < n; ++i) {
        total += counts[i];
    }
    return total;
}

} // namespace

int readSesPage(Controller* controller, u16 deviceId, u8 page, u16 length, u8* out) {
    if (DataProvider::getInstance(kAnyProvider) == nullptr) {
        return -1;
    }
    const u8 cdb[6] = {kCdbReceiveDiagnostic, u8(page != 0 ? 1 : 0), page, u8(length >> 8), u8(length), 0};
    std::vector<u8> data(length, 0);
    u8 sense[32] = {};
    int status = sendScsi(controller, deviceId, cdb, sizeof cdb, data.data(), length, sense);
    if (status == 0) {
        std::memcpy(out, data.data(), length);
    }
    return status;
}

u32 sesElementOffset(const u8* config, u32 configBytes, u8 type, u32 index) {
    if (configBytes <= kSesDescriptorLengthByte || config[0] != kSesPageConfiguration) {
        return 0;
    }
    const TypeHeaders headers(config, configBytes);
    u32 elementsBefore = 0;
    for (u32 j = 0; j < headers.count; ++j) {
        if (headers.type(j) == type) {
            return kFirstElementOffset + 4 * (j + elementsBefore + index);
        }
        elementsBefore += headers.elements(j);
    }
    return 0;
}

const SesElement* EnclStatusRecord::element(EnclGroup group, u32 i) const {
    const u32 at = sum(counts, group) + i;
    return i < counts[group] && at < kCapacity ? &entries[at] : nullptr;
}

const SesElement* EnclStatusExRecord::element(u8 type, u32 i) const {
    u32 at = i;
    for (u8 t = 1; t < type; ++t) {
        at += count(t);
    }
    return i < count(type) && at < kCapacity ? &entries[at] : nullptr;
}

int readEnclStatus(Controller* controller, u16 deviceId, EnclStatusRecord* record, SesReadReport* report) {
    std::vector<u8> config;
    const ReadFrame frame = startRead(controller, deviceId, record, report, config);
    if (report->failure != SesReadReport::None) {
        return report->status;
    }
    const TypeHeaders headers(config.data(), u32(config.size()));
    bool deviceSlots = false;
    bool arraySlots = false;
    for (u32 j = 0; j < headers.count; ++j) {
        const u8 n = headers.elements(j);
        switch (headers.type(j)) {
        case kSesDeviceSlot: record->counts[kGroupSlots] = n; deviceSlots = true; break;
        case kSesArrayDeviceSlot: record->counts[kGroupSlots] = n; arraySlots = true; break;
        case kSesPowerSupply: record->counts[kGroupPowerSupplies] = n; break;
        case kSesCooling: record->counts[kGroupFans] = n; break;
        case kSesTemperature: record->counts[kGroupTempSensors] = n; break;
        case kSesAlarm: record->counts[kGroupAlarms] = n; break;
        case kSesElectronics: record->counts[kGroupSims] = n; break;
        default: break;
        }
    }
    report->bothSlotKinds = deviceSlots && arraySlots;
    if (sum(record->counts, kGroupCount) > EnclStatusRecord::kCapacity) {
        return 0;
    }
    std::vector<u8> status;
    if (frame.readStatus(status, kSesStatusLength) != 0) {
        return report->status;
    }
    struct GroupType {
        EnclGroup group;
        u8 type;
    };
    // Array-device slots first, so that device slots decide where an enclosure reports both.
    const GroupType fills[] = {{kGroupPowerSupplies, kSesPowerSupply}, {kGroupFans, kSesCooling},
                               {kGroupTempSensors, kSesTemperature},   {kGroupAlarms, kSesAlarm},
                               {kGroupSims, kSesElectronics},          {kGroupSlots, kSesArrayDeviceSlot},
                               {kGroupSlots, kSesDeviceSlot}};
    for (const GroupType& f : fills) {
        for (u32 i = 0; i < record->counts[f.group]; ++i) {
            SesElement* entry = record->element(f.group, i);
            if (entry == nullptr || !copyElement(config, status, f.type, i, entry)) {
                break;
            }
        }
    }
    return 0;
}

int readEnclStatusEx(Controller* controller, u16 deviceId, EnclStatusExRecord* record, SesReadReport* report) {
    std::vector<u8> config;
    const ReadFrame frame = startRead(controller, deviceId, record, report, config);
    if (report->failure != SesReadReport::None) {
        return report->status;
    }
    const TypeHeaders headers(config.data(), u32(config.size()));
    for (u32 j = 0; j < headers.count; ++j) {
        u8 type = headers.type(j) == kSesKeyPad ? u8(kSesDeviceSlot) : headers.type(j);
        if (type >= 1 && type <= kSesLastType) {
            record->counts[type - 1] = headers.elements(j);
        }
    }
    u32 total = 0;
    for (u8 t = 1; t <= kSesLastType; ++t) {
        total += record->count(t);
    }
    if (total > EnclStatusExRecord::kCapacity) {
        return 0;
    }
    std::vector<u8> status;
    if (frame.readStatus(status, kSesStatusExLength) != 0) {
        return report->status;
    }
    struct TypeFill {
        u8 type;
        bool told; // an element that cannot be located is reported
    };
    const TypeFill fills[] = {{kSesPowerSupply, true}, {kSesCooling, true}, {kSesTemperature, true},
                              {kSesVoltage, false},    {kSesEnclosure, true}};
    for (const TypeFill& f : fills) {
        for (u32 i = 0; i < record->count(f.type); ++i) {
            SesElement* entry = record->element(f.type, i);
            if (entry == nullptr || !copyElement(config, status, f.type, i, entry)) {
                if (f.told) {
                    report->unlocated.emplace_back(f.type, u8(i));
                }
                break;
            }
        }
    }
    return 0;
}
