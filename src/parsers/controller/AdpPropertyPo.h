// The parsed -AdpSetProp / -AdpGetProp command for one adapter: the property id, its value and the
// performance-tuning or power-saving window values.
#pragma once

#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"

// Property ids that are no keyword token of their own.
enum : u16 {
    kPropAlarm = 284,              // AlarmEnbl, AlarmDsbl, AlarmSilence, AlarmDsply
    kPropNcq = 4176,               // NCQEnbl, NCQDsbl, NCQDsply: a disable flag
    kPropAutoEnhancedImport = 4177 // AutoEnhancedImportEnbl, ...Dsbl, ...Dsply
};

// The value of an optional number that was not given.
const u8 kPropValueNotGiven = 255;

class AdpPropertyPo : public ParsedObject {
public:
    AdpPropertyPo(u16 commandId, u16 propertyToken, u32 value, u8 adapter)
        : AdpPropertyPo(commandId, propertyToken, value, kPropValueNotGiven, kPropValueNotGiven,
                        kPropValueNotGiven, adapter) {}
    AdpPropertyPo(u16 commandId, u16 propertyToken, u32 value, u32 second, u8 adapter)
        : AdpPropertyPo(commandId, propertyToken, value, kPropValueNotGiven, second, kPropValueNotGiven,
                        adapter) {}
    AdpPropertyPo(u16 commandId, u16 propertyToken, u32 value, u8 maxFlushLines, u32 numIOsToOrder,
                  u8 maxPdLatency, u8 adapter)
        : ParsedObject(commandId, adapter), propertyToken(propertyToken), value(value),
          maxFlushLines(maxFlushLines), numIOsToOrder(numIOsToOrder), maxPdLatency(maxPdLatency) {}
    ~AdpPropertyPo() override {}

    ParsedObject* clone() override {
        return new AdpPropertyPo(getCommandId(), propertyToken, value, maxFlushLines, numIOsToOrder,
                                 maxPdLatency, getAdapter());
    }

    u16 getPropertyToken() const { return propertyToken; }
    i32 getValue() const { return static_cast<i32>(value); }
    u8 getMaxFlushLines() const { return maxFlushLines; }
    // NUMIOSTOORDER, or the TIME of the power-saving window.
    u32 getNumIOsToOrder() const { return numIOsToOrder; }
    u8 getMaxPdLatency() const { return maxPdLatency; }

private:
    u16 propertyToken;
    u32 value;
    u8 maxFlushLines;
    u32 numIOsToOrder;
    u8 maxPdLatency;
};
