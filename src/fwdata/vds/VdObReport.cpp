// The object-syntax virtual-drive table row and its legend.
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/SizeText.h"
#include "core/json/Elements.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/ReportText.h"
#include "fwdata/vds/VdDataZed.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/RaidManager.h"

namespace {

const char kVdLegend[] = "Vlt=Velotier|Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|dgrd=Degraded\n"
                         "Optl=Optimal|RO=Read Only|RW=Read Write|B=Blocked|Consist=Consistent|\n"
                         "Ra=Read Ahead Adaptive|R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|\n"
                         "AWB=Always WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n"
                         "Check Consistency\n";

// A failed capability query counts as lack of support.
bool adapterSays(Adapter* adapter, int (Adapter::*query)(u8*)) {
    u8 value = 0;
    return adapter != nullptr && (adapter->*query)(&value) == 0 && value != 0;
}

const char* stateText(u8 state) {
    switch (state) {
    case 0:
        return "OfLn";
    case 1:
        return "Pdgd";
    case 2:
        return "Dgrd";
    default:
        return "Optl";
    }
}

std::string cacheText(u8 policy) {
    std::string text = (policy & 0x0C) == 0x0C ? "Ra" : (policy & 0x04) ? "R" : "NR";
    text += !(policy & 0x01) ? "WT" : (policy & 0x10) ? "AWB" : "WB";
    text += (policy & 0x60) == 0x60 ? "C" : "D";
    return text;
}

// Returns the status cut to a byte, as the row operations report it.
int byteStatus(int status) {
    return status & 0xFF;
}

} // namespace

std::string VdDataZed::getTableLegend() {
    return kVdLegend;
}

namespace {

u8 targetIdOf(VdDataZed& vd) {
    VdIdZed* id = static_cast<VdIdZed*>(vd.getId());
    return id ? static_cast<u8>(id->getLdRef() & 0xFF) : 0xFF;
}

// A single-span RAID 1 over three drives or more counts as RAID 10 where the controller says so.
bool treatsAsRaid10(VdDataZed& vd) {
    u8 treat = 0;
    Adapter* adapter = controllerAdapter(vd.getController());
    if (adapter == nullptr || adapter->getTreatR1EAsR10(&treat) != 0 || treat == 0) {
        return false;
    }
    ArrayList<Span*>* spanList = nullptr;
    if (vd.getSpanList(&spanList) != 0 || spanList == nullptr || spanList->size() == 0) {
        return false;
    }
    Array* array = nullptr;
    ArrayList<PhysicalDevice*>* pds = nullptr;
    Span* first = spanList->get(0);
    if (first == nullptr || first->getArray(&array) != 0 || array == nullptr || array->getPdList(&pds) != 0 ||
        pds == nullptr) {
        return false;
    }
    return pds->size() >= 3;
}

// The RAID type text; out is left alone for a level without one.
int getRaidTypeText(VdDataZed& vd, char* out, size_t size) {
    u8 level = 0;
    u8 depth = 0;
    int status = vd.getRaidLevel(&level);
    if (status == 0) {
        status = vd.getSpanDepth(&depth);
    }
    if (status != 0) {
        return status;
    }
    const bool spanned = depth >= 2;
    const char* text = nullptr;
    switch (level) {
    case 0:
        text = spanned ? "00" : "0";
        break;
    case 1:
        text = spanned || treatsAsRaid10(vd) ? "10" : "1";
        break;
    case 5:
        text = spanned ? "50" : "5";
        break;
    case 6:
        text = spanned ? "60" : "6";
        break;
    default:
        return 0;
    }
    snprintf(out, size, "%s", text);
    return 0;
}

// "-", or "RW" / "R" by the SSD-cache policy for a drive that an SSD-cache drive caches.
std::string getSscCachingText(VdDataZed& vd) {
    RaidManager* manager = RaidManager::getInstance(vd.getController());
    u8 cached = 0;
    if (manager != nullptr && manager->isVdSscAssociated(targetIdOf(vd), &cached) == 0 && cached != 0) {
        return adapterSays(controllerAdapter(vd.getController()), &Adapter::isSscPolicyWriteBack) ? "RW" : "R";
    }
    return "-";
}

bool isCcScheduled(VdDataZed& vd) {
    u8 mode = 0;
    Adapter* adapter = controllerAdapter(vd.getController());
    return adapter != nullptr && adapter->getCcSchedMode(&mode) == 0 && mode != 0;
}

int addVdRow(VdDataZed& vd, json::Object& row, bool sizeInSectors) {
    const u8 target = targetIdOf(vd);
    u8 group = 0;
    int status = vd.getDriveGroupIndex(target, &group);
    if (status != 0) {
        return byteStatus(status);
    }
    std::string text;
    appendf(text, "%d/%d", group, target);
    row["DG/VD"] = std::move(text);

    char raid[8] = {};
    status = getRaidTypeText(vd, raid, sizeof raid);
    if (status != 0) {
        return byteStatus(status);
    }
    const bool recovery = vd.isRecoveryVd() == 1;
    const char* prefix = vd.isSsdCacheVd() ? "Vlt" : recovery ? "Rec" : "RAID";
    row["TYPE"] = std::string(prefix) + raid;

    u8 value = 0;
    if ((status = vd.getState(&value)) != 0) {
        return byteStatus(status);
    }
    row["State"] = stateText(value);
    u8 access = 0;
    vd.getLdParam19(&access);
    row["Access"] = access == 2 ? "RO" : access == 3 ? "B" : "RW";
    if ((status = vd.isConsistent(&value)) != 0) {
        return byteStatus(status);
    }
    row["Consist"] = value != 0 ? "Yes" : "No";
    if ((status = vd.getCurrentCachePolicy(&value)) != 0) {
        return byteStatus(status);
    }
    row["Cache"] = cacheText(value);

    Adapter* adapter = controllerAdapter(vd.getController());
    u8 sscSupported = 0;
    if (adapter == nullptr) {
        return byteStatus(-1);
    }
    if ((status = adapter->isSscSupported(&sscSupported)) != 0) {
        return byteStatus(status);
    }
    if (sscSupported) {
        row["Vlt"] = getSscCachingText(vd);
        row["sCC"] = isCcScheduled(vd) ? "ON" : "OFF";
    } else {
        row["sCC"] = "-";
    }

    u64 sectors = 0;
    if (recovery) {
        status = vd.getInfoValue256(&sectors);
        if (status != 0) {
            return status; // the LD information read is reported whole
        }
    } else if ((status = vd.getSize(&sectors)) != 0) {
        return byteStatus(status);
    }
    u16 sectorSize = 0;
    vd.getSectorSize(&sectorSize);
    row["Size"] = sizeText(sizeInSectors ? sectors / 2 : blocksToKb(sectors, sectorSize));

    char* name = nullptr;
    if ((status = vd.getName(&name)) != 0) {
        return byteStatus(status);
    }
    row["Name"] = std::string(name, strnlen(name, 16));
    return 0;
}

} // namespace

int VdDataZed::addToVdTable(json::Object& row) {
    return addVdRow(*this, row, false);
}

int VdDataZed::addToVdTableEx(json::Object& row) {
    return addVdRow(*this, row, true);
}
