#include "parsers/drives/PdInfoParsedObject.h"

PdInfoParsedObject::PdInfoParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, u8 adapter)
    : ParsedObject(commandId, adapter), pdList(pdList) {
    retainSharedPdList();
}

PdInfoParsedObject::~PdInfoParsedObject() {
    releaseSharedPdList(pdList);
}

ParsedObject* PdInfoParsedObject::clone() {
    return new PdInfoParsedObject(getCommandId(), pdList, getAdapter());
}
