// Field tables of the manufacturing blocks: the defaults (ctrl["mfcDefaults"]), the record
// (ctrl["manufacturing"], whose date is packed in mfg_data.cpp) and the battery FRU texts
// (ctrl["battery"]["fru"]).
#pragma once

#include "sim_fields.h"

#include "fwdata/blocks/BbuFruBlock.h"
#include "fwdata/blocks/MfcDefaultsBlock.h"
#include "fwdata/blocks/MfgRecordBlock.h"

namespace sim {

// Pairs block members with JSON keys, each with a default value and a short description, so the
// code that uses the blocks needs no member-by-member copying. Handlers in sim/mfg_data.cpp hand
// the tables to shared field helpers. The defaults table works in both directions: the same rows
// build the reply to a read, form the view used by the write check and store a written block, so a
// changed key affects all three.
const Field<MfcDefaultsBlock> kMfcDefaultsFields[] = {
    numberField<&MfcDefaultsBlock::sasAddress>("sasAddress", 0x500605B00A3F5E10ull, "controller SAS address"),
    numberField<&MfcDefaultsBlock::defaultStripSize>("defaultStripSize", 7,
                                                     "strip-size code of a new virtual drive"),
    numberField<&MfcDefaultsBlock::defaultWritePolicy>("defaultWritePolicy", 1,
                                                       "write policy of a new virtual drive"),
    numberField<&MfcDefaultsBlock::defaultReadPolicy>("defaultReadPolicy", 0,
                                                      "read policy of a new virtual drive"),
    numberField<&MfcDefaultsBlock::defaultCacheWhenBbuBad>("defaultCacheWhenBbuBad", 0,
                                                           "write cache kept with a bad battery"),
    numberField<&MfcDefaultsBlock::defaultCachedIo>("defaultCachedIo", 0,
                                                    "cached I/O of a new virtual drive"),
    numberField<&MfcDefaultsBlock::uncertifiedHdd>("uncertifiedHdd", 1, "uncertified hard disks allowed"),
    numberField<&MfcDefaultsBlock::treatR1EAsR10>("treatR1EAsR10", 0,
                                                  "a single-span RAID 1E counts as RAID 10"),
    numberField<&MfcDefaultsBlock::powerSavingOption>("powerSavingOption", 0, "power-saving option"),
    numberField<&MfcDefaultsBlock::flags64>("flags64", 0,
                                            "bit 1 automatic enhanced import, bit 4 join mirror disabled"),
};

// Holds no date rows, because a date may be a packed number or an object and the read handler
// fills both with packedDate before it applies this table. The built-in manufacturing date packs
// as 17 | 6 << 5 | 12 << 9 = 6353.
const Field<MfgRecordBlock> kMfgRecordFields[] = {
    textField<&MfgRecordBlock::serialNumber>("serialNumber", "SV52117031", Pad::Nul,
                                             "controller serial number"),
};

// The keys are looked up below the "fru" object that the read handler names, so "battery" here is
// a text inside it and not the outer ctrl["battery"] object.
const Field<BbuFruBlock> kBbuFruFields[] = {
    textField<&BbuFruBlock::batteryFru>("battery", "", Pad::Nul, "battery FRU"),
    textField<&BbuFruBlock::tmmFru>("tmm", "", Pad::Nul, "TMM FRU"),
};

} // namespace sim
