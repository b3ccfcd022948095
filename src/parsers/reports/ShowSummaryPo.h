// The parsed -ShowSummary command for one adapter: whether a file was named, and its name.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"

class ShowSummaryPo : public ParsedObject {
public:
    ShowSummaryPo(u16 commandId, const std::string& fileName, u8 fileFlag, u8 adapter)
        : ParsedObject(commandId, adapter), fileFlag(fileFlag), fileName(fileName) {}
    ~ShowSummaryPo() override {}

    ParsedObject* clone() override { return new ShowSummaryPo(getCommandId(), fileName, fileFlag, getAdapter()); }

    std::string getFileName() const { return fileName; }
    u8 getFileFlag() const { return fileFlag; }

private:
    u8 fileFlag; // 1 when -f named a file
    std::string fileName;
};
