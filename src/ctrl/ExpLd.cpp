#include "ctrl/ExpLd.h"

ExpLd* ExpLd::getInstance(u8) {
    static ArExpLd instance;
    return &instance;
}
