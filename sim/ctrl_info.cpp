// Controller information: the 2048-byte block of library packet 1/0 and kOpCtrlInfoRead, built from
// the controller's state.
#include "wire/LibPacket.h"
#include "config_model.h"
#include "ctrl_info.h"
#include "ctrl_props.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/FlashHeader.h"
#include "wire/blocks/PdInfo.h"
#include "hw_present.h"
#include "security.h"
#include "sim_fields.h"
#include "sim_registry.h"
#include "sim_state.h"

#include <cstring>

namespace sim {
#include "ctrl_info_fields.def"
} // namespace sim

namespace sim {

namespace {

// Fills the controller information block from the JSON state and serves two reads with it. Each
// answered read builds the block afresh: the field tables lay down stored values and defaults,
// then counts, hardware bits, images and properties from other parts of the state go over them,
// and raw patches come last. Both reads end in identityReply, but the packet read can be told to
// fail first. The limit checks at the end take a block from their caller, so they follow whatever
// limits it holds.
constexpr uint64_t kBlocksPerGib = 2097152;
// Byte 1528: the other bits are info.securityStatus.
constexpr unsigned kLockKeyHeldBit = 1u << 1;

// Returns the number of entries written, which the caller stores as the table's count. Images
// beyond kMaxImageComponents are dropped, so the count never exceeds the table.
uint32_t putImages(ImageComponentEntry* table, const Json& images) {
    uint32_t n = 0;
    for (const Json& img : images) {
        if (n == kMaxImageComponents) {
            break;
        }
        putText(table[n].name, sizeof table[n].name, text(img, "name", ""), Pad::Nul);
        putText(table[n].version, sizeof table[n].version, text(img, "version", ""), Pad::Terminated);
        ++n;
    }
    return n;
}

const Json& defaultImages() {
    // Parsed once, on the first call. It must stay static because callers keep a reference to it
    // after the return.
    static const Json images = Json::parse(R"([
        {"name": "APP", "version": "5.140.00-3215"},
        {"name": "BIOS", "version": "7.02.00.0"},
        {"name": "BTBL", "version": "4.20.00.0"},
        {"name": "NVDT", "version": "5.1400.00-0128"},
        {"name": "BOOT", "version": "2.03.00.00"}])");
    return images;
}

// Virtual drive states of the information record.
constexpr uint64_t kVdOffline = 0;
constexpr uint64_t kVdDegraded = 2; // 1 is partially degraded

// The device counts as the firmware keeps them: what the machine holds now.
struct DeviceCounts {
    size_t disks = 0, critical = 0, failed = 0, vdsDegraded = 0, vdsOffline = 0;
};

DeviceCounts countDevices(const Json& ctrl) {
    DeviceCounts c;
    const DriveCounts drives = driveCounts(ctrl);
    c.disks = drives.disks;
    c.critical = drives.critical;
    c.failed = drives.failed;
    for (const Json& vd : list(ctrl, "vds")) {
        // A virtual drive without a state counts as 3, which is neither offline nor degraded.
        uint64_t state = num(vd, "state", 3);
        c.vdsOffline += state == kVdOffline ? 1 : 0;
        // States 1 and 2 both count as degraded; 0 is excluded because it was counted as offline
        // just above.
        c.vdsDegraded += state != kVdOffline && state <= kVdDegraded ? 1 : 0;
    }
    return c;
}

// Back-end ports 0-7 and 8-15 sit in two fields of the block.
void putBackendPorts(const Json& info, CtrlInfoBlock* b) {
    const Json* ports = present(info, "backendPorts");
    if (!ports || !ports->is_array()) {
        return;
    }
    unsigned i = 0;
    for (const Json& p : *ports) {
        if (i == kMaxBackendPorts) {
            break;
        }
        // Starts at 0 for each port, and the result of numberOf is not checked: an entry that is
        // no number still takes its slot, so later addresses keep their port numbers. The tenth
        // entry, port 9, lands in backendPortsHigh[1].
        uint64_t address = 0;
        numberOf(p, &address);
        (i < 8 ? b->backendPorts[i] : b->backendPortsHigh[i - 8]) = address;
        ++i;
    }
}

// The assertion below catches a properties block that runs past the end, not a wrong offset; the
// offset must be kept in step with the block layout by hand.
const size_t kCtrlInfoPropsOffset = 1536;
static_assert(kCtrlInfoPropsOffset + sizeof(CtrlPropsBlock) <= sizeof(CtrlInfoBlock), "properties inside");

} // namespace

