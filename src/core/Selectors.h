// The numbers that stand for "all", "none" or "ask" where a command names controllers, logical drives
// or enclosures.
#pragma once

#include "core/Types.h"

constexpr u8 ADAPTER_LAST = 250; // the highest controller number a command can give
constexpr u8 ADAPTER_ALL = 252;  // every controller
constexpr u8 ADAPTER_NONE = 255; // no controller given, or a controller not numbered yet

// Every logical drive of the controller (-LALL).
constexpr u8 ALL_LOGICAL_DRIVES = 64;

// A drive outside any enclosure.
constexpr u16 kNoEnclosure = 0xFFFF;
// An enclosure written as "?"; replaced by the controller's one enclosure before any look-up.
constexpr u16 kEnclosureAsked = 0xFFFE;
// The highest enclosure number a drive list takes as typed: the two above it are the marks.
constexpr u16 kLastTypedEnclosure = 0xFFFD;

// Every foreign configuration together (the index of a foreign configuration read).
constexpr u8 ALL_FOREIGN_CONFIGS = 255;
