// Deriving the configuration blocks from the state. Members of the state (all optional):
//   drives[]: deviceId, enclDeviceId (0xFFFF), slot, seq (1), state (derived), see drives.cpp for the rest
//   arrays[]: ref (position), size (smallest coercedSize of its drives), drives [device ids; null or 65535
//             for a missing row]
//   vds[]: targetId (position), seq (1), name, raidLevel (0, 1, 5, 6, 17; 1 over more than two drives
//          is stored as 17), qualifier (3 for 5 and 6),
//          secondaryLevel (0), stripe (7), numDrives (drives of the first span's array), state (3),
//          consistent (true), defaultCache / currentCache (0x0D), access (0), diskCache (0), noBgi,
//          propFlags, powerSaving, currentPowerSaving, encryption, preservedCache, badBlocks,
//          snapshot, ssdCache, powerFlags, pi, accessReason, currentAccess,
//          spans [{array, start (0), blocks (array size)}]
//   spares[]: deviceId, seq (the drive's), arrays [refs: dedicated when not empty], revertible, affinity
#include "config_model.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "revision_cache.h"
#include "sim_fields.h"
#include "sim_state.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/PdInfo.h"

namespace sim {

namespace {

constexpr uint16_t kStateOnline = 0x18;
constexpr uint16_t kStateHotSpare = 0x02;
constexpr uint16_t kStateUnconfiguredGood = 0x00;

uint16_t memberDeviceId(const Json& entry) {
    uint64_t id = kNoDeviceId;
    if (isNumber(entry) || entry.is_string()) {
        numberOf(entry, &id);
    }
    return uint16_t(id);
}

// Keys with the first value given for each (as a walk down the list would find it), looked up by
// search once sorted.
template <class K, class V> class KeyIndex {
public:
    void add(K key, V value) { items_.emplace_back(key, value); }
    void finish() {
        auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
        std::stable_sort(items_.begin(), items_.end(), byKey);
        auto same = [](const Item& a, const Item& b) { return a.first == b.first; };
        items_.erase(std::unique(items_.begin(), items_.end(), same), items_.end());
    }
    const V* find(K key) const {
        auto it = std::lower_bound(items_.begin(), items_.end(), key,
                                   [](const Item& a, K k) { return a.first < k; });
        return it != items_.end() && it->first == key ? &it->second : nullptr;
    }

private:
    using Item = std::pair<K, V>;
    std::vector<Item> items_;
};

using Positions = KeyIndex<uint16_t, size_t>;

// What the walk down the drive list finds.
struct DriveWalk {
    Positions copybacks; // source device id: the destination drive
    std::unordered_map<uint16_t, std::vector<size_t>> enclosureSlots; // enclDeviceId: the drives' slots
    DriveCounts counts;
};

struct ArrayWalk {
    Positions arrays; // reference
    KeyIndex<uint16_t, MemberPlace> members;
};

struct EventWalk {
    EventLogOrder order{0, 0};
    std::vector<uint32_t> places; // of events.items' numbers in log order, in list order
    bool inOrder = false;         // places ascend (never down), so a read may start by search
};

// The lists of a controller the index keeps its place among the members for.
enum class ListOf : uint8_t { Drives, Enclosures, Arrays, Vds, Spares };
constexpr size_t kListsKept = 5;
constexpr MemberName kListNames[kListsKept] = {"drives", "enclosures", "arrays", "vds", "spares"};

// The look-ups of one controller, each part built when first asked for. Values are positions in
// the lists.
class CtrlIndex {
public:
    explicit CtrlIndex(const Json& ctrl) : ctrl_(&ctrl) {
        std::fill(std::begin(listPlaces_), std::end(listPlaces_), kNone);
    }
    // list(ctrl, name), its member found again at the place it had when the name still matches.
    const Json& items(ListOf which) const;
    // The size of the array at a position of the list, worked out once.
    template <class Work> uint64_t arraySize(size_t position, Work work) const {
        if (arraySizes_.size() <= position) {
            arraySizes_.resize(position + 1, {false, 0});
        }
        auto& kept = arraySizes_[position];
        if (!kept.first) {
            kept = {true, work()};
        }
        return kept.second;
    }
    const Positions& drives() const {
        return once(drives_, [this](Positions* p) { byDeviceId(ListOf::Drives, p); });
    }
    const Positions& enclosures() const {
        return once(enclosures_, [this](Positions* p) { byDeviceId(ListOf::Enclosures, p); });
    }
    const Positions& spares() const {
        return once(spares_, [this](Positions* p) { byDeviceId(ListOf::Spares, p); });
    }
    const ArrayWalk& arrays() const { return once(arrays_, [this](ArrayWalk* w) { walkArrays(w); }); }
    const KeyIndex<uint8_t, size_t>& vds() const {
        return once(vds_, [this](KeyIndex<uint8_t, size_t>* v) { walkVds(v); });
    }
    const DriveWalk& driveWalk() const { return once(driveWalk_, [this](DriveWalk* w) { walkDrives(w); }); }
    const EventWalk& events() const { return once(events_, [this](EventWalk* w) { walkEvents(w); }); }
    // The position of the SSD-cache virtual drive that holds the association, or kNone.
    size_t ssdCache() const {
        return once(ssdCache_, [this](size_t* at) { *at = findSsdCache(); });
    }
    static constexpr size_t kNone = ~size_t(0);

private:
    template <class T, class Build> static const T& once(std::unique_ptr<T>& part, Build build) {
        if (!part) {
            auto made = std::make_unique<T>();
            build(made.get());
            part = std::move(made);
        }
        return *part;
    }
    void byDeviceId(ListOf which, Positions* out) const;
    void walkArrays(ArrayWalk* out) const;
    void walkVds(KeyIndex<uint8_t, size_t>* out) const;
    void walkDrives(DriveWalk* out) const;
    void walkEvents(EventWalk* out) const;
    size_t findSsdCache() const;

