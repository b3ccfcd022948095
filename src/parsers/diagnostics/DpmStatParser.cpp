// -DpmStat -Dsply: one DpmStatParsedObject per adapter entry, all sharing the drive list.
#include "parsers/diagnostics/DpmStatParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/diagnostics/DpmStatParsedObject.h"

namespace {

const u16 kActionWords[] = {TOKEN_DISPLAY, TOKEN_CLEAR};
const u16 kTypeWords[] = {TOKEN_DPM_LCT, TOKEN_DPM_HIST, TOKEN_RA, TOKEN_DPM_EXT};

// Consumes the token at the position when it is one of the words: its id, else 0.
template <size_t N> u16 takeWord(List<Token*>* tokens, unsigned char position, const u16 (&words)[N]) {
    for (u16 id : words) {
        if (LegacyParser::consumeToken(tokens, position, id) == 0) {
            return id;
        }
    }
    return 0;
}

} // namespace

DpmStatParser::DpmStatParser(u16 commandId)
    : SharedPdListParser(commandId), action(0), statType(DpmStatParsedObject::NO_TYPE) {
    for (u16 id : kActionWords) {
        registerMember(id, this, &DpmStatParser::handleAction);
    }
    for (u16 id : kTypeWords) {
        registerMember(id, this, &DpmStatParser::handleStatType);
    }
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &DpmStatParser::handleOneDrive);
}

int DpmStatParser::handleAction(List<Token*>* tokens, unsigned char position) {
    const u16 id = takeWord(tokens, position, kActionWords);
    if (id == 0) {
        return -1;
    }
    action = id;
    return 0;
}

int DpmStatParser::handleStatType(List<Token*>* tokens, unsigned char position) {
    const u16 id = takeWord(tokens, position, kTypeWords);
    if (id == 0) {
        return -1;
    }
    statType = id;
    return 0;
}

int DpmStatParser::handleOneDrive(List<Token*>* tokens, unsigned char position) {
    if (handleDriveList(tokens, position) != 0 || readList() == nullptr || readList()->size() > 1) {
        return -1;
    }
    return 0;
}

ArrayList<ParsedObject*>* DpmStatParser::parse(List<Token*>* tokens) {
    ArrayList<ParsedObject*>* objects = parseSharingOptional<DpmStatParsedObject>(tokens, action);
    for (u32 i = 0; objects != nullptr && i < objects->size(); ++i) {
        static_cast<DpmStatParsedObject*>(objects->get(i))->setStatType(statType);
    }
    return objects;
}

ArrayList<unsigned short>* DpmStatParser::getTokens() {
    return newIdList({TOKEN_DPMSTAT}, 1);
}

static ParserFactoryRegistration<DpmStatParser> registration;
