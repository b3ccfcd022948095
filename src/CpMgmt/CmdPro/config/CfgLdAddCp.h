// -CfgLdAdd and -CfgSpanAdd: virtual drives on the listed drives.
#pragma once

#include "CpMgmt/ConfigurationCp.h"
#include "core/List.h"

class CfgAddParsedObject;
class Array;
class CpController;
class DiskGroup;
class PdIdListObject;
class PhysicalDevice;
class VdId;

typedef ArrayList<ArrayList<PhysicalDevice*>*> PdSpanList;

class CfgLdAddCp : public ConfigurationCp {
public:
    CfgLdAddCp() : driveLists(nullptr) {}
    ~CfgLdAddCp() override;

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // The checks before any configuration is looked at: the parsed object (null after its message), the
    // manager refreshed, the adapter, encryption for the OEM mode, PI, spanned levels, slicing, the drive
    // lists (0x35073 on failure) and power saving on solid-state drives. 0, or the command's result.
    int openCreation(CpController* unit, ParsedObject* parsedObject, CfgAddParsedObject** parsed);
    // The drives of the parsed spans, one list per span, in order: 0; -1 (no spans, a shielded drive),
    // 9 (spans of different sizes), 12 (an address with no drive behind it, after 0x35071) or the
    // enclosure look-up's status. Sets the SSD flags.
    int buildDriveLists(CpController* unit, CfgAddParsedObject* parsed);
    PdSpanList* getDriveLists() const { return driveLists; }

    // One new virtual drive on the unconfigured drives of the drive lists, at the first parsed size or
    // the largest: 0, -2 (written, the OS was not told), -3 (made, the SSD-cache association failed) or a
    // failure. The new drive's id goes to *newVd (the caller's) when one was made.
    int createVdOnFreshDrives(CpController* unit, CfgAddParsedObject* parsed, VdId** newVd);
    // One new virtual drive on a free extent of the group: the one after the drive with target id afterLd
    // (255: the first free one), at the size of that index (none: the largest aligned). Results as above.
    int createVdOnFreeSpace(CpController* unit, CfgAddParsedObject* parsed, DiskGroup* group, VdId** newVd,
                            u8 sizeIndex, u8 afterLd);
    // Makes the listed drives hot spares dedicated to the new drive's arrays: 0, -1 or a status.
    int makeHotSpares(CpController* unit, ArrayList<PdIdListObject*>* hotSpares, VdId* newVd);

protected:
    void deleteDriveLists();
    // Whether a creation result leaves a new drive: 0, -2 (the OS was not told) or -3 (not associated).
    static bool isCreated(int result);
    // The result the command keeps of a creation, after the OS-notification message for -2; -3 gives -1.
    static int keepCreation(int result);
    // Whether the controller takes another virtual drive on fresh drives: 0, the check's status, or 11
    // when it cannot (each after its message).
    int requireFreshVdPossible(int number);
    // The arrays of the virtual drive's spans, in a new list: 0, the failing read's status, or 3 for a
    // part that is missing.
    int collectVdArrays(VdId* id, ArrayList<Array*>** out);

    // The group the drive lists form (none for unconfigured drives): 0, or the result after its message.
    int classifyDriveLists(DiskGroup** group);

    PdSpanList* driveLists; // the lists are owned, the drives belong to the manager
};
