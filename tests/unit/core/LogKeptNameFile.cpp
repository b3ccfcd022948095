// For LogTest: a file whose log lines keep a former name.
#define ARCO_LOG_SOURCE "FormerName.cpp"
#include "core/Log.h"

void appLogFromKeptNameFile() {
    ARCO_APP_LOG(LOG_MOD_COMMAND_TOOL, LOG_ERROR, "kept name");
}

void debugLogFromKeptNameFile() {
    ARCO_DEBUG_LOG_BY_ID(LOG_MOD_COMMAND_TOOL, LOG_ERROR, 0x003);
}
