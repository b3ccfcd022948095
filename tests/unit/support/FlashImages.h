// Controller firmware images for the tests: component headers with a version text and an optional
// PACKAGE property, placed at chosen offsets of an image, and the image written to a file.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "wire/blocks/FlashHeader.h"

namespace testsupport {

// Where a made header keeps its texts.
constexpr uint32_t kImageVersionAt = 64;
constexpr uint32_t kImagePropertiesAt = 256;

// A header of the first signature: tag, component size, version text and, when package is not empty,
// a property list with a build text and the PACKAGE text.
inline FlashHeader flashHeader(const char* tag, uint32_t componentSize, const std::string& version,
                               const std::string& package = "") {
    FlashHeader h;
    std::memset(&h, 0, sizeof h);
    h.checkWord = flashWordOf(kImageSignatures[0]);
    std::memcpy(h.tag, tag, kFlashTagBytes);
    h.componentSize = componentSize;
    h.versionOffset = kImageVersionAt;
    std::memcpy(reinterpret_cast<char*>(&h) + kImageVersionAt, version.c_str(), version.size() + 1);
    h.propertyOffset = 0xFFFFFFFFu; // not below any size: no list
    if (!package.empty()) {
        h.propertyOffset = kImagePropertiesAt;
        const std::string texts = std::string("BUILD=7") + '\0' + std::string(kFlashPackageName) + "=" + package + '\0';
        const uint32_t length = uint32_t(texts.size());
        char* at = reinterpret_cast<char*>(&h) + kImagePropertiesAt;
        std::memcpy(at, &length, sizeof length);
        std::memcpy(at + sizeof length, texts.data(), texts.size());
    }
    return h;
}

// The header's bytes at an offset of the image; the image grows when it must.
inline void putHeader(std::vector<uint8_t>* image, size_t at, const FlashHeader& h) {
    if (image->size() < at + sizeof h) {
        image->resize(at + sizeof h, 0);
    }
    std::memcpy(image->data() + at, &h, sizeof h);
}

// An image of one component of that many bytes with its header at byte 0.
inline std::vector<uint8_t> oneComponentImage(const char* tag, uint32_t bytes, const std::string& version,
                                              const std::string& package = "") {
    std::vector<uint8_t> image(bytes, 0);
    putHeader(&image, 0, flashHeader(tag, bytes, version, package));
    image.resize(bytes);
    return image;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace testsupport
