// Controller firmware image files: the component header, its property list, the places where a header
// may start and the image signatures. Little-endian; the payloads are never interpreted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Images are searched in steps of 64 KiB counted from a component's start; application images are a
// whole number of steps long.
constexpr uint32_t kImageStepBytes = 65536;
// Offsets from a step's start where a header may begin, in search order.
constexpr uint16_t kFlashSignaturePlaces[] = {0x0, 0x20, 0x2020, 0xFF80};

constexpr size_t kFlashHeaderBytes = 1084;
constexpr size_t kFlashTagBytes = 4;

struct FlashHeader {
    uint32_t checkWord; // an image signature; the first header's is the image's check word
    uint8_t reserved4[12];
    char tag[kFlashTagBytes]; // "APP ", "BIOS", "BTBL", "CTLR", "PCLI", "DRAQ"
    uint8_t tagEnd;           // 0 when the tag reads as a text
    uint8_t reserved21[3];
    uint32_t componentSize;  // bytes from this component's start to the next one's
    uint32_t versionOffset;  // from the header's first byte: the component's version text
    uint8_t reserved32[8];
    uint32_t propertyOffset; // from the header's first byte; used only when below componentSize
    uint8_t rest[kFlashHeaderBytes - 44];
};
static_assert(sizeof(FlashHeader) == kFlashHeaderBytes, "component header is 1084 bytes");
static_assert(offsetof(FlashHeader, tag) == 16, "component tag at 16");
static_assert(offsetof(FlashHeader, tagEnd) == 20, "tag end at 20");
static_assert(offsetof(FlashHeader, componentSize) == 24, "component size at 24");
static_assert(offsetof(FlashHeader, versionOffset) == 28, "version text offset at 28");
static_assert(offsetof(FlashHeader, propertyOffset) == 40, "property list offset at 40");

// The property list: a u32 length of the text area, then NAME=value texts, each terminated; an empty text
// ends the list early.
constexpr size_t kFlashPropertyLengthBytes = 4;

constexpr char kFlashTagApp[] = "APP ";
constexpr char kFlashTagDraq[] = "DRAQ";
constexpr char kFlashPackageName[] = "PACKAGE";

// The 16 image signatures, in table order.
constexpr char kImageSignatures[][5] = {
#include "wire/ImageSignatures.inc"
};
constexpr size_t kImageSignatureCount = sizeof kImageSignatures / sizeof kImageSignatures[0];
static_assert(kImageSignatureCount == 16, "16 image signatures");

// Four bytes as the one little-endian word they are compared as.
inline uint32_t flashWordOf(const void* four) {
    const uint8_t* b = static_cast<const uint8_t*>(four);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline bool isImageSignature(uint32_t word) {
    for (const char* signature : kImageSignatures) {
        if (flashWordOf(signature) == word) {
            return true;
        }
    }
    return false;
}

// Whether the header's tag reads as that four-character text (the byte after it 0).
inline bool flashTagIs(const FlashHeader& header, const char* tag) {
    return header.tagEnd == 0 && std::memcmp(header.tag, tag, kFlashTagBytes) == 0;
}
