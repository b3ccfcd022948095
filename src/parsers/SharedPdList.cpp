// The drive list that all parsed objects of one drive command share.
#include "parsers/SharedPdList.h"

i32 pdListUserCount = 0;

void retainSharedPdList() {
    ++pdListUserCount;
}

void releaseSharedPdList(ArrayList<EnclSlotId*>* list) {
    --pdListUserCount;
    if (pdListUserCount == 0) {
        deleteEnclSlotList(list);
    }
}

void deleteEnclSlotList(ArrayList<EnclSlotId*>* list) {
    deleteWithEntries(list);
}

ArrayList<EnclSlotId*>* copyEnclSlotList(List<EnclSlotId*>* source) {
    if (source == nullptr) {
        return nullptr;
    }
    ArrayList<EnclSlotId*>* copy = new ArrayList<EnclSlotId*>(4);
    for (u32 i = 0; copy && i < source->size(); ++i) {
        EnclSlotId* item = source->get(i);
        if (item != nullptr) {
            copy->add(new EnclSlotId(item->getEnclId(), item->getSlot()));
        }
    }
    return copy;
}
