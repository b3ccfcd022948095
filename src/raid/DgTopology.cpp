// The topology rows of a drive group: the group, each array with its drives, and the spares dedicated
// to the group, as rows of one working object updated member by member.
#include <cstring>

#include "core/SizeText.h"
#include "core/json/Elements.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

struct PolicyKeyword {
    u8 policy;
    const char* keyword;
};
const PolicyKeyword kPowerSavingKeywords[] = {
#include "raid/PowerSavingKeywords.def"
};

const char kTopologyLegend[] = "DG=Disk Group Index|Arr=Array Index|Row=Row Index|EID=Enclosure Device ID\n"
                               "DID=Device ID|Type=Drive Type|BT=Background Task Active|PDC=PD Cache\n"
                               "PI=Protection Info|SED=Self Encrypting Drive|HDL3=Hushdial 3\n"
                               "FSpace=Free Space Present|dflt=Default|Msng=Missing|Frgn=Foreign\n";

// Room for the largest progress record (virtual drives 36 bytes, drives 32).
constexpr size_t kProgressRoom = 64;

// A member taken out of a scratch row, null when the row lacks it.
json::UnknownElement takeOf(json::Object& row, const char* name) {
    json::Object::iterator it = row.Find(name);
    return it == row.End() ? json::UnknownElement(json::Null()) : std::move(it->element);
}

std::string stringOf(const json::Object& row, const char* name) {
    json::Object::iterator it = row.Find(name);
    if (it == row.End()) {
        return std::string();
    }
    json::UnknownElement::ConstCastVisitor_T<json::String> v;
    it->element.Accept(v);
    return v.element ? v.element->Value() : std::string();
}

bool firstWordSet(const u8* record) {
    u32 word = 0;
    std::memcpy(&word, record, sizeof word);
    return word != 0;
}

const char* yesNo(bool value) {
    return value ? "Y" : "N";
}

const char* driveCacheText(u8 policy) {
    return policy == 0 ? "dflt" : policy == 1 ? "enbl" : "dsbl";
}

// The cells every drive row of the table sets.
void setDriveCells(json::Object& w, json::UnknownElement eidSlot, json::UnknownElement row,
                   json::UnknownElement did, json::UnknownElement state, json::UnknownElement size) {
    w["EID:Slot"] = std::move(eidSlot);
    w["Type"] = "DRIVE";
    w["Row"] = std::move(row);
    w["DID"] = std::move(did);
    w["FSpace"] = "-";
    w["State"] = std::move(state);
    w["Size"] = std::move(size);
}

// The four group-wide cells of a drive row.
void setGroupCells(json::Object& w, const char* pdc, const char* pi, const char* sed,
                   const std::string& hdl3) {
    w["PDC"] = pdc;
    w["PI"] = pi;
    w["SED"] = sed;
    w["HDL3"] = hdl3;
}

bool driveMissing(PhysicalDevice* pd) {
    u8 unavailable = 0;
    pd->isInfoUnavailable(&unavailable);
    return unavailable == 1;
}

} // namespace

std::string DiskGroup::printLegend() {
    return kTopologyLegend;
}

std::string DiskGroup::getPowerSavingKeyword(u8 policy) {
    for (const PolicyKeyword& row : kPowerSavingKeywords) {
        if (row.policy == policy) {
            return row.keyword;
        }
    }
    return "dflt";
}

