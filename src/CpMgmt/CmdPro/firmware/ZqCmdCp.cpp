// ZQ: the host-cache and flash-card commands.
#include "CpMgmt/CmdPro/firmware/ZqCmdCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "ctrl/LibRequest.h"
#include "parsers/firmware/TarnCmdParsedObject.h"

namespace {

// The first request of a form: packet type and data length by request class.
const u8 kCacheRequestType = 11;
const u8 kCardRequestType = 0;
const u8 kRequestCommand = 3;
const u32 kCacheDataLength = 414032;
const u32 kCardDataLength = 68;

} // namespace

int ZqCmdCp::process(CpController* unit, ParsedObject* parsed) {
    TarnCmdParsedObject* po = parsedAs<TarnCmdParsedObject>(parsed);
    if (!po) {
        return -1;
    }
    const bool card = po->getCommandClass() == TarnCmdParsedObject::CLASS_CARD;
    // No provider carries the packet, so nothing that would follow a successful request runs.
    sendPreparedLibRequest(unit ? unit->getController() : nullptr, card ? kCardRequestType : kCacheRequestType,
                           kRequestCommand, card ? 0 : po->getIndex(), card ? kCardDataLength : kCacheDataLength);
    printMessage(MSG_INTERNAL_ERROR);
    return -1;
}

ArrayList<unsigned short>* ZqCmdCp::getTokens() {
    return newIdList({TOKEN_TARN});
}

CommandProcessor* ZqCmdCp::create(unsigned short) {
    return new ZqCmdCp();
}

static CpRegistration<ZqCmdCp> zqCmdCpRegistration;
