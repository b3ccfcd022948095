// The parsed -pdInfo command for one adapter; the drive list is shared by every object of the command.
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
