// The storage-library data provider: binds the library entry and turns parameters into packets.
#pragma once

#include <string>

#include "ctrl/ZedDataProvider.h"
#include "wire/LibPacket.h"

class ZedDpParams;

class ArdlibDp : public ZedDataProvider {
public:
    ~ArdlibDp() override;

    int sendDcmd(DpParams* params) override;
    int sendDcdb(DpParams* params) override;
    int sendDriverCommand(DpParams* params) override;
    int sendStp(DpParams* params) override;
    virtual int reserved() { return 0; }

    // 1 when no entry is bound, else the entry's status. Every library call goes through here.
    int callLibrary(wire::LibPacket* packet);
    // Sends a packet of the given type and command for a library controller id with a data block.
    int sendLibPacket(u8 type, u8 command, u32 controllerId, void* data, u32 length);

    int sendFrame(DpParams* params);
    int sendDriverFrame(DpParams* params);

    bool isBound() const { return entry != nullptr; }

protected:
    ArdlibDp(const std::string& libraryName, const std::string& entryName);

private:
    // Stores the status for getLastStatus and returns it.
    int record(int status);
    typedef int (ArdlibDp::*Route)(ZedDpParams* zp, u32 libraryId);
    int sendResolved(DpParams* params, Route route);
    int sendByFrameKind(ZedDpParams* zp, u32 libraryId);
    int sendDescriptor(ZedDpParams* zp, u32 libraryId);
    int sendScsi(ZedDpParams* zp, u32 libraryId);
    int sendSata(ZedDpParams* zp, u32 libraryId);

    void* handle;
    wire::ProcessLibCommandFn entry;
};

class ArdlibZedDp : public ArdlibDp {
public:
    ArdlibZedDp();
    // The process-wide provider, created and bound on first use.
    static ArdlibZedDp* getInstance();
    static void release();

private:
    static ArdlibZedDp* instance;
};

// The line printed for a SCSI status of a drive pass-through, "" for status 0.
std::string scsiStatusLine(u8 status);
