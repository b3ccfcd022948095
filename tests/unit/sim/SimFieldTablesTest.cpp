// The simulator's field tables: every row is a row of sim/STATE.md with its default and meaning, the
// rows of a table fill distinct fields, a text fills its field as its padding says, and a block the
// areas accept comes back from the state as it was written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../../../sim/config_model.h"
#include "../../../sim/sim_fields.h"
#include "wire/FwOpcodes.h"
#include "wire/LibPacket.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/BbuFruBlock.h"
#include "wire/blocks/BiosDataBlock.h"
#include "wire/blocks/CcScheduleBlock.h"
#include "wire/blocks/CfgPageRequest.h"
#include "wire/blocks/ConnectorInfoBlock.h"
#include "wire/blocks/CtrlPropsBlock.h"
#include "wire/blocks/CtrlCmdBlocks.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/MfcDefaultsBlock.h"
#include "wire/blocks/MfgRecordBlock.h"
#include "wire/blocks/OemRecord.h"
#include "wire/blocks/PatrolReadBlock.h"
#include "wire/blocks/PdInfo.h"
#include "wire/blocks/PdProgressBlock.h"
#include "wire/blocks/PerfMonResults.h"
#include "wire/blocks/PhyTableBlock.h"
#include "support/SimHarness.h"

namespace {

// Ties a field's description to its place in the block, so the tests can index raw byte vectors
// without knowing the block type. The spec pointer refers into the static field table and does not
// own it.
struct Row {
    const sim::FieldSpec* spec;
    size_t offset; // of the field in its block
};

// A field table with its STATE.md section, whatever its block.
struct Table {
    std::string section;
    std::string file;
    std::vector<Row> rows;
};

// Erases the block type, so tables of different blocks fit in one vector. Each offset is found by
// calling the row's accessor on a zeroed local block and subtracting the block's address; the
// probe serves only for this arithmetic. The rows keep pointers into the array passed in, which
// must therefore outlive the returned Table.
template <class Block, size_t N>
Table table(const std::string& section, const std::string& file, const sim::Field<Block> (&fields)[N]) {
    Table t{section, file, {}};
    Block probe{};
    for (const sim::Field<Block>& f : fields) {
        t.rows.push_back({&f.spec, size_t(f.bytes(probe) - reinterpret_cast<uint8_t*>(&probe))});
    }
    return t;
}

// A function-local static is built on first use. The tables are added by initialisers of
// namespace-scope constants, which run before the tests, so a plain global vector would have to be
// defined ahead of all of them.
std::vector<Table>& allTables() {
    static std::vector<Table> all;
    return all;
}

// The return value carries no information. It exists so that the call can be the initialiser of a
// constant, which is how code gets to run at namespace scope.
template <class Block, size_t N>
bool listTable(const char* section, const char* file, const sim::Field<Block> (&fields)[N]) {
    allTables().push_back(table(section, file, fields));
    return true;
}

} // namespace

// Every table of the included files is listed as it is defined.
#undef SIM_FIELDS_END
// Closes the row array, registers the table, then closes the namespace of that table and exports
// the array from it. Because kListed sits inside the per-table namespace, its name can repeat for
// each table, and kStateObject is looked up from there as well. __FILE__ expands to the .def file
// that uses the macro, not to this test. The redefinition has to stand before the .def includes
// below.
#define SIM_FIELDS_END(t)                                                                                    \
    }                                                                                                        \
    ;                                                                                                        \
    const bool kListed = listTable(kStateObject, __FILE__, t);                                               \
    }                                                                                                        \
    using t##Rows::t;

namespace sim {
#include "../../../sim/battery_fields.def"
#include "../../../sim/bios_fields.def"
#include "../../../sim/cc_schedule_fields.def"
#include "../../../sim/connectors_fields.def"
#include "../../../sim/ctrl_cmds_fields.def"
#include "../../../sim/ctrl_info_fields.def"
#include "../../../sim/ctrl_props_fields.def"
#include "../../../sim/discovery_fields.def"
#include "../../../sim/drives_fields.def"
#include "../../../sim/enclosures_fields.def"
#include "../../../sim/mfg_data_fields.def"
#include "../../../sim/oem_fields.def"
#include "../../../sim/patrol_read_fields.def"
#include "../../../sim/perf_monitor_fields.def"
#include "../../../sim/pd_progress_fields.def"
#include "../../../sim/sas_phys_fields.def"
#include "../../../sim/vds_fields.def"
} // namespace sim

