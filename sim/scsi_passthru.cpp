// SCSI pass-through answers the drive reports read: ATA PASS-THROUGH(12) carrying IDENTIFY DEVICE
// (SATA drives; the same data as the SATA pass-through), LOG SENSE pages 0x0D (temperature) and
// 0x35 (SAS-SATA bridge versions), and the READ DEFECT DATA(10) header. DOWNLOAD MICROCODE is
// sim/fw_download.cpp's.
//
// Drive members (all optional): temperature (30; the temperature page reads logTemperature when
// given), sataBridge, bridge {fwVersion, bootloaderVersion, cfgVersion}, primaryDefects, grownDefects.
#include <algorithm>
#include <cstring>
#include <string>

#include "fw_download.h"
#include "sim_fields.h"
#include "sim_registry.h"

namespace {

constexpr uint8_t kPageTemperature = 0x0D;
constexpr uint8_t kPageSataBridge = 0x35;
constexpr size_t kBridgePageLength = 158;

uint16_t allocationLength(const sim::ScsiCall& call) {
    return call.cdbLength >= 9 ? uint16_t(call.cdb[7] << 8 | call.cdb[8]) : 0;
}

int replyCut(sim::ScsiCall& call, const uint8_t* block, size_t size) {
    size_t alloc = allocationLength(call);
    call.scsiStatus = 0;
    return call.reply(block, size < alloc ? size : alloc);
}

// Temperature page: parameter 0 the current temperature (byte 9), parameter 1 the reference.
int temperaturePage(sim::ScsiCall& call) {
    uint8_t page[16] = {};
    page[0] = kPageTemperature;
    page[3] = sizeof page - 4;
    page[6] = 0x03;
    page[7] = 2;
    page[9] = uint8_t(sim::num(call.drive, "logTemperature", sim::num(call.drive, "temperature", 30)));
    page[11] = 1;
    page[12] = 0x03;
    page[13] = 2;
    page[15] = 65;
    return replyCut(call, page, sizeof page);
}

// Bridge page: firmware version at 126, boot loader version at 138, configuration version at 150.
int bridgePage(sim::ScsiCall& call) {
    if (!sim::flag(call.drive, "sataBridge", false)) {
        return kFwStatusWrongDevice;
    }
    uint8_t page[kBridgePageLength] = {};
    page[0] = kPageSataBridge;
    page[2] = uint8_t((sizeof page - 4) >> 8);
    page[3] = uint8_t(sizeof page - 4);
    const sim::Json& bridge = sim::list(call.drive, "bridge");
    sim::putText(page + 126, 12, sim::text(bridge, "fwVersion", "1.02"), sim::Pad::Blank);
    sim::putText(page + 138, 12, sim::text(bridge, "bootloaderVersion", "0.31"), sim::Pad::Blank);
    sim::putText(page + 150, 8, sim::text(bridge, "cfgVersion", "7"), sim::Pad::Blank);
    return replyCut(call, page, sizeof page);
}

} // namespace

SIM_SCSI(kCdbLogSense10) {
    uint8_t page = call.cdbLength >= 3 ? (call.cdb[2] & 0x3F) : 0;
    if (page == kPageTemperature) {
        return temperaturePage(call);
    }
    if (page == kPageSataBridge) {
        return bridgePage(call);
    }
    return kFwStatusWrongDevice;
}

// READ DEFECT DATA(10): the 4-byte header only, the list length (8 bytes a defect) of the lists that
// byte 2 asks for: bit 4 `primaryDefects`, bit 3 `grownDefects`.
SIM_SCSI(kCdbReadDefectData10) {
    if (call.cdbLength < 10) {
        return kFwStatusWrongDevice;
    }
    uint64_t defects = 0;
    if (call.cdb[2] & 0x10) {
        defects += sim::num(call.drive, "primaryDefects", 0);
    }
    if (call.cdb[2] & 0x08) {
        defects += sim::num(call.drive, "grownDefects", 0);
    }
    const uint64_t length = std::min<uint64_t>(defects * 8, 0xFFFF);
    uint8_t header[4] = {0, uint8_t(call.cdb[2] & 0x1F), uint8_t(length >> 8), uint8_t(length)};
    return replyCut(call, header, sizeof header);
}

SIM_SCSI(kCdbAtaPassThru12) {
    if (call.cdbLength >= 12 && call.cdb[9] == kAtaDownloadMicrocode) {
        return sim::ataDownloadMicrocode(call);
    }
    if (call.cdbLength < 12 || call.cdb[9] != kAtaIdentifyDevice) {
        return kFwStatusWrongDevice;
    }
    // The SATA pass-through's IDENTIFY handler builds the data.
    const sim::Entry<sim::SataHandler>* identify = sim::findSata(kAtaIdentifyDevice);
    if (identify == nullptr || identify->duplicate) {
        return sim::kStatusNotSupported;
    }
    uint8_t commandFis[20] = {0x27, 0x80, kAtaIdentifyDevice};
    uint8_t responseFis[20] = {};
    sim::SataCall sata{call.machine,       call.ctrl,  call.drive,  uint8_t(call.targetId),
                       kAtaIdentifyDevice, commandFis, responseFis, sizeof responseFis,
                       call.data,          call.length};
    call.scsiStatus = 0;
    return identify->fn(sata);
}
