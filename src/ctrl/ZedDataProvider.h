// A data provider that dispatches by parameter kind to one of four sender operations.
#pragma once

#include "ctrl/DataProvider.h"

class ZedDpErrors;

class ZedDataProvider : public DataProvider {
public:
    ZedDataProvider();
    ~ZedDataProvider() override;
    ZedDataProvider(const ZedDataProvider&) = delete;
    ZedDataProvider& operator=(const ZedDataProvider&) = delete;

    int process(DpParams* params) override;
    bool supports(u16 kind) override;

    virtual int sendDcmd(DpParams* params) = 0;
    virtual int sendDcdb(DpParams* params) = 0;
    virtual int sendDriverCommand(DpParams* params) = 0;
    virtual int sendStp(DpParams* params) = 0;

    u32 getLastStatus() const;

protected:
    ZedDpErrors* errors;

private:
    typedef int (ZedDataProvider::*Sender)(DpParams*);
    struct Entry {
        u16 kind;
        Sender sender;
    };
    struct Table {
        static const u32 kMax = 32;
        Entry entries[kMax];
        u8 count;
    };
    void registerSender(u16 kind, Sender sender);
    // The last registered sender for the kind, or null.
    Sender lookup(u16 kind) const;

    Table* table;
};
