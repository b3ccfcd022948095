// Field tables of the battery blocks: status (members of ctrl["battery"]), capacity
// (battery["capacity"]), design (battery["design"]) and properties (battery["properties"]).
#pragma once

#include "sim_fields.h"

#include "fwdata/blocks/BbuBlocks.h"

namespace sim {

// The gas gauge bytes are listed in battery.cpp.
const Field<BbuStatusBlock> kBbuStatusFields[] = {
    numberField<&BbuStatusBlock::type>("type", kBbuKelvo, "battery type code"),
    numberField<&BbuStatusBlock::subType>("subType", 0,
                                          "sub-type; with type 5 not 0: the model is the design's"),
    numberField<&BbuStatusBlock::voltage>("voltage", 4050, "mV"),
    numberField<&BbuStatusBlock::current>("current", 0, "mA, negative while discharging"),
    numberField<&BbuStatusBlock::temperature>("temperature", 28, "degrees Celsius"),
    numberField<&BbuStatusBlock::fwStatus>("fwStatus", 0, "firmware status bits"),
    numberField<&BbuStatusBlock::backupTime>("backupTime", 48, "hours"),
};

const Field<BbuCapacityBlock> kBbuCapacityFields[] = {
    numberField<&BbuCapacityBlock::relativeStateOfCharge>("relativeStateOfCharge", 98, "percent"),
    numberField<&BbuCapacityBlock::absoluteStateOfCharge>("absoluteStateOfCharge", 95, "percent"),
    numberField<&BbuCapacityBlock::remainingCapacity>("remainingCapacity", 1180, "mAh"),
    numberField<&BbuCapacityBlock::fullChargeCapacity>("fullChargeCapacity", 1200, "mAh"),
    numberField<&BbuCapacityBlock::runTimeToEmpty>("runTimeToEmpty", 0xFFFF,
                                                   "minutes, 0xFFFF not discharging"),
    numberField<&BbuCapacityBlock::averageTimeToEmpty>("averageTimeToEmpty", 0xFFFF, "minutes"),
    numberField<&BbuCapacityBlock::averageTimeToFull>("averageTimeToFull", 0xFFFF, "minutes"),
    numberField<&BbuCapacityBlock::cycleCount>("cycleCount", 12, "charge cycles"),
    numberField<&BbuCapacityBlock::maxError>("maxError", 2, "percent"),
    numberField<&BbuCapacityBlock::remainingCapacityAlarm>("remainingCapacityAlarm", 120, "mAh"),
    numberField<&BbuCapacityBlock::remainingTimeAlarm>("remainingTimeAlarm", 10, "minutes"),
};

// The manufacture date is packed from its own member (battery.cpp).
const Field<BbuDesignBlock> kBbuDesignFields[] = {
    numberField<&BbuDesignBlock::designCapacity>("designCapacity", 1215, "mAh"),
    numberField<&BbuDesignBlock::designVoltage>("designVoltage", 3700, "mV"),
    numberField<&BbuDesignBlock::specInfo>("specInfo", 0x21, "specification word"),
    numberField<&BbuDesignBlock::serialNumber>("serialNumber", 1803, "serial number"),
    numberField<&BbuDesignBlock::packStatConfig>("packStatConfig", 0, "pack status and configuration"),
    textField<&BbuDesignBlock::manufacturerName>("manufacturer", "VORCELL", Pad::Nul, "manufacturer name"),
    textField<&BbuDesignBlock::deviceName>("deviceName", "KV2100", Pad::Nul, "device name"),
    textField<&BbuDesignBlock::deviceChemistry>("chemistry", "LION", Pad::Nul, "device chemistry"),
    numberField<&BbuDesignBlock::batteryMode>("batteryMode", 0, "battery mode"),
    numberField<&BbuDesignBlock::transparentLearn>("transparentLearn", 0, "transparent learn"),
    textField<&BbuDesignBlock::moduleVersion>("moduleVersion", "", Pad::Nul, "module version"),
    numberField<&BbuDesignBlock::appData>("appData", 0, "application data"),
};

const Field<BbuPropertiesBlock> kBbuPropertyFields[] = {
    numberField<&BbuPropertiesBlock::autoLearnPeriod>("autoLearnPeriod", 2419200, "seconds"),
    numberField<&BbuPropertiesBlock::nextLearnTime>("nextLearnTime", 0, "controller time of the next learn"),
    numberField<&BbuPropertiesBlock::learnDelayInterval>("learnDelayInterval", 0, "hours"),
    numberField<&BbuPropertiesBlock::autoLearnMode>("autoLearnMode", 0,
                                                    "0 enabled, 1 disabled, 2 warn via event"),
    numberField<&BbuPropertiesBlock::batteryMode>("batteryMode", 0, "battery mode"),
};

} // namespace sim
