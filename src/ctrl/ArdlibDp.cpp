// The storage-library data provider: binds the library entry and turns parameters into packets.
#include "ctrl/ArdlibDp.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "core/StrayText.h"
#include "core/TableLookup.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcdbZedDpParams.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/StpZedDpParams.h"
#include "ctrl/System.h"
#include "ctrl/ZedDpErrors.h"
#include "wire/FwFrames.h"
#include "wire/FwOpcodes.h"
#include "wire/FwPackets.h"

namespace {

struct ScsiStatusRow {
    u8 status;
    const char* line;
};
const ScsiStatusRow kScsiStatusRows[] = {
#include "ctrl/tables/ScsiStatusLines.def"
};

u32 address(const void* p) {
    return u32(reinterpret_cast<uintptr_t>(p));
}

// dynamic_cast<To*>; an object of exactly the class Usual (what nearly every command sends) is
// recognised by its type alone, without the search of the class tree.
template <typename To, typename Usual, typename From> To* castTo(From* object) {
    if (object != nullptr && typeid(*object) == typeid(Usual)) {
        return static_cast<Usual*>(object);
    }
    return dynamic_cast<To*>(object);
}

// Opcode and mailbox of the parameters that carry a DCMD-layout frame.
bool dcmdFields(DpParams* params, u32& opcode, u32 mbox[3]) {
    MailboxZedDpParams* d = castTo<MailboxZedDpParams, DcmdZedDpParams>(params);
    if (!d) {
        return false;
    }
    opcode = d->getOpcode();
    mbox[0] = d->getMbox0();
    mbox[1] = d->getMbox1();
    mbox[2] = d->getMbox2();
    return true;
}

// The descriptor of a DCMD or driver command: only copies of the mailbox words go to the library.
bool buildDescriptor(ZedDpParams* params, wire::FwCmdBlock& desc) {
    memset(&desc, 0, sizeof desc);
    if (!dcmdFields(params, desc.opcode, desc.mbox)) {
        return false;
    }
    desc.dataLength = params->getDataLength();
    desc.commandWord = params->getCommandWord();
    desc.direction = wire::directionOfFlags(params->getFlags());
    desc.dataAddress = address(params->getBuffer());
    return true;
}

// Library id of the controller the parameters were sent to; false without one.
bool libraryIdOf(DpParams* params, u32& id) {
    ArCtrlId* ctrl = castTo<ArCtrlId, ArCtrlId>(params->getController());
    if (!ctrl) {
        return false;
    }
    id = ctrl->getLibraryId();
    return true;
}

} // namespace

std::string scsiStatusLine(u8 status) {
    if (status == 0) {
        return "";
    }
    if (const ScsiStatusRow* row = findRow(kScsiStatusRows, &ScsiStatusRow::status, status)) {
        return std::string(row->line) + "\n";
    }
    char text[96];
    snprintf(text, sizeof text, "Returned SCSI status for the command : 0x%X (Not Defined)\n", status);
    return text;
}

ArdlibDp::ArdlibDp(const std::string& libraryName, const std::string& entryName)
    : handle(nullptr), entry(nullptr) {
    System* sys = System::getInstance();
    if (!sys) {
        return;
    }
    handle = sys->loadLibrary(libraryName);
    if (!handle) {
        return;
    }
    entry = reinterpret_cast<wire::ProcessLibCommandFn>(sys->getSymbol(handle, entryName));
    if (!entry) {
        return;
    }
    u8 init[wire::kInitBlockSize];
    memset(init, 0, sizeof init);
    sendLibPacket(wire::kPktTypeLibrary, wire::kPktCmdInit, 0, init, sizeof init);
}

ArdlibDp::~ArdlibDp() {
    if (handle) {
        System::getInstance()->unloadLibrary(handle);
    }
}

int ArdlibDp::callLibrary(wire::LibPacket* packet) {
    if (!entry) {
        return wire::kLibStatusNotBound;
    }
    return entry(packet);
}

int ArdlibDp::sendLibPacket(u8 type, u8 command, u32 controllerId, void* data, u32 length) {
    wire::LibPacket packet;
    memset(&packet, 0, sizeof packet);
    packet.type = type;
    packet.command = command;
    packet.controllerId = controllerId;
    packet.dataLength = length;
    packet.dataAddress = address(data);
    return callLibrary(&packet);
}

int ArdlibDp::record(int status) {
    if (errors) {
        errors->set(u32(status));
    }
    return status;
}

int ArdlibDp::sendDcmd(DpParams* params) {
    return params ? record(sendFrame(params)) : -1;
}
int ArdlibDp::sendDcdb(DpParams* params) {
    return params ? record(sendFrame(params)) : -1;
}
int ArdlibDp::sendStp(DpParams* params) {
    return params ? record(sendFrame(params)) : -1;
}
int ArdlibDp::sendDriverCommand(DpParams* params) {
    return params ? record(sendDriverFrame(params)) : -1;
}

// Sends the frame parameters by the route, to the library id of their controller.
int ArdlibDp::sendResolved(DpParams* params, Route route) {
    ZedDpParams* zp = castTo<ZedDpParams, DcmdZedDpParams>(params);
    if (!zp) {
        return -1;
    }
    u32 libraryId = 0;
    if (!libraryIdOf(zp, libraryId)) {
        return wire::kLibStatusNotBound;
    }
    return (this->*route)(zp, libraryId);
}

