// The legacy controller report (-AdpAllInfo): the blocks it is printed from, and its printer.
#pragma once

#include <string>

#include "core/Types.h"
#include "wire/blocks/BbuFruBlock.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/CtrlTimeBlock.h"
#include "wire/blocks/FwSettingsBlock.h"
#include "wire/blocks/MfcDefaultsBlock.h"
#include "wire/blocks/MfgRecordBlock.h"

struct AdapterReportBlocks {
    CtrlInfoBlock info;
    MfcDefaultsBlock defaults;
    CtrlTimeBlock time;
    MfgRecordBlock record;
    BbuFruBlock second; // its first text is the battery FRU
    FwSettingsBlock settings;
    u8 clusterDisable;
    u8 sasDisable;
    i32 secondStatus;
    i32 postDelay; // seconds
};

// The POST delay without a "delaySOD" text.
constexpr i32 kDefaultPostDelay = 90;
// The POST delay the settings texts name: the number after the "=" of the first text holding
// "delaySOD"; kDefaultPostDelay without one, or when that text has no "=".
i32 postDelayOf(const FwSettingsBlock& settings);

// The valid length of the manufacturing defaults: byte 62, 0 counting as 64.
i32 defaultsValidLength(const MfcDefaultsBlock& defaults);

// Prints the whole report for the adapter number.
void printAdapterReport(const AdapterReportBlocks& blocks, u8 adapter, i32 validLength);

// The report's pieces, printed through the numbered messages.
namespace report {
void text(const char* s);
void lineEnd();
void number(i32 n);
// 16 blanks, the head, 16 blanks and the rule of 16 "=".
void sectionHead(const char* head);
void yesNoLine(const char* label, bool yes);
void numberLine(const char* label, i32 n);
void textLine(const char* label, const char* value);
// "512Bytes" for code 0, else the size text of 2^(code - 1) KB.
std::string stripSizeText(u8 code);
} // namespace report

// The sections after "Device Present": supported operations, error counters, cluster information and
// the manufacturing defaults.
void printAdapterReportTail(const AdapterReportBlocks& blocks, i32 validLength);
