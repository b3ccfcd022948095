// The run's firmware exit-status word.
#include "core/LumError.h"

u32 LumError::lastError = 0;

void LumError::setLastError(u32 word) {
    lastError = word;
}

u32 LumError::takeLastError() {
    u32 word = lastError;
    lastError = 0;
    return word;
}
