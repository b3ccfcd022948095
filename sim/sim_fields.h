// Field tables: an area lists the fields of its block as rows, each naming the state member, its
// default and its meaning. The same row fills the field from the state, stores it back where the area
// accepts writes, and is the member's row in STATE.md (a unit test holds the two together).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "sim_api.h"

namespace sim {

// How a text fills its field.
enum class Pad : uint8_t {
    Nul,        // NUL bytes after the text; the text may fill the field
    Terminated, // NUL bytes after the text, which is cut to leave at least one
    Blank,      // blanks after the text; the text may fill the field (SCSI and ATA strings)
};

inline void putText(void* field, size_t width, const std::string& s, Pad pad) {
    uint8_t* at = static_cast<uint8_t*>(field);
    std::memset(at, pad == Pad::Blank ? ' ' : 0, width);
    size_t room = pad == Pad::Terminated && width > 0 ? width - 1 : width;
    std::memcpy(at, s.data(), s.size() < room ? s.size() : room);
}

// A date packed with the day in bits 0-4, the month in bits 5-8 and the year (cut to yearMask) from bit
// 9. The member is the packed number (def when missing) or {day, month, year}, whose missing parts are
// those of parts.
struct DateParts {
    uint32_t day, month, year;
};
uint32_t packedDate(const Json& obj, const char* key, uint32_t def, DateParts parts, uint32_t yearMask);

enum class FieldKind : uint8_t {
    Number, // little-endian integer of the field's width (byte arrays too)
    Flag,   // 0 or 1; the member is true/false
    Bit,    // one bit of a byte field; the member is true/false
    Text,   // characters padded as the row says
    List,   // numbers of elementWidth bytes; an element may be a [minimum, maximum] drive-count pair
};

// What a row says about its member, whatever the block.
struct FieldSpec {
    const char* name; // state member
    FieldKind kind;
    uint64_t def;        // Number; Flag and Bit: 0 or 1
    const char* defText; // Text; List: the elements, blank-separated
    const char* meaning; // the STATE.md meaning
    size_t width;        // bytes of the block field
    bool isSigned;
    uint8_t bit;         // Bit
    Pad pad;             // Text
    size_t elementWidth; // List
};

template <class Block> struct Field {
    FieldSpec spec;
    uint8_t* (*bytes)(Block&);
};

// Fills one field's bytes from the member of obj (or from the member found, null when missing), and
// the member from the bytes.
void readField(const Json& obj, const FieldSpec& f, uint8_t* at);
void readFieldValue(const Json* v, const FieldSpec& f, uint8_t* at);
void storeField(Json& obj, const FieldSpec& f, const uint8_t* at);

// Member names (the rows of a table, or the members an area reads): one walk down an object's members
// finds every name's member.
class RowNames {
public:
    RowNames(const char* const* names, size_t count);
    // at[i] is the first member named as names[i], or null (also when obj is no object).
    void find(const Json& obj, const Json** at) const;

private:
    struct Slot {
        const char* name; // null: empty
        uint32_t size;
        uint32_t row;
    };
    static size_t hash(const char* name, size_t size);
    std::vector<Slot> slots_; // open addressing, at most a quarter full
    size_t mask_ = 0;
    size_t count_;
    std::vector<std::pair<size_t, size_t>> repeats_; // a later row of a name: the first row, the row
};

// The members an area reads in one walk, from a list macro LIST(X) naming them: an enum Enum of their
// places and their names in names[], count of them.
#define SIM_MEMBER_PLACE(m) m,
#define SIM_MEMBER_NAME(m) #m,
#define SIM_MEMBER_TABLE(LIST, Enum, names, count)                                                       \
    enum class Enum : size_t { LIST(SIM_MEMBER_PLACE) };                                                  \
    const char* const names[] = {LIST(SIM_MEMBER_NAME)};                                                  \
    constexpr size_t count = sizeof names / sizeof names[0]

namespace fields {
// The names of a table's rows and then the extra ones, kept by the addresses of both; made on the first
// read of each pairing.
template <class Block, size_t N>
const RowNames& rowNamesOf(const Field<Block> (&rows)[N], const char* const* extra = nullptr, size_t m = 0) {
    static std::vector<std::pair<std::pair<const void*, const void*>, std::unique_ptr<RowNames>>> made;
    for (const auto& k : made) {
        if (k.first.first == rows && k.first.second == extra) {
            return *k.second;
        }
    }
    std::vector<const char*> names(N + m);
    for (size_t i = 0; i < N; ++i) {
        names[i] = rows[i].spec.name;
    }
    std::copy(extra, extra + m, names.begin() + N);
    made.emplace_back(std::make_pair(rows, extra), std::make_unique<RowNames>(names.data(), N + m));
    return *made.back().second;
}
} // namespace fields

// A table of a few rows looks each member up; a longer one walks the object once.
template <class Block, size_t N>
void readFields(const Json& obj, const Field<Block> (&rows)[N], Block* block) {
    if constexpr (N < 6) {
        for (const Field<Block>& f : rows) {
            readField(obj, f.spec, f.bytes(*block));
        }
    } else {
        const Json* at[N];
        fields::rowNamesOf(rows).find(obj, at);
        for (size_t i = 0; i < N; ++i) {
            readFieldValue(at[i], rows[i].spec, rows[i].bytes(*block));
        }
    }
}
// The same, with the members named in extra found in the same walk of obj: found[i] is the first
// member named extra[i], or null.
template <class Block, size_t N, size_t M>
void readFields(const Json& obj, const Field<Block> (&rows)[N], Block* block, const char* const (&extra)[M],
                const Json** found) {
    const Json* at[N + M];
    fields::rowNamesOf(rows, extra, M).find(obj, at);
    for (size_t i = 0; i < N; ++i) {
        readFieldValue(at[i], rows[i].spec, rows[i].bytes(*block));
    }
    std::copy(at + N, at + N + M, found);
}
// Stores every row but the texts and lists, which no area writes back.
template <class Block, size_t N>
void storeFields(Json& obj, const Field<Block> (&rows)[N], const Block& block) {
    for (const Field<Block>& f : rows) {
        storeField(obj, f.spec, f.bytes(const_cast<Block&>(block)));
    }
}

// The block obj gives through its table, as a block view (sim_api.h).
template <class Block, size_t N>
bool fieldsView(const Json& obj, const Field<Block> (&rows)[N], std::string* bytes) {
    Block b{};
    readFields(obj, rows, &b);
    return viewOf(&b, sizeof b, bytes);
}

// Answers the block read from obj through its table.
template <class Block, size_t N>
int replyFields(const DcmdCall& call, const Json& obj, const Field<Block> (&rows)[N]) {
    Block b{};
    readFields(obj, rows, &b);
    return call.reply(&b, sizeof b);
}
// The same for a block the tool writes back whole (its view), which the run now knows as answered.
template <class Block, size_t N>
int replyWholeFields(const DcmdCall& call, BlockView view, const Json& obj, const Field<Block> (&rows)[N]) {
    Block b{};
    readFields(obj, rows, &b);
    blockRead(call.ctrl, view, 0, &b, sizeof b);
    return call.reply(&b, sizeof b);
}

namespace fields {
template <class P> struct MemberOf;
template <class B, class T> struct MemberOf<T B::*> {
    using Block = B;
    using Type = T;
};
template <auto M> using BlockOf = typename MemberOf<decltype(M)>::Block;
template <auto M> using TypeOf = typename MemberOf<decltype(M)>::Type;

template <auto M> uint8_t* bytesOf(BlockOf<M>& b) {
    return reinterpret_cast<uint8_t*>(&(b.*M));
}
template <auto M> constexpr Field<BlockOf<M>> row(FieldSpec s) {
    s.width = sizeof(TypeOf<M>);
    s.isSigned = std::is_signed<TypeOf<M>>::value;
    return {s, &bytesOf<M>};
}
} // namespace fields

// The rows, written `numberField<&Block::member>("member", default, "meaning")`; the tables of the areas
// are data files (<area>_fields.def, included inside namespace sim), one row a line:
//   SIM_FIELDS(kTable, Block, "state object") ... SIM_FIELDS_END(kTable)
// The state object names the members' place as STATE.md titles its table ("battery.capacity",
// "drives[]" for the members of each drive).
//   SIM_NUMBER(field, default, "meaning")           the member is named as the field
//   SIM_NUMBER_AS(field, "member", default, "meaning")
//   SIM_FLAG(field, default, "meaning")             SIM_FLAG_AS(field, "member", default, "meaning")
//   SIM_BIT(byteField, "member", bit, default, "meaning")
//   SIM_TEXT(field, "default", pad, "meaning")      SIM_TEXT_AS(field, "member", "default", pad, "meaning")
//   SIM_LIST(field, element width, "a b c", "meaning")
template <auto M>
constexpr Field<fields::BlockOf<M>> numberField(const char* name, uint64_t def, const char* meaning) {
    return fields::row<M>({name, FieldKind::Number, def, nullptr, meaning, 0, false, 0, Pad::Nul, 0});
}
template <auto M>
constexpr Field<fields::BlockOf<M>> flagField(const char* name, bool def, const char* meaning) {
    return fields::row<M>({name, FieldKind::Flag, def, nullptr, meaning, 0, false, 0, Pad::Nul, 0});
}
template <auto M>
constexpr Field<fields::BlockOf<M>> bitField(const char* name, uint8_t bit, bool def, const char* meaning) {
    return fields::row<M>({name, FieldKind::Bit, def, nullptr, meaning, 0, false, bit, Pad::Nul, 0});
}
template <auto M>
constexpr Field<fields::BlockOf<M>> textField(const char* name, const char* def, Pad pad,
                                              const char* meaning) {
    return fields::row<M>({name, FieldKind::Text, 0, def, meaning, 0, false, 0, pad, 0});
}
template <auto M>
constexpr Field<fields::BlockOf<M>> listField(const char* name, size_t elementWidth, const char* def,
                                              const char* meaning) {
    return fields::row<M>({name, FieldKind::List, 0, def, meaning, 0, false, 0, Pad::Nul, elementWidth});
}

} // namespace sim

