// The object-syntax sub-processor registry: one creator per sub-command id, the last one registered,
// and whether the dispatcher writes the result envelope for it.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class CpSubFactory {
public:
    enum : u16 { ENTRY_COUNT = 255 };
    enum Output : u8 {
        ENVELOPE = 0,   // the dispatcher writes the envelope from the processor's data and status
        OWN_OUTPUT = 1, // the processor prints its own output
    };

    static CpSubFactory* getInstance();
    // An id above 254 is ignored.
    void registerCreator(unsigned short id, const CpCreator& creator, Output output = ENVELOPE);
    // True when no sub-processor serves the id.
    bool isEmpty(unsigned short id) const;
    // True when the id's processor prints its own output instead of an envelope.
    bool hasOwnOutput(unsigned short id) const;
    // A new sub-processor for the id, or null.
    CommandProcessor* createCp(unsigned short id);

private:
    CpSubFactory();
    CpSubFactory(const CpSubFactory&) = delete;
    CpSubFactory& operator=(const CpSubFactory&) = delete;

    CpCreator entries[ENTRY_COUNT];
    Output outputs[ENTRY_COUNT];
};
