// Identifiers of discovered controllers.
#pragma once

#include "core/Types.h"

class ControllerId {
public:
    explicit ControllerId(u8 index) : index(index) {}
    virtual ~ControllerId() {}

    // The number used on the command line (-aN, /cN); 255 until numbered.
    u8 getIndex() const { return index; }
    void setIndex(u8 value) { index = value; }

private:
    u8 index;
};

// An identifier known to the storage library.
class ArCtrlId : public ControllerId {
public:
    ArCtrlId(u32 libraryId, u8 index) : ControllerId(index), libraryId(libraryId) {}
    u32 getLibraryId() const { return libraryId; }

private:
    u32 libraryId;
};
