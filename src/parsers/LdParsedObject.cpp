// Base of the parsed commands that address logical drives: its own copy of the -L list.
#include "parsers/LdParsedObject.h"

LdParsedObject::LdParsedObject(u16 commandId, SelectionList* source, u8 adapter)
    : ParsedObject(commandId, adapter), ldList(4) {
    ldList.append(source);
}

LdParsedObject::~LdParsedObject() {}

ParsedObject* LdParsedObject::clone() {
    return new LdParsedObject(getCommandId(), &ldList, getAdapter());
}
