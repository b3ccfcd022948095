// Pieces shared by the builds of new configuration records: the record itself, the translation of a RAID
// level code into LD record bytes and per-drive blocks, and the choice of new array references.
#pragma once

#include "core/Types.h"
#include "fwdata/ConfigView.h"

// A new zeroed record for that many array and LD records (no spares), its header filled; the caller owns
// it (delete[]), or hands it to writeConfig.
u8* newConfigRecord(u32 arrays, u32 lds);
// The header's counts, record sizes and total length.
void setConfigHeader(u8* record, u32 arrays, u32 lds, u32 spares);

// Blocks of each drive of a span of that many drives holding userBlocks of data, by RAID level code
// (0, 1, 5, 6; 17 and the spanned 32, 33, 34 too when spanned is set). -1 for another code and for a
// share divisor (drives, drives - 1, drives - 2) of 0 or less.
int perDriveBlocks(u8 code, u64 userBlocks, u32 drives, bool spanned, u64* out);
// primaryRaidLevel and raidLevelQualifier of a code over spans of that many drives; -1 for a code
// without a form.
int recordLevel(u8 code, u32 drives, u8* primary, u8* qualifier);
bool isSpannedCode(u8 code);

// The lowest array reference from `from` on that no array of the kept configuration (null: none) and
// none of the first `built` arrays of the record carries.
u16 freeArrayRef(const ConfigView* kept, u16 from, const ConfigView& record, u32 built);
