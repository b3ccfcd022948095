#include "core/FwErrors.h"

#include "core/LumError.h"
#include "core/TableLookup.h"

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
    const FwErrorRow* row = drive ? findRow(fwErrorTextDrive, &FwErrorRow::status, status)
                                  : findRow(fwErrorTextDisk, &FwErrorRow::status, status);
    return row ? row->text : nullptr;
}
