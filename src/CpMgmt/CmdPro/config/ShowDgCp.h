// /cx/dX|dall show [all], /cx/dall show cc|velotier: the topology of drive groups and the hot spares,
// the full report with virtual drives, drives and free space, or the SSD-cache report.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class ObjectListView;

class ShowDgCp : public ObCliRootCp {
public:
    explicit ShowDgCp(unsigned short variant);
    ~ShowDgCp() override {}

    // 0; -1 when a named drive group does not exist (the others are reported); 255 without a command or
    // a configuration manager, and for cc|velotier without /dall or with all.
    int process(CpController* unit, ParsedObject* parsed) override;
    // The SSD-cache report; 0, or 255 without a configuration manager.
    int showVelotierVds(CpController* unit);

private:
    // The sections of "all" after the topology.
    void addFullReport(RaidManager* manager, ObjectListView& objects, bool allGroups, json::Object& report);
};
