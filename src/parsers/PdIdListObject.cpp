// One drive of a drive list held by a parser or a parsed object: enclosure id and slot.
#include "parsers/PdIdListObject.h"

#include "cmdline/Token.h"
#include "parsers/ParserUtil.h"
#include "parsers/SharedPdList.h"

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

int appendPdIdList(Token* token, ArrayList<PdIdListObject*>* list) {
    TokenValueStr* value = token ? dynamic_cast<TokenValueStr*>(token->getValue()) : nullptr;
    if (value == nullptr || list == nullptr) {
        return -1;
    }
    ArrayList<EnclSlotId*>* drives = ParserUtil::parsePdList(value->getString().c_str());
    if (drives == nullptr) {
        return -1;
    }
    for (u32 i = 0; i < drives->size(); ++i) {
        EnclSlotId* drive = drives->get(i);
        if (drive != nullptr) {
            list->add(new PdIdListObject(drive->getEnclId(), drive->getSlot(), -1, -1));
        }
    }
    deleteEnclSlotList(drives);
    token->setProcessed(1);
    return 0;
}
