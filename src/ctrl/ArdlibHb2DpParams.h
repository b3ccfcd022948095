// A library packet prepared by its caller. No data provider carries this kind.
#pragma once

#include "ctrl/DpParams.h"

class ArdlibHb2DpParams : public DpParams {
public:
    explicit ArdlibHb2DpParams(void* packet) : DpParams(nullptr), packet(packet) {}
    int kind() const override { return DP_KIND_LIB_PACKET; }
    void* getPacket() const { return packet; }

private:
    void* packet;
};
