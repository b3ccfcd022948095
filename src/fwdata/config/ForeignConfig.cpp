// Foreign configurations: their count and the configuration data of one of them or of all together.
#include <cstring>

#include "wire/FwOpcodes.h"
#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"
#include "fwdata/config/RmDataZed.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/ForeignSummaryBlock.h"
#include "raid/RmCfg.h"

namespace {

// Where the spare records begin in a record without logical drives: header, one array record, one LD
// record.
constexpr u32 kSparesOnlyBase = kConfigHeaderSize + kArrayRecordSize + kLdRecordSize;

} // namespace

int RmDataZed::getForeignCfgCount() {
    ForeignSummaryBlock summary;
    int status = dcmdRead(controller, kOpForeignSummaryRead, 0, &summary, sizeof summary);
    return status == 0 ? static_cast<int>(summary.count) : -1;
}

int RmDataZed::getForeignCfg(RmCfg** out, u8 index, u8 combined) {
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    const u32 opcode = combined ? kOpForeignConfigAfterImportRead : kOpForeignConfigRead;
    u8 first[kConfigFirstReadSize];
    int status = dcmdRead(controller, opcode, index, first, sizeof first);
    if (status != 0) {
        return status;
    }
    ConfigHead header;
    std::memcpy(&header, first, sizeof header);
    u32 length = 0;
    if (header.ldCount != 0) {
        length = ConfigView::recordsLength(header);
    } else if (header.spareCount != 0) {
        length = u32(header.spareCount) * kSpareRecordSize + kSparesOnlyBase;
    } else {
        return 0; // nothing foreign
    }
    if (length == kRefuseBlock) {
        return -1;
    }
    u8* buffer = new u8[length];
    if (buffer == nullptr) {
        return -1;
    }
    status = dcmdRead(controller, opcode, index, buffer, length);
    if (status == 0 && !ConfigView::isSound(buffer, length)) {
        status = -1; // the counts of the second read do not fit its length
    }
    RmCfg* cfg = nullptr;
    if (status == 0) {
        status = buildConfigFrom(buffer, &cfg, 1);
    }
    if (status != 0 || cfg == nullptr) {
        delete cfg;
        delete[] buffer;
        return status != 0 ? status : -1;
    }
    cfg->setFlag(1);
    cfg->setConfigBuffer(buffer);
    *out = cfg;
    return 0;
}
