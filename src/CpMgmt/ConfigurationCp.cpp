// The base of the legacy processors that build or change the controller configuration.
#include "CpMgmt/ConfigurationCp.h"

#include "parsers/config/CfgParsedObject.h"
#include "raid/RaidElement.h"

namespace {

const u16 kStripNotGiven = 0xFFFF;
const u16 kDefaultBlockSize = 512;
const u8 kNoExponent = 255;

// The member pointer picks the field, so the six getters share one rule: without a parsed object
// the `missing` value goes back, and a null out still returns 0, which makes the call a plain
// presence check.
int copySetting(CfgParsedObject* parsed, u8 CfgParsedObject::*field, u8* out, int missing) {
    if (!parsed) {
        return missing;
    }
    if (out) {
        *out = parsed->*field;
    }
    return 0;
}

} // namespace

int ConfigurationCp::getReadPolicy(CfgParsedObject* parsed, u8* out) {
    return copySetting(parsed, &CfgParsedObject::readPolicy, out, -1);
}

int ConfigurationCp::getWritePolicy(CfgParsedObject* parsed, u8* out) {
    return copySetting(parsed, &CfgParsedObject::writePolicy, out, -1);
}

int ConfigurationCp::getIoPolicy(CfgParsedObject* parsed, u8* out) {
    return copySetting(parsed, &CfgParsedObject::ioPolicy, out, -1);
}

int ConfigurationCp::getCachedBadBbu(CfgParsedObject* parsed, u8* out) {
    return copySetting(parsed, &CfgParsedObject::cachedBadBbu, out, -1);
}

int ConfigurationCp::getEncryptionType(CfgParsedObject* parsed, u8* out) {
    return copySetting(parsed, &CfgParsedObject::encryptionType, out, -1);
}

int ConfigurationCp::getPowerSavePolicy(CfgParsedObject* parsed, u8* out) {
    return copySetting(parsed, &CfgParsedObject::powerSavePolicy, out, 255);
}

int ConfigurationCp::getStripSizeExponent(CfgParsedObject* parsed, u8* exponent, u16* blockSize) {
    *exponent = kNoExponent;
    if (!parsed) {
        return -1;
    }
    // Written back to the caller before the strip size is looked at, so the default reaches it
    // even when no strip size was given.
    if (*blockSize == 0) {
        *blockSize = kDefaultBlockSize;
    }
    u16 strip = parsed->stripSize;
    if (strip == 0 || strip == kStripNotGiven) {
        return 0;
    }
    u16 q = static_cast<u16>(u32(strip) * 1024 / *blockSize);
    u8 e = 0;
    while (q != 1) {
        // Zero must be caught here, since halving it would never reach 1. A strip of 64 with a
        // block size of 512 gives 128 and exponent 7; a strip of 96 gives 192, is halved down to 3
        // and fails as odd.
        if (q == 0 || (q & 1) != 0) {
            *exponent = kNoExponent;
            return 3;
        }
        q /= 2;
        ++e;
    }
    *exponent = e;
    return 0;
}

// The pointer is passed by value, so the caller's copy dangles afterwards and must not be used
// again.
int ConfigurationCp::deleteOwnedList(List<ArraySpaceInfo*>* list) {
    deleteWithEntries(list);
    return 0;
}
