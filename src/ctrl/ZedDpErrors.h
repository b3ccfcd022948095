// The status of the last command a sender handled.
#pragma once

#include "core/Types.h"

class ZedDpErrors {
public:
    static ZedDpErrors* getInstance();
    void set(u32 status) { last = status; }
    u32 get() const { return last; }

private:
    ZedDpErrors() : last(0) {}
    u32 last;
};
