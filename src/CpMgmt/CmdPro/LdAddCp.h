// -CfgLdAdd and -CfgSpanAdd: virtual drives on the listed drives.
#pragma once

#include "CpMgmt/ConfigurationCp.h"
#include "core/List.h"

class CfgAddParsedObject;
class CpController;
class PhysicalDevice;

typedef ArrayList<ArrayList<PhysicalDevice*>*> PdSpanList;

class LdAddCp : public ConfigurationCp {
public:
    LdAddCp() : driveLists(nullptr) {}
    ~LdAddCp() override;

    // The checks before any configuration is looked at: the parsed object (null after its message), the
    // manager refreshed, the adapter, encryption for the OEM mode, PI, spanned levels, slicing, the drive
    // lists (0x35073 on failure) and power saving on solid-state drives. 0, or the command's result.
    int openCreation(CpController* unit, ParsedObject* parsedObject, CfgAddParsedObject** parsed);
    // The drives of the parsed spans, one list per span, in order: 0; -1 (no spans, a shielded drive),
    // 9 (spans of different sizes), 12 (an address with no drive behind it, after 0x35071) or the
    // enclosure look-up's status. Sets the SSD flags.
    int buildDriveLists(CpController* unit, CfgAddParsedObject* parsed);
    PdSpanList* getDriveLists() const { return driveLists; }

private:
    void deleteDriveLists();

    PdSpanList* driveLists; // the lists are owned, the drives belong to the manager
};
