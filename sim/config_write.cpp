// The configuration write (kOpConfigWrite, to the firmware): the header, then new or repeated array
// records, new LD records and spare records, as the configuration data lays them out, no more than the
// largest configuration holds. The whole write is checked before anything changes; a refusal answers
// its status and leaves the state as it was.
//
// Arrays: the state's and the new ones together no more than the configuration read shows (255, or
// the controller's own limit when it gives one). A record whose reference exists must list that
// array's drives row by row; a new array needs 1 to 32 rows of known, distinct, unconfigured good,
// spun-up drives with their current sequence numbers, a size within every drive, and drive classes
// the controller may mix (0xFFFF rows are missing rows). LDs: a free target id below the controller's
// maximum, room for the drive, levels 0, 1, 5, 6, 17, a strip whose bytes (2^exponent sectors of the
// first span's drives) are within the controller's range, distinct spans of equal arrays within the
// level's drive limits, and blocks inside the array overlapping no other span. Spares as kOpSpareMake.
//
// Applied: arrays appended with their drives Online and their sequence numbers advanced, each LD a
// vds entry created at the controller clock's time, each spare a spares entry.
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "config_model.h"
#include "ctrl_info.h"
#include "spares.h"
#include "wire/blocks/DeviceLists.h"

namespace {

using sim::Json;

constexpr uint8_t kStateUnconfiguredGood = 0x00;
constexpr uint8_t kStateOnline = 0x18;
constexpr uint8_t kDefaultVdsPerArray = 16;
constexpr uint8_t kSscRaid5Bit = 1u << 6; // information byte 1501
constexpr uint64_t kBlocksPerGib = 2097152;
constexpr uint64_t kBaseSector = 512;
constexpr uint8_t kWidestStripExponent = 40;

// Drive-mix bits of information byte 1520.
enum : uint8_t {
    kMixHddSasSata = 1u << 3,
    kMixSsdSasSata = 1u << 5,
    kMixSsdHdd = 1u << 6,
};

struct Parsed {
    ConfigHead header;
    std::vector<ArrayRecord> arrays;
    std::vector<LdRecord> lds;
    std::vector<SpareRecord> spares;
};

int parse(const sim::DcmdCall& call, Parsed* p) {
    if (call.length < kConfigHeaderSize || call.in == nullptr) {
        return sim::kStatusInvalidArgs;
    }
    ConfigHead& h = p->header;
    std::memcpy(&h, call.in, sizeof h);
    uint64_t length = kConfigHeaderSize + uint64_t(h.arrayCount) * kArrayRecordSize +
                      uint64_t(h.ldCount) * kLdRecordSize + uint64_t(h.spareCount) * kSpareRecordSize;
    // No larger than the largest configuration a controller holds (every spare count fits it).
    if (h.arraySize != kArrayRecordSize || h.ldSize != kLdRecordSize || h.spareSize != kSpareRecordSize ||
        h.size != length || call.length != length || h.arrayCount > kMaxConfigArrays || h.ldCount > kMaxVds) {
        return sim::kStatusInvalidArgs;
    }
    const uint8_t* at = call.in + kConfigHeaderSize;
    p->arrays.resize(h.arrayCount);
    for (ArrayRecord& a : p->arrays) {
        std::memcpy(&a, at, sizeof a);
        at += sizeof a;
    }
    p->lds.resize(h.ldCount);
    for (LdRecord& l : p->lds) {
        std::memcpy(&l, at, sizeof l);
        at += sizeof l;
    }
    p->spares.resize(h.spareCount);
    for (SpareRecord& s : p->spares) {
        std::memcpy(&s, at, sizeof s);
        at += sizeof s;
    }
    return sim::kStatusOk;
}

// unit × 2^exponent, saturated past any real strip.
uint64_t stripBytes(uint64_t unit, uint8_t exponent) {
    return exponent > kWidestStripExponent || unit > UINT32_MAX ? UINT64_MAX : unit << exponent;
}

// Drive class: bit 1 solid state, bit 0 not SAS.
int driveClass(const Json& drive) {
    return (sim::isSolidState(drive) ? 2 : 0) | (sim::driveInterface(drive) == sim::kInterfaceSas ? 0 : 1);
}

bool canMix(uint8_t mixBits, int a, int b) {
    if (a == b) {
        return true;
    }
    bool ssdA = (a & 2) != 0;
    bool ssdB = (b & 2) != 0;
    if (ssdA != ssdB) {
        return (mixBits & kMixSsdHdd) != 0;
    }
    return (mixBits & (ssdA ? kMixSsdSasSata : kMixHddSasSata)) != 0;
}

bool classesMix(uint8_t mixBits, const std::vector<int>& classes) {
    for (size_t i = 0; i < classes.size(); ++i) {
        for (size_t j = i + 1; j < classes.size(); ++j) {
            if (!canMix(mixBits, classes[i], classes[j])) {
                return false;
            }
        }
    }
    return true;
}

// An array the write may name: one of the state or one of the write's new ones.
struct ArrayView {
    uint64_t size;
    std::vector<uint16_t> drives;
};

class ConfigWrite {
public:
    ConfigWrite(Json& ctrl, const Parsed& p) : ctrl(ctrl), p(p) { sim::buildCtrlInfo(ctrl, &info); }

