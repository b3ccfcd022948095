// -PdFwDownload: one PdFwDownloadPo per adapter entry, all sharing one target list.
#include "parsers/firmware/PdFwDownloadParser.h"

#include "cmdline/ParserFactory.h"
#include "core/FwFileName.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/ParserUtil.h"

namespace {

const u32 kModeWhole = 5;
const u32 kModeChunked = 7;
const u32 kMaxDeviceId = 0xFFFF;

} // namespace

PdFwDownloadParser::PdFwDownloadParser(u16 commandId)
    : SharedPdListParser(commandId), options{0, 0, 0, 0, kModeChunked} {
    registerMember(TOKEN_SATA_BRIDGE, this, &PdFwDownloadParser::handleSataBridge);
    registerHandler(TOKEN_FILE, makeFunctor((ParserHandler*)nullptr, &ParserUtil::handleFile));
    registerMember(TOKEN_OFFLINE, this, &PdFwDownloadParser::handleOffline);
    registerMember(TOKEN_FORCEACTIVATE, this, &PdFwDownloadParser::handleForceActivate);
    registerMember(TOKEN_ENCDEVID, this, &PdFwDownloadParser::handleEncdevId);
    registerMember(TOKEN_ENCDEVID_LIST, this, &PdFwDownloadParser::handleEncdevIdList);
    registerMember(TOKEN_MODE, this, &PdFwDownloadParser::handleMode);
    registerMember(TOKEN_NUMBER, this, &PdFwDownloadParser::handleModeValue);
}

int PdFwDownloadParser::setFlag(List<Token*>* tokens, unsigned char position, u16 id, u8* flag) {
    if (consumeToken(tokens, position, id) != 0) {
        return -1;
    }
    *flag = 1;
    return 0;
}

int PdFwDownloadParser::handleSataBridge(List<Token*>* tokens, unsigned char position) {
    return setFlag(tokens, position, TOKEN_SATA_BRIDGE, &options.sataBridge);
}

int PdFwDownloadParser::handleOffline(List<Token*>* tokens, unsigned char position) {
    return setFlag(tokens, position, TOKEN_OFFLINE, &options.offline);
}

int PdFwDownloadParser::handleForceActivate(List<Token*>* tokens, unsigned char position) {
    return setFlag(tokens, position, TOKEN_FORCEACTIVATE, &options.forceActivate);
}

int PdFwDownloadParser::handleEncdevId(List<Token*>* tokens, unsigned char position) {
    return setFlag(tokens, position, TOKEN_ENCDEVID, &options.encdevId);
}

int PdFwDownloadParser::handleEncdevIdList(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    TokenValueStr* value = token ? dynamic_cast<TokenValueStr*>(token->getValue()) : nullptr;
    if (value == nullptr) {
        return -1;
    }
    ArrayList<EnclSlotId*>* list = parseEncdevIdList(value->getString().c_str());
    if (list == nullptr) {
        return -1;
    }
    replaceDriveList(list);
    token->setProcessed(1);
    return 0;
}

int PdFwDownloadParser::handleMode(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_MODE);
}

int PdFwDownloadParser::handleModeValue(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    TokenValueInt* value = token ? dynamic_cast<TokenValueInt*>(token->getValue()) : nullptr;
    if (value == nullptr) {
        return -1;
    }
    const i32 mode = value->getValue();
    if (mode != i32(kModeWhole) && mode != i32(kModeChunked)) {
        printMessage(MSG_TEXT, "Unsupported mode \n");
        return -1;
    }
    options.mode = u32(mode);
    token->setProcessed(1);
    return 0;
}

ArrayList<EnclSlotId*>* PdFwDownloadParser::parseEncdevIdList(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    ArrayList<EnclSlotId*>* list = new ArrayList<EnclSlotId*>(4);
    const char* at = text;
    while (list != nullptr && *text != '\0') {
        u32 id = 0;
        for (; *at != '\0' && *at != ','; ++at) {
            if (*at == ' ' || *at == '\t') {
                continue;
            }
            if (*at < '0' || *at > '9' || (id = id * 10 + u32(*at - '0')) > kMaxDeviceId) {
                // Cut to 16 bits the id would name another device.
                deleteEnclSlotList(list);
                return nullptr;
            }
        }
        list->add(new EnclSlotId(u16(id), 0));
        if (*at == '\0') {
            break;
        }
        ++at;
    }
    return list;
}

bool PdFwDownloadParser::checkParsed() {
    if (options.offline != 0) {
        printMessage(MSG_TEXT, "Invalid command.\n");
        return false;
    }
    fileName = ParserUtil::getFileName();
    if (isDeprecatedFwFile(fileName)) {
        printMessage(MSG_TEXT, "This command is deprecated.\n");
        return false;
    }
    return true;
}

ArrayList<ParsedObject*>* PdFwDownloadParser::parse(List<Token*>* tokens) {
    // checkParsed takes the file name once the handlers ran; the objects copy it then.
    return parseSharing<PdFwDownloadPo>(tokens, fileName, options);
}

ArrayList<unsigned short>* PdFwDownloadParser::getTokens() {
    return newIdList({TOKEN_PDFWDOWNLOAD}, 1);
}

static ParserFactoryRegistration<PdFwDownloadParser> registration;
