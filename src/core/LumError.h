// The run's firmware exit-status word: 0x02010000 plus the firmware status code, 0 when unset.
#pragma once

#include "core/Types.h"

// The run's firmware exit-status word: 0x02010000 plus the firmware status code, 0 when unset.
class LumError {
public:
    static void setLastError(u32 word);
    // Returns the stored word and resets it to 0.
    static u32 takeLastError();

private:
    static u32 lastError;
};

// Byte size of each firmware error description table (100 rows of 8 bytes).
u32 getFwStatusTableSize();
