// The object-syntax drive table row and legend, the drive progress record and the drive's place in the
// configuration.
#include <cctype>
#include <cstring>
#include <utility>

#include "core/SizeText.h"
#include "core/TableLookup.h"
#include "core/json/Elements.h"
#include "wire/FwOpcodes.h"
#include "fwdata/ConfigView.h"
#include "fwdata/drives/DriveTexts.h"
#include "fwdata/FwRead.h"
#include "fwdata/drives/PdDataZed.h"
#include "fwdata/ReportText.h"
#include "fwdata/ZedData.h"
#include "wire/blocks/PdProgressBlock.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const CodeText kStateTexts[] = {
#include "fwdata/drives/PdStateTexts.def"
};


const char kDriveLegend[] =
    "EID-Enclosure Device ID|Slt-Slot No.|DID-Device ID|DG-DriveGroup\n"
    "DHS-Dedicated Hot Spare|UGood-Unconfigured Good|UBad-Unconfigured Bad|Onln-Online\n"
    "Offln-Offline|Intf-Interface|Med-Media Type|SED-Self Encryptive Drive|PI-Protection Info\n"
    "SeSz-Sector Size|Sp-Spun|U-Up|D-Down|T-Transition|GHS-Global Hotspare|F-Foreign";

// The longest "DG" text of a dedicated spare.
constexpr size_t kSpareDgTextMax = 63;

// Non-printable bytes as blanks.
std::string printable(const u8* bytes, size_t n) {
    std::string s(reinterpret_cast<const char*>(bytes), n);
    for (char& c : s) {
        if (!isprint(static_cast<unsigned char>(c))) {
            c = ' ';
        }
    }
    return s;
}

} // namespace

std::string PdDataZed::driveTableLegend() {
    return kDriveLegend;
}

std::string PdDataZed::getTableLegend() {
    return driveTableLegend();
}

int PdDataZed::addToDriveTable(json::Object& row) {
    return addDriveRow(row, true);
}

int PdDataZed::addDriveKeyCells(json::Object& row) {
    return addDriveRow(row, false);
}

int PdDataZed::addDriveRow(json::Object& row, bool whole) {
    int status = loadInfo();
    if (status != 0) {
        return status;
    }
    const PdInfoBlock& r = *info;
    if (r.scsiDeviceType == 1) {
        return 0; // tape drives have a form of their own
    }
    std::string text;
    if (r.enclDeviceId == 0xFFFF) {
        appendf(text, " :%d", r.slotNumber);
    } else {
        appendf(text, "%d:%d", r.enclDeviceId, r.slotNumber);
    }
    row["EID:Slt"] = std::move(text);
    row["DID"] = json::UnknownElement(unsigned(r.deviceId));

    u16 state = cfgState != 0xFFFF ? cfgState : r.firmwareState;
    if (state == PD_STATE_HOT_SPARE) {
        row["State"] = isGlobalSpareType() ? "GHS" : isDedicatedSpareType() ? "DHS" : "-";
    } else {
        row["State"] = textOfCode(kStateTexts, state, "-");
    }

    u8 dg = 0;
    u8 span = 0;
    u8 arm = 0;
    if (isForeignFlag()) {
        row["DG"] = "F";
    } else if (isDedicatedSpareType()) {
        ArrayList<unsigned char>* groups = new ArrayList<unsigned char>(4);
        std::string joined;
        if (groups != nullptr) {
            getDedicatedSpareDgList(groups);
            for (u32 i = 0; i < groups->size(); ++i) {
                std::string part = (i ? "," : "") + std::to_string(groups->get(i));
                if (joined.size() + part.size() > kSpareDgTextMax) {
                    break;
                }
                joined += part;
            }
            delete groups;
        }
        row["DG"] = joined;
    } else if (getDrivePosition(&dg, &span, &arm) == 0) {
        row["DG"] = json::UnknownElement(unsigned(dg));
    } else {
        row["DG"] = "-";
    }

    row["Size"] = sizeText(blocksToKb(r.coercedSize, r.userDataBlockSize));
    if (!whole) {
        return 0;
    }
    const u8 interfaceType = static_cast<u8>(r.ddfType >> kPdDdfInterfaceShift);
    row["Intf"] = pdInterfaceText(interfaceType);
    row["Med"] = r.mediaType != 0 ? "SSD" : "HDD";
    row["SED"] = (r.securityFlags & PD_SEC_FDE_CAPABLE) ? "Y" : "N";
    row["PI"] = (r.piFlags & 0x10) ? "Y" : "N";
    row["SeSz"] = pdBlockSizeText(r.userDataBlockSize);
    if (interfaceType == 2) {
        row["Model"] = printable(r.inquiryData + 16, 16);
    } else if (interfaceType == 3) {
        u8 identity[68] = {};
        u8 length = 0;
        if (getAtaIdentityText(identity, &length) == 0) {
            std::string model = printable(identity + 20, 40);
            size_t end = model.find_last_not_of(' ');
            model.resize(end == std::string::npos ? 1 : end + 1);
            row["Model"] = model;
        } else {
            row["Model"] = "-"; // the identify data cannot be read
        }
    }
    row["Sp"] = r.powerState == 0 ? "U" : r.powerState == 1 ? "D" : r.powerState == 255 ? "T" : "-";
    return 0;
}

