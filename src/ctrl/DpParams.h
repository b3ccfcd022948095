// Parameters of one firmware command. A caller builds one on its stack, hands it to
// Controller::sendCommand and reads the reply from its own buffer.
#pragma once

#include "core/Types.h"
#include "ctrl/ZedFrame.h"

class ControllerId;

// Parameter kinds: the keys of the data providers' dispatch.
enum : u16 {
    DP_KIND_DCMD = 0,
    DP_KIND_DCDB = 1,
    DP_KIND_DRIVER = 2,
    DP_KIND_STP = 3,
    DP_KIND_LIB_PACKET = 4,
};

class DpParams {
public:
    explicit DpParams(void* buffer) : buffer(buffer), controller(nullptr) {}
    virtual int kind() const = 0;
    virtual ~DpParams() {}
    DpParams(const DpParams&) = delete;
    DpParams& operator=(const DpParams&) = delete;

    void* getBuffer() const { return buffer; }
    ControllerId* getController() const { return controller; }
    void setController(ControllerId* id) { controller = id; }

private:
    void* buffer;
    ControllerId* controller;
};

// Parameters that carry a firmware frame; the frame is built by the derived constructor.
class ZedDpParams : public DpParams {
public:
    ZedDpParams(u32 commandCode, void* buffer)
        : DpParams(buffer), commandCode(commandCode), frame(new ZedFrame) {}
    ~ZedDpParams() override { delete frame; }

    virtual u32 getCommandCode() const { return commandCode; }
    virtual void buildFrame() = 0;
    virtual u32 getDataLength() const = 0;
    virtual u16 getFlags() const = 0;
    virtual u32 getCommandWord() const = 0;
    virtual u16 getTimeout() const = 0;

    // Null when the frame could not be allocated.
    ZedFrame* getFrame() const { return frame && frame->getAddress() ? frame : nullptr; }

private:
    u32 commandCode;
    ZedFrame* frame;
};