#define SIM_FIELDS(table, B, object)                                                                         \
    namespace table##Rows {                                                                                  \
        using Block = B;                                                                                     \
        const char* const kStateObject = object;                                                             \
        const Field<Block> table[] = {
#define SIM_FIELDS_END(table)                                                                                \
    }                                                                                                        \
    ;                                                                                                        \
    }                                                                                                        \
    using table##Rows::table;
#define SIM_NUMBER_AS(field, name, def, meaning) numberField<&Block::field>(name, def, meaning),
#define SIM_NUMBER(field, def, meaning) SIM_NUMBER_AS(field, #field, def, meaning)
#define SIM_FLAG_AS(field, name, def, meaning) flagField<&Block::field>(name, def, meaning),
#define SIM_FLAG(field, def, meaning) SIM_FLAG_AS(field, #field, def, meaning)
#define SIM_BIT(field, name, bit, def, meaning) bitField<&Block::field>(name, bit, def, meaning),
#define SIM_TEXT_AS(field, name, def, pad, meaning) textField<&Block::field>(name, def, Pad::pad, meaning),
#define SIM_TEXT(field, def, pad, meaning) SIM_TEXT_AS(field, #field, def, pad, meaning)
#define SIM_LIST(field, width, def, meaning) listField<&Block::field>(#field, width, def, meaning),
