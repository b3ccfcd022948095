// What a run knows of the blocks the tool reads, changes and writes back whole: each block as the run
// last read or wrote it, followed through the run's own changes and checked against every text another
// run wrote, so that a write of a block another run changed meanwhile changes nothing.
#pragma once

#include <cstdint>

namespace sim {

// After the state was brought in line with the file: a text another run wrote is checked for every
// block the run knows.
void followStateFile();
// After a packet's change to this controller was written back: the blocks the run knows of it follow.
void followOwnChange(uint32_t libraryId);

} // namespace sim
