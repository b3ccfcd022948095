#include "CpMgmt/ExitStatus.h"

#include "core/LumError.h"

void setExitStatus(u32 word) {
    LumError::setLastError(word);
}

u32 getAndClearExitStatus() {
    return LumError::takeLastError();
}

bool isExitStatusSet(u32 word) {
    return ((word >> 16) & 0xFF) == 1 && (word & 0xFFFF) != 0;
}
