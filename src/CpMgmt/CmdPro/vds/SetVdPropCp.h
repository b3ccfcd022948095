// /cx/vX[,Y]|vall set KEY=VALUE ...: properties of virtual drives, one result row per drive and property.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class SetVdPropCp : public ObCliRootCp {
public:
    explicit SetVdPropCp(unsigned short variant);
    ~SetVdPropCp() override {}

    // -1 on the early failures and on several names, 0 without virtual drives, else 1 when a row failed,
    // 0 when none did.
    int process(CpController* unit, ParsedObject* parsed) override;

    // "VD", "Property", "Value" ("-" when empty), "Status", "ErrCd", "ErrMsg" ("-" on success).
    static void fillVdPropRow(int vd, const std::string& property, const std::string& value, int code,
                              const std::string& message, json::Object& row);
    // The default cache-policy byte a cache key and its value make of b; false for another key.
    static bool cachePolicyChange(u16 key, int value, u8 b, u8* out, const char** property, const char** label);
};
