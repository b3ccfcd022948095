// Controller information block: the firmware's 2048-byte self-description, read with kOpCtrlInfoRead
// and with library packet 1/0. Little-endian; fields not named here are passed through untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlPropsBlock.h"

struct ImageComponentEntry {
    char name[8];     // "APP", "BIOS", "BTBL", "NVDT", "BOOT", ...; not always NUL-terminated
    char version[64]; // NUL-terminated
};
static_assert(sizeof(ImageComponentEntry) == 72, "image component entry is 72 bytes");

constexpr unsigned kMaxImageComponents = 8;
constexpr unsigned kMaxFrontendPorts = 8;
constexpr unsigned kMaxBackendPorts = 16;

// Entries of raidDriveLimits, one drive-count word per RAID level (bits 0-3 minimum, 4-15 maximum).
enum : size_t {
    kLimitRaid0 = 0,
    kLimitRaid1 = 1,
    kLimitRaid5 = 2,
    kLimitRaid6 = 4,
    kLimitRaid10 = 5,
    kLimitRaid50 = 6,
    kLimitRaid60 = 7,
    kLimitPrl11 = 8,
    kLimitPrl11Spanned = 9,
};

struct CtrlInfoBlock {
    uint16_t vendorId;
    uint16_t deviceId;
    uint16_t subVendorId;
    uint16_t subDeviceId;
    uint16_t controllerId;
    char chipRevision[2];
    uint8_t reserved12[20];
    uint8_t hostInterface; // bit 0 PCI-X, 1 PCI Express, 2 iSCSI, 3 SAS 3 Gb/s
    uint8_t reserved33[6];
    uint8_t frontendPortCount;
    uint64_t frontendPorts[kMaxFrontendPorts]; // SAS addresses
    uint8_t deviceInterface; // bit 0 SPI, 1 SAS 3G, 2 SATA 1.5G, 3 SATA 3G, 4 SAS 6G, 5 SAS 12G
    uint8_t reserved105[6];
    uint8_t backendPortCount;
    uint64_t backendPorts[8]; // ports 0-7; 8-15 in backendPortsHigh
    uint32_t imageCheckWord; // the image signature this controller's images carry first
    uint32_t imageComponentCount;
    ImageComponentEntry imageComponents[kMaxImageComponents];
    uint32_t pendingImageCount;
    ImageComponentEntry pendingImages[kMaxImageComponents];
    uint8_t maxArmsPerVd;
    uint8_t maxSpansPerVd;
    uint8_t maxArrays;
    uint8_t maxVdCount;
    char productName[80];
    char serialNumber[32]; // not always terminated
    uint8_t hwPresent[2]; // 1456: bit 0 battery, 1 alarm, 3 serial debugger, 4 memory, 7 expander;
                          // 1457: bit 2 ROC temperature sensor, 3 controller temperature sensor
    uint8_t reserved1458[2];
    uint32_t currentTime; // seconds since 2000-01-01 00:00:00 local time
    uint16_t maxParallelCommands;
    uint16_t maxSgeCount;
    uint32_t maxTransferSectors;
    uint16_t vdPresentCount;
    uint16_t vdDegradedCount;
    uint16_t vdOfflineCount;
    uint16_t devicePresentCount; // disks and enclosures
    uint16_t pdPresentCount;     // disks
    uint16_t criticalDiskCount;  // predictive failure
    uint16_t failedDiskCount;
    uint16_t nvramSizeKb;
    uint16_t memorySizeMb;
    uint16_t flashSizeMb;
    uint16_t memCorrectableErrors;
    uint16_t memUncorrectableErrors;
    uint8_t clusterPermitted;
    uint8_t clusterActive;
    uint16_t maxStripsPerIo;
    uint8_t raidLevels[2]; // 1500: 0 RAID0, 1 RAID1, 2 RAID5, 3 RAID1E, 4 RAID6, 5 RAID10, 6 RAID50, 7 RAID60
    uint8_t reserved1502[2];
    uint8_t adapterOps[4]; // bit n in byte n / 8
    uint8_t vdOps;         // bit 4 disk cache policy
    uint8_t moreCaps;      // 1509
    uint8_t sscCaps;       // 1510: bit 0 SSD-cache association
    uint8_t reserved1511;
    uint8_t minStripSize; // strip-size codes: c stands for 2^(c-1) KiB
    uint8_t maxStripSize;
    uint8_t reserved1514[3];
    uint8_t powerCaps; // 1517: bit 0 power state, 1 power state for configured drives, 3 temperature
    uint8_t reserved1518[2];
    uint8_t driveMix; // 1520: bit 0 SAS, 1 SATA, 3 HDD SAS/SATA mix, 5 SSD SAS/SATA mix, 6 SSD/HDD mix
    uint8_t reserved1521[3];
    uint16_t eccBucketCount;
    uint8_t reserved1526[2];
    uint8_t securityStatus; // 1528
    uint8_t sscStatus;      // 1529: bit 1 SSD cache in write-back mode, 2 safe mode
    uint8_t reserved1530[2];
    uint16_t fwForwardCompat;
    uint16_t fwBackwardCompat;
    uint8_t reserved1536[33];
    uint8_t caps1569; // bit 5 JBOD enabled
    uint8_t reserved1570[13];
    uint8_t perfMode; // bits 0-1
    uint8_t perfTuner[8][2];
    char packageBuild[96];
    uint64_t backendPortsHigh[8]; // back-end ports 8-15
    uint8_t reserved1760[128];
    uint16_t raidDriveLimits[10]; // bits 0-3 minimum, 4-15 maximum drives
    uint8_t reserved1908[12];
    uint16_t maxConfigPds; // drives all arrays together may hold
    uint8_t reserved1922[4];
    uint16_t word1926;
    uint8_t maxVdPerArray;    // 0 means 16
    uint8_t altMaxVdPerArray; // 0 means use maxVdPerArray
    uint8_t keyMgmtMode;
    uint8_t reserved1931[5];
    uint16_t maxSscSize;     // GiB
    uint16_t currentSscSize; // GiB
    char expanderVersion[14]; // not always NUL-terminated
    uint16_t fwCacheSizeMb;
    uint8_t caps1956;
    uint8_t caps1957;
    uint8_t caps1958;
    uint8_t reserved1959[33];
    uint8_t maxSpinupPerMinute;
    uint8_t rocTemperature;
    uint8_t ctrlTemperature;
    uint8_t reserved1995;
    uint16_t word1996; // 0 stands for 16
    uint8_t reserved1998[50];
};
static_assert(sizeof(CtrlInfoBlock) == kLenCtrlInfo, "controller information block is 2048 bytes");
static_assert(offsetof(CtrlInfoBlock, controllerId) == 8, "controller id");
static_assert(offsetof(CtrlInfoBlock, chipRevision) == 10, "chip revision");
static_assert(offsetof(CtrlInfoBlock, hostInterface) == 32, "host interface");
static_assert(offsetof(CtrlInfoBlock, frontendPortCount) == 39, "front-end ports");
static_assert(offsetof(CtrlInfoBlock, frontendPorts) == 40, "front-end port addresses");
static_assert(offsetof(CtrlInfoBlock, deviceInterface) == 104, "device interface");
// The bit of deviceInterface that lets a phy's rate limit be 12 Gb/s.
constexpr uint8_t kDeviceInterfaceSas12G = 0x20;
static_assert(offsetof(CtrlInfoBlock, backendPortCount) == 111, "back-end ports");
static_assert(offsetof(CtrlInfoBlock, backendPorts) == 112, "back-end port addresses 0-7");
static_assert(offsetof(CtrlInfoBlock, imageCheckWord) == 176, "image check word");
static_assert(offsetof(CtrlInfoBlock, imageComponentCount) == 180, "image count");
static_assert(offsetof(CtrlInfoBlock, imageComponents) == 184, "image table");
static_assert(offsetof(CtrlInfoBlock, pendingImageCount) == 760, "pending image count");
static_assert(offsetof(CtrlInfoBlock, pendingImages) == 764, "pending image table");
static_assert(offsetof(CtrlInfoBlock, maxArmsPerVd) == 1340, "maximum arms");
static_assert(offsetof(CtrlInfoBlock, maxSpansPerVd) == 1341, "maximum spans");
static_assert(offsetof(CtrlInfoBlock, maxVdCount) == 1343, "maximum virtual drives");
static_assert(offsetof(CtrlInfoBlock, productName) == 1344, "product name");
static_assert(offsetof(CtrlInfoBlock, hwPresent) == 1456, "hardware present");
static_assert(offsetof(CtrlInfoBlock, currentTime) == 1460, "controller time");
static_assert(offsetof(CtrlInfoBlock, maxParallelCommands) == 1464, "parallel commands");
static_assert(offsetof(CtrlInfoBlock, maxTransferSectors) == 1468, "transfer size");
static_assert(offsetof(CtrlInfoBlock, vdPresentCount) == 1472, "virtual drives present");
static_assert(offsetof(CtrlInfoBlock, vdDegradedCount) == 1474, "virtual drives degraded");
static_assert(offsetof(CtrlInfoBlock, vdOfflineCount) == 1476, "virtual drives offline");
static_assert(offsetof(CtrlInfoBlock, devicePresentCount) == 1478, "devices present");
static_assert(offsetof(CtrlInfoBlock, pdPresentCount) == 1480, "drives present");
static_assert(offsetof(CtrlInfoBlock, criticalDiskCount) == 1482, "critical disks");
static_assert(offsetof(CtrlInfoBlock, failedDiskCount) == 1484, "failed disks");
static_assert(offsetof(CtrlInfoBlock, nvramSizeKb) == 1486, "NVRAM size");
static_assert(offsetof(CtrlInfoBlock, memorySizeMb) == 1488, "memory size");
static_assert(offsetof(CtrlInfoBlock, flashSizeMb) == 1490, "flash size");
static_assert(offsetof(CtrlInfoBlock, memCorrectableErrors) == 1492, "correctable errors");
static_assert(offsetof(CtrlInfoBlock, memUncorrectableErrors) == 1494, "uncorrectable errors");
static_assert(offsetof(CtrlInfoBlock, clusterPermitted) == 1496, "cluster permitted");
static_assert(offsetof(CtrlInfoBlock, clusterActive) == 1497, "cluster active");
static_assert(offsetof(CtrlInfoBlock, maxStripsPerIo) == 1498, "strips per I/O");
static_assert(offsetof(CtrlInfoBlock, raidLevels) == 1500, "RAID levels");
static_assert(offsetof(CtrlInfoBlock, adapterOps) == 1504, "adapter operations");
static_assert(offsetof(CtrlInfoBlock, vdOps) == 1508, "virtual-drive operations");
static_assert(offsetof(CtrlInfoBlock, moreCaps) == 1509, "further capabilities");
static_assert(offsetof(CtrlInfoBlock, sscCaps) == 1510, "SSD-cache capabilities");
static_assert(offsetof(CtrlInfoBlock, minStripSize) == 1512, "smallest strip");
static_assert(offsetof(CtrlInfoBlock, maxStripSize) == 1513, "largest strip");
static_assert(offsetof(CtrlInfoBlock, powerCaps) == 1517, "power capabilities");
static_assert(offsetof(CtrlInfoBlock, driveMix) == 1520, "drive mixing");
static_assert(offsetof(CtrlInfoBlock, maxConfigPds) == 1920, "most configured drives");
static_assert(offsetof(CtrlInfoBlock, eccBucketCount) == 1524, "ECC bucket count");
static_assert(offsetof(CtrlInfoBlock, securityStatus) == 1528, "security status");
static_assert(offsetof(CtrlInfoBlock, sscStatus) == 1529, "SSD-cache status");
static_assert(offsetof(CtrlInfoBlock, fwForwardCompat) == 1532, "forward compatibility");
static_assert(offsetof(CtrlInfoBlock, fwBackwardCompat) == 1534, "backward compatibility");
static_assert(offsetof(CtrlInfoBlock, caps1569) == 1569, "JBOD bit");
static_assert(offsetof(CtrlInfoBlock, perfMode) == 1583, "performance mode");
static_assert(offsetof(CtrlInfoBlock, perfTuner) == 1584, "performance tuning");
static_assert(offsetof(CtrlInfoBlock, packageBuild) == 1600, "package build");
static_assert(offsetof(CtrlInfoBlock, backendPortsHigh) == 1696, "back-end port addresses 8-15");
static_assert(offsetof(CtrlInfoBlock, raidDriveLimits) == 1888, "drive-count limits");
static_assert(offsetof(CtrlInfoBlock, word1926) == 1926, "word 1926");
static_assert(offsetof(CtrlInfoBlock, maxVdPerArray) == 1928, "virtual drives per array");
static_assert(offsetof(CtrlInfoBlock, keyMgmtMode) == 1930, "key management mode");
static_assert(offsetof(CtrlInfoBlock, maxSscSize) == 1936, "maximum SSD cache");
static_assert(offsetof(CtrlInfoBlock, currentSscSize) == 1938, "current SSD cache");
static_assert(offsetof(CtrlInfoBlock, expanderVersion) == 1940, "expander version");
static_assert(offsetof(CtrlInfoBlock, fwCacheSizeMb) == 1954, "firmware cache size");
static_assert(offsetof(CtrlInfoBlock, caps1956) == 1956, "capabilities 1956");
static_assert(offsetof(CtrlInfoBlock, caps1958) == 1958, "capabilities 1958");
static_assert(offsetof(CtrlInfoBlock, maxSpinupPerMinute) == 1992, "spin-up per minute");
static_assert(offsetof(CtrlInfoBlock, rocTemperature) == 1993, "ROC temperature");
static_assert(offsetof(CtrlInfoBlock, ctrlTemperature) == 1994, "controller temperature");
static_assert(offsetof(CtrlInfoBlock, word1996) == 1996, "word 1996");

// Bytes 1536-1599 of the information block are a copy of the controller properties.
constexpr size_t kInfoPropertiesOffset = 1536;
static_assert(offsetof(CtrlInfoBlock, reserved1536) == kInfoPropertiesOffset, "properties copy at 1536");
static_assert(kInfoPropertiesOffset + sizeof(CtrlPropsBlock) <= offsetof(CtrlInfoBlock, packageBuild),
              "properties copy ends before the package build");

inline CtrlPropsBlock propertiesOf(const CtrlInfoBlock& info) {
    CtrlPropsBlock props;
    std::memcpy(&props, reinterpret_cast<const uint8_t*>(&info) + kInfoPropertiesOffset, sizeof props);
    return props;
}

// The product name fills at most 80 bytes; the controller serial number follows at 1424.
constexpr size_t kCtrlInfoNameLength = sizeof(CtrlInfoBlock::productName);
constexpr size_t kCtrlInfoSerialLength = sizeof(CtrlInfoBlock::serialNumber);
static_assert(offsetof(CtrlInfoBlock, serialNumber) == 1424, "serial number");
inline const char* ctrlInfoSerialNumber(const CtrlInfoBlock& info) {
    return info.serialNumber;
}
