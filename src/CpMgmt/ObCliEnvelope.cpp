// The object-syntax result envelope of one command and its firmware status texts.
#include <cstring>

#include "CpMgmt/FwStatusText.h"
#include "CpMgmt/ObCliRootCp.h"
#include "core/json/Output.h"

int ObCliRootCp::writeResult(u32 status, std::string description) {
    json::Object block;
    if (!noController) {
        block["Controller"] = json::Integer(controllerNumber);
    }
    block["Status"] = statusWord(status);
    if (!description.empty()) {
        block["Description"] = description;
    } else if (!operationName.empty()) {
        block["Description"] = operationName + (status != 0 ? " Failed." : " Succeeded.");
    } else {
        block["Description"] = "None";
    }
    // The shared containers are taken, not copied: the result is written once per command.
    if (detailedStatus && !detailedStatus->Empty() && (status != 0 || showDetailedAlways)) {
        block["Detailed Status"] = std::move(*detailedStatus);
    }
    json::Object top;
    top["Command Status"] = std::move(block);
    if (responseData && !responseData->Empty()) {
        top["Response Data"] = std::move(*responseData);
    } else if (responseArray && !responseArray->Empty()) {
        top["Response Data"] = std::move(*responseArray);
    }
    writeOutput(top);
    return 0;
}

void ObCliRootCp::writeOutput(const json::Object& element) {
    writeElement(element);
}

std::string ObCliRootCp::getFwStatusText(int code) {
    return fwStatusShortText(code);
}

void ObCliRootCp::formatFwStatusText(u32 code, char* buffer) {
    if (!buffer) {
        return;
    }
    if (code == 0 || code >= 255) {
        strcpy(buffer, "-");
        return;
    }
    std::string text = fwStatusShortText(int(code));
    if (!text.empty()) {
        // Callers pass at least 256 bytes; every row is shorter.
        strcpy(buffer, text.c_str());
    }
}

void ObCliRootCp::setStatus(u32 code, const std::string& text) {
    statusCode = code;
    statusText = text;
}
