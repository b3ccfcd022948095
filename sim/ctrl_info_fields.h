// Field tables of the controller information block: the members of ctrl["info"] in block order, and the
// PCI ids of ctrl["pci"]. The time, the present counts, the battery and alarm bits and the image tables
// come from the rest of the state (ctrl_info.cpp).
#pragma once

#include "sim_fields.h"

#include "fwdata/blocks/CtrlInfoBlock.h"

namespace sim {

// Ties block members to the state names they are read from, with a default and a description for
// each; buildCtrlInfo passes the table to readFields before its other steps. Some values here are
// therefore not final: bit 1 of securityStatus follows the lock key, the two low bits of hwPresent
// follow the battery and alarm, and currentSscSize is computed when info lacks it. Other defaults
// steer checks: a maxArrays of 0 selects the general array limit, and each raidDriveLimits word
// packs a minimum in its low four bits under a maximum, so 0x201 means 1 to 32 drives.
const Field<CtrlInfoBlock> kCtrlInfoFields[] = {
    textField<&CtrlInfoBlock::chipRevision>("chipRevision", "C0", Pad::Terminated,
                                            "chip revision (one character and the NUL)"),
    numberField<&CtrlInfoBlock::hostInterface>("hostInterface", 0x02,
                                               "bit 0 PCI-X, 1 PCI Express, 2 iSCSI, 3 SAS 3 Gb/s"),
    numberField<&CtrlInfoBlock::frontendPortCount>("frontendPortCount", 0, "front-end ports"),
    numberField<&CtrlInfoBlock::deviceInterface>(
        "deviceInterface", 0x38, "bit 0 SPI, 1 SAS 3G, 2 SATA 1.5G, 3 SATA 3G, 4 SAS 6G, 5 SAS 12G"),
    numberField<&CtrlInfoBlock::backendPortCount>("backendPortCount", 8, "back-end ports"),
    numberField<&CtrlInfoBlock::maxArmsPerVd>("maxArmsPerVd", 32, "most drives per span"),
    numberField<&CtrlInfoBlock::maxSpansPerVd>("maxSpansPerVd", 8, "most spans per virtual drive"),
    numberField<&CtrlInfoBlock::maxArrays>("maxArrays", 128, "most arrays"),
    numberField<&CtrlInfoBlock::maxVdCount>("maxVdCount", 64, "most virtual drives"),
    textField<&CtrlInfoBlock::productName>("productName", "VOR SAS3 RAID 8P", Pad::Terminated,
                                           "product name"),
    numberField<&CtrlInfoBlock::hwPresent>(
        "hwPresent", 0x0C12, "fitted hardware bits (bits 0 and 1 come from `battery` and `alarm`)"),
    numberField<&CtrlInfoBlock::maxParallelCommands>("maxParallelCommands", 928, "parallel commands"),
    numberField<&CtrlInfoBlock::maxSgeCount>("maxSgeCount", 60, "scatter-gather entries"),
    numberField<&CtrlInfoBlock::maxTransferSectors>("maxTransferSectors", 512, "sectors per transfer"),
    numberField<&CtrlInfoBlock::nvramSizeKb>("nvramSizeKb", 32, "NVRAM KiB"),
    numberField<&CtrlInfoBlock::memorySizeMb>("memorySizeMb", 1024, "memory MiB"),
    numberField<&CtrlInfoBlock::flashSizeMb>("flashSizeMb", 16, "flash MiB"),
    numberField<&CtrlInfoBlock::memCorrectableErrors>("memCorrectableErrors", 0, "correctable memory errors"),
    numberField<&CtrlInfoBlock::memUncorrectableErrors>("memUncorrectableErrors", 0,
                                                        "uncorrectable memory errors"),
    numberField<&CtrlInfoBlock::maxStripsPerIo>("maxStripsPerIo", 42, "strips per I/O"),
    numberField<&CtrlInfoBlock::raidLevels>("raidLevels", 0x00F7, "RAID level bits (0 RAID0 ... 7 RAID60)"),
    numberField<&CtrlInfoBlock::adapterOps>("adapterOps", 0x10700500,
                                            "controller operation bits (bit n in byte n / 8)"),
    numberField<&CtrlInfoBlock::vdOps>("vdOps", 0x10, "virtual-drive operation bits (4 disk cache policy)"),
    numberField<&CtrlInfoBlock::moreCaps>("moreCaps", 0x42, "capability byte 1509"),
    numberField<&CtrlInfoBlock::sscCaps>("sscCaps", 0, "bit 0 SSD-cache association"),
    numberField<&CtrlInfoBlock::minStripSize>("minStripSize", 7, "smallest strip-size code"),
    numberField<&CtrlInfoBlock::maxStripSize>("maxStripSize", 11, "largest strip-size code"),
    numberField<&CtrlInfoBlock::powerCaps>("powerCaps", 0x08,
                                           "bit 0 power state, 1 for configured drives, 3 temperature"),
    numberField<&CtrlInfoBlock::driveMix>("driveMix", 0x03, "drive mix bits"),
    numberField<&CtrlInfoBlock::eccBucketCount>("eccBucketCount", 0, "ECC bucket count"),
    numberField<&CtrlInfoBlock::securityStatus>("securityStatus", 0x01, "security status byte"),
    numberField<&CtrlInfoBlock::sscStatus>("sscStatus", 0, "bit 1 SSD cache write-back, 2 safe mode"),
    numberField<&CtrlInfoBlock::fwForwardCompat>("fwForwardCompat", 0, "firmware forward compatibility"),
    numberField<&CtrlInfoBlock::fwBackwardCompat>("fwBackwardCompat", 0, "firmware backward compatibility"),
    numberField<&CtrlInfoBlock::caps1569>("caps1569", 0, "bit 5 JBOD enabled"),
    numberField<&CtrlInfoBlock::perfMode>("perfMode", 0, "performance mode (bits 0-1)"),
    listField<&CtrlInfoBlock::perfTuner>("perfTuner", 1, "", "tuning pairs, 16 bytes"),
    textField<&CtrlInfoBlock::packageBuild>("packageBuild", "25.5.0-0012", Pad::Terminated, "package build"),
    listField<&CtrlInfoBlock::raidDriveLimits>(
        "raidDriveLimits", 2, "0x201 0x202 0x203 0 0x203 0x1004 0x1006 0x1006 0x202 0x1004",
        "drive-count limits, 10 words: a number or a `[min, max]` pair"),
    numberField<&CtrlInfoBlock::word1926>("word1926", 0, "word 1926"),
    numberField<&CtrlInfoBlock::maxVdPerArray>("maxVdPerArray", 16, "virtual drives per array, 0 means 16"),
    numberField<&CtrlInfoBlock::altMaxVdPerArray>("altMaxVdPerArray", 0, "0 means `maxVdPerArray`"),
    numberField<&CtrlInfoBlock::keyMgmtMode>("keyMgmtMode", 0, "key management mode"),
    numberField<&CtrlInfoBlock::maxSscSize>("maxSscSize", 0, "largest SSD cache, GiB"),
    numberField<&CtrlInfoBlock::currentSscSize>("currentSscSize", 0, "SSD cache, GiB"),
    numberField<&CtrlInfoBlock::fwCacheSizeMb>("fwCacheSizeMb", 1024, "firmware cache MiB"),
    numberField<&CtrlInfoBlock::caps1956>("caps1956", 0, "capability byte 1956"),
    numberField<&CtrlInfoBlock::caps1957>("caps1957", 0, "capability byte 1957"),
    numberField<&CtrlInfoBlock::caps1958>("caps1958", 0, "capability byte 1958"),
    numberField<&CtrlInfoBlock::maxSpinupPerMinute>("maxSpinupPerMinute", 4, "spin-ups per minute"),
    numberField<&CtrlInfoBlock::rocTemperature>("rocTemperature", 55, "ROC temperature, degrees Celsius"),
    numberField<&CtrlInfoBlock::ctrlTemperature>("ctrlTemperature", 48,
                                                 "controller temperature, degrees Celsius"),
    numberField<&CtrlInfoBlock::word1996>("word1996", 0, "word 1996, 0 stands for 16"),
};

// Kept apart from the table above because these values come from ctrl["pci"], although they land
// in the same block. The two tables share no member, so neither overwrites the other. The PCI
// identity command reads the same ctrl["pci"] through its own table, kPciIdsFields: an id stored
// in the state is the source for both replies, but a default changed here does not carry over to
// that table.
const Field<CtrlInfoBlock> kPciFields[] = {
    numberField<&CtrlInfoBlock::vendorId>("vendorId", 0x1000, "PCI vendor id"),
    numberField<&CtrlInfoBlock::deviceId>("deviceId", 0x005D, "PCI device id"),
    numberField<&CtrlInfoBlock::subVendorId>("subVendorId", 0x1000, "PCI subsystem vendor id"),
    numberField<&CtrlInfoBlock::subDeviceId>("subDeviceId", 0x0A30, "PCI subsystem id"),
};

} // namespace sim