int PdDataZed::getProgress(void* out) {
    if (out == nullptr) {
        return -1;
    }
    std::memset(out, 0, sizeof(PdProgressBlock));
    u16 deviceId = 0;
    getDeviceId(&deviceId);
    PdProgressBlock block;
    int status = dcmdRead(getController(), kOpPdProgressRead, deviceId, &block, sizeof block);
    if (status == 0) {
        std::memcpy(out, &block, sizeof block);
    }
    return status;
}

int PdDataZed::getDrivePosition(u8* driveGroup, u8* span, u8* arm) {
    int status = loadInfo();
    if (status != 0) {
        return status & 0xFF;
    }
    RaidManager* manager = RaidManager::getInstance(getController());
    return manager == nullptr ? 0xFF : manager->findDrivePlace(info->deviceId, driveGroup, span, arm);
}

int PdDataZed::getDedicatedSpareDgList(ArrayList<unsigned char>* out) {
    if (out == nullptr) {
        return 0xFF;
    }
    u16 deviceId = 0;
    getDeviceId(&deviceId);
    ZedData* data = ZedData::getInstance(getController());
    RaidManager* manager = RaidManager::getInstance(getController());
    if (data == nullptr || manager == nullptr) {
        return 0xFF;
    }
    u8* config = nullptr;
    int status = data->readConfig(&config, 0);
    if (status != 0 || config == nullptr) {
        return status != 0 ? status & 0xFF : 0xFF;
    }
    List<DiskGroup*>* groups = nullptr;
    status = manager->getDiskGroupList(&groups);
    if (status != 0 || groups == nullptr) {
        return status != 0 ? status & 0xFF : 0xFF;
    }
    ConfigView view(config);
    const SpareRecord* spare = nullptr;
    for (u32 i = 0; i < view.spareCount() && spare == nullptr; ++i) {
        const SpareRecord* rec = view.spare(i);
        if (rec != nullptr && rec->deviceId == deviceId) {
            spare = rec;
        }
    }
    if (spare == nullptr) {
        return 0;
    }
    const u32 refCount = spare->arrayCount < kMaxSpareArrays ? spare->arrayCount : kMaxSpareArrays;
    for (u32 i = 0; i < groups->size(); ++i) {
        ArrayList<Array*>* arrays = nullptr;
        DiskGroup* group = groups->get(i);
        if (group == nullptr || group->getArrayList(&arrays) != 0 || arrays->size() == 0) {
            continue;
        }
        bool covered = true;
        for (u32 j = 0; j < arrays->size() && covered; ++j) {
            u16 ref = 0;
            Array* array = arrays->get(j);
            covered = array != nullptr && array->getArrayRef(&ref) == 0;
            bool found = false;
            for (u32 k = 0; covered && k < refCount && !found; ++k) {
                found = spare->arrayRefs[k] == ref;
            }
            covered = covered && found;
        }
        if (covered) {
            out->add(static_cast<unsigned char>(i));
        }
    }
    return 0;
}
