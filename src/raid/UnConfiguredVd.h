// The plan of a virtual drive still to be made: RAID level, strip size, policies, name and size. The
// processors fill it, the plan answers levels, sizes and validity, and the configuration data builds the
// firmware configuration from it. Sizes are 512-byte blocks; level codes 0, 1, 5, 6, spanned 32, 33, 34,
// 255 none.
#pragma once

#include "core/List.h"
#include "core/Types.h"
#include "raid/DriveMixTable.h"

class Adapter;
class Controller;
class RaidManager;
class VdIdZed;

class UnConfiguredVd {
public:
    static constexpr u8 kNoRaidLevel = 255;
    static constexpr u8 kRaid10 = 32;
    static constexpr u8 kRaid50 = 33;
    static constexpr u8 kRaid60 = 34;
    static constexpr u8 kMaxNameLength = 15;
    // 100 MiB: smaller sizes are raised to it, and smaller free extents are not offered.
    static constexpr u64 kMinVdSize = 204800;

    UnConfiguredVd(Controller* controller, u8 stripSize, u8 ioPolicy, u8 writePolicy, u8 readPolicy,
                   u8 cacheWhenBbuBad);
    virtual ~UnConfiguredVd();

    UnConfiguredVd(const UnConfiguredVd&) = delete;
    UnConfiguredVd& operator=(const UnConfiguredVd&) = delete;

    // The levels the plan's drives allow, in a new list the caller owns.
    virtual int getPossibleRaidLevels(ArrayList<u8>** out) = 0;
    // The size the drive really gets for the size set.
    virtual int getActualSize(u64* out) = 0;
    virtual int validate(u8* ok) = 0;
    // The largest size the plan's drives or extent allow.
    virtual int computeMaxSize(u64* out) = 0;

    Controller* getController() const { return controller; }

    // The address of the stored name.
    int getName(char** out);
    // 0 to 15 characters; a longer name (or none) is refused with -1.
    int setName(const char* value);
    int getRaidLevel(u8* out);
    // Stores the level; in OEM mode 2 the write policy becomes 0 too. Always 0.
    int setRaidLevel(u8 level);
    int getStripSize(u8* out);
    int setStripSize(u8 value);
    // 8 protection information on, 0 off.
    int getEnablePi(u8* out);
    int setEnablePi(u8 value);
    int getIoPolicy(u8* out);
    int setIoPolicy(u8 value);
    int getReadPolicy(u8* out);
    int setReadPolicy(u8 value);
    int getWritePolicy(u8* out);
    int setWritePolicy(u8 value);
    int getCacheWhenBbuBad(u8* out);
    int setCacheWhenBbuBad(u8 value);
    int getDiskCachePolicy(u8* out);
    int setDiskCachePolicy(u8 value);
    int getSize(u64* out);
    int setSize(u64 value);
    // The id of the drive being made, once the configuration data has handed it over; not owned.
    int getNewVdId(VdIdZed** out);
    // -1 for null.
    int setNewVdId(VdIdZed* id);
    int getEncryptionType(u8* out);
    int setEncryptionType(u8 value);
    int getPowerSavingPolicy(u8* out);
    int setPowerSavingPolicy(u8 value);
    int isSsdCache(u8* out);
    int setSsdCache(u8 value);
    // All ones shifted left by the strip size: a size ANDed with it is cut to whole strips.
    int getStripAlignMask(u64* out);

protected:
    // The adapter defaults every plan starts from.
    struct Defaults {
        u8 stripSize;
        u8 ioPolicy;
        u8 readPolicy;
        u8 writePolicy;
        u8 cacheWhenBbuBad;
    };
    // The controller's defaults; -1 when a read fails or the controller slices spanned arrays and has SRL3.
    static int readDefaults(Controller* controller, Defaults* out);

    // The opening of getActualSize: -1 without size or level; the maximum's failure; *whole set (and out
    // the size) when the size is the maximum.
    int takeWholeSize(u64* out, bool* whole);
    // validate on the plan's sizes: the size must be at most the maximum and the size the drive gets; a
    // spanned level needs slicing support unless fullSizeSpans and the size is the maximum.
    int validateSizes(u8* ok, bool fullSizeSpans);

    // The manager and its adapter: -1 without a manager, the adapter read's failure, else 0.
    int managerAdapter(RaidManager** manager, Adapter** adapter);
    u64 stripMask() const;

    Controller* controller; // not owned
    u64 size;
    u8 raidLevel;
    u8 stripSize;
    u8 enablePi;
    u8 ioPolicy;
    u8 readPolicy;
    u8 writePolicy;
    u8 cacheWhenBbuBad;
    u8 diskCachePolicy;
    char name[kMaxNameLength + 1];
    VdIdZed* newVdId; // not owned
    u8 encryptionType;
    u8 powerSavingPolicy;
    u8 ssdCache;
};

// Capacity arithmetic of the plans, by level code (spanned codes count per span).
namespace vdplan {

// Data blocks of a span of n drives each holding d; false for a code without a rule.
bool spanCapacity(u8 level, u64 n, u64 d, u64* out);
// What each of n drives holds of s data blocks; false for a code without a rule or a divisor (n, n-1, n-2)
// of 0 or less.
bool perDriveShare(u8 level, u64 n, u64 s, u64* out);

// Drives by class, in the order of DriveMixTable::driveClass.
struct ClassCounts {
    u16 count[4];
};
// How many of the drives can share one virtual drive: of two kinds that may not mix, the smaller is lost.
i32 usableDriveCount(const ClassCounts& counts, const MixPermissions& permissions);
// How many of the drives can share one virtual drive with a drive of class own.
i32 compatibleDriveCount(i32 own, const ClassCounts& counts, const MixPermissions& permissions);

} // namespace vdplan
