// Drive data over the 524-byte drive information record (read once per object) and the allowed-operations
// word (read on every query).
#pragma once

#include "core/List.h"
#include "fwdata/DataBases.h"
#include "fwdata/drives/PdData.h"
#include "wire/blocks/PdInfo.h"

class PdDataZed : public PdData {
public:
    PdDataZed(Controller* controller, PdIdZed* id);
    ~PdDataZed() override;

    std::string toString() override;
    // The drive-table legend, the same for every drive.
    static std::string driveTableLegend();
    std::string toPdListString() override;
    std::string toSecurityString() override;

#define PD_OP(R, name, params, args) R name params override;
#include "raid/PdOps.def"
#undef PD_OP

    // Reads the record when it is not present yet.
    int loadInfo();
    // Where the drive sits: drive group, span and row; 255 when in no drive group.
    int getDrivePosition(u8* driveGroup, u8* span, u8* arm);
    int getWwnText(char* out);
    int getDedicatedSpareDgList(ArrayList<unsigned char>* out);
    int getAtaIdentityText(u8* out, u8* length);
    int getVendorPartNumber(u8* found, u8* out);
    int getTemperatureLogPage(u8* buffer);
    int getSataBridgeLogPage(u8* buffer, u16 deviceId);
    // The standard INQUIRY data of the drive (CDB 12 00 00 00 FF 00) into kInquiryLength bytes.
    static constexpr u32 kInquiryLength = 256;
    int readStandardInquiry(u8* data);

private:
    // The drive-table row; only its cells through "Size" unless whole.
    int addDriveRow(json::Object& row, bool whole);
    // Copies one value of the record to out on success.
    template <typename T, typename F> int field(T* out, F get) {
        int status = loadInfo();
        if (status == 0) {
            *out = static_cast<T>(get(*info));
        }
        return status;
    }
    // The inquiry data text of the detail ("Inquiry Data"), left out when the drive does not answer; -1
    // without a data provider for a SCSI drive.
    int addInquiryData(u8 interfaceType, json::Object& section);
    // The Policies/Settings section of the detail over the record read.
    void addPolicies(json::Object& section);
    // The connected ports of the record read: each set bit of the ports byte ("%d "), or with more than
    // eight phys the port of each path that has a SAS address ("%d(path0) ", "%d(path1) ").
    std::string connectedPortsText(bool morePhys);
    // The allowed-operations word, read afresh: 0 with *supported 0 when the controller reports none.
    int readAllowedOps(u8* supported);
    int wordBit(u8 bit, u8* out);
    bool wordBitOrUnsupported(u8 bit);
    int recordOpBit(u8 bit, u8* out);
    bool recordFlag(u16 ddfBits);
    int readPerfStats(u32 type, void* buffer, u32 length);
    // A six-byte INQUIRY to the drive, 256 bytes back; -1 without a data provider.
    int readInquiry(const u8* cdb, u8* reply);
    // A command without data, its status unchanged.
    int sendDcmd(u32 opcode, u32 word0, u32 word1 = 0, u32 word2 = 0);
    // The same with the drive reference in word 0; a failing record read returns its status.
    int sendWithRef(u32 opcode, u32 word1 = 0);

    PdIdZed* pdId;   // owned by the base
    PdInfoBlock* info; // owned
    u32 allowedOps;
    u16 cfgState;
    u8 cfgMissing;
};
