// The run that the patrol-read sub-processors share: one row per patrol-read object of the command,
// failed rows under "Detailed Status", successful ones under "Controller Properties".
#pragma once

#include <functional>
#include <string>

#include "CpMgmt/ObCliRootCp.h"

class PatrolReadRun : public ObCliRootCp {
protected:
    explicit PatrolReadRun(unsigned short variant) : ObCliRootCp(variant) {}

    // What one patrol-read object gives: a row (status 0 a success unless refused; text its result or
    // error text), or the end of the run with a status and no rows.
    struct Outcome {
        int status;
        std::string text;
        bool refused;
        bool endRun;
        static Outcome done(int status, const std::string& text) { return {status, text, false, false}; }
        static Outcome refusal(int status, const std::string& text) { return {status, text, true, false}; }
        static Outcome end(int status) { return {status, std::string(), false, true}; }
    };
    // Runs the step for each patrol-read object (it gets the status of the last call); 1 when a row
    // failed, else 0, or the status that ended the run.
    int runOnPatrolRead(CpController* unit, ParsedObject* parsed, const char* method,
                        const std::function<Outcome(Adapter* adapter, int lastStatus)>& step);
};
