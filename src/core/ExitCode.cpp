// The process exit code of a run in either syntax.
#include "core/KarvoManager.h"

#include "core/ExitStatus.h"
#include "core/FwErrors.h"
#include "core/Messages.h"

u8 driveWording = 0;

namespace {

int legacyExitCode(int result) {
    if (result == 0) {
        printMessage(MSG_EXIT_CODE, 0);
        return 0;
    }
    u32 word = getAndClearExitStatus();
    if (isExitStatusSet(word)) {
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

} // namespace

int exitCodeFor(int result, bool objectSyntax) {
    bool isCount = takeCountResult();
    // A legacy run whose commands went on after a refused change fails as a failed command does.
    const int refused = takeRefusedChange();
    if (!objectSyntax && !isCount && result == 0) {
        result = refused;
    }
    return processExitCode(objectSyntax ? result : legacyExitCode(result), isCount);
}
