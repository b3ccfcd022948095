// /cx show: the controller summary (basics, foreign configuration, topology, missing drives, virtual
// drives, drives, battery), or with property words after the controller their rows (CtrlPropertyShow.cpp).
// Each summary section works on its own so the show-all report can reuse it.
#pragma once

#include <string>

#include "CpMgmt/ObCliRootCp.h"

class Adapter;
class CpController;
struct CtrlInfoBlock;
class ObjectListView;
class RaidManager;

class ShowCtrlCp : public ObCliRootCp {
public:
    explicit ShowCtrlCp(unsigned short variant);
    ~ShowCtrlCp() override {}

    // The command status, cut to a byte: that of the last failed summary step, 0 when none failed.
    int process(CpController* unit, ParsedObject* parsed) override;

    int showTopology(RaidManager* manager);
    int showMissingDrives(RaidManager* manager);
    int showVdList(RaidManager* manager);
    int showPdList(RaidManager* manager);
    // ended (when given) tells whether the battery section ended the command with its own status rows.
    int addBbuSummary(CpController* unit, bool* ended = nullptr);
    // The power-saving rows of "show hdl" into the two lists; 0, or -1 when a row failed or the controller
    // has no power saving.
    int showPowerSaving(CpController* unit, json::Array& successes, json::Array& failures);

private:
    // The rows of the property words after the controller objects; 1 when a property failed, else 0.
    int propertyRoad(CpController* unit, RaidManager* manager, Adapter* adapter, const CtrlInfoBlock& info,
                     ObjectListView& objects);
    struct SummaryContext;
    int summaryRoad(SummaryContext& context);
    int stepBasics(SummaryContext& context);
    int stepForeign(SummaryContext& context);
    int stepTopology(SummaryContext& context);
    int stepMissingDrives(SummaryContext& context);
    int stepVdList(SummaryContext& context);
    int stepPdList(SummaryContext& context);
    int stepEnclosures(SummaryContext& context);
    int stepBattery(SummaryContext& context);

    typedef int (ShowCtrlCp::*Step)(SummaryContext&);
    struct SummaryStep {
        Step run;
        const char* fallbackText;
    };
    static const SummaryStep kSummarySteps[];
};

// The enclosure section of the summaries holds nothing; 0.
int showEnclosureSummary();
