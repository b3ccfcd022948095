// A drive address as an administrator gives it: enclosure device id and slot.
#pragma once

#include "core/Selectors.h"
#include "core/Types.h"

class EnclSlotId {
public:
    EnclSlotId(u16 enclId, u8 slot) : enclId(enclId), slot(slot) {}
    virtual ~EnclSlotId() {}

    u16 getEnclId() const { return enclId; }
    u8 getSlot() const { return slot; }

private:
    u16 enclId;
    u8 slot;
};
