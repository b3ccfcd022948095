// The configuration save file: writing the kept configuration data and the controller properties behind
// a checked header, and restoring such a file after checking every length and count in it and the
// ranges of its properties.
#include <cstring>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "core/FileIO.h"
#include "core/List.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/ExpLd.h"
#include "wire/FwOpcodes.h"
#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"
#include "fwdata/config/RmDataZed.h"
#include "fwdata/ZedData.h"
#include "wire/blocks/ConfigFile.h"
#include "parsers/controller/AdpPropertyLimits.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Two's complement of the wrapping sum of the whole little-endian words of the data.
u32 configChecksum(const u8* data, u32 length) {
    u32 sum = 0;
    for (u32 at = 0; at + 4 <= length; at += 4) {
        sum += readU32(data, at);
    }
    return 0u - sum;
}

// Closes the file it holds when it goes.
class OpenFile {
public:
    explicit OpenFile(FileHandle* handle) : handle(handle) {}
    ~OpenFile() {
        if (handle != nullptr) {
            FileIO::getInstance()->close(handle);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    FileHandle* get() const { return handle; }
    // One item of length bytes.
    bool read(void* buffer, size_t length) { return FileIO::getInstance()->read(buffer, length, 1, handle) == 1; }

private:
    FileHandle* handle;
};

// One item of length bytes into the file.
bool writeItem(FileHandle* file, const void* buffer, size_t length) {
    return FileIO::getInstance()->write(buffer, length, 1, file) == 1;
}

// A configuration file as read: every length, count and region checked against the file.
struct SavedConfig {
    ConfigFileHead header;
    std::vector<u8> data;
    CtrlPropsBlock props;
};

// The properties whose range is narrower than their byte, each judged by the limit of its -AdpSetProp
// keyword. Flags are left out: any value other than 0 reads as on.
struct RangedProperty {
    u8 CtrlPropsBlock::*field;
    u16 keyword;
};
const RangedProperty kRangedProperties[] = {
    {&CtrlPropsBlock::rebuildRate, TOKEN_REBUILDRATE},
    {&CtrlPropsBlock::patrolReadRate, TOKEN_PATROLREADRATE},
    {&CtrlPropsBlock::bgiRate, TOKEN_BGIRATE},
    {&CtrlPropsBlock::ccRate, TOKEN_CCRATE},
    {&CtrlPropsBlock::reconRate, TOKEN_RECONRATE},
    {&CtrlPropsBlock::coercionMode, TOKEN_COERCIONMODE},
    {&CtrlPropsBlock::autoDetectBackplane, TOKEN_AUTODTBACKPLANEDISABLE},
};

// Whether every ranged property of the block lies in its range.
bool propertiesInRange(const CtrlPropsBlock& props) {
    for (const RangedProperty& p : kRangedProperties) {
        u32 largest = 0;
        if (largestPropertyValue(p.keyword, &largest) && props.*(p.field) > largest) {
            return false;
        }
    }
    return true;
}

bool signatureMatches(const ConfigFileHead& header) {
    return strnlen(header.signature, sizeof header.signature) < sizeof header.signature &&
           std::strcmp(header.signature, kConfigFileSignature) == 0;
}

// 0, or -1 for a file that is not one whole sound configuration file or whose properties are out of range.
int readSavedConfig(const char* fileName, SavedConfig* out) {
    FileIO* io = FileIO::getInstance();
    OpenFile file(fileName ? io->openInput(fileName) : nullptr);
    if (file.get() == nullptr || io->seek(file.get(), 0, FileIO::SEEK_FROM_END) != 0) {
        return -1;
    }
    const i64 fileLength = io->tell(file.get());
    if (fileLength < 0 || io->seek(file.get(), 0, FileIO::SEEK_FROM_START) != 0) {
        return -1;
    }
    ConfigFileHead& h = out->header;
    // A length no controller can hold is refused before any memory is taken for it.
    if (!file.read(&h, sizeof h) || h.totalLength != u64(fileLength) || h.totalLength < kConfigFileOverhead ||
        h.length != h.totalLength - kConfigFileOverhead || h.length > kLargestConfigSize ||
        !signatureMatches(h)) {
        return -1;
    }
    out->data.assign(h.length, 0);
    if (h.length < kConfigHeaderSize || !file.read(out->data.data(), h.length) ||
        configChecksum(out->data.data(), h.length) != h.checksum) {
        return -1;
    }
    ConfigHead inner;
    std::memcpy(&inner, out->data.data(), sizeof inner);
    if (inner.size != h.length || !ConfigView::isSound(out->data.data(), h.length)) {
        return -1;
    }
    return file.read(&out->props, sizeof out->props) && propertiesInRange(out->props) ? 0 : -1;
}

// The drive of the list with that device id, or null.
PhysicalDevice* findById(List<PhysicalDevice*>* pds, u16 deviceId) {
    for (u32 i = 0; pds != nullptr && i < pds->size(); ++i) {
        u16 id = 0;
        if (pds->get(i) != nullptr && pds->get(i)->getDeviceId(&id) == 0 && id == deviceId) {
            return pds->get(i);
        }
    }
    return nullptr;
}

// Where a drive's current sequence number goes in the data.
struct DriveEntry {
    PhysicalDevice* pd;
    u16* seqNum;
    bool spinUp; // an array row, spun up before the write
};

// The drive of every array row (but missing rows) and every spare; false when the list lacks one.
bool lookUpDrives(const ConfigView& view, List<PhysicalDevice*>* pds, std::vector<DriveEntry>* out) {
    for (u32 a = 0; a < view.arrayCount(); ++a) {
        ArrayRecord* array = view.array(a);
        for (u32 k = 0; k < array->numDrives; ++k) {
            ArrayDriveEntry& row = array->drives[k];
            if (row.deviceId == kNoDevice) {
                continue;
            }
            PhysicalDevice* pd = findById(pds, row.deviceId);
            if (pd == nullptr) {
                return false;
            }
            out->push_back({pd, &row.seqNum, true});
        }
    }
    for (u32 s = 0; s < view.spareCount(); ++s) {
        SpareRecord* spare = view.spare(s);
        PhysicalDevice* pd = findById(pds, spare->deviceId);
        if (pd == nullptr) {
            return false;
        }
        out->push_back({pd, &spare->seqNum, false});
    }
    return true;
}

} // namespace

int RmDataZed::saveConfig(const char* fileName) {
    u8* config = nullptr;
    int status = zedData->readConfig(&config, 0);
    if (status != 0) {
        return status;
    }
    CtrlPropsBlock props;
    std::memset(&props, 0, sizeof props);
    status = dcmdRead(controller, kOpCtrlPropsRead, 0, &props, sizeof props);
    if (status != 0) {
        return status;
    }
    ConfigFileHead header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.version, kConfigFileVersion, sizeof kConfigFileVersion);
    std::memcpy(header.signature, kConfigFileSignature, sizeof kConfigFileSignature);
    header.length = readU32(config, 0);
    if (header.length > zedData->getConfigLength()) {
        return -1;
    }
    header.checksum = configChecksum(config, header.length);
    header.totalLength = u64(header.length) + kConfigFileOverhead;
    // Written whole or not at all: a file of that name stays as it was until the new one is complete.
    ReplacingFile save;
    FileHandle* file = fileName ? save.open(fileName) : nullptr;
    if (file == nullptr || !writeItem(file, &header, sizeof header) || !writeItem(file, config, header.length) ||
        !writeItem(file, &props, sizeof props)) {
        return -1;
    }
    return save.commit();
}