uint32_t imageCheckWord(const Json& ctrl) {
    const Json* word = present(list(ctrl, "info"), "imageCheckWord");
    // The length test comes before the number test, so a string of exactly kFlashTagBytes
    // characters is taken as characters even when they are all digits. Anything else is tried as a
    // number cut to 32 bits, then falls back to the first signature.
    if (word && word->is_string() && word->get<std::string>().size() == kFlashTagBytes) {
        return flashWordOf(word->get<std::string>().data());
    }
    uint64_t value = 0;
    return word && numberOf(*word, &value) ? uint32_t(value) : flashWordOf(kImageSignatures[0]);
}

void buildCtrlInfo(const Json& ctrl, CtrlInfoBlock* b) {
    // Callers pass an uninitialized block, and later steps rely on the zeros: putBackendPorts
    // returns without writing when there is no port list.
    std::memset(b, 0, sizeof *b);
    const Json& info = list(ctrl, "info");
    // The tables must be read before the steps below, which replace or adjust some of the same
    // members.
    readFields(info, kCtrlInfoFields, b);
    readFields(list(ctrl, "pci"), kPciFields, b);
    b->currentTime = uint32_t(num(list(ctrl, "clock"), "time", 0));
    const DeviceCounts counts = countDevices(ctrl);
    size_t enclosures = 0;
    for (const Json& e : list(ctrl, "enclosures")) {
        enclosures += e.is_object() ? 1 : 0;
    }
    // For this and the six counts below, a member in info wins over the count taken from the
    // state, so a state can report counts that differ from its devices.
    b->vdPresentCount = uint16_t(num(info, "vdPresentCount", list(ctrl, "vds").size()));
    b->vdDegradedCount = uint16_t(num(info, "vdDegradedCount", counts.vdsDegraded));
    b->vdOfflineCount = uint16_t(num(info, "vdOfflineCount", counts.vdsOffline));
    b->devicePresentCount = uint16_t(num(info, "devicePresentCount", counts.disks + enclosures));
    b->pdPresentCount = uint16_t(num(info, "pdPresentCount", counts.disks));
    b->criticalDiskCount = uint16_t(num(info, "criticalDiskCount", counts.critical));
    b->failedDiskCount = uint16_t(num(info, "failedDiskCount", counts.failed));
    putBackendPorts(info, b);
    // Only bit 1 follows the lock key; the other bits keep the stored value. The default 0x01
    // becomes 0x03 while a key is held.
    b->securityStatus = uint8_t((b->securityStatus & ~kLockKeyHeldBit) | (lockKeyHeld(ctrl) ? kLockKeyHeldBit : 0u));
    b->imageCheckWord = imageCheckWord(ctrl);
    if (!present(info, "currentSscSize")) {
        // Rounds up to whole GiB: 2097153 blocks give 2, and 0 blocks give 0. A size given in info
        // is left as the table read it.
        b->currentSscSize = uint16_t((ssdCacheBlocks(ctrl) + kBlocksPerGib - 1) / kBlocksPerGib);
    }
    // Bits 0 and 1 are cleared first, so a stored value cannot claim a part that is not fitted. A
    // byte of 0x12 with a battery but no alarm becomes 0x11.
    b->hwPresent[0] =
        uint8_t((b->hwPresent[0] & ~3u) | (batteryPresent(ctrl) ? 1u : 0u) | (alarmPresent(ctrl) ? 2u : 0u));
    // Without an image list the controller reports the default images.
    const Json& images = present(info, "images") ? list(info, "images") : defaultImages();
    b->imageComponentCount = putImages(b->imageComponents, images);
    // There is no default list here: without pendingImages the count is 0.
    b->pendingImageCount = putImages(b->pendingImages, list(info, "pendingImages"));
    // Bytes 1536-1599 are the current properties block.
    CtrlPropsBlock props;
    buildCtrlProps(ctrl, &props);
    std::memcpy(reinterpret_cast<uint8_t*>(b) + kCtrlInfoPropsOffset, &props, sizeof props);
    // Patches come last so that they can override any byte, including the computed counts and the
    // properties copied in above.
    if (present(info, "raw")) {
        applyPatches(list(info, "raw"), reinterpret_cast<uint8_t*>(b), sizeof *b);
    }
}

