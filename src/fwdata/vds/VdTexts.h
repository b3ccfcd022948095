// Texts and list readers the virtual-drive reports of both syntaxes share.
#pragma once

#include <string>

#include "core/Types.h"

struct LdPropsBlock;

// "Offline", "Partially Degraded", "Degraded", any other state "Optimal".
const char* vdStateText(u8 state);
// "512Bytes" for strip code 0, else (sector / 512) x 2^(code - 1) KB; a sector size of 0 counts as 512.
std::string vdStripText(u8 strip, u16 sector);
// The name up to its first NUL.
std::string vdNameText(const LdPropsBlock& props);
// The ids of a target-id list; the count was bounded by the reader to what the buffer holds.
u32 targetListCount(const u32* list);
u8 targetListId(const u32* list, u32 index);
