// Sends a firmware file to a drive or an enclosure device through its controller.
#include "fwdata/firmware/DeviceFwDownload.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/FileIO.h"
#include "ctrl/DataProvider.h"
#include "ctrl/System.h"
#include "fwdata/DriveScsi.h"
#include "fwdata/firmware/FirmwareImage.h"
#include "fwdata/FwRead.h"
#include "wire/blocks/FwDownloadBlocks.h"

namespace {

const FwPrepareAnswer kPrepareAnswers[] = {
#define FW_PREPARE_ANSWER(answer, legacyText, objectText) {answer, legacyText, objectText},
#include "fwdata/firmware/FwDownloadAnswers.def"
#undef FW_PREPARE_ANSWER
};

const u32 kSenseLength = 32;

// Reads until length bytes are in or a read gives none: the count read.
u32 readUpTo(FileHandle* file, u8* buffer, u32 length) {
    FileIO* io = FileIO::getInstance();
    u32 done = 0;
    while (done < length) {
        size_t n = io->read(buffer + done, 1, length - done, file);
        if (n == 0) {
            break;
        }
        done += u32(n);
    }
    return done;
}

FwDownloadResult result(int status, FwDownloadStep step, int answer = 0) {
    return FwDownloadResult{status, step, answer};
}

void writeBufferCdb(u8* cdb, u8 mode, u8 bufferId, u32 offset, u32 length) {
    cdb[0] = kCdbWriteBuffer;
    cdb[kWbModeByte] = mode;
    cdb[kWbBufferIdByte] = bufferId;
    putCdb24(cdb + kWbOffsetByte, offset);
    putCdb24(cdb + kWbLengthByte, length);
}

void ataMicrocodeCdb(u8* cdb, u32 length) {
    const u32 blocks = length / kAtaBlockLength;
    cdb[0] = kCdbAtaPassThru12;
    cdb[1] = kAtaProtocolPioOut;
    cdb[2] = kAtaTransferToDevice;
    cdb[kAtaFeatureByte] = kAtaMicrocodeSave;
    cdb[kAtaBlocksLowByte] = u8(blocks);
    cdb[kAtaBlocksHighByte] = u8(blocks >> 8);
    cdb[8] = kAtaDevice;
    cdb[kAtaCommandByte] = kAtaDownloadMicrocode;
}

} // namespace

const FwPrepareAnswer* findFwPrepareAnswer(int answer) {
    for (const FwPrepareAnswer& row : kPrepareAnswers) {
        if (row.answer == answer) {
            return &row;
        }
    }
    return nullptr;
}

std::function<void(u32)> DeviceFwDownload::defaultWait = [](u32 seconds) {
    System::getInstance()->sleepSeconds(seconds);
};

DeviceFwDownload::DeviceFwDownload(Controller* controller, const FwDownloadPlan& plan, FwDownloadObserver* observer)
    : wait(defaultWait), controller(controller), plan(plan), observer(observer) {}

int DeviceFwDownload::commandCount(u32 size, u8 mode, bool forceActivate, u8 interfaceType, u32* count) {
    if (size == 0 || size > kFwMaxImageSize) {
        return -1;
    }
    if (interfaceType == kFwInterfaceSata) {
        // ATA DOWNLOAD MICROCODE has no offset: the whole file goes in one command of whole blocks.
        *count = 1;
        return size % kAtaBlockLength == 0 ? 0 : -1;
    }
    if (mode != kFwModeChunked) {
        *count = 1;
        return 0;
    }
    *count = (size + kFwChunkLength - 1) / kFwChunkLength + (forceActivate ? 1 : 0);
    return *count <= kFwMaxCommands ? 0 : -1;
}

FwDownloadResult DeviceFwDownload::run(const FwDownloadDevice& device) {
    if (DataProvider::getInstance(0) == nullptr || controller == nullptr) {
        return result(-1, FwDownloadStep::NoProvider);
    }
    if (device.deviceId > 0xFF) {
        return result(-1, FwDownloadStep::DeviceId);
    }
    const i64 fileSize = fwimage::getImageFileSize(plan.fileName);
    if (fileSize < 0) {
        return result(-1, FwDownloadStep::FileOpen);
    }
    // A size past 32 bits is refused whole, as one past the largest image is, never cut down.
    const u32 size = fileSize > i64(kFwMaxImageSize) ? u32(kFwMaxImageSize) + 1 : u32(fileSize);
    u32 count = 0;
    if (commandCount(size, plan.mode, plan.forceActivate, device.interfaceType, &count) != 0) {
        return result(-1, FwDownloadStep::FileSize);
    }
    FwDownloadResult prepared = prepare(device, size, count);
    if (prepared.step != FwDownloadStep::Done) {
        return prepared;
    }
    if (plan.checkController) {
        std::vector<u8> info(kLenCtrlInfo);
        int status = dcmdRead(controller, kOpCtrlInfoRead, 0, info.data(), kLenCtrlInfo);
        if (status != 0) {
            return result(status, FwDownloadStep::ControllerInfo);
        }
    }
    if (device.interfaceType == kFwInterfaceSata || plan.mode != kFwModeChunked) {
        return sendWhole(device, size);
    }
    FwDownloadResult sent = sendChunks(device, size);
    if (sent.step != FwDownloadStep::Done && plan.wholeFallback && !plan.forceActivate) {
        return sendWhole(device, size);
    }
    return sent;
}