namespace {
// The block is always built whole; copyReply gets the caller's length along with the block size.
int identityReply(const Json& ctrl, uint8_t* out, uint32_t length) {
    CtrlInfoBlock b;
    buildCtrlInfo(ctrl, &b);
    copyReply(out, length, &b, sizeof b);
    return kStatusOk;
}
} // namespace

// The library's identity read of a controller.
SIM_PACKET(wire::kPktTypeController, wire::kPktCmdCtrlInfo, sizeof(CtrlInfoBlock), true) {
    call.rec.dir = 'F';
    const Json& ctrl = *call.ctrl;
    return runHandler(call.rec, call.data, call.length, nullptr, [&]() -> int {
        // A nonzero identityStatus ends the read with that status before any data is built or
        // copied.
        if (uint64_t st = num(ctrl, "identityStatus", 0)) {
            return int(st);
        }
        return identityReply(ctrl, call.data, call.length);
    });
}

// identityStatus is not looked at here, so this read still answers when the packet read is set to
// fail.
SIM_DCMD(kOpCtrlInfoRead, Dir::FromFw, fixedLength(sizeof(CtrlInfoBlock))) {
    return identityReply(call.ctrl, call.out, call.length);
}

bool roomForArrays(const Json& ctrl, const CtrlInfoBlock& info, size_t added) {
    // With maxArrays at 128 and 127 arrays present, one more fits and two do not.
    const size_t most = info.maxArrays != 0 ? info.maxArrays : kMaxConfigArrays;
    return added == 0 || list(ctrl, "arrays").size() + added <= most;
}

// Picks the limit word by level and by whether the drive is spanned, then tests the drives of one
// span. Levels not named in the switch, 6 among them, use the RAID 6 and RAID 60 words.
bool withinRaidDriveLimits(const CtrlInfoBlock& info, uint8_t level, uint8_t drives, uint8_t depth) {
    const uint16_t* words = info.raidDriveLimits;
    size_t entry = 0;
    switch (level) {
    case 0:
        entry = kLimitRaid0;
        break;
    case 1:
        entry = depth > 1 ? kLimitRaid10 : kLimitRaid1;
        break;
    case 17:
        entry = depth > 1 ? kLimitPrl11Spanned : kLimitPrl11;
        break;
    case 5:
        entry = depth > 1 ? kLimitRaid50 : kLimitRaid5;
        break;
    default:
        entry = depth > 1 ? kLimitRaid60 : kLimitRaid6;
        break;
    }
    // The low four bits are the minimum and the rest is the maximum: 0x203 allows 3 to 32 drives.
    uint32_t low = words[entry] & 0x0F;
    uint32_t high = words[entry] >> 4;
    // Words of spanned levels cover the whole virtual drive, so the minimum is halved for two
    // spans and the maximum divided by the most spans. With 8 spans, 0x1006 gives 6 / 2 = 3 to 256
    // / 8 = 32 drives per span. If maxSpansPerVd is 0 the maximum becomes 0 and no drives fit.
    // Level 0 keeps its word undivided at any depth.
    if (depth > 1 && level != 0) {
        low >>= 1;
        high = info.maxSpansPerVd ? high / info.maxSpansPerVd : 0;
    }
    return drives >= low && drives <= high;
}

} // namespace sim
