// Drives: the drive list (kOpPdListRead) with the enclosure devices, the drive query list
// (kOpPdQueryListRead), the drive information record (kOpPdInfoRead) and the allowed-operations word
// (kOpPdAllowedOpsRead).
//
// The drive query list answers mailbox byte 0 = 5 with every disk of the controller (no enclosure
// devices), in the drive list's format; other query codes are refused with status 3.
//
// Drive members: the field tables of drives_fields.def and the rest below; all in sim/STATE.md.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config_model.h"
#include "patrol_read.h"
#include "pd_ops.h"
#include "revision_cache.h"
#include "sim_fields.h"
#include "sim_trace.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/PdInfo.h"

namespace sim {
#include "drives_fields.def"
} // namespace sim

namespace {

constexpr uint8_t kScsiTypeEnclosure = 0x0D;

void fillEntry(const sim::Json& ctrl, const sim::Json& drive, size_t position, PdListEntry* e) {
    std::memset(e, 0, sizeof *e);
    sim::readFields(drive, sim::kPdListFields, e);
    e->enclIndex = uint8_t(sim::num(drive, "enclIndex", sim::enclosureIndex(ctrl, e->enclDeviceId)));
    e->slotNumber = uint8_t(sim::num(drive, "slot", position));
}

void fillEnclosureEntry(const sim::Json& e, size_t position, PdListEntry* entry) {
    std::memset(entry, 0, sizeof *entry);
    entry->deviceId = uint16_t(sim::num(e, "deviceId", sim::kNoDeviceId));
    entry->enclDeviceId = entry->deviceId;
    entry->enclIndex = uint8_t(sim::num(e, "index", position));
    entry->slotNumber = 0xFF;
    entry->scsiDeviceType = kScsiTypeEnclosure;
}

std::vector<uint8_t> buildList(const sim::Json& ctrl, bool withEnclosures) {
    const sim::Json& drives = sim::list(ctrl, "drives");
    const sim::Json& enclosures = sim::list(ctrl, "enclosures");
    // One entry per device id at most: a longer list repeats one.
    std::vector<PdListEntry> entries;
    entries.reserve(
        std::min<size_t>(drives.size() + (withEnclosures ? enclosures.size() : 0), kMaxDeviceIds));
    size_t position = 0;
    for (const sim::Json& d : drives) {
        if (d.is_object() && entries.size() < kMaxDeviceIds) {
            PdListEntry e;
            fillEntry(ctrl, d, position, &e);
            entries.push_back(e);
        }
        ++position;
    }
    position = 0;
    for (const sim::Json& d : enclosures) {
        if (withEnclosures && d.is_object() && entries.size() < kMaxDeviceIds) {
            PdListEntry e;
            fillEnclosureEntry(d, position, &e);
            entries.push_back(e);
        }
        ++position;
    }
    std::vector<uint8_t> block(kPdListHeaderSize + entries.size() * sizeof(PdListEntry), 0);
    PdListHead h{uint32_t(block.size()), uint32_t(entries.size())};
    std::memcpy(block.data(), &h, sizeof h);
    if (!entries.empty()) {
        std::memcpy(block.data() + kPdListHeaderSize, entries.data(),
                    entries.size() * sizeof(PdListEntry));
    }
    return block;
}

// The lists built while the state is unchanged, by controller and kind. Never destroyed, like the
// records below.
sim::NeverDestroyed<sim::RevisionCache<std::pair<const sim::Json*, bool>, std::vector<uint8_t>>> lists;

int replyList(sim::DcmdCall& call, bool withEnclosures) {
    const std::vector<uint8_t>& block =
        lists->get({&call.ctrl, withEnclosures}, [&] { return buildList(call.ctrl, withEnclosures); });
    return call.reply(block.data(), block.size());
}

// The paths of the record: `paths` (SAS addresses, at most the record's four), else one path at the
// drive's own address.
void fillPaths(const sim::Json* given, uint64_t ownAddress, PdInfoBlock* r) {
    const sim::Json& paths = sim::listValue(given);
    if (!paths.is_array() || given == nullptr) {
        r->pathCount = 1;
        r->sasAddress[0] = ownAddress;
        return;
    }
    for (const sim::Json& address : paths) {
        if (r->pathCount == kPdInfoPaths) {
            break;
        }
        r->sasAddress[r->pathCount++] = sim::numValue(&address, 0);
    }
}

// The running rebuild, patrol read and clear as the progress record shows them, without moving them on.
void fillRunningOps(const sim::Json& ctrl, const sim::Json& dev, const sim::DriveRole& role, PdInfoBlock* r) {
    PdProgressBlock b;
    sim::readDriveProgress(ctrl, dev, role, &b);
    if (b.active & kPdOpRebuild) {
        r->runningOps |= kPdInfoRebuild;
        r->rebuild = {b.rebuildProgress, b.rebuildElapsed};
    }
    if (b.active & kPdOpPatrolRead) {
        r->runningOps |= kPdInfoPatrolRead;
        sim::patrolReadProgress(ctrl, &r->patrolRead.progress, &r->patrolRead.elapsed);
    }
    if (b.active & kPdOpClear) {
        r->runningOps |= kPdInfoClear;
        r->clear = {b.clearProgress, b.clearElapsed};
    }
}

// The members of a device the record reads beside its field table, found in one walk of the device.
#define SIM_PD_INFO_MEMBERS(X)                                                                             \
    X(seq) X(position) X(scsiType) X(inquiry) X(interface) X(sasAddress) X(recordOps) X(copybackPartner)    \
    X(foreign) X(paths) X(nonCoercedSize) X(rawSize) X(enclDeviceId) X(enclIndex) X(slot) X(media)
SIM_MEMBER_TABLE(SIM_PD_INFO_MEMBERS, PdMember, kPdMemberNames, kPdMembers);

// The record of a device; position is the drive's place in the state's drive list, its slot when the
// state names none (as in the drive list).
void fillInfo(const sim::Json& ctrl, const sim::Json& dev, bool enclosure, size_t position, PdInfoBlock* r) {
    const sim::Json* members[kPdMembers];
    auto m = [&members](PdMember k) { return members[size_t(k)]; };
    auto number = [&m](PdMember k, uint64_t def) { return sim::numValue(m(k), def); };
    sim::countDecodedDrive();
    std::memset(r, 0, sizeof *r);
    sim::readFields(dev, sim::kPdInfoFields, r, kPdMemberNames, members);
    r->seqNum = uint16_t(number(PdMember::seq, 1));
    if (enclosure) {
        r->enclPosition = uint8_t(number(PdMember::position, 1));
    }
    r->scsiDeviceType = enclosure ? kScsiTypeEnclosure : uint8_t(number(PdMember::scsiType, 0));
    const sim::Json& inq = sim::listValue(m(PdMember::inquiry));
    uint8_t interfaceType =
        enclosure ? uint8_t(sim::kInterfaceSas) : sim::interfaceValue(m(PdMember::interface));
    r->inquiryData[0] = r->scsiDeviceType;
    r->inquiryData[2] = 6;
    r->inquiryData[4] = 91;
    sim::putText(r->inquiryData + 8, 8,
                 sim::text(inq, "vendor", interfaceType == sim::kInterfaceSata ? "ATA" : "VOR"),
                 sim::Pad::Blank);
    sim::putText(r->inquiryData + 16, 16, sim::text(inq, "product", enclosure ? "EXPANDER" : "DISK"),
                 sim::Pad::Blank);
    sim::putText(r->inquiryData + 32, 4, sim::text(inq, "revision", "0001"), sim::Pad::Blank);
    uint64_t sas = number(PdMember::sasAddress, 0x5000000000000000ull | r->deviceId);
    // One NAA designator carrying the SAS address.
    r->vpdPage83[1] = 0x83;
    r->vpdPage83[3] = 12;
    r->vpdPage83[4] = 0x01;
    r->vpdPage83[5] = 0x03;
    r->vpdPage83[7] = 8;
    for (int i = 0; i < 8; ++i) {
        r->vpdPage83[8 + i] = uint8_t(sas >> (56 - 8 * i));
    }
    r->connectedPorts = 0x01;
    const sim::DriveRole role = enclosure ? sim::DriveRole{} : sim::driveRole(ctrl, dev);
    r->firmwareState = role.state;
    if (!enclosure && m(PdMember::recordOps) == nullptr) {
        r->allowedOperations = sim::derivedRecordOps(dev, role);
    }
    uint16_t partner = 0;
    if (!enclosure && m(PdMember::copybackPartner) == nullptr && sim::copybackPartner(dev, role, &partner)) {
        r->copybackPartnerId = partner;
    }
    const int spare = role.spare;
    const bool member = role.member;
    r->ddfType = uint16_t((member || spare ? PD_DDF_CONFIGURED : 0) | (spare == 1 ? PD_DDF_GLOBAL_SPARE : 0) |
                          (spare == 2 ? PD_DDF_DEDICATED_SPARE : 0) |
                          (sim::flagValue(m(PdMember::foreign), false) ? PD_DDF_FOREIGN : 0) |
                          (interfaceType << kPdDdfInterfaceShift));
    fillPaths(m(PdMember::paths), sas, r);
    if (!enclosure) {
        fillRunningOps(ctrl, dev, role, r);
    }
    // An enclosure device sits behind the connector its list entry names.
    r->connectorIndex[0] = enclosure ? sim::enclosureIndex(ctrl, r->deviceId) : 0;
    r->connectorIndex[1] = 0xFF;
    r->nonCoercedSize = number(PdMember::nonCoercedSize, r->coercedSize);
    r->rawSize = number(PdMember::rawSize, r->nonCoercedSize);
    r->enclDeviceId = enclosure ? r->deviceId : uint16_t(number(PdMember::enclDeviceId, sim::kNoDeviceId));
    const sim::Json* enclIndex = m(PdMember::enclIndex);
    uint64_t given = 0;
    r->enclIndex = enclIndex != nullptr && sim::numberOf(*enclIndex, &given)
                       ? uint8_t(given)
                       : sim::enclosureIndex(ctrl, r->enclDeviceId);
    r->slotNumber = enclosure ? 0xFF : uint8_t(number(PdMember::slot, position));
    r->mediaType = !enclosure && sim::solidStateValue(m(PdMember::media)) ? 1 : 0;
    r->interfaceType = interfaceType;
}

// The records built while the state is unchanged, by controller and device id. Never destroyed: the
// records of a large machine would take a good part of their building to free at exit.
sim::NeverDestroyed<sim::RevisionCache<std::pair<const sim::Json*, uint16_t>, PdInfoBlock>> infoRecords;

} // namespace

