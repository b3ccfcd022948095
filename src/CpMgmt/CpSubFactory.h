// The object-syntax sub-processor registry: one creator per sub-command id, the last one registered.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class CpSubFactory {
public:
    enum : u16 { ENTRY_COUNT = 255 };

    static CpSubFactory* getInstance();
    // An id above 254 is ignored.
    void registerCreator(unsigned short id, const CpCreator& creator);
    // True when no sub-processor serves the id.
    bool isEmpty(unsigned short id) const;
    // A new sub-processor for the id, or null.
    CommandProcessor* createCp(unsigned short id);

private:
    CpSubFactory() {}
    CpSubFactory(const CpSubFactory&) = delete;
    CpSubFactory& operator=(const CpSubFactory&) = delete;

    CpCreator entries[ENTRY_COUNT];
};

template <class T> class CpSubRegistration {
public:
    CpSubRegistration() { registerProcessorIds<T>(CpSubFactory::getInstance()); }
    virtual ~CpSubRegistration() {}
};
