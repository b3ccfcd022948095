// The controller firmware image reader shared by both flash commands: the file size, the walk over the
// component headers, the version rule and the version check of an image against the controller.
#pragma once

#include <string>
#include <vector>

#include "core/Types.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/FlashHeader.h"

class FileHandle;

namespace fwimage {

// Firmware types: the application firmware (whole 64 KiB steps) and the DRAQ component alone (any size).
enum : u8 { kFwTypeApp = 0, kFwTypeDraq = 1 };

// The image file open for reading while the object lives; only a regular file opens.
class ImageFile {
public:
    explicit ImageFile(const std::string& name);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Null when the file did not open.
    FileHandle* handle() const { return file; }

private:
    FileHandle* file;
};

// Bytes of the image file, whatever its size: -1 when it is no regular file that can be opened and sized.
i64 getImageFileSize(const std::string& name);
// Whether a file of that size may hold an image of the type: an application image is whole steps long,
// and no image is longer than the 32 bits the flash download counts in.
bool sizeFitsType(i64 size, u8 fwType);

enum class Found { Header, None, Cut };
// The first header from start on, in 64 KiB steps up to start + remaining (the file's end): Header with
// the header in *out, None, or Cut when its 1084 bytes run past the end.
Found findFlashHeader(FileHandle* file, u32 start, u32 remaining, FlashHeader* out);

// Walks the file's components into headers, in file order: 0 when there is at least one header and every
// header is sound, else 1 with headers emptied (an application image of a size that is not whole steps is
// refused unread). A sound header: its component holds the header and ends within the file; its version
// text and, when its offset is below the component size, its property list lie in the header's 1084
// bytes, every text terminated.
int readFlashHeaders(FileHandle* file, u32 size, u8 fwType, std::vector<FlashHeader>* headers);

// Newer text against the current one: above 0 newer, 0 the same, below 0 older. The digit runs compare as
// whole numbers held in 16 bits, so "40000" is older than "1"; a text that ends first is older.
i16 compareVersionText(const std::string& newer, const std::string& current);

// The version text of a header that readFlashHeaders found sound.
std::string versionTextOf(const FlashHeader& header);
// The PACKAGE value of a sound header's property list; false when it has no list or no such text.
bool packageOf(const FlashHeader& header, std::string* value);
// The controller's application component (the first of its at most 8 entries named "APP..."); null when
// it has none.
const ImageComponentEntry* appComponentOf(const CtrlInfoBlock& info);

// The battery module's firmware version (byte 49 of the design block), which a DRAQ image replaces.
std::string moduleVersionOf(const BbuDesignBlock& design);
// The controller's product name.
std::string productNameOf(const CtrlInfoBlock& info);

// What decides whether an image is newer than the controller's firmware.
struct VersionCheck {
    enum Kind {
        kNone,     // no APP or DRAQ header, or no version to compare with: the image is flashed
        kDraq,     // the battery module's version (filled by the caller) against the header's
        kPackage,  // the controller's package version against the image's PACKAGE text
        kFirmware, // the controller's APP version against the header's
    } kind = kNone;
    std::string current;
    std::string newer;

    // A DRAQ image is refused only when its first six characters sort below the module's; the others
    // when compareVersionText finds them not newer.
    bool notNewer() const;
};
// The check of the image's first APP or DRAQ header against the controller; a DRAQ check leaves current
// to the caller.
VersionCheck planVersionCheck(const std::vector<FlashHeader>& headers, const CtrlInfoBlock& info);

} // namespace fwimage
