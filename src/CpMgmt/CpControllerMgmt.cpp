#include "CpMgmt/CpControllerMgmt.h"

CpControllerMgmt* CpControllerMgmt::getInstance() {
    static CpControllerMgmt instance;
    return &instance;
}

int CpControllerMgmt::execute(ArrayList<ParsedObject*>* list) {
    delete list;
    return 0;
}