namespace {

// Both cells stay as raw text, with the quotes or brackets of the default still in place;
// defaultMatches interprets them by the kind of the field.
struct DocRow {
    std::string def;
    std::string meaning;
};

// The rows of the "| member | default | meaning |" tables of STATE.md, by the section whose heading
// ends in (`section`).
std::map<std::string, std::map<std::string, DocRow>> documentedRows() {
    // If the file cannot be opened, the loop reads nothing and the map stays empty, so the
    // comparison test then reports the table rows as missing.
    std::ifstream in(std::string(ARCO_SOURCE_DIR) + "/sim/STATE.md");
    std::map<std::string, std::map<std::string, DocRow>> doc;
    static const std::regex heading(R"(^#+ .*\(`([^`]+)`\)\s*$)");
    // The default is matched lazily and ends at the first " | ", while the meaning runs greedily
    // to the last " |" of the line. The member name must be a single word in backquotes.
    static const std::regex row(R"(^\| `(\w+)` \| (.*?) \| (.*) \|$)");
    std::string section;
    bool inTable = false;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '#') {
            // A heading that does not end in a backquoted name in parentheses resets the section
            // to empty, so tables below it are not credited to the section before.
            section = std::regex_match(line, m, heading) ? std::string(m[1]) : "";
            inTable = false;
        } else if (line == "| member | default | meaning |") {
            // Only tables with exactly this header are collected. The dashed separator line below
            // it starts with '|', so it keeps the table open, but it does not match the row
            // pattern and is skipped.
            inTable = true;
        } else if (line.empty() || line[0] != '|') {
            inTable = false;
        } else if (inTable && std::regex_match(line, m, row)) {
            // A member that appears twice in one section keeps the cells of its last row.
            doc[section][m[1]] = {m[2], m[3]};
        }
    }
    return doc;
}

// Turns a list default separated by blanks into the form the document uses: "1 2" becomes "1, 2",
// and an empty text stays empty. Runs of blanks count as one separator.
std::string words(const std::string& list) {
    std::istringstream in(list);
    std::string out, w;
    while (in >> w) {
        out += (out.empty() ? "" : ", ") + w;
    }
    return out;
}

// The default as STATE.md writes it; numbers in any C notation.
bool defaultMatches(const sim::FieldSpec& f, const std::string& cell) {
    switch (f.kind) {
    case sim::FieldKind::Number: {
        char* end = nullptr;
        // Base 0 lets the prefix pick the notation, so "16", "0x10" and "020" all match a default
        // of 16. The end pointer must reach the terminator, which rejects "12abc". The empty cell
        // needs its own check, because strtoull would return 0 with nothing left over and so match
        // a default of 0.
        unsigned long long v = std::strtoull(cell.c_str(), &end, 0);
        return !cell.empty() && *end == '\0' && v == f.def;
    }
    case sim::FieldKind::Flag:
    case sim::FieldKind::Bit:
        return cell == (f.def ? "true" : "false");
    case sim::FieldKind::Text:
        return cell == "\"" + std::string(f.defText) + "\"";
    case sim::FieldKind::List:
        return cell == "[" + words(f.defText) + "]";
    }
    return false;
}

// Builds the line that the document should contain, ready to be copied from the failure message.
// Its default has to be in a form that defaultMatches accepts.
std::string expectedLine(const sim::FieldSpec& f) {
    std::string def;
    switch (f.kind) {
    case sim::FieldKind::Number:
        // Small numbers are printed in decimal and larger ones in hex: 1023 gives "1023", while
        // 4096 gives "0x1000". The prefix is a literal because std::uppercase would turn a prefix
        // made by the stream into "0X".
        if (f.def < 1024) {
            def = std::to_string(f.def);
        } else {
            std::ostringstream hex;
            hex << "0x" << std::uppercase << std::hex << f.def;
            def = hex.str();
        }
        break;
    case sim::FieldKind::Flag:
    case sim::FieldKind::Bit:
        def = f.def ? "true" : "false";
        break;
    case sim::FieldKind::Text:
        def = "\"" + std::string(f.defText) + "\"";
        break;
    case sim::FieldKind::List:
        def = "[" + words(f.defText) + "]";
        break;
    }
    return "| `" + std::string(f.name) + "` | " + def + " | " + f.meaning + " |";
}

