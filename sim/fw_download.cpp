// Firmware download to a drive or an enclosure device. The prepare (kOpDeviceDescriptorWrite, mailbox
// word 0 the device id) arms the device with the announced size (`fwDownload` on the device); WRITE
// BUFFER then carries the file at contiguous offsets, or whole in mode 5, and ATA DOWNLOAD MICROCODE
// carries it whole to a SATA drive. A command that does not fit the armed download answers CHECK
// CONDITION and changes nothing. A complete download adds 1 to `fwDownloads` and makes
// `fwUpdate.revision`, when given, the device's INQUIRY revision.
#include <string>

#include "fw_download.h"
#include "sim_fields.h"
#include "wire/blocks/FwDownloadBlocks.h"

namespace sim {

namespace {

constexpr uint8_t kScsiCheckCondition = 0x02;

int checkCondition(ScsiCall& call) {
    call.scsiStatus = kScsiCheckCondition;
    return kFwStatusScsiError;
}

int good(ScsiCall& call) {
    call.scsiStatus = 0;
    return kStatusOk;
}

Json* armed(Json& device) {
    auto it = device.find("fwDownload");
    return it == device.end() || !it->is_object() ? nullptr : &*it;
}

int complete(ScsiCall& call) {
    Json& device = call.drive;
    device.erase("fwDownload");
    device["fwDownloads"] = num(device, "fwDownloads", 0) + 1;
    const Json* update = present(device, "fwUpdate");
    if (update != nullptr && present(*update, "revision") != nullptr) {
        member(device, "inquiry")["revision"] = text(*update, "revision", "");
    }
    markDirty();
    return good(call);
}

// A chunk at the next offset; the last one completes a download without deferred activation.
int chunk(ScsiCall& call, Json& arm, bool deferred, uint32_t offset, uint32_t length) {
    const uint64_t size = num(arm, "size", 0);
    const uint64_t received = num(arm, "received", 0);
    const bool started = received != 0;
    if (offset != received || length == 0 || offset + uint64_t(length) > size ||
        (started && flag(arm, "deferred", false) != deferred)) {
        return checkCondition(call);
    }
    arm["received"] = received + length;
    arm["deferred"] = deferred;
    markDirty();
    return received + length == size && !deferred ? complete(call) : good(call);
}

} // namespace

SIM_DCMD(kOpDeviceDescriptorWrite, Dir::ToFw, fixedLength(kLenFwDownloadPrepare)) {
    FwDownloadPrepareBlock prepare{};
    int status = call.request(&prepare, sizeof prepare, sizeof prepare);
    if (status != 0) {
        return status;
    }
    Json* device = findDevice(call.ctrl, call.mboxU16(0));
    if (device == nullptr) {
        return kStatusNoDevice;
    }
    if (prepare.imageSize == 0 || prepare.commandCount == 0) {
        return kStatusInvalidArgs;
    }
    (*device)["fwDownload"] = {{"size", prepare.imageSize},
                               {"commands", prepare.commandCount},
                               {"received", 0},
                               {"deferred", false}};
    markDirty();
    return kStatusOk;
}

SIM_SCSI(kCdbWriteBuffer) {
    Json* arm = armed(call.drive);
    if (arm == nullptr || call.cdbLength < kWriteBufferCdbLength) {
        return checkCondition(call);
    }
    const uint8_t mode = call.cdb[kWbModeByte] & 0x1F;
    const uint32_t offset = cdb24(call.cdb + kWbOffsetByte);
    const uint32_t length = cdb24(call.cdb + kWbLengthByte);
    const bool toDevice = call.dir == Dir::ToFw;
    if (length != call.length || (length != 0 && !toDevice)) {
        return checkCondition(call);
    }
    switch (mode) {
    case kWriteBufferWhole:
        // The whole file at once starts the download over, whatever chunks came before.
        return offset == 0 && length == num(*arm, "size", 0) ? complete(call) : checkCondition(call);
    case kWriteBufferChunk:
    case kWriteBufferDeferred:
        return chunk(call, *arm, mode == kWriteBufferDeferred, offset, length);
    case kWriteBufferActivate:
        return length == 0 && flag(*arm, "deferred", false) && num(*arm, "received", 0) == num(*arm, "size", 0)
                   ? complete(call)
                   : checkCondition(call);
    default:
        return checkCondition(call);
    }
}

int ataDownloadMicrocode(ScsiCall& call) {
    Json* arm = armed(call.drive);
    if (arm == nullptr || driveInterface(call.drive) != kInterfaceSata || call.dir != Dir::ToFw ||
        call.cdb[kAtaFeatureByte] != kAtaMicrocodeSave) {
        return checkCondition(call);
    }
    const uint32_t blocks = uint32_t(call.cdb[kAtaBlocksLowByte]) | uint32_t(call.cdb[kAtaBlocksHighByte]) << 8;
    const uint64_t bytes = uint64_t(blocks) * kAtaBlockLength;
    // No offsets: the file comes in one command.
    if (bytes == 0 || bytes != call.length || bytes != num(*arm, "size", 0)) {
        return checkCondition(call);
    }
    return complete(call);
}

} // namespace sim
