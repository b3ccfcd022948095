#include "parsers/LdParsedObject.h"

LdParsedObject::LdParsedObject(u16 commandId, List<unsigned char>* source, u8 adapter)
    : ParsedObject(commandId, adapter), ldList(4) {
    if (source != nullptr) {
        for (u32 i = 0; i < source->size(); ++i) {
            ldList.add(source->get(i));
        }
    }
}

LdParsedObject::~LdParsedObject() {}

ParsedObject* LdParsedObject::clone() {
    return new LdParsedObject(getCommandId(), &ldList, getAdapter());
}
