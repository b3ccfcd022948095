// -AdpBootDrive: one parsed object per adapter entry, each owning its own copy of the drive list.
#include "parsers/controller/AdpBootDriveParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "parsers/ParserUtil.h"
#include "parsers/SharedPdList.h"

// Parses the boot-drive command, where the target is either a logical drive or one physical drive.
// The base class gathers logical drives in ldList, while the handlers here store the action and
// the physical drive. parse builds the objects first and then sets the logical drive on them, as
// their constructor does not take one. Parser and objects free their own drive lists.
AdpBootDriveParsedObject::AdpBootDriveParsedObject(u16 commandId, List<EnclSlotId*>* pdList, u16 action,
                                                   u8 adapter)
    : ParsedObject(commandId, adapter), action(action), ld(NO_LD), pdList(copyEnclSlotList(pdList)) {}

AdpBootDriveParsedObject::~AdpBootDriveParsedObject() {
    deleteEnclSlotList(pdList);
}

// The constructor starts with NO_LD, so the logical drive has to be carried over separately or the
// clone would lose it.
ParsedObject* AdpBootDriveParsedObject::clone() {
    AdpBootDriveParsedObject* copy =
        new AdpBootDriveParsedObject(getCommandId(), pdList, action, getAdapter());
    if (copy) {
        copy->setLd(ld);
    }
    return copy;
}

AdpBootDriveParser::AdpBootDriveParser(u16 commandId)
    : LdObjectsParser(commandId), pdList(nullptr), action(TOKEN_GET) {
    registerMember(TOKEN_ADPBOOTDRV, this, &AdpBootDriveParser::handleBootCommandWord);
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &AdpBootDriveParser::handleDriveList);
    registerMember(TOKEN_PHYSDRV, this, &AdpBootDriveParser::handlePhysDrv);
    registerMember(TOKEN_SET, this, &AdpBootDriveParser::handleAction);
    registerMember(TOKEN_UNSET, this, &AdpBootDriveParser::handleAction);
    registerMember(TOKEN_GET, this, &AdpBootDriveParser::handleAction);
}

AdpBootDriveParser::~AdpBootDriveParser() {
    deleteEnclSlotList(pdList);
}

int AdpBootDriveParser::handleBootCommandWord(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_ADPBOOTDRV);
}

int AdpBootDriveParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}

// Stores the token id itself as the action; a missing or different token returns -1 and leaves the
// earlier action in place.
int AdpBootDriveParser::handleAction(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    u16 id = token ? token->getId() : 0;
    if (id != TOKEN_SET && id != TOKEN_UNSET && id != TOKEN_GET) {
        return -1;
    }
    action = id;
    token->setProcessed(1);
    return 0;
}

int AdpBootDriveParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    TokenValueStr* value = token && token->getId() == TOKEN_CHANNEL_TARGET_LIST
                               ? dynamic_cast<TokenValueStr*>(token->getValue())
                               : nullptr;
    if (value == nullptr) {
        return -1;
    }
    // Frees the list of an earlier drive option before the pointer is overwritten, which would
    // otherwise leak it.
    deleteEnclSlotList(pdList);
    pdList = ParserUtil::parsePdList(value->getString().c_str());
    // Exactly one drive can be the boot drive.
    if (pdList == nullptr || pdList->size() != 1) {
        return -1;
    }
    token->setProcessed(1);
    return 0;
}

ArrayList<ParsedObject*>* AdpBootDriveParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    ArrayList<ParsedObject*>* objects = buildPerAdapter<AdpBootDriveParsedObject>(pdList, action);
    // The loop is skipped when no objects were built or no logical drive was given, which leaves
    // NO_LD. Only the first entry counts: a list of 3 and 5 sets 3.
    for (u32 i = 0; objects && ldList.size() > 0 && i < objects->size(); ++i) {
        static_cast<AdpBootDriveParsedObject*>(objects->get(i))->setLd(ldList.get(0));
    }
    return objects;
}

static ParserFactoryRegistration<AdpBootDriveParser> registration;
