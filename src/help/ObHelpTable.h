// The object-syntax help table: the syntax rows and the detailed pages in output order, with the
// banner and the general help that go around them.
#pragma once

#include <string>
#include <vector>

#include "core/Types.h"

// One row of the help table.
struct HelpEntry {
    // The keyword ids that select the row, its marker (syntax or detailed) among them.
    std::vector<u32> key;
    // Printed unchanged.
    std::string text;
    // 0: always shown; else only while a processor serves this sub-command id.
    u32 subCommand;
    // The row's number in the table, from 1.
    u32 row;

    // Appends the text to the output text.
    void print() const;
};

// The rows of HelpTable.def, the detailed pages composed on the first call.
const std::vector<HelpEntry>& helpTableRows();

// "     \n     Storage Command Line Tool  Ver <version>\n\n" and the notice under it.
std::string helpBanner();
// The general help, from "help - lists all the commands" to the two empty lines after its last line.
const char* generalHelpText();
// What a search that finds nothing prints before the general help.
extern const char* const kHelpNotFound;
