// -CfgVelotierAdd: one CfgSSCDAddParsedObject per adapter entry.
#include "parsers/config/CfgSSCDParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Selectors.h"
#include "parsers/config/CfgParser.h"
#include "parsers/ParserUtil.h"

namespace {

// Turns the tokens of the two commands into parsed objects. The parser's constructor ties token
// ids to handlers; parse runs them through parseTokens, and they mark the tokens they use as
// processed and store the values in the parser's fields. parse then hands those fields to
// buildPerAdapter. The parser and the parsed objects own separate drive lists, so they can be
// deleted in either order. parse does not reset the fields, so a second call on the same parser
// starts from what the first one left.
struct PolicyWord {
    u16 token;
    u8 policy;
};
// The constructor registers handleWritePolicy for these rows and the handler searches the same
// rows, so a further policy word needs one new row and no other change.
const PolicyWord kPolicyWords[] = {
    {TOKEN_WT, CfgSSCDAddParsedObject::kWriteThrough},
    {TOKEN_WB, CfgSSCDAddParsedObject::kWriteBack},
    {TOKEN_FORCED_WB, CfgSSCDAddParsedObject::kForcedWriteBack},
};

} // namespace

// A null name becomes an empty string, because building a std::string from a null pointer is
// undefined.
CfgSSCDAddParsedObject::CfgSSCDAddParsedObject(u16 commandId, List<EnclSlotId*>* pdList, const char* name,
                                               u8 enablePi, u8 raidLevel, u8 writePolicy, u8 mode,
                                               SelectionList* ldList, u8 adapter)
    : ParsedObject(commandId, adapter), mode(mode), enablePi(enablePi), pdList(copyEnclSlotList(pdList)),
      name(name ? name : ""), raidLevel(raidLevel), writePolicy(writePolicy), ldList(4) {
    // The parameter hides the member of the same name, so this-> is needed to reach the member.
    this->ldList.append(ldList);
}

// Frees the copy made in the constructor. Copying is deleted in the class because a memberwise
// copy would free the same list twice.
CfgSSCDAddParsedObject::~CfgSSCDAddParsedObject() {
    deleteEnclSlotList(pdList);
}

// Goes through the constructor, so the clone gets its own drive list and may outlive the original.
ParsedObject* CfgSSCDAddParsedObject::clone() {
    return new CfgSSCDAddParsedObject(getCommandId(), pdList, name.c_str(), enablePi, raidLevel, writePolicy,
                                      mode, &ldList, getAdapter());
}

// The initial values are what the objects carry when an option is left out: RAID level 0,
// write-through, creation, no drives and no logical drives.
CfgSSCDParser::CfgSSCDParser(u16 commandId)
    : LegacyParser(commandId), pdList(nullptr), raidLevel(0),
      writePolicy(CfgSSCDAddParsedObject::kWriteThrough), mode(CfgSSCDAddParsedObject::kCreate), ldList(4) {
    addTemplateWord(TOKEN_CFGVELOTIERADD, "CfgVelotierAdd");
    addTemplateWord(TOKEN_VELOTIER, "Velotier");
    addTemplateWord(TOKEN_PHYSDRV, "PhysDrv");
    addTemplateWord(TOKEN_NAME, "Name");
    addTemplateWord(TOKEN_RAID, "R");
    addTemplateWord(TOKEN_ASSIGN, "Assign");
    addTemplateWord(TOKEN_REMOVE, "Remove");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &CfgSSCDParser::handleDriveList);
    registerMember(TOKEN_PHYSDRV, this, &CfgSSCDParser::handlePhysDrv);
    registerMember(TOKEN_NAME, this, &CfgSSCDParser::handleName);
    registerMember(TOKEN_RAID, this, &CfgSSCDParser::handleRaid);
    for (const PolicyWord& word : kPolicyWords) {
        registerMember(word.token, this, &CfgSSCDParser::handleWritePolicy);
    }
    registerMember(TOKEN_ASSIGN, this, &CfgSSCDParser::handleAssignRemove);
    registerMember(TOKEN_REMOVE, this, &CfgSSCDParser::handleAssignRemove);
}

CfgSSCDParser::~CfgSSCDParser() {
    deleteEnclSlotList(pdList);
}

int CfgSSCDParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    // A malformed list leaves no drives: the processor refuses the creation.
    return ParserUtil::takeDriveList(tokens, position, &pdList);
}

// Takes just the option word; the bracketed drives are a token of their own, which goes to
// handleDriveList.
int CfgSSCDParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}

int CfgSSCDParser::handleName(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_NAME) != 0) {
        return -1;
    }
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (next == nullptr) {
        return -1;
    }
    // A following token of another kind stays unprocessed and the name unchanged, yet the handler
    // succeeds. Only a missing token or a value that is not a string fails.
    if (next->getId() == TOKEN_ALPHANUM_CONSTANT) {
        next->setProcessed(1);
        TokenValueStr* value = dynamic_cast<TokenValueStr*>(next->getValue());
        if (value == nullptr) {
            return -1;
        }
        name = value->getString();
    }
    return 0;
}

int CfgSSCDParser::handleRaid(List<Token*>* tokens, unsigned char position) {
    u32 value = 0;
    if (CfgParser::takeOptionNumber(tokens, position, TOKEN_RAID, CfgParser::kLargestByte, &value) != 0) {
        return -1;
    }
    // The cast loses nothing, since takeOptionNumber has refused numbers above 255: 5 is stored as
    // 5, while 256 has already returned -1.
    raidLevel = u8(value);
    return 0;
}

// One handler serves the three words, so it looks the token up again to learn which was typed. If
// several are given, the one handled last wins.
int CfgSSCDParser::handleWritePolicy(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    for (const PolicyWord& word : kPolicyWords) {
        if (token != nullptr && token->getId() == word.token) {
            writePolicy = word.policy;
            token->setProcessed(1);
            return 0;
        }
    }
    return -1;
}

int CfgSSCDParser::handleAssignRemove(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr || (token->getId() != TOKEN_ASSIGN && token->getId() != TOKEN_REMOVE)) {
        return -1;
    }
    token->setProcessed(1);
    mode = token->getId() == TOKEN_ASSIGN ? CfgSSCDAddParsedObject::kAssign : CfgSSCDAddParsedObject::kRemove;
    u32 at = u32(position) + 1;
    Token* next = tokenAt(tokens, at);
    if (next == nullptr) {
        return -1;
    }
    if (next->getId() == TOKEN_ALL_LOGICAL_DRIVE) {
        // Stores one marker entry in place of a list of numbers.
        ldList.addAll(ALL_LOGICAL_DRIVES);
        next->setProcessed(1);
        return 0;
    }
    // Without a logical-drive option next, the mode is set, the list stays as it was and the token
    // is left unprocessed.
    if (next->getId() != TOKEN_LOGICAL_DRIVE) {
        return 0;
    }
    next->setProcessed(1);
    // The index moves on before each read. With the action word at position 3 and two numbers, the
    // option is at 4, the numbers are read at 5 and 6, and the loop ends at 7 on another kind of
    // token or the end of the list.
    for (Token* number = tokenAt(tokens, ++at); number != nullptr && number->getId() == TOKEN_NUMBER;
         number = tokenAt(tokens, ++at)) {
        TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
        // A number that does not fit a byte would name another virtual drive.
        if (value == nullptr || value->getValue() < 0 || value->getValue() > i32(CfgParser::kLargestByte)) {
            return -1;
        }
        ldList.add(u8(value->getValue()));
        number->setProcessed(1);
    }
    return 0;
}

ArrayList<ParsedObject*>* CfgSSCDParser::parse(List<Token*>* tokens) {
    // The template check comes first and short-circuits, so no handler runs and no field changes
    // when it refuses the line.
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    // No handler here sets this value, so the objects built below carry 0.
    const u8 enablePi = 0;
    return buildPerAdapter<CfgSSCDAddParsedObject>(static_cast<List<EnclSlotId*>*>(pdList), name.c_str(),
                                                   enablePi, raidLevel, writePolicy, mode, &ldList);
}

ArrayList<unsigned short>* CfgSSCDParser::getTokens() {
    return newIdList({TOKEN_CFGVELOTIERADD, TOKEN_VELOTIER}, 2);
}

static ParserFactoryRegistration<CfgSSCDParser> registration;
