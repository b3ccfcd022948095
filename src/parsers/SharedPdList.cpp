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
    if (list == nullptr) {
        return;
    }
    for (u32 i = 0; i < list->size(); ++i) {
        delete list->get(i);
    }
    delete list;
}
