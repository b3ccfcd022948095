// The legacy processor registry: creators by command token id, tried in registration order.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "core/IdList.h"

class CpFactory {
public:
    enum : u16 { ROW_COUNT = 255 };
    enum : u8 { CREATORS_PER_ROW = 20 };

    static CpFactory* getInstance();
    // Appends the creator to the id's row; a 21st creator is refused with a message.
    void registerCreator(u16 id, const CpCreator& creator);
    // A new processor for the parsed object's command token id (variant 0), or null.
    CommandProcessor* createCp(CpController* unit, ParsedObject* parsed);
    u8 getCreatorCount(u16 id) const { return id < ROW_COUNT ? rows[id].count : 0; }

private:
    CpFactory();
    CpFactory(const CpFactory&) = delete;
    CpFactory& operator=(const CpFactory&) = delete;

    struct Row {
        u8 count;
        CpCreator creators[CREATORS_PER_ROW];
    };
    Row rows[ROW_COUNT];
};

// One object per processor class T registers T::create under every id of T::getTokens().
template <class T> class CpRegistration {
public:
    CpRegistration() { registerProcessorIds<T>(CpFactory::getInstance()); }
    virtual ~CpRegistration() {}
};

// Defines T::getTokens (the ids, in order), T::create (variant 0 only) and the object registering T, at
// the foot of the class's file: LEGACY_CP_REGISTRATION(LdInfoCp, TOKEN_LDINFO);
#define LEGACY_CP_REGISTRATION(T, ...)                                                                       \
    ArrayList<unsigned short>* T::getTokens() {                                                              \
        return newIdList({__VA_ARGS__});                                                                     \
    }                                                                                                        \
    CommandProcessor* T::create(unsigned short variant) {                                                    \
        return createForVariantZero<T>(variant);                                                             \
    }                                                                                                        \
    static CpRegistration<T> T##Registration
