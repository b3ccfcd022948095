#pragma once

#include "core/List.h"

class ParsedObject;

// Minimal stand-in for the controller command loop: it takes the parsed commands and reports
// success. The command processing framework replaces this class.
class CpControllerMgmt {
public:
    static CpControllerMgmt* getInstance();
    // Takes ownership of the list; 0 success, -1 failure, or the failing status.
    int execute(ArrayList<ParsedObject*>* list);

private:
    CpControllerMgmt() {}
};