TEST(SimFieldTables, EveryRowIsAStateRowWithItsDefaultAndMeaning) {
    auto doc = documentedRows();
    for (const Table& t : allTables()) {
        // Mismatches are gathered per table, so that a single failure lists all the lines its
        // section needs.
        std::string missing;
        for (const Row& r : t.rows) {
            const sim::FieldSpec& f = *r.spec;
            // A '|' inside a meaning would open a new cell in the Markdown table.
            EXPECT_EQ(std::string(f.meaning).find('|'), std::string::npos) << f.name;
            // Indexing with a section the document lacks inserts an empty map, so the lookup finds
            // nothing and the row is reported instead of failing on a missing key.
            auto it = doc[t.section].find(f.name);
            if (it == doc[t.section].end() || !defaultMatches(f, it->second.def) ||
                it->second.meaning != f.meaning) {
                missing += "\n" + expectedLine(f);
            }
        }
        EXPECT_TRUE(missing.empty()) << "sim/STATE.md, section (`" << t.section << "`) wants:" << missing;
    }
}

TEST(SimFieldTables, EveryTableFileOfTheSimulatorIsChecked) {
    std::set<std::string> files, listed;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ARCO_SOURCE_DIR) + "/sim")) {
        std::string name = e.path().filename().string();
        // The suffix "_fields.def" has 11 characters. Requiring more than 11 demands a name before
        // it and also keeps the subtraction from wrapping on shorter names.
        if (name.size() > 11 && name.compare(name.size() - 11, 11, "_fields.def") == 0) {
            files.insert(name);
        }
    }
    for (const Table& t : allTables()) {
        // The listed paths are those the compiler saw, so they are cut down to the file name
        // before the comparison. The set merges several tables defined in the same file.
        listed.insert(std::filesystem::path(t.file).filename().string());
    }
    // Two empty sets would compare equal, so this makes sure the directory scan found something to
    // check.
    EXPECT_FALSE(files.empty());
    EXPECT_EQ(listed, files) << "a field table file this test does not include";
}

TEST(SimFieldTables, RowsOfATableFillDistinctFields) {
    for (const Table& t : allTables()) {
        std::map<std::string, int> names;
        // Ownership is tracked per bit. Bit 4 of byte 5 has the key 5 * 8 + 4 = 44, and a
        // four-byte number at offset 0 claims the keys 0 to 31.
        std::map<size_t, std::string> owner; // block byte (times 8 plus the bit for bit rows) to row
        for (const Row& r : t.rows) {
            const sim::FieldSpec& f = *r.spec;
            SCOPED_TRACE(t.section + "." + f.name);
            EXPECT_EQ(++names[f.name], 1) << "member named twice";
            switch (f.kind) {
            case sim::FieldKind::Number:
            case sim::FieldKind::Flag:
                EXPECT_LE(f.width, 8u) << "a number wider than 64 bits";
                break;
            case sim::FieldKind::Bit:
                EXPECT_EQ(f.width, 1u);
                EXPECT_LT(f.bit, 8u);
                break;
            case sim::FieldKind::List:
                // This has to be an ASSERT, because the next check divides by the element width.
                ASSERT_GT(f.elementWidth, 0u);
                EXPECT_EQ(f.width % f.elementWidth, 0u);
                break;
            case sim::FieldKind::Text:
                break;
            }
            for (size_t i = 0; i < f.width; ++i) {
                for (unsigned bit = 0; bit < 8; ++bit) {
                    // A bit row claims just its own bit, so several of them can share a byte,
                    // while a row of another kind claims all eight bits of each of its bytes and
                    // collides with any bit row there.
                    if (f.kind == sim::FieldKind::Bit && bit != f.bit) {
                        continue;
                    }
                    auto [at, fresh] = owner.emplace((r.offset + i) * 8 + bit, f.name);
                    EXPECT_TRUE(fresh) << "shares byte " << r.offset + i << " with " << at->second;
                    // The break leaves only the inner loop; moving i to the width ends the outer
                    // one too. An overlapping row is thus reported once rather than for each
                    // shared bit.
                    if (!fresh) {
                        i = f.width;
                        break;
                    }
                }
            }
        }
    }
}

