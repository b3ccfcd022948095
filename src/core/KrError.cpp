// Status members of object-syntax results and the texts of the status codes.
#include "core/KrError.h"

#include "core/TableLookup.h"

namespace {

const CodeText STATUS_TEXTS[] = {
    {1, "Unable to obtain the list of Drives."},
    {2, "Unable to obtain the list of Virtual Drives."},
};

// A code without an entry, such as 3, gives "None".
const char* statusText(u32 code) {
    return textOfCode(STATUS_TEXTS, code, "None");
}

} // namespace

KrError* KrError::getInstance() {
    static KrError instance;
    return &instance;
}

int KrError::writeStatus(u32 code, const std::string& description, const json::Object& objectInfo,
                         json::Object& target) {
    target["Status Code"] = code;
    // Only code 0 counts as success. Code 2 with an empty description gives "Failure" and "Unable
    // to obtain the list of Virtual Drives."
    target["Status"] = code != 0 ? "Failure" : "Success";
    // The caller's own text takes precedence over the table.
    target["Description"] = description.empty() ? std::string(statusText(code)) : description;
    if (!objectInfo.Empty()) {
        target[json::OBJECT_INFORMATION] = objectInfo;
    }
    return 0;
}
