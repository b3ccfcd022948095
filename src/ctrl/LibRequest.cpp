// Requests handed to a controller's command path as prepared library packets.
#include "ctrl/LibRequest.h"

#include <cstdint>
#include <vector>

#include "ctrl/ArdlibHb2DpParams.h"
#include "ctrl/Controller.h"
#include "wire/LibPacket.h"

int sendPreparedLibRequest(Controller* controller, u8 type, u8 command, u32 index, u32 dataLength) {
    if (!controller) {
        return -1;
    }
    std::vector<u8> data(dataLength, 0);
    wire::LibPacket packet = {};
    packet.type = type;
    packet.command = command;
    packet.controllerId = index;
    packet.dataLength = dataLength;
    packet.dataAddress = u32(reinterpret_cast<uintptr_t>(data.data()));
    ArdlibHb2DpParams params(&packet);
    return controller->sendCommand(&params);
}
