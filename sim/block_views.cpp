// Blocks written back whole: a run's read of one notes it as answered; the write of it is refused
// (0x2D, trace STATE=stale) when the block differs from what the run last read or wrote of it. The
// run's own changes move what it knows; a text another run wrote moves nothing, so a block it changed
// stays different until the run reads it again.
#include "block_views.h"

#include "sim_registry.h"
#include "sim_state.h"

#include <string>
#include <vector>

namespace sim {

namespace {

struct Known {
    uint32_t libraryId;
    BlockView view;
    uint32_t key;
    std::string bytes;
    bool stale;
};

struct Views {
    std::vector<Known> known;
    uint64_t files = 0;
    uint64_t paths = 0;
};

Views& views() {
    // Never destroyed, like the state.
    static Views* v = new Views;
    return *v;
}

// The block as the document holds it now; false when it is not there.
bool viewNow(const Known& k, std::string* bytes) {
    const Json* ctrl = State::get().controllerWithId(k.libraryId);
    return ctrl && k.view(*ctrl, k.key, bytes);
}

Known* find(uint32_t libraryId, BlockView view, uint32_t key) {
    for (Known& k : views().known) {
        if (k.libraryId == libraryId && k.view == view && k.key == key) {
            return &k;
        }
    }
    return nullptr;
}

} // namespace

void followStateFile() {
    Views& v = views();
    State& state = State::get();
    if (state.pathChanges() != v.paths) {
        // Another machine: nothing known of this one.
        v.paths = state.pathChanges();
        v.files = state.fileChanges();
        v.known.clear();
        return;
    }
    if (state.fileChanges() == v.files) {
        return;
    }
    v.files = state.fileChanges();
    std::string now;
    for (Known& k : v.known) {
        if (!k.stale && (!viewNow(k, &now) || now != k.bytes)) {
            k.stale = true;
        }
    }
}

void followOwnChange(uint32_t libraryId) {
    std::string now;
    for (Known& k : views().known) {
        if (k.libraryId != libraryId || k.stale) {
            continue;
        }
        if (viewNow(k, &now)) {
            k.bytes.swap(now);
        } else {
            k.stale = true;
        }
    }
}

namespace {

void know(uint32_t id, BlockView view, uint32_t key, std::string bytes) {
    if (Known* k = find(id, view, key)) {
        k->bytes.swap(bytes);
        k->stale = false;
        return;
    }
    views().known.push_back(Known{id, view, key, std::move(bytes), false});
}

} // namespace

void blockRead(const Json& ctrl, BlockView view, uint32_t key) {
    uint32_t id = 0;
    std::string bytes;
    if (State::get().idOfController(ctrl, &id) && view(ctrl, key, &bytes)) {
        know(id, view, key, std::move(bytes));
    }
}

void blockRead(const Json& ctrl, BlockView view, uint32_t key, const void* answered, size_t size) {
    uint32_t id = 0;
    if (State::get().idOfController(ctrl, &id)) {
        know(id, view, key, std::string(static_cast<const char*>(answered), size));
    }
}

int blockWrite(const Json& ctrl, BlockView view, uint32_t key) {
    uint32_t id = 0;
    Known* k = State::get().idOfController(ctrl, &id) ? find(id, view, key) : nullptr;
    if (!k) {
        return kStatusOk;
    }
    std::string now;
    if (!k->stale && (!view(ctrl, key, &now) || now != k->bytes)) {
        k->stale = true;
    }
    if (!k->stale) {
        return kStatusOk;
    }
    State::get().markStaleBlock();
    return kLibStatusStateBusy;
}

} // namespace sim
