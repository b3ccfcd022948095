// -GetKeyID [-PhysDrv[E0:S0,...]] -aN and -SetKeyID -KeyID id -aN: one AdPdKeyIDGetSetParsedObject per
// adapter entry; a drive list is shared by every object of the command.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"
#include "parsers/LegacyParser.h"
#include "parsers/SharedPdList.h"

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

class AdPdKeyIDGetSetParser : public LegacyParser {
public:
    explicit AdPdKeyIDGetSetParser(u16 commandId);
    // Frees a drive list that no parsed object took over.
    ~AdPdKeyIDGetSetParser() override;

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleOwnCommandWord(List<Token*>* tokens, unsigned char position);
    int handleDriveList(List<Token*>* tokens, unsigned char position);
    int handlePhysDrv(List<Token*>* tokens, unsigned char position);
    int handleKeyId(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new AdPdKeyIDGetSetParser(commandId); }

private:
    ArrayList<EnclSlotId*>* pdList;
    bool listGiven;
    bool handedOver;
    std::string keyId;
};
