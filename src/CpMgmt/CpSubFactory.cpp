#include "CpMgmt/CpSubFactory.h"

CpSubFactory* CpSubFactory::getInstance() {
    static CpSubFactory instance;
    return &instance;
}

void CpSubFactory::registerCreator(unsigned short id, const CpCreator& creator) {
    if (id < ENTRY_COUNT) {
        entries[id] = creator;
    }
}

bool CpSubFactory::isEmpty(unsigned short id) const {
    return id >= ENTRY_COUNT || entries[id] == CpCreator();
}

CommandProcessor* CpSubFactory::createCp(unsigned short id) {
    if (isEmpty(id)) {
        return nullptr;
    }
    return entries[id](id);
}
