#include "core/KarvoManager.h"

#include "core/FwErrors.h"
#include "core/LumError.h"
#include "core/Messages.h"

u8 driveWording = 0;

namespace {

// A set exit-status word has 1 in bits 16 to 23 and a code in bits 0 to 15.
bool isValidExitStatus(u32 word) {
    return ((word >> 16) & 0xFF) == 1 && (word & 0xFFFF) != 0;
}

} // namespace

int exitCodeFor(int result, bool objectSyntax) {
    if (objectSyntax) {
        return result;
    }
    if (result == 0) {
        printMessage(MSG_EXIT_CODE, 0);
        return 0;
    }
    u32 word = LumError::takeLastError();
    if (isValidExitStatus(word)) {
        if (result == -1) {
            printMessage(MSG_EXIT_CODE, 1);
            return 1;
        }
        printMessage(MSG_TEXT, "\nFW error description: ");
        const char* text = fwErrorText(static_cast<u32>(result), driveWording != 0);
        printMessage(MSG_TEXT, text ? text : "\n  Unknown error \n");
        int code = static_cast<int>(word & 0xFFFF);
        printMessage(MSG_EXIT_CODE, code);
        return code;
    }
    if (result == -1) {
        result = 1;
    }
    printMessage(MSG_EXIT_CODE, result);
    return result;
}
