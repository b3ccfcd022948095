// -GetKeyID [-PhysDrv[E0:S0,...]] -aN and -SetKeyID -KeyID id -aN: one AdPdKeyIDGetSetParsedObject per
// adapter entry; a drive list is shared by every object of the command.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"
#include "parsers/SharedPdList.h"
#include "parsers/SharedPdListParser.h"

class AdPdKeyIDGetSetParsedObject : public ParsedObject {
public:
    AdPdKeyIDGetSetParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, const std::string& keyId,
                                u8 adapter)
        : ParsedObject(commandId, adapter), pdList(pdList), keyId(keyId) {
        retainSharedPdList();
    }
    ~AdPdKeyIDGetSetParsedObject() override { releaseSharedPdList(pdList); }

    ParsedObject* clone() override {
        return new AdPdKeyIDGetSetParsedObject(getCommandId(), pdList, keyId, getAdapter());
    }
    // The shared list, null for the controller's own key id: read it, never free it.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }
    // " " for -GetKeyID.
    std::string getKeyId() const { return keyId; }

private:
    ArrayList<EnclSlotId*>* pdList;
    std::string keyId;
};

class AdPdKeyIDGetSetParser : public SharedPdListParser {
public:
    explicit AdPdKeyIDGetSetParser(u16 commandId);
    ~AdPdKeyIDGetSetParser() override {}

    // A list that names no drive fails the parse rather than asking for the controller's key id.
    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleOwnCommandWord(List<Token*>* tokens, unsigned char position);
    int handleKeyId(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new AdPdKeyIDGetSetParser(commandId); }

private:
    std::string keyId;
};
