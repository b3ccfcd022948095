// Firmware command opcodes, pass-through operation codes, firmware statuses and block lengths: named
// once here and used by name by the tool, the frame tables, the simulator and the tests.
#pragma once

#include <cstdint>

#define FW_DCMD(name, opcode) constexpr uint32_t name = opcode;
#define FW_DRIVER(name, opcode) constexpr uint32_t name = opcode;
#include "wire/FwOpcodes.def"
#undef FW_DCMD
#undef FW_DRIVER

// SCSI CDB operation codes and ATA commands of the pass-through paths.
enum : uint8_t {
    kCdbTestUnitReady = 0x00,
    kCdbInquiry = 0x12,
    kCdbReceiveDiagnostic = 0x1C,
    kCdbRead10 = 0x28,
    kCdbReadDefectData10 = 0x37,
    kCdbWriteBuffer = 0x3B,
    kCdbLogSense10 = 0x4D,
    kCdbAtaPassThru12 = 0xA1,
    kAtaDownloadMicrocode = 0x92,
    kAtaIdentifyDevice = 0xEC,
};

// Firmware statuses that the tool or the simulator tests or answers.
enum : int {
    kFwStatusOk = 0,
    kFwStatusNotSupported = 1,   // opcode or CDB the firmware does not know
    kFwStatusInvalidRequest = 2, // a command the controller refuses as invalid (no such task)
    kFwStatusInvalidArgs = 3,
    kFwStatusNoDevice = 0x0C,    // device or target that does not exist
    kFwStatusFlashNoMemory = 0x0E,   // no memory for the image of a flash download
    kFwStatusFlashBusy = 0x0F,       // a flash download is open already
    kFwStatusImageInvalid = 0x11,    // the downloaded image is none this controller takes
    kFwStatusImageIncomplete = 0x12, // the image has not been received whole
    kFwStatusFlashSequence = 0x13,   // a chunk out of order or past the image's size
    kFwStatusFlashNotOpen = 0x14,    // no flash download is open
    kFwStatusNoHardware = 0x22,  // the battery or the alarm is not fitted
    kFwStatusScsiError = 0x2D,   // a pass-through command the device ended with an error status
    kFwStatusNoMirror = 0x23,    // the virtual drive has no mirror to read or join
    kFwStatusWrongDevice = 0x26, // the device has not the attributes the command needs
    kFwStatusPrDisabled = 0x27,  // patrol read is disabled
    kFwStatusWrongState = 0x32,  // nothing in the state the command acts on
    kFwStatusNoPrDrives = 0x58,  // no drive a patrol read could read
    kFwStatusSeqNumMismatch = 0x67,
    kFwStatusRangeOverlap = 0x0B,   // the blocks overlap a span already on the array
    kFwStatusSizeOutOfRange = 0x0D, // a size of 0 or beyond the drive or array
    kFwStatusVdLimit = 0x1A,        // no room for one more virtual drive
    kFwStatusDriveCount = 0x1E,     // drive count outside the RAID level's limits
    kFwStatusDriveInUse = 0x32,     // the drive is not unconfigured good
    kFwStatusSpinUpBusy = 0x55,     // spin-up still running: ask again
    kFwStatusSpinUpWait = 0x56,
    kFwStatusNotSpunUp = 0x57,      // the drive must spin before it is configured
    kFwStatusCcRunning = 0x17,      // a consistency check or background initialisation runs on the drive
    kFwStatusInitRunning = 0x18,
    kFwStatusVdNotOptimal = 0x1B,
    kFwStatusRebuildRunning = 0x1C, // a member drive is being rebuilt
    kFwStatusReconRunning = 0x1D,
    kFwStatusJbodConversionLimit = 0x5F, // no more JBOD drives may be made unconfigured good
    kFwStatusStaleDriveRef = 0x04,  // the sequence number of a drive reference is not the drive's
    kFwStatusArrayUnknown = 0x09,   // no array with that reference
    kFwStatusRowNotMissing = 0x0A,  // the array row holds a drive
    kFwStatusDriveClearing = 0x25,  // the drive is being cleared
    kFwStatusRowOutOfRange = 0x28,  // the row is past the array's drives
    kFwStatusNotSedCapable = 0x4D,  // instant secure erase of a drive that is not self-encrypting
    kFwStatusSecurityOff = 0x42,    // the controller has no drive security
    kFwStatusKeyHeld = 0x43,        // a security key exists already
    kFwStatusKeyMismatch = 0x46,    // the key given is not the controller's
    kFwStatusNoKeyToChange = 0x47,  // a key change without a key
    kFwStatusSecureVds = 0x4B,      // secured virtual drives keep the key
};

// Data lengths of the firmware blocks: the frame tables give them to the opcodes, the block structs
// assert their size against them.
enum : uint32_t {
    kLenCtrlInfo = 2048,
    kLenCtrlProps = 64,
    kLenAlarmState = 1,
    kLenCtrlTime = 8,
    kLenBiosData = 64,
    kLenMfcDefaults = 72,
    kLenMfgRecord = 32,
    kLenBbuFru = 32,
    kLenOemRecord = 24,
    kLenCcSchedule = 168,
    kLenPatrolProps = 208,
    kLenTaskStatus = 16, // patrol-read and consistency-check status
    kLenBadBlockRecord = 24,
    kLenTermLogChunk = 1024, // one terminal-log read
    kLenDiagnosticStart = 204800, // the diagnostic start's descriptor length; no data move
    kLenFlashChunk = 32768,       // the most one flash download write carries
    kLenMemScrubFirstRead = 72, // the head and one pattern entry
    kLenMemScrubHead = 8,
    kLenMemScrubEntry = 64,
    kLenDpmConfig = 16,
    kLenPciIds = 8,
    kLenPdListDefault = 32, // a first read, enough for the count
    kLenPdInfo = 524,
    kLenPdProgress = 32,
    kLenAllowedOps = 4,
    kLenPreservedCacheMap = 8, // one bit per target id below 64
    kLenVdList = 1032,
    kLenTargetIdListDefault = 12,
    kLenLdInfo = 384,
    kLenLdProgress = 36,
    kLenLdReconstruction = 136,
    kLenLdBadBlockCounts = 32,
    kLenLdBadBlockList = 2056,
    kLenConfigDefault = 616,
    kLenArrayRecord = 288,
    kLenSpareRecord = 40,
    kLenForeignSummary = 196,
    kLenKeyText = 104, // a security key text, NUL-terminated
    kLenKeyId = 256,   // a security key id text, NUL-terminated when shorter
    kLenLockKeyCreate = 364, // key, passphrase and key id of a new security key
    kLenLockKeyInfo = 256,
    kLenBbuStatus = 64,
    kLenBbuCapacity = 48,
    kLenBbuDesign = 64,
    kLenBbuProperties = 32,
    kLenConnectorModes = 5,
    kLenEnclList = 4616,
    kLenPciLocation = 112,
    kLenSnapshotInfoDefault = 288, // a first read, enough for the counts
    kLenSnapshotRecord = 144,
    kLenSnapshotListDefault = 152,
    kLenPhyTable = 264,
    kLenConnectorInfo = 168,
    kLenFwSettings = 1024,
    kLenFwDownloadPrepare = 40,
};

// The device id of the key id commands that names the controller itself.
constexpr uint16_t kKeyIdOfController = 0xFFFF;
