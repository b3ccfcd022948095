// -CfgDsply and -CfgVelotierDsply: the controller header, then the configuration drive group by drive
// group, array by array, with the virtual drives and drives of each array.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Array;
class DiskGroup;
class PhysicalDevice;

class CfgDsplyCp : public CommandProcessor {
public:
    ~CfgDsplyCp() override {}

    // 0 after the whole report; -1, or the status of the list that could not be read, where it stopped.
    int process(CpController* unit, ParsedObject* parsed) override;
    // The header lines of the controller information; 0, or -1 (nothing printed) when the read fails.
    int printControllerHeader(u8 adapter, CpController* unit);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // The three texts of a drive as the configuration reports print them.
    static void printDriveTexts(PhysicalDevice* pd);

    enum WalkKind {
        kWholeConfig, // every drive group (token 47)
        kVelotierOnly, // only the SSD-cache arrays
        kMirror,       // a mirror's configuration: drives numbered by their position in the array, and an
                       // SSD-cache array without its drives
    };
    // The drive groups as the configuration reports print them: 0, or the status where it stopped.
    static int walk(List<DiskGroup*>* groups, WalkKind kind);

private:
    struct Counters {
        u32 plain = 0;
        u32 spanned = 0;
        u32 velotier = 0;
        u16 velotierVds = 0;
    };
    // The "SPAN:" block of an array with every virtual drive, each announced with its number: its LD
    // reference, the running count of the Velotier display, or its position in a mirror's array.
    static int printSpan(DiskGroup* group, u32 index, Array* array, WalkKind kind, Counters* counters);
    static int printDrives(Array* array);
};
