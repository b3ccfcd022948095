// Firmware error descriptions of a status, in the disk or the drive wording.
#include "core/FwErrors.h"

#include "core/LumError.h"
#include "core/TableLookup.h"

namespace {

const CodeText fwErrorTextDisk[] = {
#define FW_ERROR_ROW(status, disk, drive) {status, disk},
#include "core/FwErrorTable.def"
#undef FW_ERROR_ROW
};

const CodeText fwErrorTextDrive[] = {
#define FW_ERROR_ROW(status, disk, drive) {status, drive},
#include "core/FwErrorTable.def"
#undef FW_ERROR_ROW
};

const u32 kFwErrorRows = 100;
const u32 kFwErrorRowBytes = 8;
static_assert(sizeof(CodeText) == kFwErrorRowBytes, "row of a status and a text pointer");
static_assert(sizeof(fwErrorTextDisk) / sizeof(fwErrorTextDisk[0]) == kFwErrorRows, "disk table rows");
static_assert(sizeof(fwErrorTextDrive) / sizeof(fwErrorTextDrive[0]) == kFwErrorRows, "drive table rows");

} // namespace

u32 getFwStatusTableSize() {
    return kFwErrorRows * kFwErrorRowBytes;
}

const char* fwErrorText(u32 status, bool drive) {
    return drive ? textOfCode(fwErrorTextDrive, status) : textOfCode(fwErrorTextDisk, status);
}
