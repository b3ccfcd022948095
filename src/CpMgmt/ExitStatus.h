// The run's firmware exit-status word (0x02010000 plus the firmware code) that the exit path turns into
// the exit code.
#pragma once

#include "core/Types.h"

constexpr u32 kExitStatusBase = 0x02010000;

void setExitStatus(u32 word);
// The word, which counts as set when its third byte is 1 and its low 16 bits are not 0; cleared by the read.
u32 getAndClearExitStatus();
bool isExitStatusSet(u32 word);
