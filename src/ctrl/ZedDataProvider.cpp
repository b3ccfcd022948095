// A data provider that dispatches by parameter kind to one of four sender operations.
#include "ctrl/ZedDataProvider.h"

#include "ctrl/ArdlibDp.h"
#include "ctrl/DpParams.h"
#include "ctrl/ZedDpErrors.h"

ZedDpErrors* ZedDpErrors::getInstance() {
    static ZedDpErrors instance;
    return &instance;
}

DataProvider* DataProvider::getInstance(i8 kind) {
    if (kind == 0 || kind == -1) {
        return ArdlibZedDp::getInstance();
    }
    return nullptr;
}

ZedDataProvider::ZedDataProvider() : errors(ZedDpErrors::getInstance()), table(new Table) {
    if (table) {
        table->count = 0;
    }
    registerSender(DP_KIND_DCMD, &ZedDataProvider::sendDcmd);
    registerSender(DP_KIND_DCDB, &ZedDataProvider::sendDcdb);
    registerSender(DP_KIND_DRIVER, &ZedDataProvider::sendDriverCommand);
    registerSender(DP_KIND_STP, &ZedDataProvider::sendStp);
}

ZedDataProvider::~ZedDataProvider() {
    delete table;
}

void ZedDataProvider::registerSender(u16 kind, Sender sender) {
    if (!table || table->count >= Table::kMax) {
        return;
    }
    table->entries[table->count].kind = kind;
    table->entries[table->count].sender = sender;
    ++table->count;
}

ZedDataProvider::Sender ZedDataProvider::lookup(u16 kind) const {
    if (!table) {
        return nullptr;
    }
    for (u32 i = table->count; i > 0; --i) {
        if (table->entries[i - 1].kind == kind) {
            return table->entries[i - 1].sender;
        }
    }
    return nullptr;
}

bool ZedDataProvider::supports(u16 kind) {
    return lookup(kind) != nullptr;
}

int ZedDataProvider::process(DpParams* params) {
    if (!params) {
        return 0xFFFF; // a sender's -1 for null parameters
    }
    Sender sender = lookup(u16(params->kind()));
    if (!sender) {
        return -1;
    }
    int status = (this->*sender)(params);
    // A failure whose low 16 bits are 0 would read as success once reduced.
    if (status != 0 && u16(status) == 0) {
        return 0xFFFF;
    }
    return int(u16(status));
}

u32 ZedDataProvider::getLastStatus() const {
    return errors ? errors->get() : 0;
}
