// Fills the status members of one object-syntax result.
#pragma once

#include <string>

#include "core/Types.h"
#include "core/json/Elements.h"

// Fills the status members of one object-syntax result.
class KrError {
public:
    static KrError* getInstance();
    virtual ~KrError() {}

    // Adds "Status Code", "Status", "Description" (the given text, else the text of the code, else
    // "None") and, when objectInfo has members, "Object Information" to target. Returns 0.
    int writeStatus(u32 code, const std::string& description, const json::Object& objectInfo,
                    json::Object& target);

private:
    KrError() {}
    KrError(const KrError&) = delete;
    KrError& operator=(const KrError&) = delete;
};
