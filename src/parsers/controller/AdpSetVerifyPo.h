// The parsed -AdpSetVerify command for one adapter: the file of expected settings.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"

class AdpSetVerifyPo : public ParsedObject {
public:
    AdpSetVerifyPo(u16 commandId, const std::string& fileName, u8 adapter)
        : ParsedObject(commandId, adapter), fileName(fileName) {}
    ~AdpSetVerifyPo() override {}

    ParsedObject* clone() override { return new AdpSetVerifyPo(getCommandId(), fileName, getAdapter()); }
    std::string getFileName() const { return fileName; }

private:
    std::string fileName;
};
