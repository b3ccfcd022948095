// Values worked out from one controller of the state document, keyed by the controller first, and
// kept while it is unchanged: a value goes when its controller's revision moves (a new load, a change
// by a packet that looked the controller up).
#pragma once

#include <cstdint>
#include <map>
#include <new>
#include <utility>

#include "sim_state.h"

namespace sim {

template <class Key, class Value> class RevisionCache {
public:
    Value* find(const Key& key) {
        sync();
        auto it = kept_.find(key);
        return it == kept_.end() || it->second.first != revisionOf(key) ? nullptr : &it->second.second;
    }
    Value& put(const Key& key, Value value) {
        sync();
        auto& kept = kept_[key];
        kept.first = revisionOf(key);
        kept.second = std::move(value);
        return kept.second;
    }
    // The kept value, else the one build() gives, kept.
    template <class Build> const Value& get(const Key& key, Build build) {
        if (const Value* kept = find(key)) {
            return *kept;
        }
        return put(key, build());
    }

private:
    static uint64_t revisionOf(const Json* ctrl) { return State::get().revisionOf(ctrl); }
    template <class T> static uint64_t revisionOf(const std::pair<const Json*, T>& key) {
        return revisionOf(key.first);
    }
    // A new load drops every value (their controllers may be other objects at the same places).
    void sync() {
        const uint64_t now = State::get().loadRevision();
        if (now != loadRevision_) {
            kept_.clear();
            loadRevision_ = now;
        }
    }

    uint64_t loadRevision_ = 0;
    std::map<Key, std::pair<uint64_t, Value>> kept_; // with the revision of its controller it was built at
};

// A value made in place and never destroyed: the caches of a large machine would take a good part of
// their building to free at exit. Loading the library allocates nothing for it.
template <class T> class NeverDestroyed {
public:
    NeverDestroyed() { new (storage_) T(); }
    T* operator->() { return std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

} // namespace sim
