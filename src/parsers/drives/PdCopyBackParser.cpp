// -PDCpyBk: one parsed object per adapter entry with the action word and its own copy of the drives.
#include "parsers/drives/PdCopyBackParser.h"

#include "cmdline/ParserFactory.h"

PdCopyBackParsedObject::PdCopyBackParsedObject(u16 commandId, List<PdIdListObject*>* drives, u16 action,
                                               u8 adapter)
    : ParsedObject(commandId, adapter), drives(copyPdIdList(drives)), action(action) {
    if (this->drives == nullptr) {
        this->drives = new ArrayList<PdIdListObject*>(4);
    }
}

PdCopyBackParsedObject::~PdCopyBackParsedObject() {
    deletePdIdList(drives);
}

ParsedObject* PdCopyBackParsedObject::clone() {
    return new PdCopyBackParsedObject(getCommandId(), drives, action, getAdapter());
}

PdCopyBackParser::PdCopyBackParser(u16 commandId)
    : ActionWordParser<PdCopyBackParsedObject>(commandId, "PDCpyBk",
                                               {{TOKEN_START, "Start"},
                                                {TOKEN_STOP, "Stop"},
                                                {TOKEN_SUSPEND, "Suspend"},
                                                {TOKEN_RESUME, "Resume"},
                                                {TOKEN_SHOWPROG, "ShowProg"},
                                                {TOKEN_PROGDSPLY, "ProgDsply"}}),
      drives(4) {
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &PdCopyBackParser::handleDriveList);
    registerMember(TOKEN_PHYSDRV, this, &PdCopyBackParser::handlePhysDrv);
}

PdCopyBackParser::~PdCopyBackParser() {
    for (u32 i = 0; i < drives.size(); ++i) {
        delete drives.get(i);
    }
}

int PdCopyBackParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}

int PdCopyBackParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    return appendPdIdList(tokenAt(tokens, position), &drives);
}

ArrayList<ParsedObject*>* PdCopyBackParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || getAction() == 0) {
        return nullptr;
    }
    return buildPerAdapter<PdCopyBackParsedObject>(static_cast<List<PdIdListObject*>*>(&drives), getAction());
}

static ParserFactoryRegistration<PdCopyBackParser> registration;
