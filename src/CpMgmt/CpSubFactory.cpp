// The object-syntax sub-processor registry: one creator per sub-command id, the last one registered.
#include "CpMgmt/CpSubFactory.h"

CpSubFactory::CpSubFactory() {
    for (Output& output : outputs) {
        output = ENVELOPE;
    }
}

CpSubFactory* CpSubFactory::getInstance() {
    static CpSubFactory instance;
    return &instance;
}

void CpSubFactory::registerCreator(unsigned short id, const CpCreator& creator, Output output) {
    if (id < ENTRY_COUNT) {
        entries[id] = creator;
        outputs[id] = output;
    }
}

bool CpSubFactory::isEmpty(unsigned short id) const {
    return id >= ENTRY_COUNT || entries[id] == CpCreator();
}

bool CpSubFactory::hasOwnOutput(unsigned short id) const {
    return !isEmpty(id) && outputs[id] == OWN_OUTPUT;
}

CommandProcessor* CpSubFactory::createCp(unsigned short id) {
    if (isEmpty(id)) {
        return nullptr;
    }
    return entries[id](id);
}