int ArdlibDp::sendFrame(DpParams* params) {
    return sendResolved(params, &ArdlibDp::sendByFrameKind);
}

int ArdlibDp::sendDriverFrame(DpParams* params) {
    return sendResolved(params, &ArdlibDp::sendDescriptor);
}

int ArdlibDp::sendByFrameKind(ZedDpParams* zp, u32 libraryId) {
    ZedFrame* frame = zp->getFrame();
    if (!frame) {
        return -1;
    }
    switch (frame->getAddress()[0]) {
    case wire::kFrameCmdDcmd:
        return sendDescriptor(zp, libraryId);
    case wire::kFrameCmdPdScsi:
        return sendScsi(zp, libraryId);
    case wire::kFrameCmdStp:
        return sendSata(zp, libraryId);
    default:
        // A virtual-drive SCSI frame has no packet form; it must not go out as an empty packet.
        return -1;
    }
}

int ArdlibDp::sendDescriptor(ZedDpParams* zp, u32 libraryId) {
    wire::FwCmdBlock desc;
    if (!buildDescriptor(zp, desc)) {
        return -1;
    }
    return sendLibPacket(wire::kPktTypeFirmware, wire::kPktCmdFirmware, libraryId, &desc, sizeof desc);
}

int ArdlibDp::sendScsi(ZedDpParams* zp, u32 libraryId) {
    DcdbZedDpParams* dp = dynamic_cast<DcdbZedDpParams*>(zp);
    u32 length = zp->getDataLength();
    if (!dp || length > 0xFFFFFFFFu - wire::kScsiDataOffset) {
        return -1;
    }
    u32 blockLength = length + wire::kScsiDataOffset;
    u8* block = new u8[blockLength];
    if (!block) {
        return -1;
    }
    memset(block, 0, blockLength);
    u8* buffer = static_cast<u8*>(zp->getBuffer());
    const wire::DcdbFrame* frame = reinterpret_cast<const wire::DcdbFrame*>(zp->getFrame()->getAddress());
    wire::ScsiPassThruBlock* h = reinterpret_cast<wire::ScsiPassThruBlock*>(block);
    h->targetId = frame->targetId;
    h->one = 1;
    h->lun = frame->lun;
    h->direction = wire::directionOfFlags(zp->getFlags());
    h->timeout = zp->getTimeout();
    h->cdbLength = dp->getCdbLength();
    memcpy(h->cdb, frame->cdb, h->cdbLength);
    h->dataLength = length;
    if ((h->direction & wire::kDirToDevice) && buffer) {
        memcpy(block + wire::kScsiDataOffset, buffer, length);
    }
    wire::LibPacket packet;
    memset(&packet, 0, sizeof packet);
    packet.type = wire::kPktTypeFirmware;
    packet.command = wire::kPktCmdScsi;
    packet.controllerId = libraryId;
    packet.targetId = h->targetId;
    packet.dataLength = blockLength;
    packet.dataAddress = address(block);
    int status = callLibrary(&packet);
    if (h->scsiStatus != 0) {
        printStrayText("%s", scsiStatusLine(h->scsiStatus).c_str()); // status 0 has no line
    }
    // The data area comes back whatever the status and the direction.
    if (buffer) {
        memcpy(buffer, block + wire::kScsiDataOffset, length);
    }
    delete[] block;
    return status;
}

int ArdlibDp::sendSata(ZedDpParams* zp, u32 libraryId) {
    StpZedDpParams* sp = dynamic_cast<StpZedDpParams*>(zp);
    if (!sp) {
        return -1;
    }
    wire::SataPassThruBlock* b = new wire::SataPassThruBlock;
    if (!b) {
        return -1;
    }
    memset(b, 0, sizeof *b);
    b->targetId = sp->getTargetId();
    b->two = 2;
    b->ten = 10;
    b->passThruWord = sp->getPassThruWord();
    // Always IDENTIFY DEVICE, whatever FIS the parameters hold.
    b->commandFis[0] = wire::kFisTypeRegH2D;
    b->commandFis[1] = wire::kFisCommandBit;
    b->commandFis[2] = kAtaIdentifyDevice;
    b->responseFisLength = sp->getFisLength();
    b->dataLength = sp->getDataLength();
    int status = sendLibPacket(wire::kPktTypeFirmware, wire::kPktCmdSata, libraryId, b, sizeof *b);
    u8* buffer = static_cast<u8*>(sp->getBuffer());
    if (status == 0 && buffer) {
        // The copy never reads past the block's reply area.
        u32 from = sp->getFisLength();
        u32 room = wire::kSataReplyAreaLength - from;
        memcpy(buffer, b->reply + from, b->dataLength < room ? b->dataLength : room);
    }
    delete b;
    return status;
}

ArdlibZedDp* ArdlibZedDp::instance = nullptr;

ArdlibZedDp::ArdlibZedDp() : ArdlibDp("ardlib", "ProcessLibCommand") {}

ArdlibZedDp* ArdlibZedDp::getInstance() {
    if (!instance) {
        instance = new ArdlibZedDp;
    }
    return instance;
}

void ArdlibZedDp::release() {
    delete instance;
    instance = nullptr;
}
