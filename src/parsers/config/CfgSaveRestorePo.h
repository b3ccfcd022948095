// The parsed -CfgSave / -CfgRestore command for one adapter: the file named with -f.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"

class CfgSaveRestorePo : public ParsedObject {
public:
    CfgSaveRestorePo(u16 commandId, const std::string& fileName, u8 adapter)
        : ParsedObject(commandId, adapter), fileName(fileName) {}
    ~CfgSaveRestorePo() override {}

    ParsedObject* clone() override { return new CfgSaveRestorePo(getCommandId(), fileName, getAdapter()); }
    const std::string& getFileName() const { return fileName; }

private:
    std::string fileName;
};
