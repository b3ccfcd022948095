// The performance monitor: start and stop (kOpPeriodicCmdSet, mailbox word 0 the interval, 0 stops) and
// the results block (kOpPeriodicDataRead) built from ctrl["perfMon"] over the virtual drives.
#include <algorithm>
#include <cstring>
#include <vector>

#include "config_model.h"
#include "sim_fields.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/PerfMonResults.h"

namespace sim {
#include "perf_monitor_fields.def"
} // namespace sim

namespace {

using sim::Json;

struct VdTarget {
    uint8_t targetId;
    bool ssdCache;
};

// The first kMaxVds virtual drives of the list (as many as the virtual-drive list holds), in target order.
std::vector<VdTarget> vdTargets(const Json& ctrl) {
    std::vector<VdTarget> out;
    size_t position = 0;
    for (const Json& vd : sim::list(ctrl, "vds")) {
        if (out.size() == kMaxVds) {
            break;
        }
        out.push_back({sim::vdTargetId(vd, position++), sim::flag(vd, "ssdCache", false)});
    }
    std::sort(out.begin(), out.end(), [](const VdTarget& a, const VdTarget& b) { return a.targetId < b.targetId; });
    return out;
}

// The statistics of one virtual drive: perfMon.vds[] with its targetId, or an empty object.
const Json& vdStats(const Json& perfMon, uint8_t targetId) {
    for (const Json& s : sim::list(perfMon, "vds")) {
        if (s.is_object() && sim::num(s, "targetId", 0xFFFF) == targetId) {
            return s;
        }
    }
    static const Json kNone = Json::object();
    return kNone;
}

template <class Entry> void put(std::vector<uint8_t>& block, size_t at, const Entry& e) {
    std::memcpy(block.data() + at, &e, sizeof e);
}

// One entry per drive from its statistics through the table, from at on; returns the offset after them.
template <class Entry, size_t N>
size_t putEntries(std::vector<uint8_t>& block, size_t at, const Json& perfMon, const std::vector<VdTarget>& drives,
                  const sim::Field<Entry> (&fields)[N]) {
    for (const VdTarget& t : drives) {
        Entry e{};
        sim::readFields(vdStats(perfMon, t.targetId), fields, &e);
        e.targetId = t.targetId;
        put(block, at, e);
        at += sizeof e;
    }
    return at;
}

} // namespace

SIM_DCMD(kOpPeriodicCmdSet, sim::Dir::None, sim::fixedLength(0)) {
    Json& perfMon = sim::member(call.ctrl, "perfMon");
    const uint16_t interval = call.mboxU16(0);
    perfMon["running"] = interval != 0;
    if (interval != 0) {
        perfMon["interval"] = interval;
    }
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpPeriodicDataRead, sim::Dir::FromFw, sim::anyLength()) {
    const Json& perfMon = sim::list(call.ctrl, "perfMon");
    std::vector<VdTarget> ordinary;
    std::vector<VdTarget> caches;
    for (const VdTarget& t : vdTargets(call.ctrl)) {
        (t.ssdCache ? caches : ordinary).push_back(t);
    }
    std::vector<uint8_t> block(perfMonResultsLength(uint32_t(ordinary.size()), uint32_t(caches.size())), 0);

    PerfMonHead head{};
    sim::readFields(perfMon, sim::kPerfMonHeadFields, &head);
    head.overallOffset = perfMonOverallOffset(uint32_t(ordinary.size()), uint32_t(caches.size()));
    head.cacheCount = uint16_t(ordinary.size());
    head.sscCount = uint16_t(caches.size());
    put(block, 0, head);

    size_t at = putEntries(block, sizeof head, perfMon, ordinary, sim::kPerfMonCacheFields);
    at = putEntries(block, at, perfMon, caches, sim::kPerfMonSscFields);
    PerfMonOverallHead overall{uint32_t(sizeof(PerfMonOverallEntry) * ordinary.size()), head.period};
    put(block, at, overall);
    putEntries(block, at + sizeof overall, perfMon, ordinary, sim::kPerfMonOverallFields);
    return call.reply(block.data(), block.size());
}
