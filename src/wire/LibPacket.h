// The 36-byte command packet of the storage library entry and the data blocks of the packets that
// address the library itself (initialise, controller list, controller identity, PCI location).
// Shared by the tool and the simulator; every address field is a 32-bit process address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

namespace wire {

// Packet type and command pairs.
enum : uint8_t {
    kPktTypeLibrary = 0,    // commands 0 (initialise) and 3 (list controllers)
    kPktTypeController = 1, // commands 0 (controller information) and 11 (PCI location)
    kPktTypeFirmware = 6,   // commands 0 (SCSI), 2 (SATA), 3 (DCMD or driver command)
};
enum : uint8_t {
    kPktCmdInit = 0,
    kPktCmdListControllers = 3,
    kPktCmdCtrlInfo = 0,
    kPktCmdPciInfo = 11,
    kPktCmdScsi = 0,
    kPktCmdSata = 2,
    kPktCmdFirmware = 3,
};

// Statuses the library itself gives.
enum : uint32_t {
    kLibStatusOk = 0,
    kLibStatusNotBound = 1, // the tool's own status when no entry is bound
    kLibStatusInvalidCtrl = 0x800A,
};

struct LibPacket {
    uint8_t type;
    uint8_t command;
    uint16_t reserved0;
    uint32_t controllerId; // library controller id; 0 for packets that address no controller
    uint16_t targetId;     // SCSI pass-through only
    uint8_t reserved1[18];
    uint32_t dataLength;
    uint32_t dataAddress;
};
static_assert(sizeof(LibPacket) == 36, "library packet is 36 bytes");
static_assert(offsetof(LibPacket, controllerId) == 4, "packet controller id");
static_assert(offsetof(LibPacket, targetId) == 8, "packet target id");
static_assert(offsetof(LibPacket, dataLength) == 28, "packet data length");
static_assert(offsetof(LibPacket, dataAddress) == 32, "packet data address");

// Signature of the library entry.
extern "C" typedef int (*ProcessLibCommandFn)(void* packet);

constexpr uint32_t kInitBlockSize = 68;

constexpr unsigned kMaxListedControllers = 16;
struct CtrlListBlock {
    uint16_t count;
    uint16_t reserved;
    uint32_t ids[kMaxListedControllers];
};
static_assert(sizeof(CtrlListBlock) == 68, "controller list block is 68 bytes");
static_assert(offsetof(CtrlListBlock, ids) == 4, "controller ids start at 4");

struct PciLocationBlock {
    uint32_t bus;
    uint8_t device;
    uint8_t function;
    uint8_t reserved[106];
};
static_assert(sizeof(PciLocationBlock) == kLenPciLocation, "PCI location block is 112 bytes");
static_assert(offsetof(PciLocationBlock, device) == 4, "PCI device number");
static_assert(offsetof(PciLocationBlock, function) == 5, "PCI function number");

// Discovery reads only the PCI identity head of the controller information block (kLenCtrlInfo bytes).
struct CtrlInfoPciHead {
    uint16_t vendorId;
    uint16_t deviceId;
    uint16_t subVendorId;
    uint16_t subDeviceId;
};
static_assert(sizeof(CtrlInfoPciHead) == 8, "PCI identity head");
static_assert(offsetof(CtrlInfoPciHead, deviceId) == 2, "device id at 2");
static_assert(offsetof(CtrlInfoPciHead, subVendorId) == 4, "subvendor id at 4");
static_assert(offsetof(CtrlInfoPciHead, subDeviceId) == 6, "subdevice id at 6");

} // namespace wire
