// The plan of a virtual drive on unconfigured drives: the candidate drives, the drives per span and the
// chosen drives as one list per span.
#pragma once

#include "raid/UnConfiguredVd.h"

class PhysicalDevice;

class UnCfgdVdOnFreshPd : public UnConfiguredVd {
public:
    typedef ArrayList<ArrayList<PhysicalDevice*>*> SpanList;

    UnCfgdVdOnFreshPd(Controller* controller, u8 stripSize, u8 ioPolicy, u8 writePolicy, u8 readPolicy,
                      u8 cacheWhenBbuBad);
    ~UnCfgdVdOnFreshPd() override;

    // A plan with the controller's defaults; null when they cannot be read or are unusable.
    static UnCfgdVdOnFreshPd* create(Controller* controller);

    // The unconfigured-good drives with no operation running; -1 when there is none. The plan owns the list.
    int collectCandidates(List<PhysicalDevice*>** out);
    // For a mirrored level an odd count is cut by one.
    int setPdPerArray(u8 n);
    // -1 while it is not set.
    int getPdPerArray(u8* out);
    // Where the caller stores its span list; the caller creates, fills and deletes it and its drive lists.
    SpanList** getPdList() { return &spans; }
    // 1 when enough candidates can share a virtual drive with the drive for the plan's level.
    u8 checkPdMix(PhysicalDevice* pd);
    // 1 when the drive may be appended to the last span.
    u8 canAddPd(PhysicalDevice* pd);
    // The smallest coerced size of the drives; -1 for no list, an empty one or a null entry.
    int getMinPdSize(List<PhysicalDevice*>* drives, u64* out);
    // The largest size the spans allow; 0 with out untouched for a spanned level without drives per span.
    int computeMaxSize(u64* out) override;

    int getPossibleRaidLevels(ArrayList<u8>** out) override;
    int getActualSize(u64* out) override;
    int validate(u8* ok) override;

private:
    // Whether the spans fit the level's drive and span limits: 0 with *fits set, 0 with *fits 0 for a
    // spanned level without drives per span, else -1 or a read's failure.
    int checkLayout(Adapter* adapter, u8* fits);

    u8 drivesPerArray;
    SpanList* spans;               // the caller's
    List<PhysicalDevice*>* candidates; // owned list, drives not owned
};
