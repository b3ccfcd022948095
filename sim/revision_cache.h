// Values worked out from the state document and kept while it is unchanged: all are dropped when its
// revision moves (a new load, a handler's change).
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "sim_state.h"

namespace sim {

template <class Key, class Value> class RevisionCache {
public:
    Value* find(const Key& key) {
        sync();
        auto it = kept_.find(key);
        return it == kept_.end() ? nullptr : &it->second;
    }
    Value& put(const Key& key, Value value) {
        sync();
        return kept_[key] = std::move(value);
    }
    // The kept value, else the one build() gives, kept.
    template <class Build> const Value& get(const Key& key, Build build) {
        if (const Value* kept = find(key)) {
            return *kept;
        }
        return put(key, build());
    }

private:
    void sync() {
        const uint64_t now = State::get().revision();
        if (now != revision_) {
            kept_.clear();
            revision_ = now;
        }
    }

    uint64_t revision_ = 0;
    std::map<Key, Value> kept_;
};

} // namespace sim
