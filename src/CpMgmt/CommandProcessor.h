// The base of every command processor and the creator functor its registries keep.
#pragma once

#include "cmdline/CBFunctor.h"
#include "core/List.h"
#include "core/Types.h"

class CpController;
class ParsedObject;
class CommandProcessor;
class RaidManager;
class Adapter;
class DiskGroup;
class VdId;
class VirtualDisk;
class PhysicalDevice;

typedef CBFunctor1wRet<unsigned short, CommandProcessor*> CpCreator;

class CommandProcessor {
public:
    CommandProcessor() {}
    // Carries out the command for the unit's controller: 0 or a failure status (the number commands
    // return their count).
    virtual int process(CpController* unit, ParsedObject* parsed) = 0;
    // False while the processor needs another pass.
    virtual bool isDone() { return true; }
    virtual ~CommandProcessor() {}

    // Turns an enclosure given as "?" (kEnclosureAsked) into the controller's one enclosure. 0, or the
    // answer of the single-enclosure query (1 several enclosures, 2 a drive outside any enclosure), or -1.
    static int resolveEnclosureId(CpController* unit, u16* enclosureId);

private:
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;
};

// The opening every processor shares.
// The number of the unit's controller; ADAPTER_NONE (255) for a unit without a controller or without a
// number. Legacy messages show it as it is; the object syntax shows such a unit as controller 0.
u8 unitControllerNumber(CpController* unit);
// The configuration manager of the unit's controller; null without one.
RaidManager* unitRaidManager(CpController* unit);
// The same, printing MSG_NO_RAID_MANAGER with the controller number when there is none.
RaidManager* requireRaidManager(CpController* unit);
// The manager (as requireRaidManager) after a refresh of its configuration: 0, -1 without a manager, or
// the failing refresh status after MSG_RM_INIT_FAILED.
int requireRefreshedManager(CpController* unit, RaidManager** manager);
// The same, then the manager's drive-group list: 0, or the failing status (MSG_DG_LIST_FAILED for the list).
int requireDiskGroups(CpController* unit, List<DiskGroup*>** groups);
// The adapter of the unit's controller (its manager first, as requireRaidManager); null after printing
// MSG_ADAPTER_NOT_REACHED when the manager cannot give it.
Adapter* requireAdapter(CpController* unit);
// The same after the configuration is read again; the manager into *manager when asked.
Adapter* requireRefreshedAdapter(CpController* unit, RaidManager** manager = nullptr);
// The target id of a virtual drive; 0xFF without a drive or an id.
u8 vdTargetId(VirtualDisk* vd);
// The list's virtual drive with that target id; null when none has it.
VirtualDisk* findVdByTarget(List<VirtualDisk*>* list, u8 targetId);
// The id of the list's virtual drive with that target id; null when none has it.
VdId* findVdIdByTarget(List<VirtualDisk*>* list, u8 targetId);
// Spins up the drives of the spans, asking again while the firmware is busy (at most 120 answers) and
// printing the spin-up messages: 0, -1 when some drives stayed down, or the last firmware status.
int waitForSpinUp(RaidManager* manager, ArrayList<ArrayList<PhysicalDevice*>*>* spans);
// Prints MSG_CAST_FAILED with the controller number and the type text.
void reportCastFailure(CpController* unit, const char* typeText);

// The parsed object as the processor's own type; null for another type, then printing MSG_CAST_FAILED
// when a type text is given.
template <class PO> PO* parsedAs(ParsedObject* parsed, CpController* unit = nullptr, const char* typeText = nullptr) {
    PO* own = dynamic_cast<PO*>(parsed);
    if (own == nullptr && typeText != nullptr) {
        reportCastFailure(unit, typeText);
    }
    return own;
}

// The opening of a legacy command over the adapter facade: the parsed object as the processor's own type
// (MSG_CAST_FAILED with the type text otherwise) and the unit's adapter (requireAdapter); null when either
// is missing.
template <class PO>
PO* parsedWithAdapter(ParsedObject* parsed, CpController* unit, const char* typeText, Adapter** adapter) {
    PO* own = parsedAs<PO>(parsed, unit, typeText);
    *adapter = own ? requireAdapter(unit) : nullptr;
    return *adapter ? own : nullptr;
}

// Registers T::create with the registry under every id of T::getTokens(), in list order.
template <class T, class Registry> void registerProcessorIds(Registry* registry) {
    if (!registry) {
        return;
    }
    CpCreator creator = makeFunctor((CpCreator*)nullptr, &T::create);
    ArrayList<unsigned short>* ids = T::getTokens();
    if (!ids) {
        return;
    }
    for (u32 i = 0; i < ids->size(); ++i) {
        registry->registerCreator(ids->get(i), creator);
    }
    delete ids;
}

// The accepted-variant rule most processor classes share: a list that receives 0 on first use.
bool isAcceptedVariant(ArrayList<unsigned short>& variants, unsigned short variant);

// `create` of a class that serves variant 0 only: each class keeps its own accepted-variant list.
template <class T> CommandProcessor* createForVariantZero(unsigned short variant) {
    static ArrayList<unsigned short> variants(2);
    return isAcceptedVariant(variants, variant) ? new T() : nullptr;
}