SIM_DCMD(kOpPdListRead, sim::Dir::FromFw, sim::anyLength()) {
    return replyList(call, true);
}

SIM_DCMD(kOpPdQueryListRead, sim::Dir::FromFw, sim::anyLength()) {
    if (call.mboxByte(0) != kPdQueryAll) {
        return sim::kStatusInvalidArgs;
    }
    return replyList(call, false);
}

SIM_DCMD(kOpPdInfoRead, sim::Dir::FromFw, sim::fixedLength(sizeof(PdInfoBlock))) {
    const uint16_t deviceId = call.mboxU16(0);
    size_t position = 0;
    const sim::Json* drive = sim::findDrive(call.ctrl, deviceId, &position);
    const sim::Json* enclosure = sim::findEnclosure(call.ctrl, deviceId);
    const sim::Json* dev = drive != nullptr ? drive : enclosure;
    if (dev == nullptr) {
        return sim::kStatusNoDevice;
    }
    const PdInfoBlock& info = infoRecords->get({&call.ctrl, deviceId}, [&] {
        PdInfoBlock r;
        fillInfo(call.ctrl, *dev, enclosure != nullptr, drive != nullptr ? position : 0, &r);
        return r;
    });
    return call.reply(&info, sizeof info);
}

SIM_DCMD(kOpPdAllowedOpsRead, sim::Dir::FromFw, sim::fixedLength(kLenAllowedOps)) {
    sim::Json* dev = sim::findDevice(call.ctrl, call.mboxU16(0));
    if (dev == nullptr) {
        return sim::kStatusNoDevice;
    }
    uint32_t word = uint32_t(sim::num(*dev, "allowedOps", 0xFFFFFFFFu));
    return call.reply(&word, sizeof word);
}
