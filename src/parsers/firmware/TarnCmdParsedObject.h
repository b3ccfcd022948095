// The parsed ZQ command: the request class and sub-command of the host-cache or flash-card request and
// its arguments. Like every host-cache object it carries adapter 0.
#pragma once

#include <string>
#include <vector>

#include "parsers/firmware/TarnParsedObject.h"

class TarnCmdParsedObject : public TarnParsedObject {
public:
    enum : u8 {
        CLASS_CARD = 9,   // flash-card information
        CLASS_CACHE = 11, // host-cache sub-commands
    };

    TarnCmdParsedObject(u16 commandId, u8 commandClass, u8 subCommand, const std::vector<std::string>& names,
                        u8 configured, u8 force, u8 all, u8 index, u8 cardInfo)
        : TarnParsedObject(commandId), subCommand(subCommand), commandClass(commandClass), index(index),
          names(names), configured(configured), force(force), all(all), cardInfo(cardInfo) {}
    ~TarnCmdParsedObject() override {}

    ParsedObject* clone() override {
        return new TarnCmdParsedObject(getCommandId(), commandClass, subCommand, names, configured, force, all,
                                       index, cardInfo);
    }

    u8 getSubCommand() const { return subCommand; }
    u8 getCommandClass() const { return commandClass; }
    u8 getIndex() const { return index; }
    const std::vector<std::string>& getNameList() const { return names; }
    u8 getConfigured() const { return configured; }
    u8 getForce() const { return force; }
    u8 getAll() const { return all; }
    u8 getCardInfo() const { return cardInfo; }

private:
    u8 subCommand;
    u8 commandClass;
    u8 index;
    std::vector<std::string> names; // the device list in the order typed
    u8 configured;                  // with all 0: 1 only configured devices, 0 only unconfigured ones
    u8 force;                       // add a cache device even when it holds data
    u8 all;                         // no list filter; every card
    u8 cardInfo;                    // the flash-card information was asked for
};
