// -LDRecon: one LdReconstructParsedObject per adapter entry.
#include "parsers/vds/LdReconstructParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "parsers/config/CfgParser.h"
#include "parsers/ParserUtil.h"
#include "parsers/SharedPdList.h"

LdReconstructParsedObject::LdReconstructParsedObject(u16 commandId, List<EnclSlotId*>* pdList, u16 operation,
                                                     u16 driveAction, u8 ld, u8 raidLevel, u8 force, u8 adapter)
    : ParsedObject(commandId, adapter), force(force), operation(operation), driveAction(driveAction), ld(ld),
      raidLevel(raidLevel), pdList(copyEnclSlotList(pdList)) {}

LdReconstructParsedObject::~LdReconstructParsedObject() {
    deleteEnclSlotList(pdList);
}

ParsedObject* LdReconstructParsedObject::clone() {
    return new LdReconstructParsedObject(getCommandId(), pdList, operation, driveAction, ld, raidLevel, force,
                                         getAdapter());
}

LdReconstructParser::LdReconstructParser(u16 commandId)
    : LdObjectsParser(commandId), pdList(nullptr), operation(LdReconstructParsedObject::kNone),
      driveAction(LdReconstructParsedObject::kNone), raidLevel(LdReconstructParsedObject::kNoRaidLevel),
      force(0) {
    addTemplateWord(TOKEN_LDRECON, "LDRecon");
    addTemplateWord(TOKEN_START, "Start");
    addTemplateWord(TOKEN_SHOWPROG, "ShowProg");
    addTemplateWord(TOKEN_PROGDSPLY, "ProgDsply");
    addTemplateWord(TOKEN_SUSPEND, "Suspend");
    addTemplateWord(TOKEN_RESUME, "RESUME");
    addTemplateWord(TOKEN_ADD, "Add");
    addTemplateWord(TOKEN_RMV, "Rmv");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_RAID, "R");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_PHYSDRV, "PhysDrv");
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &LdReconstructParser::handleDriveList);
    registerMember(TOKEN_RAID, this, &LdReconstructParser::handleRaid);
    registerMember(TOKEN_ADD, this, &LdReconstructParser::handleDriveAction);
    registerMember(TOKEN_RMV, this, &LdReconstructParser::handleDriveAction);
    for (u16 word : {TOKEN_START, TOKEN_SUSPEND, TOKEN_RESUME, TOKEN_SHOWPROG, TOKEN_PROGDSPLY}) {
        registerMember(word, this, &LdReconstructParser::handleOperation);
    }
    registerMember(TOKEN_PHYSDRV, this, &LdReconstructParser::handlePhysDrv);
    registerMember(TOKEN_FORCE, this, &LdReconstructParser::handleForce);
}

LdReconstructParser::~LdReconstructParser() {
    deleteEnclSlotList(pdList);
}

int LdReconstructParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeDriveList(tokens, position, &pdList);
}

int LdReconstructParser::handleRaid(List<Token*>* tokens, unsigned char position) {
    if (raidLevel != LdReconstructParsedObject::kNoRaidLevel) {
        return -1;
    }
    u32 value = 0;
    if (CfgParser::takeOptionNumber(tokens, position, TOKEN_RAID, CfgParser::kLargestByte, &value) != 0) {
        return -1;
    }
    raidLevel = u8(value);
    return 0;
}

int LdReconstructParser::handleDriveAction(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr || driveAction != LdReconstructParsedObject::kNone) {
        return -1;
    }
    token->setProcessed(1);
    driveAction = token->getId();
    return 0;
}

int LdReconstructParser::handleOperation(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr || operation != LdReconstructParsedObject::kNone) {
        return -1;
    }
    token->setProcessed(1);
    operation = token->getId();
    return 0;
}

int LdReconstructParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}

int LdReconstructParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* LdReconstructParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    if (driveAction != LdReconstructParsedObject::kNone && (pdList == nullptr || pdList->size() == 0)) {
        return nullptr;
    }
    if (ldList.size() == 0) {
        return nullptr;
    }
    ArrayList<ParsedObject*>* objects = new ArrayList<ParsedObject*>(adapterList.size());
    for (u32 i = 0; objects && i < adapterList.size(); ++i) {
        ParsedObject* po = new LdReconstructParsedObject(TOKEN_LDRECON, pdList, operation, driveAction,
                                                         ldList.get(0), raidLevel, force, adapterList.get(i));
        if (po) {
            objects->add(po);
        }
    }
    return objects;
}

ArrayList<unsigned short>* LdReconstructParser::getTokens() {
    return newIdList({TOKEN_LDRECON}, 1);
}

static ParserFactoryRegistration<LdReconstructParser> registration;
