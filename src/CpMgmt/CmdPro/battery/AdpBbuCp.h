// -AdpBbuCmd: the battery reports (status, charge time, capacity, design, properties, modes, gas-gauge
// word), the learn cycle, manufacturing sleep and seal, properties from a file and the learn schedule.
#pragma once

#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "core/Types.h"

class Adapter;
class AdpBbuPo;
struct BbuPropertiesBlock;

namespace bbucmd {

// What one name=value line of a battery properties file does to the properties block.
enum class PropertyLine : u8 { IGNORED, STORED, NO_MODES, BAD_MODE, BAD_AUTO_LEARN, BAD_DELAY };

// The battery facts the values are checked against.
struct BatteryFacts {
    u8 type;
    u8 modesSupported;   // design block byte 47
    u8 transparentLearn; // design block byte 48
};

// Applies a line's name and value (both trimmed) to the block; values are checked whole.
PropertyLine applyPropertyLine(const std::string& name, const std::string& value, const BatteryFacts& facts,
                               BbuPropertiesBlock* properties);

// Splits a line at "=": the trimmed name before the first "=" and the trimmed value up to the next one.
// False when either is empty.
bool splitPropertyLine(const std::string& line, std::string* name, std::string* value);

// The firmware time of the next learn at weekday day (0 Sunday) and hour, counted from the firmware time
// now: 0, or -1 when that is this very hour at minute 0 of today.
int nextLearnTime(u32 fwNow, u8 day, u8 hour, u32* out);

// "%d Day, %d Hour, %d Min." with the parts that are not 0.
std::string formatMinutes(u16 minutes);

} // namespace bbucmd

class AdpBbuCp : public CommandProcessor {
public:
    ~AdpBbuCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int showStatus(Adapter* adapter, u8 n, u8 a);
    int showChargeTime(Adapter* adapter, u8 n);
    int showCapacity(Adapter* adapter, u8 n, u8 a);
    int showDesign(Adapter* adapter, u8 n, u8 a);
    int showProperties(Adapter* adapter, u8 n, u8 a);
    int showModes(Adapter* adapter, u8 n, u8 a);
    int showGasGaugeData(Adapter* adapter, u8 n, AdpBbuPo* po);
    int runBbuAction(Adapter* adapter, u8 n, u8 command);
    int setProperties(Adapter* adapter, u8 n, AdpBbuPo* po);
    int scheduleLearn(Adapter* adapter, u8 n, AdpBbuPo* po);
};
