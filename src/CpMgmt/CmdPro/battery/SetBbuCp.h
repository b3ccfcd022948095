// /cx/bbu set learnDelayInterval=|bbuMode=|autolearnmode=|powermode=sleep|writeaccess=sealed and
// /cx/bbu start learn: battery property writes and battery commands, one row per handled object.
#pragma once

#include <string>

#include "CpMgmt/ObCliRootCp.h"
#include "core/Types.h"
#include "wire/blocks/BbuBlocks.h"

class SetBbuCp : public ObCliRootCp {
public:
    explicit SetBbuCp(unsigned short variant);
    ~SetBbuCp() override {}

    // -1 when a read fails or a value is refused, else the status of the last firmware command (0 when
    // none was sent).
    int process(CpController* unit, ParsedObject* parsed) override;

    // The three blocks an object is checked against and changes.
    struct BatteryBlocks {
        BbuDesignBlock design;
        BbuPropertiesBlock properties;
        BbuStatusBlock status;
    };
    // Applies a property object's value to the blocks: empty, or the refusal text (nothing changed).
    // The description of the change goes to *description.
    static std::string applyProperty(u16 key, u32 value, BatteryBlocks* blocks, std::string* description);
};
