// The run's firmware exit-status word.
#include "core/ExitStatus.h"

#include "core/LumError.h"

namespace {

bool countResult = false;
int refusedChange = 0;

} // namespace

void setExitStatus(u32 word) {
    LumError::setLastError(word);
}

u32 getAndClearExitStatus() {
    return LumError::takeLastError();
}

bool isExitStatusSet(u32 word) {
    return ((word >> 16) & 0xFF) == 1 && (word & 0xFFFF) != 0;
}

void markCountResult() {
    countResult = true;
}

bool takeCountResult() {
    bool marked = countResult;
    countResult = false;
    return marked;
}

void noteRefusedChange(int status) {
    if (refusedChange == 0) {
        refusedChange = status != 0 ? status : -1;
    }
}

int takeRefusedChange() {
    const int noted = refusedChange;
    refusedChange = 0;
    return noted;
}

int processExitCode(int code, bool isCount) {
    if (isCount || code == 0 || (code & 0xFF) != 0) {
        return code;
    }
    return 1;
}

u8 statusByte(int status) {
    if (status != 0 && (status & 0xFF) == 0) {
        return 0xFF;
    }
    return static_cast<u8>(status & 0xFF);
}