    const Json* ctrl_;
    mutable size_t listPlaces_[kListsKept];
    mutable std::vector<std::pair<bool, uint64_t>> arraySizes_;
    mutable std::unique_ptr<size_t> ssdCache_;
    mutable std::unique_ptr<Positions> drives_, enclosures_, spares_;
    mutable std::unique_ptr<ArrayWalk> arrays_;
    mutable std::unique_ptr<KeyIndex<uint8_t, size_t>> vds_;
    mutable std::unique_ptr<DriveWalk> driveWalk_;
    mutable std::unique_ptr<EventWalk> events_;
};

uint16_t effectiveDriveState(const CtrlIndex& ix, const Json& drive);

const Json& CtrlIndex::items(ListOf which) const {
    const MemberName& name = kListNames[size_t(which)];
    size_t& place = listPlaces_[size_t(which)];
    if (ctrl_->is_object()) {
        const auto& members = ctrl_->get_ref<const Json::object_t&>();
        const std::string* kept = place < members.size() ? &members.data()[place].first : nullptr;
        if (kept != nullptr && name.names(*kept)) {
            const Json& v = members.data()[place].second;
            if (v.is_array() || v.is_object()) {
                return v;
            }
        }
        const Json& found = list(*ctrl_, name);
        for (size_t i = 0; i < members.size(); ++i) {
            if (&members.data()[i].second == &found) {
                place = i;
                break;
            }
        }
        return found;
    }
    return list(*ctrl_, name);
}

// The lowest target id with `ssdCache` true; the first of them when two share it.
size_t CtrlIndex::findSsdCache() const {
    size_t found = kNone;
    uint8_t lowest = 0;
    size_t position = 0;
    for (const Json& vd : items(ListOf::Vds)) {
        if (flag(vd, "ssdCache", false)) {
            const uint8_t id = vdTargetId(vd, position);
            if (found == kNone || id < lowest) {
                found = position;
                lowest = id;
            }
        }
        ++position;
    }
    return found;
}

// Device ids that do not fit 16 bits match no look-up.
void CtrlIndex::byDeviceId(ListOf which, Positions* out) const {
    size_t position = 0;
    for (const Json& item : items(which)) {
        uint64_t id = item.is_object() ? num(item, "deviceId", kNoDeviceId) : uint64_t(1) << 32;
        if (id <= kNoDeviceId) {
            out->add(uint16_t(id), position);
        }
        ++position;
    }
    out->finish();
}

void CtrlIndex::walkArrays(ArrayWalk* out) const {
    size_t position = 0;
    for (const Json& a : items(ListOf::Arrays)) {
        if (a.is_object()) {
            out->arrays.add(arrayRef(a, position), position);
        }
        size_t row = 0;
        for (const Json& d : list(a, "drives")) {
            out->members.add(memberDeviceId(d), MemberPlace{position, row++});
        }
        ++position;
    }
    out->arrays.finish();
    out->members.finish();
}

void CtrlIndex::walkVds(KeyIndex<uint8_t, size_t>* out) const {
    size_t position = 0;
    for (const Json& v : items(ListOf::Vds)) {
        if (v.is_object()) {
            out->add(vdTargetId(v, position), position);
        }
        ++position;
    }
    out->finish();
}

// What the walks down the drive list found, as they found it: every entry of the list counts its
// place, and an entry that is no object reads every member as its default.
void CtrlIndex::walkDrives(DriveWalk* out) const {
    size_t position = 0;
    for (const Json& d : items(ListOf::Drives)) {
        const Json* copyback = present(d, "copyback");
        if (copyback != nullptr && copyback->is_object()) {
            const uint64_t source = num(*copyback, "source", kNoDeviceId);
            if (source <= kNoDeviceId) {
                out->copybacks.add(uint16_t(source), position);
            }
        }
        const uint64_t enclosure = num(d, "enclDeviceId", kNoDeviceId);
        if (enclosure <= kNoDeviceId) {
            out->enclosureSlots[uint16_t(enclosure)].push_back(size_t(num(d, "slot", position)));
        }
        const uint16_t state = effectiveDriveState(*this, d);
        out->counts.online += state == PD_STATE_ONLINE ? 1 : 0;
        if (d.is_object()) {
            ++out->counts.disks;
            out->counts.failed += state == PD_STATE_FAILED ? 1 : 0;
            out->counts.critical += num(d, "predictiveFailures", 0) != 0 ? 1 : 0;
        }
        ++position;
    }
    out->copybacks.finish();
}

void CtrlIndex::walkEvents(EventWalk* out) const {
    const Json& log = list(*ctrl_, "events");
    const Json& items = list(log, "items");
    out->order = EventLogOrder(eventLogInfo(log));
    for (const Json& item : items) {
        out->places.push_back(out->order.place(uint32_t(num(item, "seq", 0))));
    }
    out->inOrder = items.is_array() && std::is_sorted(out->places.begin(), out->places.end());
}

// The index of a controller: kept while the controller is unchanged when it is one of the
// document's, made for the call when it is a view a handler put together.
// The last one asked for is kept beside the others while nothing changed since.
std::shared_ptr<const CtrlIndex> indexOf(const Json& ctrl) {
    static RevisionCache<const Json*, std::shared_ptr<const CtrlIndex>> kept;
    static struct {
        const Json* ctrl = nullptr;
        uint64_t revision = 0;
        std::shared_ptr<const CtrlIndex> index;
    } last;
    const uint64_t now = State::get().revision();
    if (last.ctrl == &ctrl && last.revision == now) {
        return last.index;
    }
    const auto* found = kept.find(&ctrl);
    auto ix = found != nullptr ? *found : std::make_shared<const CtrlIndex>(ctrl);
    if (found != nullptr || isDocumentController(ctrl)) {
        if (found == nullptr) {
            kept.put(&ctrl, ix);
        }
        last = {&ctrl, now, ix};
    }
    return ix;
}

// The item at a position of a list (array or object), or null.
const Json* nth(const Json& items, size_t position) {
    if (items.is_array()) {
        return position < items.size() ? &items[position] : nullptr;
    }
    if (items.is_object()) {
        const auto& members = items.get_ref<const Json::object_t&>();
        return position < members.size() ? &(members.begin() + std::ptrdiff_t(position))->second : nullptr;
    }
    return nullptr;
}

template <class K> const Json* lookUp(const KeyIndex<K, size_t>& index, K key, const Json& items, size_t* at) {
    const size_t* found = index.find(key);
    const Json* item = found == nullptr ? nullptr : nth(items, *found);
    if (item != nullptr && at != nullptr) {
        *at = *found;
    }
    return item;
}

const Json* findDrive(const CtrlIndex& ix, uint16_t deviceId, size_t* position = nullptr) {
    return lookUp(ix.drives(), deviceId, ix.items(ListOf::Drives), position);
}

} // namespace

bool isDocumentController(const Json& ctrl) {
    for (const Json& c : list(State::get().doc(), "controllers")) {
        if (&c == &ctrl) {
            return true;
        }
    }
    return false;
}

const Json* findDrive(const Json& ctrl, uint16_t deviceId, size_t* position) {
    return findDrive(*indexOf(ctrl), deviceId, position);
}

const Json* findEnclosure(const Json& ctrl, uint16_t deviceId) {
    auto ix = indexOf(ctrl);
    return lookUp(ix->enclosures(), deviceId, ix->items(ListOf::Enclosures), nullptr);
}

const Json* copybackFrom(const Json& ctrl, uint16_t sourceId) {
    auto ix = indexOf(ctrl);
    return lookUp(ix->driveWalk().copybacks, sourceId, ix->items(ListOf::Drives), nullptr);
}

std::vector<size_t> enclosureSlots(const Json& ctrl, uint16_t enclDeviceId) {
    auto ix = indexOf(ctrl);
    const auto& slots = ix->driveWalk().enclosureSlots;
    auto it = slots.find(enclDeviceId);
    return it == slots.end() ? std::vector<size_t>() : it->second;
}

DriveCounts driveCounts(const Json& ctrl) {
    return indexOf(ctrl)->driveWalk().counts;
}

size_t firstEventFrom(const Json& ctrl, uint32_t seq) {
    auto ix = indexOf(ctrl);
    const EventWalk& events = ix->events();
    if (!events.inOrder) {
        return 0;
    }
    const uint32_t place = events.order.place(seq);
    return size_t(std::lower_bound(events.places.begin(), events.places.end(), place) - events.places.begin());
}

uint16_t driveSeq(const Json& drive) {
    return uint16_t(num(drive, "seq", 1));
}

bool memberPlace(const Json& ctrl, uint16_t deviceId, MemberPlace* place) {
    auto ix = indexOf(ctrl);
    const MemberPlace* found = ix->arrays().members.find(deviceId);
    if (found != nullptr && place != nullptr) {
        *place = *found;
    }
    return found != nullptr;
}

bool isArrayMember(const Json& ctrl, uint16_t deviceId) {
    return memberPlace(ctrl, deviceId, nullptr);
}

namespace {

int spareKind(const CtrlIndex& ix, uint16_t deviceId) {
    const Json* s = lookUp(ix.spares(), deviceId, ix.items(ListOf::Spares), nullptr);
    if (s == nullptr) {
        return 0;
    }
    return list(*s, "arrays").empty() ? 1 : 2;
}

uint16_t effectiveDriveState(const CtrlIndex& ix, const Json& drive) {
    if (present(drive, "state") != nullptr) {
        return driveState(drive);
    }
    uint16_t id = uint16_t(num(drive, "deviceId", kNoDeviceId));
    if (ix.arrays().members.find(id) != nullptr) {
        return kStateOnline;
    }
    return spareKind(ix, id) ? kStateHotSpare : kStateUnconfiguredGood;
}

} // namespace

DriveRole driveRole(const Json& ctrl, const Json& drive) {
    auto ix = indexOf(ctrl);
    DriveRole role;
    const uint16_t id = uint16_t(num(drive, "deviceId", kNoDeviceId));
    role.member = ix->arrays().members.find(id) != nullptr;
    role.spare = spareKind(*ix, id);
    if (present(drive, "state") != nullptr) {
        role.state = driveState(drive);
    } else {
        role.state = role.member ? kStateOnline : role.spare ? kStateHotSpare : kStateUnconfiguredGood;
    }
    const Json* copyback = present(drive, "copyback");
    role.copybackDestination = copyback != nullptr && copyback->is_object()
                                   ? &drive
                                   : lookUp(ix->driveWalk().copybacks, id, ix->items(ListOf::Drives), nullptr);
    return role;
}

int spareKind(const Json& ctrl, uint16_t deviceId) {
    return spareKind(*indexOf(ctrl), deviceId);
}

uint16_t effectiveDriveState(const Json& ctrl, const Json& drive) {
    return effectiveDriveState(*indexOf(ctrl), drive);
}

uint8_t enclosureIndex(const Json& ctrl, uint16_t enclDeviceId) {
    size_t position = 0;
    auto ix = indexOf(ctrl);
    const Json* e = lookUp(ix->enclosures(), enclDeviceId, ix->items(ListOf::Enclosures), &position);
    return e == nullptr ? 0xFF : uint8_t(num(*e, "index", position));
}

Json* findDevice(Json& ctrl, uint16_t deviceId) {
    const Json* d = findDrive(ctrl, deviceId);
    // The index only reads the controller; the device is the caller's to change.
    return const_cast<Json*>(d != nullptr ? d : findEnclosure(ctrl, deviceId));
}

uint16_t arrayRef(const Json& array, size_t position) {
    return uint16_t(num(array, "ref", position));
}

const Json* findArray(const Json& ctrl, uint16_t ref, size_t* position) {
    auto ix = indexOf(ctrl);
    return lookUp(ix->arrays().arrays, ref, ix->items(ListOf::Arrays), position);
}

uint8_t vdTargetId(const Json& vd, size_t position) {
    return uint8_t(num(vd, "targetId", position));
}

const Json* findVd(const Json& ctrl, uint8_t targetId, size_t* position) {
    auto ix = indexOf(ctrl);
    return lookUp(ix->vds(), targetId, ix->items(ListOf::Vds), position);
}

const Json* ssdCacheVd(const Json& ctrl, size_t* position) {
    auto ix = indexOf(ctrl);
    const size_t at = ix->ssdCache();
    const Json* vd = at == CtrlIndex::kNone ? nullptr : nth(ix->items(ListOf::Vds), at);
    if (vd != nullptr && position != nullptr) {
        *position = at;
    }
    return vd;
}

namespace {

uint64_t smallestDrive(const CtrlIndex& ix, const Json& array) {
    if (array.contains("size")) {
        return num(array, "size", 0);
    }
    uint64_t smallest = 0;
    for (const Json& d : list(array, "drives")) {
        const Json* drive = findDrive(ix, memberDeviceId(d));
        uint64_t size = drive ? num(*drive, "coercedSize", 0) : 0;
        if (drive && (smallest == 0 || size < smallest)) {
            smallest = size;
        }
    }
    return smallest;
}

// The size of an array: "size", else its smallest drive; worked out once for an array of the list.
uint64_t arraySize(const CtrlIndex& ix, const Json& array, size_t position) {
    if (nth(ix.items(ListOf::Arrays), position) != &array) {
        return smallestDrive(ix, array);
    }
    return ix.arraySize(position, [&] { return smallestDrive(ix, array); });
}

void buildArrayRecord(const CtrlIndex& ix, const Json& array, size_t position, ArrayRecord* rec) {
    std::memset(rec, 0, sizeof *rec);
    rec->size = arraySize(ix, array, position);
    rec->arrayRef = arrayRef(array, position);
    uint8_t row = 0;
    for (const Json& d : list(array, "drives")) {
        if (row >= kMaxArrayDrives) {
            break;
        }
        ArrayDriveEntry& entry = rec->drives[row++];
        entry.deviceId = memberDeviceId(d);
        const Json* drive = entry.deviceId == kNoDeviceId ? nullptr : findDrive(ix, entry.deviceId);
        entry.seqNum = drive ? driveSeq(*drive) : 0;
        entry.state = drive ? effectiveDriveState(ix, *drive) : 0;
    }
    rec->numDrives = row;
}

} // namespace

void buildArrayRecord(const Json& ctrl, const Json& array, size_t position, ArrayRecord* rec) {
    buildArrayRecord(*indexOf(ctrl), array, position, rec);
}

namespace {

void buildSpareRecord(const CtrlIndex& ix, const Json& spare, SpareRecord* rec) {
    std::memset(rec, 0, sizeof *rec);
    rec->deviceId = uint16_t(num(spare, "deviceId", kNoDeviceId));
    const Json* drive = findDrive(ix, rec->deviceId);
    rec->seqNum = uint16_t(num(spare, "seq", drive ? driveSeq(*drive) : 0));
    const Json& arrays = list(spare, "arrays");
    rec->spareType = uint8_t((arrays.empty() ? 0 : SPARE_DEDICATED) |
                             (flag(spare, "revertible", false) ? SPARE_REVERTIBLE : 0) |
                             (flag(spare, "affinity", false) ? SPARE_ENCL_AFFINITY : 0));
    uint8_t n = 0;
    for (const Json& a : arrays) {
        if (n >= kMaxSpareArrays) {
            break;
        }
        uint64_t ref = 0;
        rec->arrayRefs[n++] = uint16_t(numberOf(a, &ref) ? ref : 0);
    }
    rec->arrayCount = n;
}

// The members of a virtual drive its LD record reads, found in one walk of the drive.
#define SIM_LD_MEMBERS(X)                                                                                  \
    X(targetId) X(seq) X(name) X(defaultCache) X(access) X(diskCache) X(currentCache) X(noBgi)             \
    X(propFlags) X(powerSaving) X(currentPowerSaving) X(raidLevel) X(qualifier) X(secondaryLevel)          \
    X(stripe) X(state) X(consistent) X(encryption) X(preservedCache) X(badBlocks) X(snapshot) X(ssdCache)  \
    X(powerFlags) X(pi) X(accessReason) X(currentAccess) X(spans) X(spanDepth) X(numDrives)
SIM_MEMBER_TABLE(SIM_LD_MEMBERS, LdMember, kLdMemberNames, kLdMembers);

void buildLdRecord(const CtrlIndex& ix, const Json& vd, size_t position, LdRecord* rec) {
    static const RowNames names(kLdMemberNames, kLdMembers);
    const Json* members[kLdMembers];
    names.find(vd, members);
    auto m = [&members](LdMember k) { return members[size_t(k)]; };
    auto number = [&m](LdMember k, uint64_t def) { return numValue(m(k), def); };
    auto truth = [&m](LdMember k, bool def) { return flagValue(m(k), def) ? 1 : 0; };
    std::memset(rec, 0, sizeof *rec);
    LdPropsBlock& p = rec->properties;
    LdParamsPart& q = rec->parameters;
    p.ldRef.targetId = uint8_t(number(LdMember::targetId, position));
    p.ldRef.seqNum = uint16_t(number(LdMember::seq, 1));
    const Json* name = m(LdMember::name);
    if (name != nullptr && name->is_string()) {
        const std::string& given = name->get_ref<const std::string&>();
        std::memcpy(p.name, given.data(), given.size() < sizeof p.name ? given.size() : sizeof p.name);
    }
    p.defaultCachePolicy = uint8_t(number(LdMember::defaultCache, 0x0D));
    p.accessPolicy = uint8_t(number(LdMember::access, 0));
    p.diskCachePolicy = uint8_t(number(LdMember::diskCache, 0));
    p.currentCachePolicy = uint8_t(number(LdMember::currentCache, p.defaultCachePolicy));
    p.noBgi = uint8_t(number(LdMember::noBgi, 0));
    p.propFlags = uint8_t(number(LdMember::propFlags, 0));
    p.powerSavingPolicy = uint8_t(number(LdMember::powerSaving, 0));
    p.currentPowerSavingPolicy = uint8_t(number(LdMember::currentPowerSaving, p.powerSavingPolicy));
    q.primaryRaidLevel = uint8_t(number(LdMember::raidLevel, 0));
    bool parity = q.primaryRaidLevel == 5 || q.primaryRaidLevel == 6;
    q.raidLevelQualifier = uint8_t(number(LdMember::qualifier, parity ? 3 : 0));
    q.secondaryRaidLevel = uint8_t(number(LdMember::secondaryLevel, 0));
    q.stripeSize = uint8_t(number(LdMember::stripe, 7));
    q.state = uint8_t(number(LdMember::state, 3));
    q.isConsistent = uint8_t(truth(LdMember::consistent, true));
    q.encryptionType = uint8_t(number(LdMember::encryption, 0));
    q.preservedCache = uint8_t(truth(LdMember::preservedCache, false));
    q.badBlocks = uint8_t(truth(LdMember::badBlocks, false));
    q.snapshotEnabled = uint8_t(truth(LdMember::snapshot, false));
    q.isSsdCache = uint8_t(truth(LdMember::ssdCache, false));
    q.powerFlags = uint8_t(number(LdMember::powerFlags, 0));
    q.piSetting = uint8_t(number(LdMember::pi, 0));
    q.accessReason = uint8_t(number(LdMember::accessReason, 0));
    q.currentAccessPolicy = uint8_t(number(LdMember::currentAccess, p.accessPolicy));
    uint8_t depth = 0;
    uint8_t firstArrayDrives = 0;
    for (const Json& s : listValue(m(LdMember::spans))) {
        if (depth >= kMaxSpans) {
            break;
        }
        SpanEntry& span = rec->spans[depth];
        span.arrayRef = uint16_t(num(s, "array", 0));
        span.startBlock = num(s, "start", 0);
        size_t at = 0;
        const Json* array = lookUp(ix.arrays().arrays, span.arrayRef, ix.items(ListOf::Arrays), &at);
        span.numBlocks = num(s, "blocks", array ? arraySize(ix, *array, at) : 0);
        if (depth == 0 && array) {
            firstArrayDrives = uint8_t(list(*array, "drives").size());
        }
        ++depth;
    }
    q.spanDepth = uint8_t(number(LdMember::spanDepth, depth));
    q.numDrives = uint8_t(number(LdMember::numDrives, firstArrayDrives));
    // The firmware stores a mirror over more than two drives as level 17.
    if (q.primaryRaidLevel == 1 && q.numDrives > 2) {
        q.primaryRaidLevel = 17;
    }
}

} // namespace

void buildLdRecord(const Json& ctrl, const Json& vd, size_t position, LdRecord* rec) {
    buildLdRecord(*indexOf(ctrl), vd, position, rec);
}

uint64_t vdDataBlocks(const LdRecord& rec) {
    const LdParamsPart& q = rec.parameters;
    uint64_t size = 0;
    for (uint8_t i = 0; i < q.spanDepth && i < kMaxSpans; ++i) {
        uint64_t b = rec.spans[i].numBlocks;
        switch (q.primaryRaidLevel) {
        case 0:
            size += q.numDrives * b;
            break;
        case 1:
        case 17:
            size += q.numDrives * b / 2;
            break;
        case 5:
            size += q.numDrives > 1 ? (q.numDrives - 1) * b : 0;
            break;
        case 6:
            size += q.numDrives > 2 ? (q.numDrives - 2) * b : 0;
            break;
        default:
            break;
        }
    }
    return size;
}

uint64_t ssdCacheBlocks(const Json& ctrl) {
    auto ix = indexOf(ctrl);
    uint64_t blocks = 0;
    size_t position = 0;
    for (const Json& vd : ix->items(ListOf::Vds)) {
        if (flag(vd, "ssdCache", false)) {
            LdRecord rec;
            buildLdRecord(*ix, vd, position, &rec);
            blocks += vdDataBlocks(rec);
        }
        ++position;
    }
    return blocks;
}

std::vector<uint8_t> buildConfigData(const Json& ctrl) {
    auto ix = indexOf(ctrl);
    const Json& arrays = ix->items(ListOf::Arrays);
    const Json& vds = ix->items(ListOf::Vds);
    const Json& spares = ix->items(ListOf::Spares);
    const size_t arrayCount = std::min<size_t>(arrays.size(), kMaxConfigArrays);
    const size_t ldCount = std::min<size_t>(vds.size(), kMaxVds);
    const size_t spareCount = std::min<size_t>(spares.size(), kMaxDeviceIds);
    size_t length = kConfigHeaderSize + arrayCount * kArrayRecordSize + ldCount * kLdRecordSize +
                    spareCount * kSpareRecordSize;
    std::vector<uint8_t> data(length, 0);
    ConfigHead h{};
    h.size = uint32_t(length);
    h.arrayCount = uint16_t(arrayCount);
    h.arraySize = kArrayRecordSize;
    h.ldCount = uint16_t(ldCount);
    h.ldSize = kLdRecordSize;
    h.spareCount = uint16_t(spareCount);
    h.spareSize = kSpareRecordSize;
    std::memcpy(data.data(), &h, sizeof h);
    size_t at = kConfigHeaderSize;
    size_t position = 0;
    for (const Json& a : arrays) {
        if (position == arrayCount) {
            break;
        }
        ArrayRecord rec;
        buildArrayRecord(*ix, a, position++, &rec);
        std::memcpy(data.data() + at, &rec, sizeof rec);
        at += kArrayRecordSize;
    }
    position = 0;
    for (const Json& v : vds) {
        if (position == ldCount) {
            break;
        }
        LdRecord rec;
        buildLdRecord(*ix, v, position++, &rec);
        std::memcpy(data.data() + at, &rec, sizeof rec);
        at += kLdRecordSize;
    }
    position = 0;
    for (const Json& s : spares) {
        if (position++ == spareCount) {
            break;
        }
        SpareRecord rec;
        buildSpareRecord(*ix, s, &rec);
        std::memcpy(data.data() + at, &rec, sizeof rec);
        at += kSpareRecordSize;
    }
    return data;
}

bool ldPropsView(const Json& ctrl, uint32_t targetId, std::string* bytes) {
    size_t position = 0;
    const Json* vd = targetId <= 0xFF ? findVd(ctrl, uint8_t(targetId), &position) : nullptr;
    if (vd == nullptr) {
        return false;
    }
    LdRecord rec;
    buildLdRecord(ctrl, *vd, position, &rec);
    return viewOf(&rec.properties, sizeof rec.properties, bytes);
}

bool arraySizeView(const Json& ctrl, uint32_t ref, std::string* bytes) {
    size_t position = 0;
    const Json* array = ref <= 0xFFFF ? findArray(ctrl, uint16_t(ref), &position) : nullptr;
    if (array == nullptr) {
        return false;
    }
    const uint64_t size = arraySize(*indexOf(ctrl), *array, position);
    return viewOf(&size, sizeof size, bytes);
}

int vdOfLdRef(DcmdCall& call, Json** out) {
    const Json* vd = findVd(call.ctrl, call.mboxByte(0));
    if (vd == nullptr) {
        return kStatusNoDevice;
    }
    if (call.mboxU16(2) != uint16_t(num(*vd, "seq", 1))) {
        return kFwStatusSeqNumMismatch;
    }
    *out = const_cast<Json*>(vd); // the look-up only reads; the drive is the command's to change
    return 0;
}

} // namespace sim
