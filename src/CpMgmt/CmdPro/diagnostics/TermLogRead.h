// The terminal-log reads, shared by both syntaxes' terminal-log commands and the all-in-one log (reports/):
// printing the whole log or its chunks, and the battery setting texts.
#pragma once

#include "core/Types.h"

class Adapter;

// The text of a battery setting of the terminal log: "OFF", "ON", "temporarily off for this boot", else
// "Unknown".
const char* termLogBbuText(u8 setting);

// Prints the header line, then the log chunk by chunk from offset 0 until a chunk holds less than a full
// chunk of text: 0, or the failing read's status after its error line (the chunks before it printed).
int printWholeTermLog(Adapter* adapter, int controller);
// The chunks alone, as printWholeTermLog prints them after its header line.
int printTermLogChunks(Adapter* adapter);
