// The id lists that processor and parser classes hand to their registries.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "core/List.h"

// A new list holding the ids of a range in order (the caller deletes it); null when memory runs out.
template <class Ids> ArrayList<unsigned short>* idListFrom(const Ids& ids, u32 capacity) {
    ArrayList<unsigned short>* list = new ArrayList<unsigned short>(capacity);
    if (list) {
        for (unsigned short id : ids) {
            list->add(id);
        }
    }
    return list;
}

inline ArrayList<unsigned short>* newIdList(std::initializer_list<unsigned short> ids, u32 capacity = 4) {
    return idListFrom(ids, capacity);
}

template <size_t N> ArrayList<unsigned short>* newIdListOf(const unsigned short (&ids)[N], u32 capacity = 4) {
    return idListFrom(ids, capacity);
}
