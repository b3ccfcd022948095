// The controller flash download, ctrl["flashDownload"] while one is open: the open with the image's size
// (kOpFlashOpen), the image in order in chunks (kOpFlashWrite), the flash (kOpFlashImage) and the close
// (kOpFlashClose). A good image's components become the pending images (info.pendingImages); the running
// versions stay until a state edit, as nothing restarts the simulated controller.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "ctrl_info.h"
#include "sim_fields.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/FlashHeader.h"

namespace sim {

namespace {

const char kDownload[] = "flashDownload";
const uint64_t kBytesPerMib = 1u << 20;
// The most of an image this simulator holds: a larger flash (info.flashSizeMb) takes no larger image.
const uint64_t kMostImageMib = 128;

// The bytes this process received, by the session of the open: a download opened by an earlier run has
// none here, so its image stays incomplete.
std::map<uint64_t, std::vector<uint8_t>>& receivedImages() {
    static std::map<uint64_t, std::vector<uint8_t>> images;
    return images;
}

uint64_t newSession() {
    static uint32_t count = 0;
    return uint64_t(uint32_t(getpid())) << 32 | ++count;
}

Json* openDownload(Json& ctrl) {
    auto it = ctrl.find(kDownload);
    return it != ctrl.end() && it->is_object() ? &*it : nullptr;
}

void endDownload(Json& ctrl) {
    if (Json* download = openDownload(ctrl)) {
        receivedImages().erase(num(*download, "session", 0));
        ctrl.erase(kDownload);
        markDirty();
    }
}

struct Component {
    std::string tag;
    std::string version;
    std::string package;
};

// A text at [at, end) of the header, terminated before end.
bool headerText(const FlashHeader& header, uint64_t at, uint64_t end, std::string* out) {
    const char* bytes = reinterpret_cast<const char*>(&header);
    if (at >= end || end > sizeof header) {
        return false;
    }
    const void* zero = std::memchr(bytes + at, 0, size_t(end - at));
    if (!zero) {
        return false;
    }
    out->assign(bytes + at, static_cast<const char*>(zero));
    return true;
}

// The property list of the header, when its offset is below the component size: every text terminated in
// the header's bytes; the PACKAGE value into the component.
bool readProperties(const FlashHeader& header, Component* component) {
    if (header.propertyOffset >= header.componentSize) {
        return true;
    }
    const uint64_t at = header.propertyOffset;
    if (at + kFlashPropertyLengthBytes > sizeof header) {
        return false;
    }
    uint32_t length = 0;
    std::memcpy(&length, reinterpret_cast<const uint8_t*>(&header) + at, sizeof length);
    const uint64_t end = at + kFlashPropertyLengthBytes + length;
    if (end > sizeof header) {
        return false;
    }
    const std::string prefix = std::string(kFlashPackageName) + "=";
    for (uint64_t text = at + kFlashPropertyLengthBytes; text < end;) {
        std::string entry;
        if (!headerText(header, text, end, &entry)) {
            return false;
        }
        if (entry.empty()) {
            break;
        }
        if (entry.compare(0, prefix.size(), prefix) == 0 && component->package.empty()) {
            component->package = entry.substr(prefix.size());
        }
        text += entry.size() + 1;
    }
    return true;
}

// Where the first header from start on lies: the first 64 KiB step with a signature at one of its places.
bool findHeader(const std::vector<uint8_t>& image, uint64_t start, uint64_t* found) {
    for (uint64_t step = start; step < image.size(); step += kImageStepBytes) {
        for (uint16_t place : kFlashSignaturePlaces) {
            const uint64_t at = step + place;
            if (at + 4 <= image.size() && isImageSignature(flashWordOf(image.data() + at))) {
                *found = at;
                return true;
            }
        }
    }
    return false;
}

// The firmware's own walk of a received image: its components and the first header's check word; false
// for an image without a header or with a header that is cut, sized wrong or has a bad text.
bool walkImage(const std::vector<uint8_t>& image, std::vector<Component>* components, uint32_t* checkWord) {
    uint64_t start = 0;
    uint64_t at = 0;
    while (start < image.size() && findHeader(image, start, &at)) {
        if (at + sizeof(FlashHeader) > image.size()) {
            return false;
        }
        FlashHeader header;
        std::memcpy(&header, image.data() + at, sizeof header);
        const uint64_t size = header.componentSize;
        if (at - start + sizeof header > size || start + size > image.size()) {
            return false;
        }
        Component component;
        if (!headerText(header, header.versionOffset, sizeof header, &component.version) ||
            !readProperties(header, &component)) {
            return false;
        }
        component.tag.assign(header.tag, strnlen(header.tag, kFlashTagBytes));
        component.tag.erase(component.tag.find_last_not_of(' ') + 1);
        if (components->empty()) {
            *checkWord = header.checkWord;
        }
        components->push_back(component);
        start += size;
    }
    return !components->empty();
}

// The pending images of a flashed image: its components by tag, then the package it names.
Json pendingImagesOf(const std::vector<Component>& components) {
    Json pending = Json::array();
    std::string package;
    for (const Component& c : components) {
        if (pending.size() < kMaxImageComponents) {
            pending.push_back(Json{{"name", c.tag}, {"version", c.version}});
        }
        if (package.empty()) {
            package = c.package;
        }
    }
    if (!package.empty() && pending.size() < kMaxImageComponents) {
        pending.push_back(Json{{"name", kFlashPackageName}, {"version", package}});
    }
    return pending;
}

} // namespace

// Mailbox word 0: the image's size, which must fit the flash (info.flashSizeMb).
SIM_DCMD(kOpFlashOpen, Dir::None, fixedLength(0)) {
    if (openDownload(call.ctrl)) {
        return kFwStatusFlashBusy;
    }
    CtrlInfoBlock info;
    buildCtrlInfo(call.ctrl, &info);
    const uint32_t size = call.mboxWord(0);
    if (size > std::min<uint64_t>(info.flashSizeMb, kMostImageMib) * kBytesPerMib) {
        return kFwStatusFlashNoMemory;
    }
    const uint64_t session = newSession();
    receivedImages()[session].reserve(size);
    call.ctrl[kDownload] = Json{{"size", size}, {"received", 0}, {"session", session}};
    markDirty();
    return 0;
}

// Mailbox word 0: the chunk's byte offset, which must be where the image received so far ends.
SIM_DCMD(kOpFlashWrite, Dir::ToFw, anyLength()) {
    Json* download = openDownload(call.ctrl);
    if (!download) {
        return kFwStatusFlashNotOpen;
    }
    const uint64_t size = num(*download, "size", 0);
    const uint64_t received = num(*download, "received", 0);
    if (call.length == 0 || call.length > kLenFlashChunk || call.mboxWord(0) != received ||
        received + call.length > size) {
        return kFwStatusFlashSequence;
    }
    auto bytes = receivedImages().find(num(*download, "session", 0));
    if (bytes != receivedImages().end() &&
        (received > bytes->second.size() || size > kMostImageMib * kBytesPerMib)) {
        // The state names bytes this run never received, or more than an image holds (changed
        // meanwhile): the image stays incomplete.
        receivedImages().erase(bytes);
    } else if (bytes != receivedImages().end()) {
        // At the offset the state names: a chunk run again (another run changed the state
        // meanwhile) replaces itself.
        bytes->second.resize(size_t(received));
        bytes->second.insert(bytes->second.end(), call.in, call.in + call.length);
    }
    (*download)["received"] = received + call.length;
    markDirty();
    return 0;
}

SIM_DCMD(kOpFlashImage, Dir::None, fixedLength(0)) {
    Json* download = openDownload(call.ctrl);
    if (!download) {
        return kFwStatusFlashNotOpen;
    }
    auto bytes = receivedImages().find(num(*download, "session", 0));
    if (num(*download, "received", 0) < num(*download, "size", 0) || bytes == receivedImages().end() ||
        bytes->second.size() != num(*download, "size", 0)) {
        return kFwStatusImageIncomplete;
    }
    std::vector<Component> components;
    uint32_t checkWord = 0;
    if (!walkImage(bytes->second, &components, &checkWord) || checkWord != imageCheckWord(call.ctrl)) {
        return kFwStatusImageInvalid;
    }
    member(call.ctrl, "info")["pendingImages"] = pendingImagesOf(components);
    endDownload(call.ctrl);
    return 0;
}

SIM_DCMD(kOpFlashClose, Dir::None, fixedLength(0)) {
    endDownload(call.ctrl);
    return 0;
}

} // namespace sim