TEST(SimFieldTables, TextFillsItsFieldAsItsPaddingSays) {
    struct Case {
        sim::Pad pad;
        std::string text;
        std::string want; // 6 bytes, '.' for NUL
    };
    // With Nul and Blank a long text may use all six bytes and leave no terminator. Terminated
    // keeps the last byte for a NUL, so "ABCDEF", which would just fit, is cut to five characters.
    const Case cases[] = {
        {sim::Pad::Nul, "AB", "AB...."},
        {sim::Pad::Nul, "ABCDEFGH", "ABCDEF"},
        {sim::Pad::Terminated, "AB", "AB...."},
        {sim::Pad::Terminated, "ABCDEF", "ABCDE."},
        {sim::Pad::Terminated, "ABCDEFGH", "ABCDE."},
        {sim::Pad::Blank, "AB", "AB    "},
        {sim::Pad::Blank, "ABCDEFGH", "ABCDEF"},
        {sim::Pad::Blank, "", "      "},
    };
    for (const Case& c : cases) {
        char field[8];
        // The '#' filler exposes padding bytes that putText fails to write, and the two bytes
        // after the six-byte field show whether it wrote too far.
        std::memset(field, '#', sizeof field);
        sim::putText(field, 6, c.text, c.pad);
        std::string got(field, 6);
        for (char& ch : got) {
            ch = ch == '\0' ? '.' : ch;
        }
        EXPECT_EQ(got, c.want) << "pad " << int(c.pad) << " text " << c.text;
        EXPECT_EQ(std::string(field + 6, 2), "##") << "written past the field";
    }
}

namespace {

#pragma pack(push, 1)
// Packing leaves no gaps, so the 28 bytes consist of members only and whole blocks can be compared
// with memcmp. With natural alignment, wide would move from offset 20 to 24 and bring padding into
// the comparison.
struct ProbeBlock {
    uint32_t count;
    uint8_t on;
    uint8_t bits;
    int16_t level;
    char name[6];
    uint16_t pairs[3];
    uint64_t wide;
};
#pragma pack(pop)

// The rows spin and fan share one byte at bits 1 and 4. With spin off and fan on by default, that
// byte reads 0x10 when neither member is given.
const sim::Field<ProbeBlock> kProbeRows[] = {
    sim::numberField<&ProbeBlock::count>("count", 7, "a number"),
    sim::flagField<&ProbeBlock::on>("on", true, "a flag"),
    sim::bitField<&ProbeBlock::bits>("spin", 1, false, "a bit"),
    sim::bitField<&ProbeBlock::bits>("fan", 4, true, "another bit of the byte"),
    sim::numberField<&ProbeBlock::level>("level", 5, "a signed number"),
    sim::textField<&ProbeBlock::name>("name", "dflt", sim::Pad::Nul, "a text"),
    sim::listField<&ProbeBlock::pairs>("pairs", 2, "1 2", "a list"),
    sim::numberField<&ProbeBlock::wide>("wide", 0, "a 64-bit number"),
};

// Builds an expected block. Elements of pairs that are not given stay zero and more than three are
// ignored; the name is cut or padded with NULs by the same putText that is tested above.
ProbeBlock probe(uint32_t count, uint8_t on, uint8_t bits, int16_t level, const char* name,
                 std::vector<uint16_t> pairs, uint64_t wide) {
    ProbeBlock b{};
    b.count = count;
    b.on = on;
    b.bits = bits;
    b.level = level;
    sim::putText(b.name, sizeof b.name, name, sim::Pad::Nul);
    for (size_t i = 0; i < pairs.size() && i < 3; ++i) {
        b.pairs[i] = pairs[i];
    }
    b.wide = wide;
    return b;
}

} // namespace

