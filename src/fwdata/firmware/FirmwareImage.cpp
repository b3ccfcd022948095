// The controller firmware image reader that both flash commands share.
#include "fwdata/firmware/FirmwareImage.h"

#include <cstddef>
#include <cstring>

#include "core/FileIO.h"

namespace fwimage {

namespace {

// DRAQ versions compare over their first six characters.
const size_t kDraqVersionChars = 6;

bool readAt(FileHandle* file, u64 offset, void* buffer, size_t length) {
    FileIO* io = FileIO::getInstance();
    return io->seek(file, i64(offset), FileIO::SEEK_FROM_START) == 0 &&
           io->read(buffer, 1, length, file) == length;
}

const char* headerBytes(const FlashHeader& header) {
    return reinterpret_cast<const char*>(&header);
}

// Whether a text starting at offset ends within [offset, end) of the header.
bool terminatedWithin(const FlashHeader& header, u64 offset, u64 end) {
    return offset < end && end <= kFlashHeaderBytes &&
           std::memchr(headerBytes(header) + offset, 0, size_t(end - offset)) != nullptr;
}

bool propertyListUsed(const FlashHeader& header) {
    return header.propertyOffset < header.componentSize;
}

// The property list's text area [*first, *end) when it lies in the header.
bool propertyArea(const FlashHeader& header, u64* first, u64* end) {
    const u64 at = header.propertyOffset;
    if (at + kFlashPropertyLengthBytes > kFlashHeaderBytes) {
        return false;
    }
    u32 length = 0;
    std::memcpy(&length, headerBytes(header) + at, sizeof length);
    *first = at + kFlashPropertyLengthBytes;
    *end = *first + length;
    return *end <= kFlashHeaderBytes;
}

bool propertiesSound(const FlashHeader& header) {
    u64 at = 0;
    u64 end = 0;
    if (!propertyArea(header, &at, &end)) {
        return false;
    }
    while (at < end && headerBytes(header)[at] != 0) {
        if (!terminatedWithin(header, at, end)) {
            return false;
        }
        at += std::strlen(headerBytes(header) + at) + 1;
    }
    return true;
}

// start: the component's first byte; found: where its header lies.
bool headerSound(const FlashHeader& header, u64 start, u64 found, u64 fileSize) {
    const u64 size = header.componentSize;
    if (found - start + kFlashHeaderBytes > size || start + size > fileSize) {
        return false;
    }
    if (!terminatedWithin(header, header.versionOffset, kFlashHeaderBytes)) {
        return false;
    }
    return !propertyListUsed(header) || propertiesSound(header);
}

Found findAt(FileHandle* file, u64 start, u64 end, FlashHeader* out, u64* found) {
    for (u64 step = start; step < end; step += kImageStepBytes) {
        for (u16 place : kFlashSignaturePlaces) {
            const u64 at = step + place;
            u8 word[4];
            if (at + sizeof word > end || !readAt(file, at, word, sizeof word) ||
                !isImageSignature(flashWordOf(word))) {
                continue;
            }
            if (at + kFlashHeaderBytes > end || !readAt(file, at, out, sizeof *out)) {
                return Found::Cut;
            }
            *found = at;
            return Found::Header;
        }
    }
    return Found::None;
}

// The run of decimal digits from *at as a number held in 16 bits; *at moves past it.
u16 digitRun(const std::string& text, size_t* at) {
    u16 value = 0;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
        value = u16(value * 10 + (text[*at] - '0'));
        ++*at;
    }
    return value;
}

std::string boundedText(const char* field, size_t room) {
    return std::string(field, strnlen(field, room));
}

} // namespace

ImageFile::ImageFile(const std::string& name) : file(FileIO::getInstance()->openInput(name.c_str())) {}

ImageFile::~ImageFile() {
    if (file != nullptr) {
        FileIO::getInstance()->close(file);
    }
}

i64 getImageFileSize(const std::string& name) {
    ImageFile image(name);
    if (image.handle() == nullptr) {
        return -1;
    }
    FileIO* io = FileIO::getInstance();
    return io->seek(image.handle(), 0, FileIO::SEEK_FROM_END) == 0 ? io->tell(image.handle()) : -1;
}

bool sizeFitsType(i64 size, u8 fwType) {
    return size >= 0 && size <= i64(UINT32_MAX) && (fwType == kFwTypeDraq || size % kImageStepBytes == 0);
}

Found findFlashHeader(FileHandle* file, u32 start, u32 remaining, FlashHeader* out) {
    u64 found = 0;
    return findAt(file, start, u64(start) + remaining, out, &found);
}

