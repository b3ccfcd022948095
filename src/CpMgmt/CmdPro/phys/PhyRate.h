// Setting a phy's link-rate limit, as both syntaxes do it: the controller information read with its
// 12 Gb/s check, then one command per phy.
#pragma once

#include "core/Types.h"

class Controller;

struct PhyRateCheck {
    int status;       // of the information read
    bool unsupported; // 12 Gb/s asked of a controller without it
};
// Reads the controller information and checks that it takes the rate code.
PhyRateCheck checkPhyRate(Controller* controller, u8 code);
// The limit of one phy (mailbox byte 0 the phy, byte 1 the code): the firmware status.
int sendPhyRate(Controller* controller, u8 phy, u8 code);