// A table read in one walk of the object gives each field as reading its member alone does: defaults for
// missing members and those of the wrong kind, numbers as JSON numbers or C-notation text, flags as
// true/false or numbers, the first of a repeated member.
TEST(SimFieldTables, ATableReadsEachMemberAsItsRowSays) {
    using Json = sim::Json;
    Json repeated = Json::object();
    repeated["count"] = 3;
    // Indexing by name would find the existing member and overwrite it. Appending to the
    // underlying container is what gives the object two members of the same name.
    repeated.get_ref<Json::object_t&>().emplace_back("count", 4);
    repeated.get_ref<Json::object_t&>().emplace_back("fan", false);
    repeated.get_ref<Json::object_t&>().emplace_back("fan", true);
    Json many = Json::object();
    // Forty unknown members come ahead of the one that matches, so the walk must pass over them
    // and still reach a known member at the end of an object longer than the table.
    for (int i = 0; i < 40; ++i) {
        many["extra" + std::to_string(i)] = i;
    }
    many["level"] = 9;
    struct Case {
        const char* what;
        Json state;
        ProbeBlock want;
    };
    // In the third case the members come in reverse order of the rows; the pair [2, 3] becomes
    // 0x32, with the first number in the low four bits, and the fourth element 8 is dropped. Among
    // the wrong kinds, "2" still counts as a non-zero flag, so spin joins fan as 0x12, while
    // "12abc" leaves the default. In the text numbers, "010" is octal 8, " 42" may start with a
    // blank and "" leaves 5. The fraction 3.9 is cut to 3, and true reads as the number 1.
    const Case cases[] = {
        {"no members", Json::object(), probe(7, 1, 0x10, 5, "dflt", {1, 2}, 0)},
        {"no object", Json::array({1, 2}), probe(7, 1, 0x10, 5, "dflt", {1, 2}, 0)},
        {"every member given",
         Json::parse(R"({"wide": "18446744073709551615", "pairs": [9, [2, 3], 7, 8], "name": "ABCDEFGH",
                         "level": -2, "fan": false, "spin": true, "on": 0, "count": "0x20"})"),
         probe(0x20, 0, 0x02, -2, "ABCDEF", {9, 0x32, 7}, UINT64_MAX)},
        {"wrong kinds",
         Json::parse(R"({"count": [1], "on": "yes", "spin": "2", "name": 5, "pairs": "4 5", "level": null,
                         "wide": "12abc"})"),
         probe(7, 1, 0x12, 5, "dflt", {1, 2}, 0)},
        {"text numbers", Json::parse(R"({"count": "010", "level": "", "wide": " 42", "on": "0"})"),
         probe(8, 0, 0x10, 5, "dflt", {1, 2}, 42)},
        {"fractions and truth", Json::parse(R"({"count": 3.9, "on": 0.0, "spin": 1, "level": true})"),
         probe(3, 0, 0x12, 1, "dflt", {1, 2}, 0)},
        {"repeated members", repeated, probe(3, 1, 0x00, 5, "dflt", {1, 2}, 0)},
        {"more members than rows", many, probe(7, 1, 0x10, 9, "dflt", {1, 2}, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both blocks start zeroed, so a field that a reader leaves alone compares as zero and not
        // as stack garbage.
        ProbeBlock walked{}, alone{};
        sim::readFields(c.state, kProbeRows, &walked);
        for (const auto& row : kProbeRows) {
            sim::readField(c.state, row.spec, row.bytes(alone));
        }
        EXPECT_EQ(std::memcmp(&walked, &c.want, sizeof walked), 0) << "count " << walked.count << " on "
                                                                   << int(walked.on) << " bits "
                                                                   << int(walked.bits) << " level "
                                                                   << walked.level << " wide " << walked.wide;
        EXPECT_EQ(std::memcmp(&walked, &alone, sizeof walked), 0) << "the walk and the single reads differ";
    }
}

