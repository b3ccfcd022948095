// What the name of a drive or enclosure firmware file tells.
#include "core/FwFileName.h"

#include <cctype>

namespace {

struct FileKind {
    const char* extension;
    u8 kind;
};

const FileKind kFileKinds[] = {
#define FW_FILE_KIND(extension, kind) {extension, kind},
#include "core/FwFileKinds.def"
#undef FW_FILE_KIND
};

const char kDeprecatedExtension[] = ".dlp";
const size_t kComparedLength = 4;

std::string upper(std::string text) {
    for (char& c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The extension's first four characters are the lower or the upper form of the given one.
bool startsAs(const std::string& extension, const std::string& lower) {
    const std::string head = extension.substr(0, kComparedLength);
    return head == lower || head == upper(lower);
}

} // namespace

std::string fwFileExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t from = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < from ? std::string() : path.substr(dot);
}

bool isDeprecatedFwFile(const std::string& path) {
    return startsAs(fwFileExtension(path), kDeprecatedExtension);
}

int fwFileKind(const std::string& path, u8* kind) {
    const std::string extension = fwFileExtension(path);
    for (const FileKind& row : kFileKinds) {
        if (startsAs(extension, row.extension)) {
            *kind = row.kind;
            return 0;
        }
    }
    return -1;
}
