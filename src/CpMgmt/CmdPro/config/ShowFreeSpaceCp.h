// /cx show freespace: the free extents of the drive groups with their sizes and the virtual drive each
// one follows. The row builders serve the drive group show too.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class ObjectListView;

class ShowFreeSpaceCp : public ObCliRootCp {
public:
    explicit ShowFreeSpaceCp(unsigned short variant);
    ~ShowFreeSpaceCp() override {}

    // 0, or 255 without a command or a configuration manager.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The rows of drive group dg (its position in the list), "ID" counting from 0: their number, or -1
    // when the group does not exist or its extents cannot be listed.
    static int getDgFreeSpace(RaidManager* manager, json::Array& rows, u32 dg);
    // The rows of every drive group, "ID" counting from 1 across the groups: their number.
    static int getAllFreeSpace(RaidManager* manager, json::Array& rows);
    // The same for the groups the command's /dX objects name (/dall: every group); 0 without them.
    static int getSelectedFreeSpace(RaidManager* manager, json::Array& rows, ObjectListView& objects);
};
