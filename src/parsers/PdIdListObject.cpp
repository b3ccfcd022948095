#include "parsers/PdIdListObject.h"

ArrayList<PdIdListObject*>* copyPdIdList(List<PdIdListObject*>* source) {
    if (source == nullptr) {
        return nullptr;
    }
    ArrayList<PdIdListObject*>* copy = new ArrayList<PdIdListObject*>(4);
    for (u32 i = 0; i < source->size(); ++i) {
        PdIdListObject* item = source->get(i);
        if (item != nullptr) {
            copy->add(new PdIdListObject(item->getEnclId(), item->getSlot(), -1, -1));
        }
    }
    return copy;
}

void deletePdIdList(ArrayList<PdIdListObject*>* list) {
    deleteWithEntries(list);
}
