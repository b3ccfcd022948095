// Sends a firmware file to a drive or an enclosure device through its controller: the announcement
// to the controller (asked again while another microcode update runs), the controller information
// check, then the file in WRITE BUFFER commands, or in one ATA DOWNLOAD MICROCODE for a SATA drive,
// through the SCSI pass-through. The callers print their own texts from the result.
#pragma once

#include <functional>
#include <string>

#include "core/Types.h"

class Controller;

// The download modes: the whole file in one transfer, or in chunks with offsets.
enum : u8 { kFwModeWhole = 5, kFwModeChunked = 7 };
// Interface type of a drive that takes the ATA form.
constexpr u8 kFwInterfaceSata = 3;
constexpr u8 kFwPrepareAttempts = 7;
constexpr u32 kFwBusyWaitSeconds = 30;
// Most download commands one prepare can announce (its count is one byte).
constexpr u32 kFwMaxCommands = 255;

struct FwDownloadPlan {
    std::string fileName;
    u8 mode = kFwModeChunked;
    bool forceActivate = false;   // chunks with deferred activation, then the activation command
    bool checkController = true;  // read the controller information after the prepare
    bool wholeFallback = true;    // a failed chunked download is tried once more in one transfer
};

struct FwDownloadDevice {
    u16 deviceId = 0;
    u8 interfaceType = 0;
    bool bridge = false; // behind a SAS-SATA bridge: the chunks carry bufferId
    u8 bufferId = 0;
};

// Where a download stopped.
enum class FwDownloadStep : u8 {
    Done,
    NoProvider,     // no data provider: -1
    DeviceId,       // above 255, which the one-byte frame target cannot name: -1
    FileOpen,       // the file cannot be opened or sized: -1
    FileSize,       // empty, 16 MiB or more, over 255 commands, or an ATA size not a multiple of 512: -1
    PrepareAnswer,  // a prepare answer of FwDownloadAnswers.def: the answer
    PrepareBusy,    // the seventh busy answer: the answer
    PrepareFailed,  // any other prepare answer: -1
    ControllerInfo, // the controller information read failed: its status
    FileRead,       // a read gave no byte before the end of the file: -1
    Transfer,       // a device command failed: its status
};

struct FwDownloadResult {
    int status;
    FwDownloadStep step;
    int answer; // the prepare's last answer (0 before any)
};

struct FwPrepareAnswer {
    int answer;
    const char* legacyText;
    const char* objectText;
};
// The row of a prepare answer, or null.
const FwPrepareAnswer* findFwPrepareAnswer(int answer);

class FwDownloadObserver {
public:
    virtual ~FwDownloadObserver() {}
    // Before each wait after a busy answer to the prepare.
    virtual void prepareBusy() {}
    // The prepare was taken.
    virtual void prepared() {}
    // Before each command to the device.
    virtual void sending(u32 length, const u8* cdb) {
        (void)length;
        (void)cdb;
    }
};

class DeviceFwDownload {
public:
    DeviceFwDownload(Controller* controller, const FwDownloadPlan& plan, FwDownloadObserver* observer = nullptr);

    FwDownloadResult run(const FwDownloadDevice& device);

    // The commands the prepare announces: 0, or -1 for a size the download cannot carry.
    static int commandCount(u32 size, u8 mode, bool forceActivate, u8 interfaceType, u32* count);

    // The wait between busy answers, in seconds: defaultWait when the download is made.
    std::function<void(u32)> wait;
    // System::sleepSeconds; a test may put a wait of its own.
    static std::function<void(u32)> defaultWait;

private:
    FwDownloadResult prepare(const FwDownloadDevice& device, u32 size, u32 count);
    FwDownloadResult sendChunks(const FwDownloadDevice& device, u32 size);
    FwDownloadResult sendWhole(const FwDownloadDevice& device, u32 size);
    int send(const FwDownloadDevice& device, const u8* cdb, u8 cdbLength, void* data, u32 length);

    Controller* controller;
    FwDownloadPlan plan;
    FwDownloadObserver* observer;
};
