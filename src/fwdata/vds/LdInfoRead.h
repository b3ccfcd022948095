// A fresh read of one virtual drive's information record.
#pragma once

#include "core/Types.h"

class Controller;
struct LdInfoBlock;

// The record of the target id into out (zeroed first): 0 or the firmware status.
int readLdInfoRecord(Controller* controller, u8 targetId, LdInfoBlock* out);
