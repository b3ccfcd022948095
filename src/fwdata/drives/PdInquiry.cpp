// SCSI pass-through reads of a drive: the vendor part number and an enclosure's vital product data
// (INQUIRY), ATA IDENTIFY DEVICE through ATA PASS-THROUGH(12), and the temperature and SATA-bridge log
// pages (LOG SENSE).
#include <cstdint>
#include <cstring>
#include <string>

#include "ctrl/Controller.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DcdbZedDpParams.h"
#include "fwdata/DriveScsi.h"
#include "fwdata/drives/PdDataZed.h"
#include "wire/FwOpcodes.h"

namespace {

constexpr u32 kFrameDrive = 4;
constexpr u8 kToDevice = 1;
constexpr u8 kFromDevice = 2;

const u8 kInquiryCdb[6] = {kCdbInquiry, 0x00, 0x00, 0x00, 0xFF, 0x00};
constexpr u32 kPartNumberOffset = 114;
constexpr u32 kPartNumberLength = 12;
const char kPartNumberVendor[] = "IBM-ESXS";

// The enclosure models whose pages 0x01 and 0xC3 carry the fields below.
const u8 kVpdPage01Cdb[6] = {kCdbInquiry, 0x01, 0x01, 0x00, 0xFF, 0x00};
const u8 kVpdPageC3Cdb[6] = {kCdbInquiry, 0x01, 0xC3, 0x00, 0xFF, 0x00};
const char kVpdVendor[] = "IBM";
const char* const kVpdProducts[] = {"EXP2512", "EXP2524"};
struct VpdField {
    u32 offset;
    u32 length;
};
const VpdField kVpdSerial = {36, 8};     // standard INQUIRY
const VpdField kVpdPageField = {5, 3};   // page 0x01
const VpdField kVpdPartNumber = {8, 8};  // page 0x01
const VpdField kVpdEsmSerial = {26, 6};  // page 0x01
const VpdField kVpdZoningMode = {8, 4};  // page 0xC3

const u8 kIdentifyCdb[12] = {kCdbAtaPassThru12,  0x08, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             kAtaIdentifyDevice, 0x00, 0x00};
constexpr u32 kIdentifyLength = 512;

const u8 kBridgeLogCdb[10] = {kCdbLogSense10, 0x00, 0x75, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9E, 0x00};
constexpr u32 kBridgeLogLength = 158;
constexpr u8 kSenseLength = 32;

const u8 kTemperatureLogCdb[10] = {kCdbLogSense10, 0x00, 0x4D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00};
constexpr u32 kTemperatureLogLength = 32;

// Identity text: serial (IDENTIFY bytes 20-39), model (54-93), firmware revision (46-53).
struct IdentityField {
    u32 offset;
    u32 length;
};
const IdentityField kIdentityFields[] = {{20, 20}, {54, 40}, {46, 8}};
constexpr u8 kIdentityTextLength = 68;

// An inquiry text up to its first NUL, without the white space around it.
std::string trimmedText(const u8* at, u32 length) {
    std::string text(reinterpret_cast<const char*>(at), length);
    text.resize(std::strlen(text.c_str()));
    const char* const blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool carriesVpd(const u8* inquiry) {
    if (trimmedText(inquiry + 8, 8) != kVpdVendor) {
        return false;
    }
    const std::string product = trimmedText(inquiry + 16, 16);
    for (const char* model : kVpdProducts) {
        if (product == model) {
            return true;
        }
    }
    return false;
}

void copyField(u8* out, const u8* page, const VpdField& field) {
    std::memcpy(out, page + field.offset, field.length);
}

} // namespace

namespace {

int sendScsiFrame(Controller* controller, u16 deviceId, const u8* cdb, u8 cdbLength, void* buffer, u32 length,
                  u8 direction, u8* sense) {
    // The frame's target is one byte: a larger device id would address another drive.
    if (controller == nullptr || deviceId > 0xFF) {
        return -1;
    }
    u32 senseAddress = sense ? static_cast<u32>(reinterpret_cast<uintptr_t>(sense)) : 0;
    DcdbZedDpParams params(kFrameDrive, static_cast<u8>(deviceId), 0, cdbLength, cdb, length, buffer,
                           direction, sense ? kSenseLength : 0, senseAddress);
    return controller->sendCommand(&params);
}

} // namespace

int sendScsi(Controller* controller, u16 deviceId, const u8* cdb, u8 cdbLength, void* buffer, u32 length,
             u8* sense) {
    return sendScsiFrame(controller, deviceId, cdb, cdbLength, buffer, length, kFromDevice, sense);
}

int sendScsiData(Controller* controller, u16 deviceId, const u8* cdb, u8 cdbLength, void* data, u32 length,
                 u8* sense) {
    return sendScsiFrame(controller, deviceId, cdb, cdbLength, data, length, kToDevice, sense);
}

int PdDataZed::readInquiry(const u8* cdb, u8* reply) {
    if (DataProvider::getInstance(0) == nullptr) {
        return -1;
    }
    u16 deviceId = 0;
    int status = getDeviceId(&deviceId);
    return status != 0 ? status : sendScsi(controller, deviceId, cdb, sizeof kInquiryCdb, reply, kInquiryLength);
}

int PdDataZed::readStandardInquiry(u8* data) {
    return readInquiry(kInquiryCdb, data);
}

int PdDataZed::getVendorPartNumber(u8* found, u8* out) {
    *found = 0;
    u8 inquiry[kInquiryLength] = {};
    int status = readInquiry(kInquiryCdb, inquiry);
    if (status == 0 && std::memcmp(inquiry + 8, kPartNumberVendor, 8) == 0) {
        *found = 1;
        std::memcpy(out, inquiry + kPartNumberOffset, kPartNumberLength);
    }
    return status;
}

int PdDataZed::getAtaIdentifyData(void* buffer) {
    u16 deviceId = 0;
    int status = getDeviceId(&deviceId);
    if (status != 0) {
        return status;
    }
    return sendScsi(controller, deviceId, kIdentifyCdb, sizeof kIdentifyCdb, buffer, kIdentifyLength);
}

int PdDataZed::getAtaIdentityText(u8* out, u8* length) {
    u8 identify[kIdentifyLength] = {};
    int status = getAtaIdentifyData(identify);
    if (status != 0) {
        return status;
    }
    u8* at = out;
    for (const IdentityField& f : kIdentityFields) {
        // ATA strings hold the first character of each pair in the high byte.
        for (u32 i = 0; i + 1 < f.length; i += 2) {
            *at++ = identify[f.offset + i + 1];
            *at++ = identify[f.offset + i];
        }
    }
    *length = kIdentityTextLength;
    return 0;
}

int PdDataZed::getSataBridgeLogPage(u8* buffer, u16 deviceId) {
    u8 sense[kSenseLength] = {};
    int status =
        sendScsi(controller, deviceId, kBridgeLogCdb, sizeof kBridgeLogCdb, buffer, kBridgeLogLength, sense);
    return status & 0xFF;
}

int PdDataZed::getTemperatureLogPage(u8* buffer) {
    u16 deviceId = 0;
    int status = getDeviceId(&deviceId);
    if (status != 0) {
        return status;
    }
    return sendScsi(controller, deviceId, kTemperatureLogCdb, sizeof kTemperatureLogCdb, buffer,
                    kTemperatureLogLength);
}

int PdDataZed::getEnclosureVpd(u8* found, u8* serial, u8* pageField, u8* partNumber, u8* esmSerial, u8* zoning) {
    *found = 0;
    std::memset(zoning, 0, kVpdZoningMode.length);
    u8 inquiry[kInquiryLength] = {};
    int status = readInquiry(kInquiryCdb, inquiry);
    if (status != 0 || !carriesVpd(inquiry)) {
        return status;
    }
    copyField(serial, inquiry, kVpdSerial);
    u8 page[kInquiryLength] = {};
    status = readInquiry(kVpdPage01Cdb, page);
    if (status != 0) {
        return status;
    }
    *found = 1;
    copyField(pageField, page, kVpdPageField);
    copyField(partNumber, page, kVpdPartNumber);
    copyField(esmSerial, page, kVpdEsmSerial);
    std::memset(page, 0, sizeof page);
    status = readInquiry(kVpdPageC3Cdb, page);
    if (status == 0) {
        copyField(zoning, page, kVpdZoningMode);
    }
    return status;
}