    int check() {
        int status = checkArrayCount();
        if (status == 0) {
            status = checkArrays();
        }
        if (status == 0) {
            status = checkLds();
        }
        if (status == 0) {
            status = checkSpares();
        }
        return status;
    }

    void apply() {
        for (const ArrayRecord& a : p.arrays) {
            if (sim::findArray(ctrl, a.arrayRef) == nullptr) {
                addArray(a);
            }
        }
        for (const LdRecord& l : p.lds) {
            addLd(l);
        }
        sim::markDirty();
        for (const SpareRecord& s : p.spares) {
            sim::addSpare(ctrl, s);
        }
        sim::markDirty();
    }

private:
    // The new arrays and the state's together within what the configuration read shows.
    int checkArrayCount() const {
        size_t added = 0;
        for (const ArrayRecord& a : p.arrays) {
            added += sim::findArray(ctrl, a.arrayRef) == nullptr ? 1 : 0;
        }
        return sim::roomForArrays(ctrl, info, added) ? sim::kStatusOk : sim::kStatusInvalidArgs;
    }

    int checkArrays() {
        // Spans may name the state's arrays without repeating their records.
        size_t position = 0;
        for (const Json& a : sim::list(ctrl, "arrays")) {
            ArrayRecord current;
            sim::buildArrayRecord(ctrl, a, position++, &current);
            ArrayView view{current.size, {}};
            for (uint8_t k = 0; k < current.numDrives; ++k) {
                view.drives.push_back(current.drives[k].deviceId);
            }
            views.emplace_back(current.arrayRef, view);
        }
        std::set<uint16_t> named;
        for (const ArrayRecord& a : p.arrays) {
            size_t at = 0;
            const Json* existing = sim::findArray(ctrl, a.arrayRef, &at);
            int status = existing ? checkExistingArray(a, *existing, at) : checkNewArray(a, &named);
            if (status != 0) {
                return status;
            }
            if (!existing) {
                ArrayView view{a.size, {}};
                for (uint8_t k = 0; k < a.numDrives; ++k) {
                    view.drives.push_back(a.drives[k].deviceId);
                }
                views.emplace_back(a.arrayRef, view);
            }
        }
        return sim::kStatusOk;
    }

    int checkExistingArray(const ArrayRecord& a, const Json& existing, size_t position) {
        ArrayRecord current;
        sim::buildArrayRecord(ctrl, existing, position, &current);
        if (a.numDrives != current.numDrives) {
            return sim::kStatusInvalidArgs;
        }
        for (uint8_t k = 0; k < a.numDrives && k < kMaxArrayDrives; ++k) {
            if (a.drives[k].deviceId != current.drives[k].deviceId) {
                return sim::kStatusInvalidArgs;
            }
        }
        return sim::kStatusOk;
    }

