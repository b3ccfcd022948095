// The parsed -AdpSettings command for one adapter: the settings file and the operation.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"

class AdpSettingsPo : public ParsedObject {
public:
    enum : u8 { OPERATION_READ = 0, OPERATION_WRITE = 1 };

    AdpSettingsPo(u16 commandId, const std::string& fileName, u8 operation, u8 adapter)
        : ParsedObject(commandId, adapter), fileName(fileName), operation(operation) {}
    ~AdpSettingsPo() override {}

    ParsedObject* clone() override {
        return new AdpSettingsPo(getCommandId(), fileName, operation, getAdapter());
    }
    std::string getFileName() const { return fileName; }
    u8 getOperation() const { return operation; }

private:
    std::string fileName;
    u8 operation;
};