void DiskGroup::printTopology(json::Array& rows, u8 dgNumber, u8 sscOnly, u8 foreign) {
    ArrayList<Array*>* list = nullptr;
    if (getArrayList(&list) != 0 || list == nullptr || list->size() == 0 || list->get(0) == nullptr) {
        return;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (list->get(0)->getVdList(&vds) != 0 || vds == nullptr || vds->size() == 0 || vds->get(0) == nullptr) {
        return;
    }
    VirtualDisk* vd0 = vds->get(0);
    if (sscOnly == 1 && !vd0->isSsdCacheVd()) {
        return;
    }

    json::Object vdRow;
    vd0->addToVdTable(vdRow);
    u8 pi = 0;
    u8 encryption = 0;
    u8 powerSaving = 0;
    u8 diskCache = 0;
    u8 raidLevel = 0;
    vd0->getPiSetting(&pi);
    vd0->getLdParam10(&encryption);
    vd0->getPowerSavingPolicy(&powerSaving);
    vd0->getDiskCachePolicy(&diskCache);
    vd0->getRaidLevel(&raidLevel);
    const std::string groupSize = sizeText(getTotalSize() / 2);
    const std::string missingSize = sizeText(getMinArraySize() / 2);
    u8 progress[kProgressRoom] = {};
    vd0->getProgress(progress);
    const std::string raidText = "RAID" + std::to_string(raidLevel);
    const char* pdc = driveCacheText(diskCache);
    const std::string hdl3 = getPowerSavingKeyword(powerSaving);

    json::Object w;
    w["DG"] = json::UnknownElement(unsigned(dgNumber));
    w["Arr"] = "-";
    w["Row"] = "-";
    w["EID:Slot"] = "-";
    w["DID"] = "-";
    w["Type"] = takeOf(vdRow, "TYPE");
    w["State"] = foreign == 1 ? json::UnknownElement("Frgn") : takeOf(vdRow, "State");
    w["BT"] = yesNo(firstWordSet(progress));
    w["Size"] = groupSize;
    w["PDC"] = pdc;
    w["PI"] = yesNo(pi != 0);
    w["SED"] = yesNo(encryption != 0);
    w["HDL3"] = hdl3;
    w["FSpace"] = yesNo(getTotalFreeSpace() != 0);
    rows.Insert(w);

    for (u32 i = 0; i < list->size(); ++i) {
        Array* array = list->get(i);
        if (array == nullptr) {
            return;
        }
        u8 missing = 0;
        u8 optimal = 0;
        array->isMissing(&missing);
        w["Type"] = raidText;
        w["Arr"] = json::UnknownElement(i);
        w["EID:Slot"] = "-";
        w["DID"] = "-";
        w["Row"] = "-";
        w["FSpace"] = yesNo(getArrayFreeSpace(static_cast<u8>(i)) != 0);
        w["Size"] = sizeText(getArrayCapacity(static_cast<u8>(i)) / 2);
        if (missing == 1) {
            w["State"] = "Misng";
        } else if (foreign == 1) {
            w["State"] = "Frgn";
        } else {
            array->areAllVdsOptimal(&optimal);
            w["State"] = optimal == 1 ? "Optl" : "Dgrd";
        }
        rows.Insert(w);

        ArrayList<PhysicalDevice*>* pds = nullptr;
        if (array->getPdList(&pds) != 0 || pds == nullptr) {
            continue;
        }
        for (u32 j = 0; j < pds->size(); ++j) {
            PhysicalDevice* pd = pds->get(j);
            if (pd == nullptr) {
                continue;
            }
            if (!driveMissing(pd)) {
                json::Object pdRow;
                if (pd->addDriveKeyCells(pdRow) != 0) {
                    continue;
                }
                u8 pdProgress[kProgressRoom] = {};
                pd->getProgress(pdProgress);
                setDriveCells(w, takeOf(pdRow, "EID:Slt"), json::UnknownElement(j), takeOf(pdRow, "DID"),
                              foreign == 1 ? std::string("Frgn") : stringOf(pdRow, "State"),
                              takeOf(pdRow, "Size"));
                setGroupCells(w, pdc, yesNo(pi != 0), yesNo(encryption != 0), hdl3);
                w["BT"] = yesNo(firstWordSet(pdProgress));
            } else {
                setDriveCells(w, "-", json::UnknownElement(j), "-", "Msng", missingSize);
                setGroupCells(w, "-", "-", "-", "-");
                w["BT"] = "-";
            }
            rows.Insert(w);
        }
    }

    w["PI"] = "-";
    w["SED"] = "-";
    w["HDL3"] = "-";
    w["Arr"] = "-";
    w["BT"] = "-";
    ArrayList<Spare*>* spares = nullptr;
    if (list->get(0)->getSpareList(&spares) != 0 || spares == nullptr) {
        return;
    }
    for (u32 s = 0; s < spares->size(); ++s) {
        PhysicalDevice* pd = nullptr;
        Spare* spare = spares->get(s);
        if (spare == nullptr || spare->getPhysicalDevice(&pd) != 0 || pd == nullptr) {
            continue;
        }
        if (!driveMissing(pd)) {
            json::Object pdRow;
            if (pd->addDriveKeyCells(pdRow) != 0) {
                continue;
            }
            setDriveCells(w, takeOf(pdRow, "EID:Slt"), "-", takeOf(pdRow, "DID"), takeOf(pdRow, "State"),
                          takeOf(pdRow, "Size"));
        } else {
            setDriveCells(w, "-", "-", "-", "Msng", "-");
        }
        setGroupCells(w, "-", "-", "-", "-");
        rows.Insert(w);
    }
}
