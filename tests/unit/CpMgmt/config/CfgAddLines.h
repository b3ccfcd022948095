// Parsed creation lines for the tests of the creation processors: spans of (enclosure, slot) drives and
// the settings of the line.
#pragma once

#include <utility>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "parsers/config/CfgAddParsedObject.h"

typedef std::vector<std::vector<std::pair<u16, u8>>> Spans;

// The settings of a parsed -CfgLdAdd line besides its spans.
struct Settings {
    u8 raidLevel = 1;
    u8 encryption = 0;
    u8 enablePi = 0;
    u8 sizeCount = 0; // sizes of 204800 blocks, unless sizes are given
    u8 powerSave = 25;
    std::vector<unsigned long long> sizes = {};
    std::vector<std::pair<u16, u8>> hotSpares = {};
    u8 afterLd = 255;
    u16 stripSize = 0xFFFF;
};

inline CfgAddParsedObject* parsedWith(const Spans& spans, bool withSpans = true,
                                      const Settings& settings = Settings()) {
    SpanList list(4);
    for (const auto& span : spans) {
        PdIdList* drives = new PdIdList(4);
        for (const auto& d : span) {
            drives->add(new PdIdListObject(d.first, d.second, -1, -1));
        }
        list.add(drives);
    }
    SizeList sizes(4);
    for (u8 i = 0; i < settings.sizeCount; ++i) {
        sizes.add(new unsigned long long(204800));
    }
    for (unsigned long long size : settings.sizes) {
        sizes.add(new unsigned long long(size));
    }
    PdIdList spares(4);
    for (const auto& d : settings.hotSpares) {
        spares.add(new PdIdListObject(d.first, d.second, -1, -1));
    }
    CfgAddParsedObject* po = new CfgAddParsedObject(
        spans.size() > 1 ? TOKEN_ADPCFGSPANADD : TOKEN_ADPCFGADD, settings.raidLevel, 0, settings.enablePi, 255,
        255, 255, 255, settings.stripSize, &sizes, withSpans ? &list : nullptr, &spares, settings.encryption,
        settings.powerSave, 0, settings.afterLd, 0);
    for (u32 i = 0; i < list.size(); ++i) {
        deletePdIdList(list.get(i));
    }
    for (u32 i = 0; i < sizes.size(); ++i) {
        delete sizes.get(i);
    }
    for (u32 i = 0; i < spares.size(); ++i) {
        delete spares.get(i);
    }
    return po;
}
