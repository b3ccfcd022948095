// Controller information: the 2048-byte block of library packet 1/0 and DCMD 0x01010000, built from
// the controller's state.
#include "ctrl/wire/LibPacket.h"
#include "fwdata/blocks/CtrlInfoBlock.h"
#include "hw_present.h"
#include "sim_registry.h"
#include "sim_state.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace sim {

namespace {

void putInt(uint8_t* at, size_t width, uint64_t value) {
    for (size_t i = 0; i < width; ++i) {
        at[i] = uint8_t(value >> (8 * i));
    }
}

void putText(char* at, size_t width, const std::string& s) {
    std::memset(at, 0, width);
    std::memcpy(at, s.data(), s.size() < width - 1 ? s.size() : width - 1);
}

// A list element: a number, or a [minimum, maximum] drive-count pair.
uint64_t listElement(const Json& e) {
    uint64_t n = 0;
    if (e.is_array() && e.size() == 2) {
        uint64_t lo = 0, hi = 0;
        numberOf(e[0], &lo);
        numberOf(e[1], &hi);
        return hi << 4 | (lo & 0xF);
    }
    return numberOf(e, &n) ? n : 0;
}

void putList(uint8_t* at, size_t size, size_t width, const Json& info, const char* key, const char* def) {
    std::memset(at, 0, size);
    size_t i = 0;
    if (info.is_object() && info.contains(key) && info[key].is_array()) {
        for (const Json& e : info[key]) {
            if ((i + 1) * width > size) {
                break;
            }
            putInt(at + i * width, width, listElement(e));
            ++i;
        }
        return;
    }
    std::istringstream words(def);
    std::string w;
    while (words >> w && (i + 1) * width <= size) {
        putInt(at + i * width, width, std::strtoull(w.c_str(), nullptr, 0));
        ++i;
    }
}

uint32_t putImages(ImageComponent* table, const Json& images) {
    uint32_t n = 0;
    for (const Json& img : images) {
        if (n == kMaxImageComponents) {
            break;
        }
        std::string name = text(img, "name", "");
        std::memcpy(table[n].name, name.data(), name.size() < 8 ? name.size() : 8);
        putText(table[n].version, sizeof table[n].version, text(img, "version", ""));
        ++n;
    }
    return n;
}

const Json& defaultImages() {
    static const Json images = Json::parse(R"([
        {"name": "APP", "version": "5.140.00-3215"},
        {"name": "BIOS", "version": "7.02.00.0"},
        {"name": "BTBL", "version": "4.20.00.0"},
        {"name": "NVDT", "version": "5.1400.00-0128"},
        {"name": "BOOT", "version": "2.03.00.00"}])");
    return images;
}

size_t countDisks(const Json& ctrl) {
    size_t n = 0;
    for (const Json& d : list(ctrl, "drives")) {
        n += d.is_object() ? 1 : 0;
    }
    return n;
}

} // namespace

void buildCtrlInfo(const Json& ctrl, CtrlInfoBlock* b) {
    std::memset(b, 0, sizeof *b);
    const Json& info = list(ctrl, "info");
    uint8_t* base = reinterpret_cast<uint8_t*>(b);
#define CI_INT(m, def) putInt(base + offsetof(CtrlInfoBlock, m), sizeof b->m, num(info, #m, def));
#define CI_TEXT(m, def)                                                                                      \
    putText(reinterpret_cast<char*>(base + offsetof(CtrlInfoBlock, m)), sizeof b->m, text(info, #m, def));
#define CI_LIST(m, width, def) putList(base + offsetof(CtrlInfoBlock, m), sizeof b->m, width, info, #m, def);
#include "ctrl_info_fields.def"
#undef CI_INT
#undef CI_TEXT
#undef CI_LIST

    const Json& pci = list(ctrl, "pci");
    b->vendorId = uint16_t(num(pci, "vendorId", 0x1000));
    b->deviceId = uint16_t(num(pci, "deviceId", 0x005D));
    b->subVendorId = uint16_t(num(pci, "subVendorId", 0x1000));
    b->subDeviceId = uint16_t(num(pci, "subDeviceId", 0x0A30));
    b->currentTime = uint32_t(num(list(ctrl, "clock"), "time", 0));
    b->vdPresentCount = uint16_t(num(info, "vdPresentCount", list(ctrl, "vds").size()));
    b->pdPresentCount = uint16_t(num(info, "pdPresentCount", countDisks(ctrl)));
    b->hwPresent[0] =
        uint8_t((b->hwPresent[0] & ~3u) | (batteryPresent(ctrl) ? 1u : 0u) | (alarmPresent(ctrl) ? 2u : 0u));
    const Json& images = info.is_object() && info.contains("images") ? list(info, "images") : defaultImages();
    b->imageComponentCount = putImages(b->imageComponents, images);
    b->pendingImageCount = putImages(b->pendingImages, list(info, "pendingImages"));
    if (info.is_object() && info.contains("raw")) {
        applyPatches(list(info, "raw"), base, sizeof *b);
    }
}

namespace {
int identityReply(const Json& ctrl, uint8_t* out, uint32_t length) {
    CtrlInfoBlock b;
    buildCtrlInfo(ctrl, &b);
    copyReply(out, length, &b, sizeof b);
    return kStatusOk;
}
} // namespace

// The library's identity read of a controller.
SIM_PACKET(wire::kPktTypeController, wire::kPktCmdCtrlInfo, wire::kCtrlInfoBlockSize, true) {
    call.rec.dir = 'F';
    const Json& ctrl = *call.ctrl;
    return runHandler(call.rec, call.data, call.length, nullptr, [&]() -> int {
        if (uint64_t st = num(ctrl, "identityStatus", 0)) {
            return int(st);
        }
        return identityReply(ctrl, call.data, call.length);
    });
}

SIM_DCMD(0x01010000, Dir::FromFw, fixedLength(sizeof(CtrlInfoBlock))) {
    return identityReply(call.ctrl, call.out, call.length);
}

} // namespace sim
