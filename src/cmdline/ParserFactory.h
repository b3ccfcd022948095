// The parser registry: creators by command token code (0 to 254).
#pragma once

#include "cmdline/CBFunctor.h"
#include "core/List.h"
#include "core/Types.h"

class Parser;

typedef CBFunctor1wRet<unsigned short, Parser*> ParserCreator;

// Parser creators by command token code (0 to 254).
class ParserFactory {
public:
    enum : u16 { SLOT_COUNT = 255 };

    static ParserFactory* getInstance();
    // A code of 255 or more prints MSG_TOKEN_ID_TOO_BIG and stores nothing.
    void registerCreator(u16 code, const ParserCreator& creator);
    // A new parser for the code (the caller owns it), or null when none is registered.
    Parser* createParser(u16 code);

private:
    ParserFactory() {}
    ParserFactory(const ParserFactory&) = delete;
    ParserFactory& operator=(const ParserFactory&) = delete;

    ParserCreator slots[SLOT_COUNT];
};

// One static object per parser class T registers T::create under every code of T::getTokens().
template <class T> class ParserFactoryRegistration {
public:
    ParserFactoryRegistration() {
        ParserCreator creator = makeFunctor((ParserCreator*)nullptr, &T::create);
        ParserFactory* factory = ParserFactory::getInstance();
        if (!factory)
            return;
        ArrayList<unsigned short>* tokens = T::getTokens();
        if (!tokens)
            return;
        for (u32 i = 0; i < tokens->size(); ++i) {
            factory->registerCreator(tokens->get(i), creator);
        }
        delete tokens;
    }
    virtual ~ParserFactoryRegistration() {}
};

// Called by the command manager so that the unit holding the registrations is linked in.
void parserRegistrationAnchor();
