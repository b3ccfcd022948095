// Hooks the configuration code calls before commands that change virtual drives.
#include "ctrl/ExpLd.h"

ExpLd* ExpLd::getInstance(u8) {
    static ArExpLd instance;
    return &instance;
}