int readFlashHeaders(FileHandle* file, u32 size, u8 fwType, std::vector<FlashHeader>* headers) {
    headers->clear();
    if (fwType != kFwTypeDraq && size % kImageStepBytes != 0) {
        return 1;
    }
    // Every sound header moves the walk forward by at least its own bytes.
    for (u64 start = 0; start < size;) {
        FlashHeader header;
        u64 found = 0;
        const Found result = findAt(file, start, size, &header, &found);
        if (result == Found::None) {
            break;
        }
        if (result == Found::Cut || !headerSound(header, start, found, size)) {
            headers->clear();
            return 1;
        }
        headers->push_back(header);
        start += header.componentSize;
    }
    return headers->empty() ? 1 : 0;
}

i16 compareVersionText(const std::string& newer, const std::string& current) {
    size_t i = 0;
    size_t j = 0;
    i16 sign = 0;
    for (;;) {
        const u16 x = digitRun(newer, &i);
        const u16 y = digitRun(current, &j);
        const bool newerEnded = i >= newer.size() || newer[i] == 0;
        const bool currentEnded = j >= current.size() || current[j] == 0;
        if (newerEnded != currentEnded) {
            sign = newerEnded ? -1 : 1;
        }
        const i16 difference = i16(u16(x - y));
        if (difference != 0) {
            return difference;
        }
        if (newerEnded || currentEnded) {
            return sign;
        }
        ++i;
        ++j;
    }
}

std::string versionTextOf(const FlashHeader& header) {
    if (header.versionOffset >= kFlashHeaderBytes) {
        return std::string();
    }
    return boundedText(headerBytes(header) + header.versionOffset, kFlashHeaderBytes - header.versionOffset);
}

bool packageOf(const FlashHeader& header, std::string* value) {
    u64 at = 0;
    u64 end = 0;
    if (!propertyListUsed(header) || !propertyArea(header, &at, &end)) {
        return false;
    }
    const size_t nameLength = sizeof kFlashPackageName - 1;
    while (at < end && headerBytes(header)[at] != 0) {
        const std::string entry = boundedText(headerBytes(header) + at, size_t(end - at));
        if (entry.compare(0, nameLength, kFlashPackageName) == 0 && entry.size() > nameLength &&
            entry[nameLength] == '=') {
            *value = entry.substr(nameLength + 1);
            return true;
        }
        at += entry.size() + 1;
    }
    return false;
}

const ImageComponentEntry* appComponentOf(const CtrlInfoBlock& info) {
    const u32 count =
        info.imageComponentCount < kMaxImageComponents ? info.imageComponentCount : u32(kMaxImageComponents);
    for (u32 i = 0; i < count; ++i) {
        if (std::strncmp(info.imageComponents[i].name, "APP", 3) == 0) {
            return &info.imageComponents[i];
        }
    }
    return nullptr;
}

std::string moduleVersionOf(const BbuDesignBlock& design) {
    const size_t at = offsetof(BbuDesignBlock, moduleVersion);
    return boundedText(reinterpret_cast<const char*>(&design) + at, sizeof design - at);
}

std::string productNameOf(const CtrlInfoBlock& info) {
    return boundedText(info.productName, kCtrlInfoNameLength);
}

bool VersionCheck::notNewer() const {
    switch (kind) {
    case kDraq:
        return std::strncmp(newer.c_str(), current.c_str(), kDraqVersionChars) < 0;
    case kPackage:
    case kFirmware:
        return compareVersionText(newer, current) <= 0;
    case kNone:
        break;
    }
    return false;
}

VersionCheck planVersionCheck(const std::vector<FlashHeader>& headers, const CtrlInfoBlock& info) {
    VersionCheck check;
    for (const FlashHeader& header : headers) {
        if (flashTagIs(header, kFlashTagDraq)) {
            check.kind = VersionCheck::kDraq;
            check.newer = versionTextOf(header);
            return check;
        }
        if (!flashTagIs(header, kFlashTagApp)) {
            continue;
        }
        const std::string package = boundedText(info.packageBuild, sizeof info.packageBuild);
        std::string value;
        if (!package.empty() && packageOf(header, &value)) {
            check.kind = VersionCheck::kPackage;
            check.current = package;
            check.newer = value;
        } else if (const ImageComponentEntry* app = appComponentOf(info)) {
            check.kind = VersionCheck::kFirmware;
            check.current = boundedText(app->version, sizeof app->version);
            check.newer = versionTextOf(header);
        }
        return check;
    }
    return check;
}

} // namespace fwimage
