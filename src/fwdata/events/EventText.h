// The text of one controller event record: the header (number, time, code, class, locale, description)
// and the argument lines its argument type selects. The same lines go to the console or into a file.
#pragma once

#include "core/Types.h"
#include "wire/blocks/EventBlocks.h"

class FileHandle;

namespace eventtext {

// Writes the record into file, or prints it when file is null. 0, or -1 at the first failed file write
// (the lines before it stay written). A header time the host cannot convert ends the record there, as
// written.
int writeEvent(const EventRecord& record, FileHandle* file);

// The LD reference (target id) and drive reference (device id, enclosure index, slot) lines of the
// argument block at a record offset.
int writeLdRef(const EventRecord& record, u32 offset, FileHandle* file);
int writePdRef(const EventRecord& record, u32 offset, FileHandle* file);

} // namespace eventtext
