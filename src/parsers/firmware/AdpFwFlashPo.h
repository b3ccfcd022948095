// The parsed -AdpFwFlash command for one adapter: the image file, the firmware type and the two checks
// the flash may skip.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"

class AdpFwFlashPo : public ParsedObject {
public:
    AdpFwFlashPo(u16 commandId, const std::string& fileName, u8 noSigChk, u8 noVerChk, u8 fwType, u8 adapter)
        : ParsedObject(commandId, adapter), fileName(fileName), noSigChk(noSigChk), noVerChk(noVerChk),
          fwType(fwType) {}
    ~AdpFwFlashPo() override {}

    ParsedObject* clone() override {
        return new AdpFwFlashPo(getCommandId(), fileName, noSigChk, noVerChk, fwType, getAdapter());
    }
    const std::string& getFileName() const { return fileName; }
    u8 getNoSigChk() const { return noSigChk; }
    u8 getNoVerChk() const { return noVerChk; }
    u8 getFwType() const { return fwType; }

private:
    std::string fileName;
    u8 noSigChk;
    u8 noVerChk;
    u8 fwType;
};
