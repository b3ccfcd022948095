#include "core/FwErrors.h"

#include "core/LumError.h"

namespace {

struct FwErrorRow {
    u32 status;
    const char* text;
};

const FwErrorRow fwErrorTextDisk[] = {
#define FW_ERROR_ROW(status, disk, drive) {status, disk},
#include "core/FwErrorTable.def"
#undef FW_ERROR_ROW
};

const FwErrorRow fwErrorTextDrive[] = {
#define FW_ERROR_ROW(status, disk, drive) {status, drive},
#include "core/FwErrorTable.def"
#undef FW_ERROR_ROW
};

const u32 kFwErrorRows = 100;
const u32 kFwErrorRowBytes = 8;
static_assert(sizeof(FwErrorRow) == kFwErrorRowBytes, "row of a status and a text pointer");
static_assert(sizeof(fwErrorTextDisk) / sizeof(fwErrorTextDisk[0]) == kFwErrorRows, "disk table rows");
static_assert(sizeof(fwErrorTextDrive) / sizeof(fwErrorTextDrive[0]) == kFwErrorRows, "drive table rows");

} // namespace

u32 getFwStatusTableSize() {
    return kFwErrorRows * kFwErrorRowBytes;
}

const char* fwErrorText(u32 status, bool drive) {
    const FwErrorRow* table = drive ? fwErrorTextDrive : fwErrorTextDisk;
    u32 rows = getFwStatusTableSize() / kFwErrorRowBytes;
    for (u32 i = 0; i < rows; ++i) {
        if (table[i].status == status) {
            return table[i].text;
        }
    }
    return nullptr;
}
