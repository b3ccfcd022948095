// The parsed -PDHSP command for one adapter: set or remove, the spare's properties, the array positions
// of a dedicated spare and the drives. Every object owns its own lists.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/PdIdListObject.h"

class PdHspParsedObject : public ParsedObject {
public:
    // Copies both lists; the caller keeps its own.
    PdHspParsedObject(u16 commandId, List<PdIdListObject*>* drives, List<unsigned char>* arrays, u8 enclAffinity,
                      u8 dedicated, u8 revertible, u32 set, u8 adapter)
        : ParsedObject(commandId, adapter), drives(copyPdIdList(drives)), arrays(new ArrayList<unsigned char>(4)),
          enclAffinity(enclAffinity), dedicated(dedicated), revertible(revertible), set(set) {
        for (u32 i = 0; arrays && i < arrays->size(); ++i) {
            this->arrays->add(arrays->get(i));
        }
    }
    ~PdHspParsedObject() override {
        deletePdIdList(drives);
        delete arrays;
    }

    ParsedObject* clone() override {
        return new PdHspParsedObject(getCommandId(), drives, arrays, enclAffinity, dedicated, revertible, set,
                                     getAdapter());
    }

    ArrayList<PdIdListObject*>* drives; // never null
    ArrayList<unsigned char>* arrays;   // positions in the configuration; read only when dedicated
    u8 enclAffinity;
    u8 dedicated;
    u8 revertible; // 0 with -nonRevertible
    u32 set;       // 1 -Set, 0 -Rmv
};
