// The legacy processor registry: creators by command token id, tried in registration order.
#include "CpMgmt/CpFactory.h"

#include <cstdio>

#include "cmdline/ParsedObject.h"
#include "core/Messages.h"

CpFactory::CpFactory() {
    for (Row& row : rows) {
        row.count = 0;
    }
}

CpFactory* CpFactory::getInstance() {
    static CpFactory* instance = new CpFactory();
    return instance;
}

void CpFactory::registerCreator(u16 id, const CpCreator& creator) {
    if (id >= ROW_COUNT) {
        return;
    }
    Row& row = rows[id];
    if (row.count < CREATORS_PER_ROW) {
        row.creators[row.count++] = creator;
        return;
    }
    char text[64];
    snprintf(text, sizeof text, "Count %d exceeded for token id %d\n", row.count, id);
    printMessage(MSG_TEXT, text);
}

CommandProcessor* CpFactory::createCp(CpController*, ParsedObject* parsed) {
    if (!parsed) {
        return nullptr;
    }
    u16 id = parsed->getCommandId();
    if (id >= ROW_COUNT) {
        return nullptr;
    }
    const Row& row = rows[id];
    for (u8 i = 0; i < row.count; ++i) {
        CommandProcessor* processor = row.creators[i](0);
        if (processor) {
            return processor;
        }
    }
    return nullptr;
}
