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

ConfigHead headerOf(const u8* record) {
    ConfigHead header;
    std::memcpy(&header, record, sizeof header);
    return header;
}

// Length of a foreign record from its header; 0 when nothing is foreign (the first read holds it all).
u32 foreignLength(const u8* first, u32) {
    const ConfigHead header = headerOf(first);
    if (header.ldCount != 0) {
        return ConfigView::recordsLength(header);
    }
    if (header.spareCount != 0) {
        return u32(header.spareCount) * kSpareRecordSize + kSparesOnlyBase;
    }
    return 0;
}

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
    u8* buffer = nullptr;
    u32 length = 0;
    int status = ConfigView::readInTwoSteps(controller, opcode, index, &foreignLength, &buffer, &length);
    if (status != 0) {
        return status;
    }
    const ConfigHead header = headerOf(buffer);
    if (header.ldCount == 0 && header.spareCount == 0) {
        delete[] buffer;
        return 0; // nothing foreign
    }
    if (!ConfigView::isSound(buffer, length)) {
        status = -1; // the counts do not fit the length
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
