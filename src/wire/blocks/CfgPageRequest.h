// Configuration-page request record (kOpSasConfigPage, data both ways): the request head, then the
// page data from kCfgPageDataOffset, written by the controller on reads and by the tool on writes.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CfgPageRequestHead {
    uint8_t action;   // kCfgPageAction*
    uint8_t extended; // 1 in every request except the basic phy counter read
    uint8_t reserved2[2];
    uint16_t extPageLength;
    uint8_t extPageType;
    uint8_t reserved7[14];
    uint8_t pageLength; // set by the requests that know it
    uint8_t pageNumber;
    uint8_t pageType;
    uint32_t pageAddress; // the phy number for phy pages
    uint8_t upperPhys;    // 1: the second group of eight phys (basic phy counter read)
    uint8_t reserved29[2];
};
#pragma pack(pop)

constexpr uint32_t kCfgPageDataOffset = 31;
static_assert(sizeof(CfgPageRequestHead) == kCfgPageDataOffset, "page data follow the 31-byte head");
static_assert(offsetof(CfgPageRequestHead, extPageLength) == 4, "extended page length at 4");
static_assert(offsetof(CfgPageRequestHead, pageLength) == 21, "page length at 21");
static_assert(offsetof(CfgPageRequestHead, pageAddress) == 24, "page address at 24");
static_assert(offsetof(CfgPageRequestHead, upperPhys) == 28, "phy group at 28");

enum : uint8_t {
    kCfgPageActionHeader = 0,
    kCfgPageActionCurrent = 1,
    kCfgPageActionPersistent = 6,
};
enum : uint8_t {
    kCfgPageTypeExtended = 0x0F,
    kCfgExtPageTypeSasPhy = 0x13,
};
constexpr uint16_t kCfgExtPageLength = 28;

// SAS phy page 1 as the controller returns it: the page head and the error counters.
struct SasPhyPageBlock {
    uint8_t head[8]; // page version, length, number, type; extended length and type
    uint32_t reserved8;
    uint32_t invalidDwordCount;
    uint32_t runningDisparityErrorCount;
    uint32_t lossDwordSynchCount;
    uint32_t phyResetProblemCount;
};
constexpr unsigned kPhyCounterWords = 7;
static_assert(sizeof(SasPhyPageBlock) == kPhyCounterWords * 4, "the seven counter words");
static_assert(offsetof(SasPhyPageBlock, invalidDwordCount) == 12, "counters from word 3");
