// The device ids of a drive list, in list order; 0xFFFF where an id cannot be read.
#pragma once

#include <vector>

#include "core/List.h"
#include "raid/PhysicalDevice.h"

namespace testsupport {

inline std::vector<u16> deviceIdsOf(List<PhysicalDevice*>* list) {
    std::vector<u16> ids;
    for (u32 i = 0; list && i < list->size(); ++i) {
        u16 id = 0xFFFF;
        if (list->get(i)) {
            list->get(i)->getDeviceId(&id);
        }
        ids.push_back(id);
    }
    return ids;
}

} // namespace testsupport
