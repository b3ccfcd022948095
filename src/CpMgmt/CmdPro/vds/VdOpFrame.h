// The frame of /cx/vX[,Y|-Z]|vall start, stop, pause and resume: the drive selection, the per-drive
// operation rows and the summary. Each verb is a subclass with its texts and its operation table.
#pragma once

#include <string>

#include "CpMgmt/ObCliRootCp.h"

class VdOpFrame : public ObCliRootCp {
public:
    ~VdOpFrame() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    struct FrameTexts {
        const char* verb;           // "Start", ... in the success texts
        const char* generalFailure; // no manager; a failed opening step without a firmware text
        const char* missingList;    // no virtual drive list
        bool supportCheck;          // the controller must suspend and resume background operations
        bool rowsCarryStatus;       // a failed firmware step's row shows its status, else -1
    };
    // A question before the request: its fallback text on a status, its refusal when the answer is no.
    struct Question {
        int (VirtualDisk::*ask)(u8*);
        const char* fallback;
        const char* refusal;
        bool forceOverrides; // "force" lets a no pass
    };
    // One keyword's operation: up to two questions, then the request.
    struct Operation {
        u16 keyword;
        u16 modifier;           // the row serves the keyword only with (or, when 0, without) this one
        const char* rowWord;
        const char* summaryWord;
        Question questions[2];
        int (VirtualDisk::*request)();
        const char* requestFallback;
    };

protected:
    VdOpFrame(unsigned short variant, const FrameTexts& texts, const Operation* operations, u32 operationCount);

    // An operation the table cannot hold (start migrate): runs it on the drive when its keyword is present;
    // false when it is not. A stopping refusal sets *stopped and the returned status.
    virtual bool runSpecial(CpController*, VirtualDisk*, u8, ObjectListView&, bool*, int*) { return false; }

    // A drive's row; a failure marks the command failed.
    void addRow(u8 vd, const char* word, int status, const std::string& message);
    // The firmware text of a status, else the fallback.
    std::string statusText(int status, const char* fallback);
    // Ends the command at once: the rows so far and the description.
    int stop(int status, const std::string& description);

    RaidManager* manager = nullptr;
    std::string summaryWord;
    bool failed = false;

private:
    void runTable(VirtualDisk* vd, u8 number, ObjectListView& objects);
    int openingFailure(int status);

    FrameTexts texts;
    const Operation* operations;
    u32 operationCount;
};
