// Capacity arithmetic by RAID level over drives of equal size. Too few drives for a level give 0
// rather than a wrapped count.
#pragma once

#include "core/Types.h"

struct RaidRule {
    u8 level;
    u8 parityDrives; // drives' worth of parity
    u8 copies;       // 2 for a mirror
};

inline const RaidRule* findRaidRule(u8 level) {
    static const RaidRule kRules[] = {{0, 0, 1}, {1, 0, 2}, {5, 1, 1}, {6, 2, 1}};
    for (const RaidRule& rule : kRules) {
        if (rule.level == level) {
            return &rule;
        }
    }
    return nullptr;
}

// Data blocks of `drives` drives holding `blocks` each; false for a level without a rule.
inline bool raidDataBlocks(u8 level, u64 drives, u64 blocks, u64* out) {
    const RaidRule* rule = findRaidRule(level);
    if (rule == nullptr) {
        return false;
    }
    *out = drives > rule->parityDrives ? (drives - rule->parityDrives) * blocks / rule->copies : 0;
    return true;
}

// Blocks each drive holds of `data` data blocks spread over `drives` drives; false for a level without a
// rule.
inline bool raidBlocksPerDrive(u8 level, u64 drives, u64 data, u64* out) {
    const RaidRule* rule = findRaidRule(level);
    if (rule == nullptr) {
        return false;
    }
    *out = drives > rule->parityDrives ? rule->copies * data / (drives - rule->parityDrives) : 0;
    return true;
}
