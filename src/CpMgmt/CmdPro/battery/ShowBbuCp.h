// /cx/bbu show [all|status|properties]: the battery summary and sections of one controller.
#pragma once

#include <string>

#include "CpMgmt/ObCliRootCp.h"
#include "fwdata/battery/BbuSections.h"

class Adapter;
class CpController;

class ShowBbuCp : public ObCliRootCp {
public:
    explicit ShowBbuCp(unsigned short variant);
    ~ShowBbuCp() override;

    int process(CpController* unit, ParsedObject* parsed) override;
    // Adds "BBU_Info" (and "Legacy Message" when the design information was read) to the target: 34
    // without a battery, the status of an early failure (the command ends: see hasEndedEarly), else the
    // properties read's.
    int showBbuSummary(CpController* unit, json::Object& target);
    // True after a failure that ends the whole command with this processor's status rows.
    bool hasEndedEarly() const { return endedEarly; }

private:
    // The manager, its refresh and the adapter; a failure ends the command and is returned.
    int openAdapter(CpController* unit);
    // Makes the failure row the command's detailed status and ends the command; the status.
    int failureEnding(int status, const char* message);
    void addBbuShowRow(int status, const char* name, const json::UnknownElement& value, const char* message);
    u32 oemMode();

    Adapter* adapter;
    BbuReading reading;
    u8 ctrlNumber;
    json::Object failureRow;
    json::Object row;
    json::Array failureRows;
    json::Array sectionRows;
    bool endedEarly;
};
