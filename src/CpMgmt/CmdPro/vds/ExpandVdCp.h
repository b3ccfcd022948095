// /cx/vX|vall expand size=S [expandarray]: grows virtual drives into free space of their arrays without
// new drives, optionally growing the arrays to their smallest drive first; /cx/vX|vall show expansion:
// how far each could grow, without and with growing its array.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "CpMgmt/ObCliRootCp.h"

class Span;

class ExpandVdCp : public ObCliRootCp {
public:
    explicit ExpandVdCp(unsigned short variant) : ObCliRootCp(variant) {}
    ~ExpandVdCp() override {}

    // The report with "show" in the object list, else the expansion; the recorded status.
    int process(CpController* unit, ParsedObject* parsed) override;

    // Records the status with the expansion texts; returns it.
    int setExpansionStatus(int status, const std::string& text);
    int expandVd(ObjectListView* objects);
    int showExpansion(ObjectListView* objects);

private:
    // The support and count checks both commands open with: 0, else the recorded failure.
    int opening();
    // The virtual-drive list, null when it cannot be read.
    List<VirtualDisk*>* vdList();
    // Visits the selected drives of the list in its order, the row reset for each ("VD", the dashed
    // members, "NoArrExp" once there) with its "Size"; then the "Not Found" rows. 0, or -1 when a visit
    // answered false (the command ends at once) or the list cannot be read.
    int walkSelected(ObjectListView* objects, std::initializer_list<const char*> dashed, json::Object& row,
                     const std::function<bool(VirtualDisk*)>& visit);
    bool isSelected(VirtualDisk* vd, ObjectListView* objects);
    void addFailure(const char* text);
    // The "Not Found" rows of addressed numbers without a drive.
    void addNotFoundRows(ObjectListView* objects);
    // One span of a drive to expand: false when the drive is done with (a failure row added).
    bool expandSpan(VirtualDisk* vd, Span* span, u64 request, bool growArray, json::Object& row,
                    json::Array& results, bool* unknownLevel);
    // One span's report row: false when the span gives none.
    bool reportSpan(VirtualDisk* vd, Span* span, json::Object& row, bool* unknownLevel);

    RaidManager* manager = nullptr;
    json::Object failure;
    bool failed = false;
};