// Adds nothing to the harness fixture; it only gives the tests below a suite name of their own.
class SimFieldWriteBack : public testsupport::SimTest {};

// Each row's field gets bytes unlike its default (a bit row flips its bit); the block is written and
// read back: every row's field holds what was written, and the state has its member.
TEST_F(SimFieldWriteBack, WrittenBlocksReadBackAsWritten) {
    struct Case {
        uint32_t read, write;
        size_t size;
        const char* section;
        std::vector<std::string> path; // of the state object
    };
    // Only the rows of these tables are used here, so the file name is left empty. They are named
    // locals because the cases below keep pointers to them.
    Table props = table("properties", "", sim::kCtrlPropsFields);
    Table bios = table("bios", "", sim::kBiosFields);
    Table bbu = table("battery.properties", "", sim::kBbuPropertyFields);
    Table mfc = table("mfcDefaults", "", sim::kMfcDefaultsFields);
    const std::pair<Case, const Table*> cases[] = {
        {{kOpCtrlPropsRead, kOpCtrlPropsWrite, sizeof(CtrlPropsBlock), "properties", {"properties"}}, &props},
        {{kOpBiosDataRead, kOpBiosDataWrite, sizeof(BiosDataBlock), "bios", {"bios"}}, &bios},
        {{kOpBbuPropertiesRead,
          kOpBbuPropertiesWrite,
          sizeof(BbuPropertiesBlock),
          "battery.properties",
          {"battery", "properties"}},
         &bbu},
        {{kOpMfcDefaultsRead, kOpMfcDefaultsWrite, sizeof(MfcDefaultsBlock), "mfcDefaults", {"mfcDefaults"}},
         &mfc},
    };
    for (const auto& [c, t] : cases) {
        SCOPED_TRACE(c.section);
        std::vector<uint8_t> block(c.size), back(c.size);
        // Starting from the block as served gives the bytes that no row covers the simulator's own
        // values when the block is written.
        ASSERT_EQ(dcmd(0, c.read, wire::kDirFromDevice, block.data(), uint32_t(c.size)), 0);
        uint8_t pattern = 0x5A;
        for (const Row& r : t->rows) {
            if (r.spec->kind == sim::FieldKind::Bit) {
                block[r.offset] ^= uint8_t(1u << r.spec->bit);
                continue;
            }
            for (size_t i = 0; i < r.spec->width; ++i) {
                // The pattern runs on across rows: the first bytes are 0x77, 0x94 and 0xB1. As the
                // step is odd, a value returns only after 256 bytes, so a field shifted onto its
                // neighbour shows up.
                block[r.offset + i] = uint8_t(pattern += 0x1D);
            }
            // A flag holds only true or false, so arbitrary pattern bytes would not be a fair
            // value for it. It is written as a little-endian 1 across its width.
            if (r.spec->kind == sim::FieldKind::Flag) {
                std::memset(&block[r.offset], 0, r.spec->width);
                block[r.offset] = 1;
            }
        }
        // The checksum depends on the bytes just patterned, so it is computed after the row loop
        // and is the last change before the write. The copy gives the checksum function a properly
        // typed block.
        if (c.write == kOpBiosDataWrite) {
            BiosDataBlock b;
            std::memcpy(&b, block.data(), sizeof b);
            block[offsetof(BiosDataBlock, checksum)] = biosDataChecksum(b);
        }
        ASSERT_EQ(dcmd(0, c.write, wire::kDirToDevice, block.data(), uint32_t(c.size)), 0);
        ASSERT_EQ(dcmd(0, c.read, wire::kDirFromDevice, back.data(), uint32_t(c.size)), 0);
        testsupport::Json state = readState()["controllers"][0];
        for (const std::string& p : c.path) {
            state = state[p];
        }
        for (const Row& r : t->rows) {
            SCOPED_TRACE(r.spec->name);
            // Bytes that come back right do not show how they were stored. This checks that the
            // value has its own named member in the state.
            EXPECT_TRUE(state.contains(r.spec->name));
            if (r.spec->kind == sim::FieldKind::Bit) {
                // Only the row's own bit is compared, since the other bits of the byte belong to
                // other rows or to none.
                EXPECT_EQ(back[r.offset] >> r.spec->bit & 1, block[r.offset] >> r.spec->bit & 1);
            } else {
                EXPECT_EQ(std::vector<uint8_t>(&back[r.offset], &back[r.offset] + r.spec->width),
                          std::vector<uint8_t>(&block[r.offset], &block[r.offset] + r.spec->width));
            }
        }
        // The other blocks are compared field by field only; this one is compared whole, including
        // bytes outside its rows.
        if (c.write == kOpMfcDefaultsWrite) {
            EXPECT_EQ(back, block) << "every byte of the manufacturing defaults is kept";
        }
    }
}

