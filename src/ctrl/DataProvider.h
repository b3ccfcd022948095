// The carrier of firmware command parameters to the hardware.
#pragma once

#include "core/Types.h"

class DpParams;

class DataProvider {
public:
    // Kind 0 or -1: the storage-library provider; other kinds none.
    static DataProvider* getInstance(i8 kind);

    // The sender's status reduced to 16 bits; -1 for a kind without a sender.
    virtual int process(DpParams* params) = 0;
    virtual bool supports(u16 kind) = 0;
    virtual ~DataProvider() {}
};
