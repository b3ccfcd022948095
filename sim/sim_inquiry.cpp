// Pass-through answers every device gives from its inquiry data: SCSI INQUIRY and TEST UNIT READY,
// and ATA IDENTIFY DEVICE of SATA drives.
#include "sim_fields.h"

#include <cstring>
#include <string>

namespace sim {

namespace {

const size_t kStandardInquiryLength = 96;
const size_t kPartNumberOffset = 114;
const size_t kPartNumberLength = 12;
// The serial number in the vendor-specific bytes of the standard data.
const size_t kSerialOffset = 36;
const size_t kSerialLength = 20;

// An enclosure's vital product data (enclosures[].vpd): the part number and ESM serial number in page
// 0x01, the zoning mode in page 0xC3.
const uint8_t kPageEnclosureVpd = 0x01;
const uint8_t kPageZoning = 0xC3;
const size_t kVpdPageLength = 64;

enum : uint8_t {
    kScsiGood = 0x00,
    kScsiCheckCondition = 0x02,
};

bool isEnclosure(const Json& dev) {
    const Json* kind = present(dev, "kind");
    return present(dev, "slots") ||
           (kind != nullptr && kind->is_string() && kind->get_ref<const std::string&>() == "enclosure");
}
bool isSata(const Json& dev) {
    return driveInterface(dev) == kInterfaceSata;
}

// ATA strings hold two characters per word, the first in the high byte.
void putAtaString(uint8_t* at, size_t width, const std::string& s) {
    putText(at, width, s, Pad::Blank);
    for (size_t i = 0; i + 1 < width; i += 2) {
        std::swap(at[i], at[i + 1]);
    }
}

void putWord(uint8_t* id, unsigned word, uint16_t v) {
    id[2 * word] = uint8_t(v);
    id[2 * word + 1] = uint8_t(v >> 8);
}

size_t vpdPage(const Json& vpd, uint8_t page, uint8_t* buf) {
    buf[1] = page;
    buf[3] = uint8_t(kVpdPageLength - 4);
    if (page == kPageEnclosureVpd) {
        putText(buf + 8, 8, text(vpd, "partNumber", ""), Pad::Blank);
        putText(buf + 26, 6, text(vpd, "esmSerial", ""), Pad::Blank);
    } else {
        putText(buf + 8, 4, text(vpd, "zoningMode", ""), Pad::Blank);
    }
    return kVpdPageLength;
}

} // namespace

SIM_SCSI(kCdbTestUnitReady) {
    call.scsiStatus = kScsiGood;
    return kStatusOk;
}

SIM_SCSI(kCdbInquiry) {
    const Json& dev = call.drive;
    uint16_t alloc = uint16_t(call.cdbLength >= 5 ? (call.cdb[3] << 8 | call.cdb[4]) : 0);
    // Standard data is 96 bytes, the serial number at 36; a drive with a vendor part number answers the full
    // 256, the part number at 114.
    uint8_t buf[256] = {};
    size_t size = 0;
    const bool enclosure = isEnclosure(dev);
    const Json& inquiry = list(dev, "inquiry");
    buf[0] = enclosure ? 0x0D : 0x00;
    if (call.cdbLength >= 2 && (call.cdb[1] & 1)) {
        uint8_t page = call.cdbLength >= 3 ? call.cdb[2] : 0;
        std::string serial = text(inquiry, "serial", "");
        const Json* vpd = enclosure ? present(dev, "vpd") : nullptr;
        if (page == 0x00) {
            const uint8_t pages[] = {0x00, 0x80, kPageEnclosureVpd, kPageZoning};
            buf[1] = 0x00;
            buf[3] = vpd != nullptr ? sizeof pages : 2;
            std::memcpy(buf + 4, pages, buf[3]);
            size = 4 + buf[3];
        } else if (vpd != nullptr && (page == kPageEnclosureVpd || page == kPageZoning)) {
            size = vpdPage(*vpd, page, buf);
        } else if (page == 0x80) {
            size_t n = serial.size() < 60 ? serial.size() : 60;
            buf[1] = 0x80;
            buf[3] = uint8_t(n);
            std::memcpy(buf + 4, serial.data(), n);
            size = 4 + n;
        } else {
            call.scsiStatus = kScsiCheckCondition;
            return kStatusOk;
        }
    } else {
        size = inquiry.is_object() && inquiry.contains("partNumber") ? sizeof buf : kStandardInquiryLength;
        buf[2] = 0x06;
        buf[3] = 0x12;
        buf[4] = uint8_t(size - 5);
        putText(buf + 8, 8, text(inquiry, "vendor", isSata(dev) ? "ATA" : "VOR"), Pad::Blank);
        putText(buf + 16, 16, text(inquiry, "product", ""), Pad::Blank);
        putText(buf + 32, 4, text(inquiry, "revision", ""), Pad::Blank);
        putText(buf + kSerialOffset, kSerialLength, text(inquiry, "serial", ""), Pad::Blank);
        if (size > kStandardInquiryLength) {
            putText(buf + kPartNumberOffset, kPartNumberLength, text(inquiry, "partNumber", ""),
                    Pad::Blank);
        }
    }
    call.scsiStatus = kScsiGood;
    return call.reply(buf, size < alloc ? size : alloc);
}

SIM_SATA(kAtaIdentifyDevice) {
    const Json& dev = call.drive;
    if (isEnclosure(dev) || !isSata(dev)) {
        return 0x26; // the device has not the attributes the command needs
    }
    uint8_t id[512] = {};
    uint64_t blocks = num(dev, "rawSize", num(dev, "coercedSize", 0));
    putWord(id, 0, 0x0040);
    const Json& inquiry = list(dev, "inquiry");
    putAtaString(id + 20, 20, text(inquiry, "serial", ""));
    putAtaString(id + 46, 8, text(inquiry, "revision", ""));
    putAtaString(id + 54, 40, text(inquiry, "product", ""));
    putWord(id, 49, 0x0300); // LBA and DMA
    uint32_t lba28 = blocks > 0x0FFFFFFF ? 0x0FFFFFFF : uint32_t(blocks);
    putWord(id, 60, uint16_t(lba28));
    putWord(id, 61, uint16_t(lba28 >> 16));
    putWord(id, 83, 0x0400); // 48-bit addressing
    for (unsigned w = 0; w < 4; ++w) {
        putWord(id, 100 + w, uint16_t(blocks >> (16 * w)));
    }
    putWord(id, 217, isSolidState(dev) ? 1 : uint16_t(num(dev, "rpm", 7200)));
    return call.reply(id, sizeof id);
}

} // namespace sim
