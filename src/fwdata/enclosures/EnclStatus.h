// Element status of an enclosure, read from its enclosure services pages (RECEIVE DIAGNOSTIC RESULTS
// page 01h, configuration, and 02h, enclosure status) and kept in two records: the basic one (slots,
// power supplies, fans, temperature sensors, alarms, SIM modules) and the extended one (every element
// type 1 to 25). Both syntaxes read them here and word the failures themselves.
#pragma once

#include <utility>
#include <vector>

#include "core/Types.h"
#include "wire/blocks/SesPages.h"

class Controller;

constexpr u16 kSesConfigLength = 1008;
constexpr u16 kSesStatusLength = 1024;
constexpr u16 kSesStatusExLength = 2048;

// An element: its 4 status bytes and its status code (byte 0 bits 0-3).
struct SesElement {
    u8 bytes[4];
    u32 code;
};

// Groups of the basic record, in entry order.
enum EnclGroup : u8 { kGroupSlots, kGroupPowerSupplies, kGroupFans, kGroupTempSensors, kGroupAlarms, kGroupSims,
                      kGroupCount };

struct EnclStatusRecord {
    static constexpr u32 kCapacity = 124; // entries in a 1024-byte record
    u32 counts[kGroupCount];
    SesElement entries[kCapacity];

    // Element i of a group; null past the group or the record.
    const SesElement* element(EnclGroup group, u32 i) const;
    SesElement* element(EnclGroup group, u32 i) {
        return const_cast<SesElement*>(static_cast<const EnclStatusRecord*>(this)->element(group, i));
    }
};

struct EnclStatusExRecord {
    static constexpr u32 kCapacity = 239; // entries in a 2048-byte record
    u8 counts[kSesLastType];              // type t at t - 1; key pads count as device slots
    SesElement entries[kCapacity];

    u8 count(u8 type) const { return type >= 1 && type <= kSesLastType ? counts[type - 1] : 0; }
    const SesElement* element(u8 type, u32 i) const;
    SesElement* element(u8 type, u32 i) {
        return const_cast<SesElement*>(static_cast<const EnclStatusExRecord*>(this)->element(type, i));
    }
};

// How a read went; the texts are the caller's.
struct SesReadReport {
    enum Failure : u8 { None, NoProvider, ConfigPage, StatusPage };
    Failure failure = None;
    int status = 0;
    u8 page = 0;                // the page whose read failed
    bool bothSlotKinds = false; // device and array-device slots both reported (basic read)
    // Extended read: elements of the power-supply, cooling, temperature and enclosure types that could
    // not be located (type, index); each ends its type.
    std::vector<std::pair<u8, u8>> unlocated;
};

// One page with data in: CDB 1C, page code valid, page, allocation length (most significant byte
// first); the data are copied to out only on success. -1 without a data provider, and without sending
// for a device id above 255.
int readSesPage(Controller* controller, u16 deviceId, u8 page, u16 length, u8* out);

// The records start zeroed here. 0, a page-read status or -1 (no data provider); more elements than a
// record holds keep the counts and leave every entry zero.
int readEnclStatus(Controller* controller, u16 deviceId, EnclStatusRecord* record, SesReadReport* report);
int readEnclStatusEx(Controller* controller, u16 deviceId, EnclStatusExRecord* record, SesReadReport* report);

// The offset of element index of a type in the status page, 0 when the configuration page does not
// locate it; the header walk stays inside the configuration bytes given.
u32 sesElementOffset(const u8* config, u32 configBytes, u8 type, u32 index);