// Blocks served from their members alone: each number member gets a value unlike its neighbours' and
// must come back at its own field's offset, in its own width (catches fields read in the wrong order).
TEST_F(SimFieldWriteBack, ReadOnlyBlocksPlaceEachMemberAtItsField) {
    struct Case {
        uint32_t read;
        size_t size;
        Table table;
        std::vector<std::string> path; // of the state object
    };
    const Case cases[] = {
        {kOpOemRecordRead, sizeof(OemRecordBlock), table("oem", "", sim::kOemFields), {"oem"}},
        {kOpPciDataRead, sizeof(PciIdsBlock), table("pci", "", sim::kPciIdsFields), {"pci"}},
        {kOpPatrolPropsRead,
         sizeof(PatrolReadBlock),
         table("patrolRead", "", sim::kPatrolReadFields),
         {"patrolRead"}},
        {kOpPatrolStatusRead,
         sizeof(TaskStatusBlock),
         table("patrolRead.status", "", sim::kTaskStatusFields),
         {"patrolRead", "status"}},
        {kOpCcStatusRead,
         sizeof(TaskStatusBlock),
         table("ccSchedule.status", "", sim::kTaskStatusFields),
         {"ccSchedule", "status"}},
        {kOpBadBlockCountRead, sizeof(BadBlockCountBlock), table("flash", "", sim::kFlashFields), {"flash"}},
        {kOpDpmConfigRead, sizeof(DpmConfigBlock), table("dpm", "", sim::kDpmFields), {"dpm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.section);
        testsupport::Json members = testsupport::Json::object();
        std::vector<uint8_t> want(c.size, 0);
        uint8_t next = 0x11;
        for (const Row& r : c.table.rows) {
            // The values are built byte by byte as plain integers, which suits number rows only.
            ASSERT_EQ(r.spec->kind, sim::FieldKind::Number);
            uint64_t value = 0;
            // The block bytes and the JSON number are built together, lowest byte first. A
            // four-byte first field gets 0x11, 0x24, 0x37, 0x4A in the block and the number
            // 0x4A372411 in the state. The counter is not reset between rows, so neighbouring
            // fields differ.
            for (size_t i = 0; i < r.spec->width; ++i, next += 0x13) {
                want[r.offset + i] = next;
                value |= uint64_t(next) << (8 * i);
            }
            members[r.spec->name] = value;
        }
        testsupport::Json doc = testsupport::machineWith({0});
        // Walking down with operator[] creates the objects on the path that do not exist yet. The
        // object at its end is then replaced whole, so just the generated members remain in it.
        testsupport::Json* at = &doc["controllers"][0];
        for (const std::string& p : c.path) {
            at = &(*at)[p];
        }
        *at = members;
        writeState(doc);
        // The filler is not zero, so a field that the read leaves untouched does not look like one
        // served as zero.
        std::vector<uint8_t> block(c.size, 0xEE);
        const uint8_t dir = c.read == kOpBadBlockCountRead ? wire::kDirBoth : wire::kDirFromDevice;
        ASSERT_EQ(dcmd(0, c.read, dir, block.data(), uint32_t(c.size)), 0);
        for (const Row& r : c.table.rows) {
            EXPECT_EQ(std::vector<uint8_t>(&block[r.offset], &block[r.offset] + r.spec->width),
                      std::vector<uint8_t>(&want[r.offset], &want[r.offset] + r.spec->width))
                << r.spec->name;
        }
    }
}

} // namespace
