// The run's firmware exit-status word (0x02010000 plus the firmware code) and the rule that turns the
// run's result into the code the process returns.
#pragma once

#include "core/Types.h"

constexpr u32 kExitStatusBase = 0x02010000;

void setExitStatus(u32 word);
// The word, which counts as set when its third byte is 1 and its low 16 bits are not 0; cleared by the read.
u32 getAndClearExitStatus();
bool isExitStatusSet(u32 word);

// Marks the run's result as a count (controllers, drives, virtual drives) rather than a status.
void markCountResult();
// Whether the result was marked as a count; clears the mark.
bool takeCountResult();

// A change a legacy command was asked for and, by its own message, did not make, while the command and
// the line's other adapters go on as before: the run fails once it is done unless something else failed.
// The first status noted is kept; 0 (a refusal without a firmware status) counts as -1.
void noteRefusedChange(int status = -1);
// The status noted since the last take, 0 when none; clears it.
int takeRefusedChange();

// The code the process returns: the system keeps only the low byte, so a failure whose low byte is 0
// returns 1. A count is returned as it is.
int processExitCode(int code, bool isCount);

// A status kept in one byte: its low byte, or 0xFF for a failure whose low byte is 0, so that a
// failure never reads as success.
u8 statusByte(int status);
