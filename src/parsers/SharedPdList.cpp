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
