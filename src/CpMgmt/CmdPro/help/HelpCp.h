// help (h, ?) of the object syntax: the syntax rows or detailed pages whose keys hold every keyword of
// the line, or the general help.
#pragma once

#include <vector>

#include "CpMgmt/ObCliRootCp.h"
#include "help/ObHelpTable.h"

class HelpCp : public ObCliRootCp {
public:
    explicit HelpCp(unsigned short variant);
    ~HelpCp() override {}

    // Prints the answer itself and writes no envelope; 0 on every path.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The table, built on the first call.
    static const std::vector<HelpEntry>& getHelpTable();
    // True for a row whose sub-command no processor serves.
    static bool isUnavailable(const HelpEntry& row);
    // True when the row is available and its key holds every user keyword (the asterisk excepted).
    static bool keyMatches(const std::vector<u32>& user, const HelpEntry& row);
    // When exactly one row of the table matches, turns the syntax marker of the list into the detailed
    // one; true then.
    static bool preferDetailed(std::vector<u32>& user, const std::vector<HelpEntry>& table = getHelpTable());
    static bool isVerbose(const std::vector<u32>& user);
    // The rows to print for the keyword list in table order, after the exactly-one rule has run on it.
    static std::vector<const HelpEntry*> findRows(std::vector<u32>& user,
                                                  const std::vector<HelpEntry>& table = getHelpTable());
    // Writes the output text for the keyword list: the banner, then the general help when asked for, else
    // the matching rows, or the not-found notice and the general help.
    static void writeAnswer(std::vector<u32> user, bool generalHelp);
};
