// The allowed-operations word of a drive or virtual drive, read afresh on every query.
#pragma once

#include "core/Types.h"

class Adapter;
class Controller;

// The adapter facade of the controller's configuration manager, or null.
Adapter* controllerAdapter(Controller* controller);

// *supported 0 (status 0, word untouched) when the controller reports no allowed operations; else the
// word is cleared and read with the opcode. -1 without the controller's manager or adapter.
int readAllowedOpsWord(Controller* controller, u32 opcode, u32 mbox0, u32* word, u8* supported);