FwDownloadResult DeviceFwDownload::prepare(const FwDownloadDevice& device, u32 size, u32 count) {
    FwDownloadPrepareBlock descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.commandCount = u8(count);
    descriptor.imageSize = size;
    int answer = 0;
    for (u8 attempt = 0; attempt < kFwPrepareAttempts; ++attempt) {
        answer = dcmdSend(controller, kOpDeviceDescriptorWrite, device.deviceId, &descriptor, sizeof descriptor);
        if (answer == 0) {
            if (observer) {
                observer->prepared();
            }
            return result(0, FwDownloadStep::Done);
        }
        if (answer != kFwStatusUpdateInProgress) {
            if (findFwPrepareAnswer(answer) != nullptr) {
                return result(answer, FwDownloadStep::PrepareAnswer, answer);
            }
            return result(-1, FwDownloadStep::PrepareFailed, answer);
        }
        if (observer) {
            observer->prepareBusy();
        }
        wait(kFwBusyWaitSeconds);
    }
    return result(answer, FwDownloadStep::PrepareBusy, answer);
}

FwDownloadResult DeviceFwDownload::sendChunks(const FwDownloadDevice& device, u32 size) {
    fwimage::ImageFile file(plan.fileName);
    if (file.handle() == nullptr) {
        return result(-1, FwDownloadStep::FileOpen);
    }
    const u8 mode = plan.forceActivate ? kWriteBufferDeferred : kWriteBufferChunk;
    const u8 bufferId = device.bridge ? device.bufferId : 0;
    std::vector<u8> chunk(kFwChunkLength);
    for (u32 offset = 0; offset < size;) {
        const u32 want = size - offset < kFwChunkLength ? size - offset : kFwChunkLength;
        std::fill(chunk.begin(), chunk.end(), 0);
        const u32 got = readUpTo(file.handle(), chunk.data(), want);
        if (got == 0) {
            return result(-1, FwDownloadStep::FileRead);
        }
        u8 cdb[kWriteBufferCdbLength] = {};
        writeBufferCdb(cdb, mode, bufferId, offset, got);
        int status = send(device, cdb, sizeof cdb, chunk.data(), got);
        if (status != 0) {
            return result(status, FwDownloadStep::Transfer);
        }
        offset += got;
    }
    if (plan.forceActivate) {
        u8 cdb[kWriteBufferCdbLength] = {kCdbWriteBuffer, kWriteBufferActivate};
        int status = send(device, cdb, sizeof cdb, nullptr, 0);
        if (status != 0) {
            return result(status, FwDownloadStep::Transfer);
        }
    }
    return result(0, FwDownloadStep::Done);
}

FwDownloadResult DeviceFwDownload::sendWhole(const FwDownloadDevice& device, u32 size) {
    fwimage::ImageFile file(plan.fileName);
    if (file.handle() == nullptr) {
        return result(-1, FwDownloadStep::FileOpen);
    }
    std::vector<u8> image(size, 0);
    if (readUpTo(file.handle(), image.data(), size) != size) {
        return result(-1, FwDownloadStep::FileRead);
    }
    int status = 0;
    if (device.interfaceType == kFwInterfaceSata) {
        u8 cdb[kAtaPassThruCdbLength] = {};
        ataMicrocodeCdb(cdb, size);
        status = send(device, cdb, sizeof cdb, image.data(), size);
    } else {
        u8 cdb[kWriteBufferWholeCdbLength] = {};
        writeBufferCdb(cdb, kWriteBufferWhole, 0, 0, size);
        status = send(device, cdb, sizeof cdb, image.data(), size);
    }
    return status != 0 ? result(status, FwDownloadStep::Transfer) : result(0, FwDownloadStep::Done);
}

int DeviceFwDownload::send(const FwDownloadDevice& device, const u8* cdb, u8 cdbLength, void* data, u32 length) {
    if (observer) {
        observer->sending(length, cdb);
    }
    u8 sense[kSenseLength] = {};
    return sendScsiData(controller, device.deviceId, cdb, cdbLength, data, length, sense);
}
