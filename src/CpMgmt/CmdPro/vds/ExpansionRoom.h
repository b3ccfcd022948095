// The room a virtual drive has to grow without new drives, as both syntaxes' expansion commands work it
// out: the data size of a free extent of its array, whether free space lies after a span, and what the
// drive gains when its array grows to its smallest drive. Sizes are counts of 512-byte blocks.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"

class Array;
class ArraySpaceInfo;
class VirtualDisk;

namespace expansion {

// Answer of Array::getFreeSpaceList for an array without a free extent.
constexpr int kNoFreeExtent = 26;

// The extent's capacity for data at the RAID level of the array's first drive; -1 for an array of
// another kind.
int extentDataSize(Array* array, ArraySpaceInfo* extent, u64* out);
// True when the list has an extent and the span (start, blocks) starts the array or some extent starts at
// or after the span's end.
bool roomAfterSpan(List<ArraySpaceInfo*>* free, u64 start, u64 blocks);
// The drive's capacity on whole drives of minDrive blocks, less its size and `taken`; 0 when the other
// drives of the array leave less. 0, the failing read's status, or -1 for a level other than 0, 1, 5, 6.
int growthOnDrives(VirtualDisk* vd, u64 minDrive, u64 taken, u64* out);
// The text of a size: its KB count through the size formatter; "-" for 0 KB when dashForZero.
std::string sizeShown(u64 blocks, bool dashForZero);

} // namespace expansion
