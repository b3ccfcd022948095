// The parsed -PdFwDownload command for one adapter: the firmware file, the option flags, the download
// mode and the target list (drives by enclosure and slot, or enclosure device ids with -EncdevId) that
// every object of the command shares.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"
#include "parsers/SharedPdList.h"

class PdFwDownloadPo : public ParsedObject {
public:
    struct Options {
        u8 offline;
        u8 forceActivate;
        u8 sataBridge;
        u8 encdevId;
        u32 mode;
    };

    PdFwDownloadPo(u16 commandId, ArrayList<EnclSlotId*>* pdList, const std::string& fileName,
                   const Options& options, u8 adapter)
        : ParsedObject(commandId, adapter), pdList(pdList), fileName(fileName), options(options) {
        retainSharedPdList();
    }
    ~PdFwDownloadPo() override { releaseSharedPdList(pdList); }

    ParsedObject* clone() override {
        return new PdFwDownloadPo(getCommandId(), pdList, fileName, options, getAdapter());
    }

    std::string getFileName() const { return fileName; }
    // The shared list: read it, never free it. With -EncdevId each entry's enclosure id is a device id.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }
    u8 getSataBridge() const { return options.sataBridge; }
    u8 getOffline() const { return options.offline; }
    u8 getForceActivate() const { return options.forceActivate; }
    u8 getEncdevId() const { return options.encdevId; }
    // 5 (the file in one transfer) or 7 (in chunks).
    u32 getMode() const { return options.mode; }

private:
    ArrayList<EnclSlotId*>* pdList;
    std::string fileName;
    Options options;
};
