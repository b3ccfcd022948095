// The controller flash sequence both flash commands run: a close that ends any download left open.
#include "CpMgmt/CmdPro/firmware/FlashSequence.h"

#include <vector>

#include "core/FileIO.h"
#include "core/Messages.h"
#include "raid/Adapter.h"
#include "wire/FwOpcodes.h"

namespace {

const u32 kProgressStep = 5;

FlashOutcome failed(Adapter* adapter, FlashOutcome::Step step, int status) {
    FlashOutcome outcome;
    outcome.failedAt = step;
    outcome.status = status;
    outcome.closeStatus = adapter->closeFlashDownload();
    return outcome;
}

} // namespace

FlashOutcome runFlashSequence(Adapter* adapter, FileHandle* file, u32 imageSize, MessagePrinter print,
                              const std::function<void(u32 percent)>& progress) {
    FileIO* io = FileIO::getInstance();
    adapter->closeFlashDownload();
    FlashOutcome outcome;
    outcome.status = adapter->openFlashDownload(imageSize);
    if (outcome.status != 0) {
        outcome.failedAt = FlashOutcome::kOpen;
        return outcome;
    }
    std::vector<u8> chunk(kLenFlashChunk);
    io->seek(file, 0, FileIO::SEEK_FROM_START);
    u32 percent = 0;
    // Never more than the open announced; a file that ends early cannot be flashed.
    for (u32 sent = 0; sent < imageSize;) {
        const u32 want = imageSize - sent < kLenFlashChunk ? imageSize - sent : kLenFlashChunk;
        const u32 got = u32(io->read(chunk.data(), 1, want, file));
        if (got == 0 || (got < want && io->error(file) != 0)) {
            print(MSG_TEXT, "\nFile Read Error!!!!!!\n");
            print(MSG_FLASH_DOWNLOAD_FAILED);
            return failed(adapter, FlashOutcome::kReadError, -1);
        }
        const int status = adapter->writeFlashChunk(sent, chunk.data(), got);
        if (status != 0) {
            return failed(adapter, FlashOutcome::kChunk, status);
        }
        sent += got;
        if (u64(percent + kProgressStep) * imageSize / 100 < sent) {
            percent += kProgressStep;
            progress(percent);
        }
    }
    print(MSG_TEXT, "\rDownload Completed.     \n");
    print(MSG_FLASHING_IMAGE);
    outcome.status = adapter->flashDownloadedImage();
    if (outcome.status != 0) {
        print(MSG_FLASH_FAILED);
        return failed(adapter, FlashOutcome::kFlash, outcome.status);
    }
    return outcome;
}
