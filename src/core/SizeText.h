// Size texts: parsing a size with its unit, sizes in blocks and the text of a size.
#pragma once

#include <string>

#include "core/Types.h"

// Size units of sizeToBlocks.
enum : u16 { SIZE_UNIT_MB = 0, SIZE_UNIT_GB = 1, SIZE_UNIT_TB = 2 };

// Decimal digits of the value and a NUL; returns 0.
int utoa(u32 value, char* buffer);
// Splits a decimal size text into its whole part and the fraction in thousandths; returns 0.
int parseSizeText(const char* text, u64* whole, u32* thousandths);
// The size in 512-byte blocks; an unknown unit leaves the output untouched. Returns 0.
int sizeToBlocks(u16 unit, u64 whole, u32 thousandths, bool hasFraction, u64* blocks);
// A count of KB as text with a unit ("0 KB", "1.5 MB", ...); the buffer needs 32 bytes. Returns 0.
int formatSize(u64 value, char* buffer);
// formatSize as a string.
std::string sizeText(u64 kb);
// A count of blocks of blockSize bytes in KiB: half a KiB per block for 0 and 512.
u64 blocksToKb(u64 blocks, u32 blockSize);
