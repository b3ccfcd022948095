// What both syntaxes' terminal-log commands share: printing the whole log and the battery setting texts.
#include "CpMgmt/CmdPro/diagnostics/TermLogRead.h"

#include <cstring>
#include <string>

#include "core/Messages.h"
#include "raid/Adapter.h"
#include "wire/blocks/CtrlCmdBlocks.h"

const char* termLogBbuText(u8 setting) {
    switch (setting) {
    case kTermLogBbuOff:
        return "OFF";
    case kTermLogBbuOn:
        return "ON";
    case kTermLogBbuOffThisBoot:
        return "temporarily off for this boot";
    default:
        return "Unknown";
    }
}

int printWholeTermLog(Adapter* adapter, int controller) {
    printMessage(MSG_TERMLOG_HEADER, controller);
    return printTermLogChunks(adapter);
}

int printTermLogChunks(Adapter* adapter) {
    u32 offset = 0;
    for (;;) {
        TermLogBlock chunk;
        const int status = adapter->readTermLogChunk(offset, &chunk);
        if (status != 0) {
            printMessage(MSG_TERMLOG_READ_FAILED);
            return status;
        }
        // The text ends at its first zero byte or with the chunk.
        const std::string text(chunk.text, strnlen(chunk.text, sizeof chunk.text));
        printMessage(MSG_TEXT, text.c_str());
        if (chunk.count < kTermLogChunkText) {
            return 0;
        }
        offset += chunk.count;
    }
}
