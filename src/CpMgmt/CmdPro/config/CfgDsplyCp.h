// -CfgDsply and -CfgVelotierDsply: the controller header, then the configuration drive group by drive
// group, array by array, with the virtual drives and drives of each array.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Array;
class DiskGroup;
class PhysicalDevice;
class VirtualDisk;

class CfgDsplyCp : public CommandProcessor {
public:
    ~CfgDsplyCp() override {}

    // 0 after the whole report; -1, or the status of the list that could not be read, where it stopped;
    // after the report the status of the first drive or virtual drive whose record could not be read.
    int process(CpController* unit, ParsedObject* parsed) override;
    // The header lines of the controller information; 0, or -1 (nothing printed) when the read fails.
    int printControllerHeader(u8 adapter, CpController* unit);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // The three texts of a drive as the configuration reports print them.
    static void printDriveTexts(PhysicalDevice* pd);
    // The drive's texts once its information record is read; a record that cannot be read prints the
    // read-failure line of controller number adapter instead, and its status goes to *firstFailure when
    // that holds none yet. A missing row of an array (no device id) keeps its texts.
    static void reportDrive(PhysicalDevice* pd, int adapter, int* firstFailure);
    // The virtual drive's report text; when its information record cannot be read, the read-failure line
    // of controller number adapter instead, its status going to *firstFailure when that holds none yet.
    static void reportVd(VirtualDisk* vd, int adapter, int* firstFailure);

    enum WalkKind {
        kWholeConfig, // every drive group (token 47)
        kVelotierOnly, // only the SSD-cache arrays
        kMirror,       // a mirror's configuration: drives numbered by their position in the array, and an
                       // SSD-cache array without its drives
    };
    // The drive groups as the configuration reports print them, with the drives' failures reported for
    // controller number adapter: 0, the status where it stopped, or that of the first drive not read.
    static int walk(List<DiskGroup*>* groups, WalkKind kind, int adapter);

private:
    struct Counters {
        u32 plain = 0;
        u32 spanned = 0;
        u32 velotier = 0;
        u16 velotierVds = 0;
        int adapter = 0;
        int driveStatus = 0; // the status of the first drive or virtual drive whose record could not be read
    };
    // The "SPAN:" block of an array with every virtual drive, each announced with its number: its LD
    // reference, the running count of the Velotier display, or its position in a mirror's array.
    static int printSpan(DiskGroup* group, u32 index, Array* array, WalkKind kind, Counters* counters);
    static int printDrives(Array* array, Counters* counters);
};
