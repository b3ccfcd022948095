// Packets 6/0 (SCSI pass-through to a drive) and 6/2 (SATA pass-through): the block checks, the
// target lookup, and dispatch by CDB operation code or ATA command.
#include "sim_registry.h"
#include "sim_state.h"
#include "wire/FwPackets.h"
#include "wire/LibPacket.h"

#include <cstring>

namespace sim {

namespace {
// Device-to-host register FIS of a command that completed: ready, no error.
void fillResponseFis(uint8_t* fis, uint32_t length) {
    uint8_t d2h[wire::kFisLength] = {0x34, 0x00, 0x50, 0x00};
    std::memcpy(fis, d2h, length < sizeof d2h ? length : sizeof d2h);
}
} // namespace

SIM_PACKET(wire::kPktTypeFirmware, wire::kPktCmdScsi, 0, true) {
    TraceRecord& rec = call.rec;
    if (call.length < sizeof(wire::ScsiPassThruBlock)) {
        return refuse(rec, "block-shorter-than-header");
    }
    wire::ScsiPassThruBlock h;
    std::memcpy(&h, call.data, sizeof h);
    rec.target = h.targetId;
    rec.length = h.dataLength;
    rec.dir = dirLetter(h.direction);
    rec.scsiStatus = 0;
    rec.keepCdb(h.cdb, h.cdbLength < wire::kMaxCdbLength ? h.cdbLength : wire::kMaxCdbLength);
    rec.faultOpcode = h.cdbLength ? h.cdb[0] : -1;
    if (call.length != h.dataLength + sizeof h) {
        return refuse(rec, "block-length-" + std::to_string(call.length) + "-data-" +
                               std::to_string(h.dataLength));
    }
    if (h.targetId != call.targetId) {
        return refuse(rec, "target-differs-from-packet");
    }
    if (h.one != 1 || h.direction > wire::kDirBoth || h.cdbLength == 0 || h.cdbLength > wire::kMaxCdbLength) {
        return refuse(rec, "bad-header");
    }
    uint8_t* data = h.direction == wire::kDirNone ? nullptr : call.data + sizeof h;
    const Entry<ScsiHandler>* e = findScsi(h.cdb[0]);
    if (e && e->duplicate) {
        return refuse(rec, "duplicate-handler");
    }
    int scsi = 0;
    std::function<int()> run;
    if (e) {
        run = [&]() -> int {
            Json* drive = findDevice(*call.ctrl, h.targetId);
            if (!drive) {
                return kStatusNoDevice;
            }
            ScsiCall sc{State::get().doc(),
                        *call.ctrl,
                        *drive,
                        h.targetId,
                        h.lun,
                        h.cdb,
                        h.cdbLength,
                        Dir(h.direction),
                        data ? h.dataLength : 0,
                        data,
                        0};
            int st = e->fn(sc);
            scsi = sc.scsiStatus;
            return st;
        };
    }
    int status = runHandler(rec, data, data ? h.dataLength : 0, &scsi, run);
    call.data[offsetof(wire::ScsiPassThruBlock, scsiStatus)] = uint8_t(scsi);
    rec.scsiStatus = scsi;
    return status;
}

SIM_PACKET(wire::kPktTypeFirmware, wire::kPktCmdSata, sizeof(wire::SataPassThruBlock), true) {
    TraceRecord& rec = call.rec;
    wire::SataPassThruBlock b;
    std::memcpy(&b, call.data, sizeof b);
    rec.target = b.targetId;
    rec.length = b.dataLength;
    rec.dir = 'F';
    rec.keepCdb(b.commandFis, 3);
    rec.faultOpcode = b.commandFis[2];
    if (b.two != 2 || b.ten != 10 || b.commandFis[0] != wire::kFisTypeRegH2D ||
        !(b.commandFis[1] & wire::kFisCommandBit)) {
        return refuse(rec, "bad-header");
    }
    if (b.responseFisLength > wire::kFisLength ||
        b.dataLength > wire::kSataReplyAreaLength - b.responseFisLength) {
        return refuse(rec, "reply-does-not-fit");
    }
    uint8_t* reply = call.data + offsetof(wire::SataPassThruBlock, reply);
    uint8_t* data = reply + b.responseFisLength;
    const Entry<SataHandler>* e = findSata(b.commandFis[2]);
    if (e && e->duplicate) {
        return refuse(rec, "duplicate-handler");
    }
    std::function<int()> run;
    if (e) {
        run = [&]() -> int {
            Json* drive = findDevice(*call.ctrl, b.targetId);
            if (!drive) {
                return kStatusNoDevice;
            }
            fillResponseFis(reply, b.responseFisLength);
            SataCall sc{State::get().doc(),
                        *call.ctrl,
                        *drive,
                        b.targetId,
                        b.commandFis[2],
                        b.commandFis,
                        reply,
                        b.responseFisLength,
                        data,
                        b.dataLength};
            return e->fn(sc);
        };
    }
    return runHandler(rec, data, b.dataLength, nullptr, run);
}

} // namespace sim