int RmDataZed::restoreConfig(const char* fileName) {
    SavedConfig saved;
    if (readSavedConfig(fileName, &saved) != 0) {
        return -1;
    }
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        return -1;
    }
    manager->refresh();
    Adapter* adapter = nullptr;
    List<PhysicalDevice*>* pds = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr || readAllPds(&pds) != 0) {
        return -1;
    }
    ConfigView view(saved.data.data());
    std::vector<DriveEntry> entries;
    int status = lookUpDrives(view, pds, &entries) ? 0 : -1;
    for (size_t i = 0; status == 0 && i < entries.size(); ++i) {
        status = entries[i].pd->getSeqNum(entries[i].seqNum);
        if (status == 0 && entries[i].spinUp) {
            status = entries[i].pd->spinUp();
        }
    }
    if (status == 0) {
        for (u32 i = 0; i < view.ldCount(); ++i) {
            view.ld(i)->properties.ldRef.seqNum = 0;
        }
        DcmdZedDpParams write(kOpConfigWrite, 0, 0, 0, saved.data.data(), saved.header.length);
        status = controller->sendCommand(&write);
    }
    if (status == 0) {
        ExpLd::getInstance(0)->notifyLdChange(controller, 0, EXPLD_ADD);
        u16 seqNum = 0;
        status = adapter->getCtrlPropSeqNum(&seqNum);
        if (status == 0) {
            saved.props.seqNum = seqNum;
            DcmdZedDpParams props(kOpCtrlPropsWrite, 0, 0, 0, &saved.props, sizeof saved.props);
            status = controller->sendCommand(&props);
        }
    }
    deleteWithEntries<PhysicalDevice>(pds);
    return status;
}
