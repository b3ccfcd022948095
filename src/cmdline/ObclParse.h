// Entry of the object-syntax grammar, as the parse driver calls it.
#pragma once

class CmdObject;

// Parses one line from the scanner (object keyword table) into the command object set before.
// Returns 0 when the line is accepted, 1 when it is refused, 2 when the parser stack is exhausted.
int parseObjectSyntax(void* scanner);

// The command object the next object-syntax parse records into (process-wide, set by the driver).
void setObclCommandObject(CmdObject* object);

// Clears the grammar's own process-wide state (current enclosure, drive count). Only the fuzz
// harness calls it, so that every input starts alike.
void resetObclParserState();
