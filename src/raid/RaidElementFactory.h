// The two registries that decouple the object model from the firmware-backed data classes: facades by
// element kind, and the configuration data of a controller.
#pragma once

#include "core/List.h"
#include "core/Types.h"
#include "raid/RaidElement.h"

class Controller;
class RmData;

// The facade of a new data object; the data object is deleted when no facade can be made.
template <typename Facade> Facade* makeElement(u8 kind, RaidElementData* data, Controller* controller);

typedef RaidElement* (*ElementCreator)(RaidElementData* data, Controller* controller);
typedef RmData* (*RmDataCreator)(Controller* controller);

class RaidElementFactory {
public:
    static constexpr u8 kKinds = 16;

    static RaidElementFactory* getInstance();
    // Registers the firmware creators of every kind and of the configuration data.
    static void registerZedCreators();

    virtual ~RaidElementFactory();
    // -1 for a kind of 16 or more.
    virtual int registerCreator(u8 kind, ElementCreator creator);
    // The first non-null facade of the kind's creators, in registration order; null when none.
    virtual RaidElement* create(u8 kind, RaidElementData* data, Controller* controller);

private:
    RaidElementFactory();
    ArrayList<ElementCreator>* creators[kKinds];
};

class RmDataFactory {
public:
    static RmDataFactory* getInstance();

    virtual ~RmDataFactory() {}
    virtual RmData* create(Controller* controller);
    void registerCreator(RmDataCreator creator) { creators.add(creator); }

private:
    RmDataFactory() : creators(4) {}
    ArrayList<RmDataCreator> creators;
};

template <typename Facade> Facade* makeElement(u8 kind, RaidElementData* data, Controller* controller) {
    if (data == nullptr) {
        return nullptr;
    }
    RaidElement* element = RaidElementFactory::getInstance()->create(kind, data, controller);
    if (element == nullptr) {
        delete data;
        return nullptr;
    }
    return static_cast<Facade*>(element);
}

// A new data object over a new id, which it then owns; null, with the id deleted, when either is missing.
template <typename Data, typename Id, typename... Args>
Data* makeDataOver(Controller* controller, Id* id, Args... args) {
    Data* data = id ? new Data(controller, id, args...) : nullptr;
    if (data == nullptr) {
        delete id;
    }
    return data;
}