    int checkNewArray(const ArrayRecord& a, std::set<uint16_t>* named) {
        if (a.numDrives == 0 || a.numDrives > kMaxArrayDrives || knownRef(a.arrayRef)) {
            return sim::kStatusInvalidArgs;
        }
        std::vector<int> classes;
        for (uint8_t k = 0; k < a.numDrives; ++k) {
            const ArrayDriveEntry& row = a.drives[k];
            if (row.deviceId == kNoDevice) {
                continue;
            }
            Json* drive = sim::findDisk(ctrl, row.deviceId);
            if (drive == nullptr) {
                return sim::kStatusNoDevice;
            }
            if (!named->insert(row.deviceId).second) {
                return sim::kStatusInvalidArgs;
            }
            if (sim::isArrayMember(ctrl, row.deviceId) || sim::spareKind(ctrl, row.deviceId) != 0 ||
                sim::effectiveDriveState(ctrl, *drive) != kStateUnconfiguredGood) {
                return kFwStatusDriveInUse;
            }
            if (row.seqNum != sim::driveSeq(*drive)) {
                return kFwStatusSeqNumMismatch;
            }
            if (sim::num(*drive, "powerState", 0) != 0) {
                return kFwStatusNotSpunUp;
            }
            if (a.size == 0 || a.size > sim::num(*drive, "coercedSize", 0)) {
                return kFwStatusSizeOutOfRange;
            }
            classes.push_back(driveClass(*drive));
        }
        return classesMix(info.driveMix, classes) ? sim::kStatusOk : kFwStatusWrongDevice;
    }

    bool knownRef(uint16_t ref) const {
        for (const auto& v : views) {
            if (v.first == ref) {
                return true;
            }
        }
        return false;
    }

    const ArrayView* view(uint16_t ref) const {
        for (const auto& v : views) {
            if (v.first == ref) {
                return &v.second;
            }
        }
        return nullptr;
    }

    // Logical sector bytes of the array's first drive.
    uint64_t sectorSize(uint16_t ref) const {
        const ArrayView* a = view(ref);
        for (size_t k = 0; a != nullptr && k < a->drives.size(); ++k) {
            const Json* drive = sim::findDisk(ctrl, a->drives[k]);
            if (drive != nullptr) {
                return sim::num(*drive, "sectorSize", kBaseSector);
            }
        }
        return kBaseSector;
    }

    // The strip is 2^exponent sectors; the controller's codes count 512-byte blocks.
    bool stripWithinRange(uint8_t exponent, uint64_t sector) const {
        const uint64_t bytes = stripBytes(sector, exponent);
        return bytes >= stripBytes(kBaseSector, info.minStripSize) &&
               bytes <= stripBytes(kBaseSector, info.maxStripSize);
    }

