// The controller flash sequence both flash commands run: a close that ends any download left open, the
// open with the image's size, the image in chunks at their byte offsets with the progress, and the flash;
// a failure after the open is followed by a close. The console texts go through the command's printer.
#pragma once

#include <functional>

#include "core/Types.h"

class Adapter;
class FileHandle;

struct FlashOutcome {
    enum Step {
        kDone,      // flashed
        kOpen,      // the open failed (nothing to close)
        kChunk,     // a chunk was not accepted
        kReadError, // the image file could not be read to its size
        kFlash,     // the flash failed
    } failedAt = kDone;
    int status = 0;      // the failing firmware status; -1 for a read error
    int closeStatus = 0; // the close after a failure
};

// A numbered message printer: printMessage or printStrayMessage.
using MessagePrinter = void (*)(u32 id, ...);

// Runs the sequence over the open image file of imageSize bytes. progress(percent) runs when the shown
// percentage grows (by 5 at most per chunk); the printer shows the end of the download, a read error, the
// start of the flash and its failure.
FlashOutcome runFlashSequence(Adapter* adapter, FileHandle* file, u32 imageSize, MessagePrinter print,
                              const std::function<void(u32 percent)>& progress);