    // Virtual drives of the state and of the write's earlier LDs with a span on the array.
    size_t vdsOnArray(uint16_t ref, size_t earlierLds) const {
        size_t count = 0;
        for (const Json& v : sim::list(ctrl, "vds")) {
            for (const Json& s : sim::list(v, "spans")) {
                if (sim::num(s, "array", 0) == ref) {
                    ++count;
                    break;
                }
            }
        }
        for (size_t i = 0; i < earlierLds; ++i) {
            const LdRecord& l = p.lds[i];
            for (uint8_t d = 0; d < l.parameters.spanDepth && d < kMaxSpans; ++d) {
                if (l.spans[d].arrayRef == ref) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }

    bool overlaps(uint16_t ref, uint64_t start, uint64_t blocks, size_t earlierLds) const {
        auto hit = [&](uint64_t s, uint64_t n) { return start < s + n && s < start + blocks; };
        size_t position = 0;
        for (const Json& v : sim::list(ctrl, "vds")) {
            LdRecord rec;
            sim::buildLdRecord(ctrl, v, position++, &rec);
            for (uint8_t d = 0; d < rec.parameters.spanDepth && d < kMaxSpans; ++d) {
                if (rec.spans[d].arrayRef == ref && hit(rec.spans[d].startBlock, rec.spans[d].numBlocks)) {
                    return true;
                }
            }
        }
        for (size_t i = 0; i < earlierLds; ++i) {
            const LdRecord& l = p.lds[i];
            for (uint8_t d = 0; d < l.parameters.spanDepth && d < kMaxSpans; ++d) {
                if (l.spans[d].arrayRef == ref && hit(l.spans[d].startBlock, l.spans[d].numBlocks)) {
                    return true;
                }
            }
        }
        return false;
    }

    int checkLds() {
        std::set<uint8_t> targets;
        size_t vdCount = sim::list(ctrl, "vds").size();
        uint8_t perArray = info.maxVdPerArray ? info.maxVdPerArray : kDefaultVdsPerArray;
        uint8_t maxDepth = info.maxSpansPerVd < kMaxSpans ? info.maxSpansPerVd : kMaxSpans;
        for (size_t i = 0; i < p.lds.size(); ++i) {
            const LdRecord& l = p.lds[i];
            const LdParamsPart& q = l.parameters;
            uint8_t target = l.properties.ldRef.targetId;
            if (target >= info.maxVdCount || sim::findVd(ctrl, target) != nullptr ||
                !targets.insert(target).second) {
                return sim::kStatusInvalidArgs;
            }
            if (++vdCount > info.maxVdCount) {
                return kFwStatusVdLimit;
            }
            uint8_t level = q.primaryRaidLevel;
            if (level != 0 && level != 1 && level != 5 && level != 6 && level != 17) {
                return sim::kStatusInvalidArgs;
            }
            if (!stripWithinRange(q.stripeSize, sectorSize(l.spans[0].arrayRef))) {
                return sim::kStatusInvalidArgs;
            }
            if (q.spanDepth == 0 || q.spanDepth > maxDepth) {
                return sim::kStatusInvalidArgs;
            }
            std::set<uint16_t> spanArrays;
            for (uint8_t d = 0; d < q.spanDepth; ++d) {
                const ArrayView* a = view(l.spans[d].arrayRef);
                if (a == nullptr || a->drives.size() != q.numDrives || !spanArrays.insert(l.spans[d].arrayRef).second) {
                    return sim::kStatusInvalidArgs;
                }
            }
            if (q.isSsdCache != 0) {
                int status = checkSsdCache(l, i);
                if (status != 0) {
                    return status;
                }
            }
            if (!sim::withinRaidDriveLimits(info, level, q.numDrives, q.spanDepth)) {
                return kFwStatusDriveCount;
            }
            std::vector<int> classes;
            for (uint8_t d = 0; d < q.spanDepth; ++d) {
                const SpanEntry& s = l.spans[d];
                if (vdsOnArray(s.arrayRef, i) + 1 > perArray) {
                    return kFwStatusVdLimit;
                }
                const ArrayView* a = view(s.arrayRef);
                if (s.numBlocks == 0 || s.startBlock > a->size || s.numBlocks > a->size - s.startBlock) {
                    return kFwStatusSizeOutOfRange;
                }
                if (overlaps(s.arrayRef, s.startBlock, s.numBlocks, i)) {
                    return kFwStatusRangeOverlap;
                }
                for (uint16_t id : a->drives) {
                    Json* drive = id == kNoDevice ? nullptr : sim::findDisk(ctrl, id);
                    if (drive != nullptr) {
                        classes.push_back(driveClass(*drive));
                    }
                }
            }
            if (!classesMix(info.driveMix, classes)) {
                return kFwStatusWrongDevice;
            }
        }
        return sim::kStatusOk;
    }

    // An SSD cache: the controller must have room for one, on solid-state drives only, at level 0 or 1
    // (5 with the RAID 5 SSD-cache bit), and all SSD caches together within the largest size.
    int checkSsdCache(const LdRecord& l, size_t earlierLds) const {
        if (info.maxSscSize == 0) {
            return kFwStatusNotSupported;
        }
        for (uint8_t d = 0; d < l.parameters.spanDepth; ++d) {
            for (uint16_t id : view(l.spans[d].arrayRef)->drives) {
                const Json* drive = id == kNoDevice ? nullptr : sim::findDisk(ctrl, id);
                if (drive != nullptr && !sim::isSolidState(*drive)) {
                    return kFwStatusWrongDevice;
                }
            }
        }
        const uint8_t level = l.parameters.primaryRaidLevel;
        const bool raid5 = (info.raidLevels[1] & kSscRaid5Bit) != 0;
        if (level != 0 && level != 1 && !(level == 5 && raid5)) {
            return kFwStatusDriveCount;
        }
        uint64_t blocks = sim::ssdCacheBlocks(ctrl) + sim::vdDataBlocks(l);
        for (size_t i = 0; i < earlierLds; ++i) {
            if (p.lds[i].parameters.isSsdCache != 0) {
                blocks += sim::vdDataBlocks(p.lds[i]);
            }
        }
        return blocks > uint64_t(info.maxSscSize) * kBlocksPerGib ? sim::kStatusInvalidArgs : sim::kStatusOk;
    }

    // Spares may name the write's new arrays; their drives are not yet members.
    int checkSpares() {
        std::set<uint16_t> named;
        for (const auto& v : views) {
            named.insert(v.second.drives.begin(), v.second.drives.end());
        }
        for (const SpareRecord& s : p.spares) {
            if (named.count(s.deviceId) != 0) {
                return kFwStatusDriveInUse;
            }
            named.insert(s.deviceId);
            SpareRecord global = s;
            if ((s.spareType & SPARE_DEDICATED) != 0) {
                // Check the references to the write's arrays here, the rest as the spare write does.
                global.arrayCount = 0;
                for (uint8_t k = 0; k < s.arrayCount && k < kMaxSpareArrays; ++k) {
                    if (sim::findArray(ctrl, s.arrayRefs[k]) != nullptr) {
                        global.arrayRefs[global.arrayCount++] = s.arrayRefs[k];
                    } else if (knownRef(s.arrayRefs[k])) {
                        continue;
                    } else {
                        return sim::kStatusInvalidArgs;
                    }
                }
                if (s.arrayCount > kMaxSpareArrays) {
                    return sim::kStatusInvalidArgs;
                }
            }
            int status = sim::checkSpare(ctrl, global);
            if (status != 0) {
                return status;
            }
        }
        return sim::kStatusOk;
    }

    void addArray(const ArrayRecord& a) {
        Json drives = Json::array();
        for (uint8_t k = 0; k < a.numDrives && k < kMaxArrayDrives; ++k) {
            uint16_t id = a.drives[k].deviceId;
            drives.push_back(id == kNoDevice ? Json(nullptr) : Json(id));
            Json* drive = id == kNoDevice ? nullptr : sim::findDisk(ctrl, id);
            if (drive != nullptr) {
                if (drive->contains("state")) {
                    sim::setDriveState(*drive, kStateOnline);
                }
                (*drive)["seq"] = sim::driveSeq(*drive) + 1;
            }
        }
        sim::arrayMember(ctrl, "arrays").push_back(Json{{"ref", a.arrayRef}, {"size", a.size}, {"drives", drives}});
    }

    void addLd(const LdRecord& l) {
        const LdPropsBlock& p = l.properties;
        const LdParamsPart& q = l.parameters;
        size_t nameLength = strnlen(p.name, sizeof p.name);
        Json spans = Json::array();
        for (uint8_t d = 0; d < q.spanDepth && d < kMaxSpans; ++d) {
            spans.push_back(Json{{"array", l.spans[d].arrayRef},
                                 {"start", l.spans[d].startBlock},
                                 {"blocks", l.spans[d].numBlocks}});
        }
        Json vd = {
            {"targetId", p.ldRef.targetId},
            {"seq", 1},
            {"name", std::string(p.name, nameLength)},
            {"raidLevel", q.primaryRaidLevel},
            {"qualifier", q.raidLevelQualifier},
            {"secondaryLevel", q.secondaryRaidLevel},
            {"stripe", q.stripeSize},
            {"numDrives", q.numDrives},
            {"consistent", q.isConsistent != 0},
            {"defaultCache", p.defaultCachePolicy},
            {"currentCache", p.currentCachePolicy},
            {"access", p.accessPolicy},
            {"diskCache", p.diskCachePolicy},
            {"noBgi", p.noBgi},
            {"propFlags", p.propFlags},
            {"powerSaving", p.powerSavingPolicy},
            {"currentPowerSaving", p.currentPowerSavingPolicy},
            {"encryption", q.encryptionType},
            {"pi", q.piSetting},
            {"created", sim::num(sim::list(ctrl, "clock"), "time", 0)},
            {"spans", spans},
        };
        if (q.isSsdCache != 0) {
            vd["ssdCache"] = true;
        }
        sim::arrayMember(ctrl, "vds").push_back(vd);
    }

    Json& ctrl;
    const Parsed& p;
    CtrlInfoBlock info;
    std::vector<std::pair<uint16_t, ArrayView>> views; // the state's arrays, then the write's new ones
};

} // namespace

SIM_DCMD(kOpConfigWrite, sim::Dir::ToFw, sim::atLeast(kConfigHeaderSize)) {
    Parsed p;
    int status = parse(call, &p);
    if (status != 0) {
        return status;
    }
    ConfigWrite write(call.ctrl, p);
    status = write.check();
    if (status == 0) {
        write.apply();
    }
    return status;
}
