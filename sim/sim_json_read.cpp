// The state text, read several times faster than nlohmann reads it, with the same results. The reader
// builds the document as nlohmann's parser does (the same values and number kinds, member order kept, a
// repeated member's last value at the place of its first, the same texts refused), each value made in
// its place as it is read; but it refuses anything other than white space after the document, and keeps
// a whole number beyond 64 bits as its text, which the writer gives back. An object or array is given
// at its opening the room the last one read at the same place took (a drive's object the room of the
// drive before), so most are filled once, at their final size; one that needs more room or less is
// moved into a vector of its size. What the document takes of the heap is counted as its blocks are
// asked for, and a text whose document would pass kMaxStateCost is refused before the block that
// passes it is taken.
#include "sim_json_text.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace sim {

namespace {

using jsontext::kInlineText;
using jsontext::kPlain;
using jsontext::Member;
using jsontext::textBlock;

// Room for members added later, kept by the top object and by each object of its "controllers" and
// "faults" arrays: the handlers hold pointers to controllers and drives while they add members to both,
// and a vector that grew would copy every value nested below.
constexpr size_t kRoomToGrow = 16;

// What a value is to the one holding it.
enum Place : unsigned {
    kPlainPlace = 0,
    kControllerList = 1, // the top object's "controllers": its elements' spans are kept
    kListOfGrowing = 2,  // an array of the top object whose objects keep room to grow
    kGrowing = 4,        // an object that keeps room to grow
};

// What the state keeps beside the document for each element of its controller list (spans, places,
// revisions, ids), with room for the vectors' growth.
constexpr size_t kCostPerController = 128;

void appendUtf8(std::string* out, uint32_t cp) {
    if (cp < 0x80) {
        out->push_back(char(cp));
    } else if (cp < 0x800) {
        out->push_back(char(0xC0 | cp >> 6));
        out->push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(char(0xE0 | cp >> 12));
        out->push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out->push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(char(0xF0 | cp >> 18));
        out->push_back(char(0x80 | (cp >> 12 & 0x3F)));
        out->push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out->push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Length of the well-formed UTF-8 sequence at p (a lead byte of 0x80 or above), or 0. The bytes are
// looked at in turn, so the NUL after the text stops it.
size_t utf8Length(const unsigned char* p) {
    unsigned char c = p[0];
    size_t n;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (p[1] < lo || p[1] > hi) {
        return 0;
    }
    for (size_t i = 2; i < n; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) {
            return 0;
        }
    }
    return n;
}

// Moves the members into a vector of the given room: the names are copied (they are const in the
// pairs), the values moved, so nothing nested below is copied.
void moveMembers(Json::object_t* obj, size_t room) {
    Json::object_t moved;
    moved.reserve(room);
    for (auto& m : *obj) {
        moved.emplace_back(m.first, std::move(m.second));
    }
    obj->swap(moved);
}

// What the reader takes at most: the bound mostReadCost, which the writer trusts for every text it
// writes, rests on these rules of the reader.
// (a) A value's own blocks are taken as it is read and stay with it: the node of an object or array
//     (16 bytes), of a string or a whole number beyond 64 bits (32), a string's bytes or a long member
//     name (its length and 20 at the most).
// (b) The list of an array or object (12 bytes a slot of an element, 36 of a member) holds while it is
//     open, beyond its first room, max(4, 2s) slots at the most for s elements, and s more while it
//     moves (the old list beside the new one: a growth, the move to its final size, or the kept members
//     of repeated names); once closed, s (and 16 more of a growing object).
// (c) A first room is the count of one array or object closed before (with the 16 of a growing one),
//     of the same kind, written at its close into the one entry of the hints its place had at its
//     opening; a value takes an entry only at its own place, compared whole, and the values open at
//     once stand at depths of their own, so no two hold the room of one closed value at once.
// (d) The reader's own lists grow by doubling, to three times what they hold while they grow: a tag
//     (4 bytes) of each member of the open objects, and of each member of the closed objects whose
//     names all differ; while an object closes, its names (8 bytes a member) or, when a name repeats,
//     lists of positions (10 bytes a member), beside its lists of (b). A copy of an escaped string or
//     of a number's text is no longer than its text.
// The terms. Give each element its value's bytes but those of the elements inside it, and the comma or
// bracket after it; a member also its name and colon. Then an element takes 3 slots of its list (b), a
// slot of the room of a value that takes its list's count (c), for a member 24 bytes of tags and 10 of
// positions (d), and for a value of elements of its own its node and its list's rounding (16 each).
// - Per byte: the costliest element for its bytes is a member holding such a value, 5 bytes ("":[ and
//   a comma), then an array's element holding one, 2 bytes; the others take less for their bytes (a
//   text, name or number adds three times its bytes and 52 at the most, with its copies: a, d). Blocks
//   from 128 KiB on are mapped in pages, at most a 31st more.
// - Per growing object: its 16 slots of room, in its own list and in the room of a value that takes
//   its count (c), and what the state keeps for a controller (kCostPerController). Each array the
//   top object holds under those names counts, a name given twice too; the writer repeats none.
// - Fixed: an open list of one element holds 4 slots, one more than the 3 its element is given, and an
//   open empty value's first room its rounding, in each of the kMaxStateDepth values open at once; and
//   the rounding of the few blocks that are no element's (the old list while one moves, the reader's
//   own lists and copies, the top object's node).
// The larger node of an object and an array (16 bytes of g++'s; clang lays the object's out larger).
constexpr uint64_t kNode = std::max(heapBlock(sizeof(Json::object_t)), heapBlock(sizeof(Json::array_t)));
constexpr uint64_t kRounding = 16;
constexpr uint64_t mapped(uint64_t bytes) {
    return (bytes * 32 + 30) / 31;
}
constexpr uint64_t kCostliestMember =
    mapped(3 * sizeof(Member) + sizeof(Member) + 24 + 10) + kNode + kRounding;
constexpr uint64_t kCostliestElement = mapped(3 * sizeof(Json) + sizeof(Json)) + kNode + kRounding;
static_assert(kCostliestMember <= 5 * kReadCostPerByte && kCostliestElement <= 2 * kReadCostPerByte,
              "the costliest elements within the bound a byte");
static_assert(mapped(2 * kRoomToGrow * sizeof(Member)) + kCostPerController + 2 * kRounding <= kReadCostPerGrowing,
              "a growing object within its term");
// The blocks of the fixed term that are no element's: the old list, two of each of the reader's four
// lists and copies while it grows, the positions, the number copy, the top node.
static_assert(kMaxStateDepth * (sizeof(Member) + kRounding) + 16 * (kRounding + 4) <= kReadCostFixed,
              "the fixed term");

// The reader works on a text followed by a NUL byte (a std::string's): every scan stops at a NUL,
// which the grammar takes nowhere but at the end of the text. Each step takes the place it
// reads at and returns the place after what it read, or null for a text nlohmann refuses.
class Reader {
public:
    Reader(const char* text, size_t size, unsigned maxDepth, std::vector<ControllerSpan>* spans,
           size_t costLimit)
        : begin_(text), end_(text + size), maxDepth_(maxDepth), spans_(spans), costLimit_(costLimit) {}

    bool document(Json* out) {
        const char* p = begin_;
        // A byte order mark is skipped, as nlohmann does.
        if (p < end_ && uint8_t(*p) == 0xEF) {
            if (end_ - p < 3 || uint8_t(p[1]) != 0xBB || uint8_t(p[2]) != 0xBF) {
                return false;
            }
            p += 3;
        }
        const auto top = [out](auto&&... args) -> Json& {
            *out = Json(std::forward<decltype(args)>(args)...);
            return *out;
        };
        p = value(skip(p), 0, 0, kPlainPlace, top);
        if (!p) {
            return false;
        }
        // White space may follow, nothing else: a NUL byte does not end the text.
        return skip(p) == end_;
    }

    // Whether the text was refused for what its document would take.
    bool tooCostly() const { return tooCostly_; }
    // The most the document and the reader's lists took at once.
    size_t peak() const { return std::max(peak_, cost_); }

private:
    // A string's bytes, in the text or in a scratch string.
    struct Text {
        const char* at;
        size_t size;
    };

    // What the last object or array read at a place was like: the place is its depth, the tag of the
    // member name holding it (or its array) and whether it is an object, all three compared whole, so
    // that the values open at once (each at a depth of its own) never share one. Objects of one place
    // mostly have the same names: when the tags of an object's names are those of the last object
    // there whose tags all differed, its names differ too.
    struct Hint {
        uint64_t place = 0;     // holder << 32 | depth << 1 | whether an object; 0 for none
        uint32_t room = 0;      // the room it took
        uint32_t shape = 0;     // where in shapes_ its tags stand
        uint32_t shapeSize = 0; // how many, or 0
    };
    Hint& hint(unsigned depth, uint32_t holder, bool object) {
        const uint32_t at = depth << 1 | uint32_t(object);
        const uint64_t place = uint64_t(holder) << 32 | at;
        Hint& h = hints_[((holder ^ at) * 0x9E3779B1u) >> 24];
        if (h.place != place) {
            h = Hint();
            h.place = place;
        }
        return h;
    }

    const char* skip(const char* p) {
        if (uint8_t(*p) > ' ') {
            return p;
        }
        if (*p == ' ' && uint8_t(p[1]) > ' ') {
            // One blank, as after a colon or a comma.
            ++quirks_;
            return p + 1;
        }
        return blanks(p);
    }
    const char* blanks(const char* p) {
        const char* from = p;
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') {
            ++p;
        }
        quirks_ += p != from;
        return p;
    }

    // Reads one value and makes it through emplace, which constructs a Json from its arguments in its
    // place and returns it. holder is the tag of the member name the value stands under; place tells
    // what it is to the value holding it.
    template <class Emplace>
    __attribute__((always_inline)) const char* value(const char* p, unsigned depth, uint32_t holder, unsigned place,
                                                     Emplace&& emplace) {
        switch (*p) {
        case '{':
            if (depth + 1 > maxDepth_ || !charge(heapBlock(sizeof(Json::object_t)))) {
                return nullptr;
            }
            return object(p, *emplace(Json::value_t::object).template get_ptr<Json::object_t*>(), depth + 1, holder,
                          place);
        case '[':
            if (depth + 1 > maxDepth_ || !charge(heapBlock(sizeof(Json::array_t)))) {
                return nullptr;
            }
            return array(p, *emplace(Json::value_t::array).template get_ptr<Json::array_t*>(), depth + 1, holder,
                         place);
        case '"': {
            Text t;
            p = string(p, &t, &scratch_);
            if (p) {
                if (!charge(heapBlock(sizeof(Json::string_t)) + textBlock(t.size))) {
                    return nullptr;
                }
                emplace(std::string_view(t.at, t.size));
            }
            return p;
        }
        case 't':
            p = literal(p, "true");
            if (p) {
                emplace(true);
            }
            return p;
        case 'f':
            p = literal(p, "false");
            if (p) {
                emplace(false);
            }
            return p;
        case 'n':
            p = literal(p, "null");
            if (p) {
                emplace(nullptr);
            }
            return p;
        default:
            return number(p, emplace);
        }
    }

    // The heap the document takes: false, counting nothing, when bytes more would pass the cost.
    bool charge(size_t bytes) {
        if (bytes > costLimit_ - cost_) {
            tooCostly_ = true;
            return false;
        }
        cost_ += bytes;
        return true;
    }
    void refund(size_t bytes) {
        // The count rises only by charges: its peaks are where it falls.
        peak_ = std::max(peak_, cost_);
        cost_ -= bytes;
    }

    // The room an object or array at p is first given: the hint's, but no more than the rest of the
    // text can fill (two bytes an element at the least).
    size_t firstRoom(const char* p, uint32_t hinted, size_t growing) const {
        return std::min<size_t>(hinted, size_t(end_ - p) / 2 + growing);
    }

    // Moves the members into a vector of room members; names is the heap their names take, copied
    // with them. False, leaving them as they are, when that passes the cost.
    bool moveTo(Json::object_t* obj, size_t room, size_t names) {
        const size_t old = heapBlock(obj->capacity() * sizeof(Member));
        if (!charge(heapBlock(room * sizeof(Member)) + names)) {
            return false;
        }
        if (obj->capacity() == 0) {
            obj->reserve(room);
        } else {
            moveMembers(obj, room);
        }
        refund(old + names);
        return true;
    }
    bool moveTo(Json::array_t* arr, size_t room) {
        const size_t old = heapBlock(arr->capacity() * sizeof(Json));
        if (!charge(heapBlock(room * sizeof(Json)))) {
            return false;
        }
        if (arr->capacity() == 0) {
            arr->reserve(room);
        } else {
            Json::array_t moved;
            moved.reserve(room);
            for (Json& e : *arr) {
                moved.push_back(std::move(e));
            }
            arr->swap(moved);
        }
        refund(old);
        return true;
    }
    // Room for more entries of one of the reader's own lists, counted like the document's.
    template <class T> bool roomFor(std::vector<T>* v, size_t more) {
        return v->capacity() - v->size() >= more || grow(v, more);
    }
    template <class T> __attribute__((noinline)) bool grow(std::vector<T>* v, size_t more) {
        const size_t room = std::max(2 * v->capacity(), v->size() + more);
        const size_t old = heapBlock(v->capacity() * sizeof(T));
        if (!charge(heapBlock(room * sizeof(T)))) {
            return false;
        }
        v->reserve(room);
        refund(old);
        return true;
    }
    // The same for a scratch string, which keeps the room of the longest string with escapes.
    bool roomFor(std::string* s, size_t more) { return s->capacity() - s->size() >= more || grow(s, more); }
    __attribute__((noinline)) bool grow(std::string* s, size_t more) {
        const size_t room = std::max(2 * s->capacity(), s->size() + more);
        const size_t old = textBlock(s->capacity());
        if (!charge(textBlock(room))) {
            return false;
        }
        s->reserve(room);
        refund(old);
        return true;
    }

    static const char* literal(const char* p, const char* word) {
        // Byte by byte: a NUL in the text stops it.
        for (; *word; ++word, ++p) {
            if (*p != *word) {
                return nullptr;
            }
        }
        return p;
    }

    const char* object(const char* p, Json::object_t& obj, unsigned depth, uint32_t holder, unsigned place) {
        p = skip(p + 1);
        const size_t room = depth == 1 || (place & kGrowing) ? kRoomToGrow : 0;
        Hint& h = hint(depth, holder, true);
        if (h.room && !moveTo(&obj, firstRoom(p, h.room, room), 0)) {
            return nullptr;
        }
        size_t names = 0; // the heap of the long names
        const size_t tagBase = tags_.size();
        if (*p == '}') {
            ++p;
        } else {
            for (;;) {
                if (*p != '"') {
                    return nullptr;
                }
                Text name;
                p = string(p, &name, &nameScratch_);
                if (!p) {
                    return nullptr;
                }
                if (!roomFor(&tags_, 1)) {
                    return nullptr;
                }
                const uint32_t tag = tagOf(name);
                tags_.push_back(tag);
                if (*p != ':') {
                    p = skip(p);
                    if (*p != ':') {
                        return nullptr;
                    }
                }
                p = skip(p + 1);
                // The member's place in the vector is there before its value is read, so the vector
                // never grows while it is made.
                if (obj.size() == obj.capacity() && !moveTo(&obj, obj.size() < 2 ? 4 : 2 * obj.size(), names)) {
                    return nullptr;
                }
                if (name.size > kInlineText) {
                    const size_t nameBlock = textBlock(name.size);
                    if (!charge(nameBlock)) {
                        return nullptr;
                    }
                    names += nameBlock;
                }
                const auto member = [&obj, &name](auto&&... args) -> Json& {
                    obj.emplace_back(std::piecewise_construct, std::forward_as_tuple(name.at, name.size),
                                     std::forward_as_tuple(std::forward<decltype(args)>(args)...));
                    return obj.back().second;
                };
                p = value(p, depth, tag, depth == 1 ? topPlace(name) : kPlainPlace, member);
                if (!p) {
                    return nullptr;
                }
                if (*p != ',' && *p != '}') {
                    p = skip(p);
                }
                if (*p == ',') {
                    p = skip(p + 1);
                    continue;
                }
                if (*p != '}') {
                    return nullptr;
                }
                ++p;
                break;
            }
        }
        const size_t count = obj.size();
        h.room = uint32_t(count + room);
        const uint32_t* tags = tags_.data() + tagBase;
        bool repeated = false;
        if (count > 1 && !sameShape(h, tags, count)) {
            bool tagsDiffer = false;
            // The sorted names of a large object, while they are looked at.
            const size_t sorting = count > kPairedMembers ? heapBlock(count * sizeof(std::string_view)) : 0;
            if (!charge(sorting)) {
                return nullptr;
            }
            repeated = repeats(obj, tags, &tagsDiffer);
            refund(sorting);
            if (tagsDiffer) {
                if (!roomFor(&shapes_, count)) {
                    return nullptr;
                }
                h.shape = uint32_t(shapes_.size());
                h.shapeSize = uint32_t(count);
                shapes_.insert(shapes_.end(), tags, tags + count);
            }
        }
        if (repeated) {
            ++quirks_;
            // The kept members and their names, beside two lists of positions and the sort's own buffer
            // of half as many while they are sorted.
            const size_t old = heapBlock(obj.capacity() * sizeof(Member));
            const size_t work = 2 * heapBlock(count * sizeof(size_t)) + heapBlock((count + 1) / 2 * sizeof(size_t));
            const size_t kept = heapBlock((count + room) * sizeof(Member)) + names;
            if (!charge(kept + work)) {
                return nullptr;
            }
            keepLastOfEach(&obj, room);
            refund(old + names + work);
        } else if (obj.capacity() != count + room && !moveTo(&obj, count + room, names)) {
            return nullptr;
        }
        tags_.resize(tagBase);
        return p;
    }

    // What a member of the top object is to it.
    unsigned topPlace(const Text& name) const {
        const std::string_view n(name.at, name.size);
        if (n == "controllers") {
            return kControllerList | kListOfGrowing;
        }
        return n == "faults" ? kListOfGrowing : kPlainPlace;
    }

    // Whether the tags are those of the hint's shape.
    bool sameShape(const Hint& h, const uint32_t* tags, size_t count) const {
        if (h.shapeSize != count) {
            return false;
        }
        const uint32_t* shape = shapes_.data() + h.shape;
        for (size_t i = 0; i < count; ++i) {
            if (tags[i] != shape[i]) {
                return false;
            }
        }
        return true;
    }

    // Whether a member name of the object repeats, its names' tags at tags; *tagsDiffer tells whether
    // the tags all differ.
    static bool repeats(const Json::object_t& obj, const uint32_t* tags, bool* tagsDiffer) {
        const size_t count = obj.size();
        *tagsDiffer = false;
        if (count > kPairedMembers) {
            std::vector<std::string_view> names;
            names.reserve(count);
            for (const auto& m : obj) {
                names.emplace_back(m.first);
            }
            std::sort(names.begin(), names.end());
            return std::adjacent_find(names.begin(), names.end()) != names.end();
        }
        bool differ = true;
        for (size_t i = 1; i < count; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (tags[j] == tags[i]) {
                    differ = false;
                    if (obj.data()[j].first == obj.data()[i].first) {
                        return true;
                    }
                }
            }
        }
        *tagsDiffer = differ;
        return false;
    }

    // A repeated member keeps the place of its first and the value of its last.
    static void keepLastOfEach(Json::object_t* obj, size_t room) {
        const size_t count = obj->size();
        std::vector<size_t> order(count);
        for (size_t i = 0; i < count; ++i) {
            order[i] = i;
        }
        const auto name = [obj](size_t i) -> const std::string& { return obj->data()[i].first; };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return name(a) < name(b); });
        // For the first member of each name the last one of it; count for the others.
        std::vector<size_t> lastOf(count, count);
        size_t unique = 0;
        for (size_t g = 0; g < count; ++unique) {
            size_t e = g + 1;
            while (e < count && name(order[e]) == name(order[g])) {
                ++e;
            }
            lastOf[order[g]] = order[e - 1];
            g = e;
        }
        Json::object_t kept;
        kept.reserve(unique + room);
        for (size_t i = 0; i < count; ++i) {
            if (lastOf[i] != count) {
                kept.emplace_back(name(i), std::move(obj->data()[lastOf[i]].second));
            }
        }
        obj->swap(kept);
        // The values of the members dropped go as a dropped document does, taking nothing more.
        for (Member& m : kept) {
            dropDocument(&m.second);
        }
    }

    static uint32_t tagOf(const Text& t) {
        if (t.size == 0) {
            return 0;
        }
        const unsigned char* b = reinterpret_cast<const unsigned char*>(t.at);
        return uint32_t(t.size) << 24 ^ uint32_t(b[0]) << 16 ^ uint32_t(b[t.size / 2]) << 8 ^ b[t.size - 1];
    }

    const char* array(const char* p, Json::array_t& arr, unsigned depth, uint32_t holder, unsigned place) {
        p = skip(p + 1);
        Hint& h = hint(depth, holder, false);
        if (h.room && !moveTo(&arr, firstRoom(p, h.room, 0))) {
            return nullptr;
        }
        // The controllers: the array of the top object's member of that name (the last one of it).
        const bool controllers = (place & kControllerList) && depth == 2;
        std::vector<ControllerSpan>* spans = controllers ? spans_ : nullptr;
        if (spans) {
            spans->clear();
        }
        const size_t perElement = controllers ? kCostPerController : 0;
        const unsigned elementPlace = (place & kListOfGrowing) && depth == 2 ? kGrowing : kPlainPlace;
        const auto element = [&arr](auto&&... args) -> Json& {
            arr.emplace_back(std::forward<decltype(args)>(args)...);
            return arr.back();
        };
        if (*p == ']') {
            ++p;
        } else {
            for (;;) {
                const char* from = p;
                const unsigned quirks = quirks_;
                // The element's place is there before it is read, so the vector never grows while it
                // is made.
                if (arr.size() == arr.capacity() && !moveTo(&arr, arr.size() < 2 ? 4 : 2 * arr.size())) {
                    return nullptr;
                }
                if (perElement && !charge(perElement)) {
                    return nullptr;
                }
                p = value(p, depth, holder, elementPlace, element);
                if (!p) {
                    return nullptr;
                }
                if (spans) {
                    spans->push_back(ControllerSpan{size_t(from - begin_), size_t(p - from), quirks == quirks_});
                }
                if (*p != ',' && *p != ']') {
                    p = skip(p);
                }
                if (*p == ',') {
                    p = skip(p + 1);
                    continue;
                }
                if (*p != ']') {
                    return nullptr;
                }
                ++p;
                break;
            }
        }
        h.room = uint32_t(arr.size());
        if (arr.capacity() != arr.size() && !moveTo(&arr, arr.size())) {
            return nullptr;
        }
        return p;
    }

    // The first byte from p on that a string does not take as it is; the NUL after the text stops it.
    static const unsigned char* plainRun(const unsigned char* p, const bool* plain) {
        for (;; p += 4) {
            if (!plain[p[0]]) {
                return p;
            }
            if (!plain[p[1]]) {
                return p + 1;
            }
            if (!plain[p[2]]) {
                return p + 2;
            }
            if (!plain[p[3]]) {
                return p + 3;
            }
        }
    }

    // A string (p at its opening quote): its bytes in the text where it holds them as they are, else
    // in *scratch.
    __attribute__((always_inline)) const char* string(const char* p, Text* t, std::string* scratch) {
        const unsigned char* const start = reinterpret_cast<const unsigned char*>(p + 1);
        const unsigned char* e = plainRun(start, plain_);
        if (*e == '"') {
            *t = Text{reinterpret_cast<const char*>(start), size_t(e - start)};
            return reinterpret_cast<const char*>(e + 1);
        }
        return unplainString(start, e, t, scratch);
    }

    __attribute__((noinline)) const char* unplainString(const unsigned char* start, const unsigned char* e, Text* t, std::string* scratch) {
        // Multi-byte characters are taken as they stand.
        while (*e >= 0x80) {
            const size_t n = utf8Length(e);
            if (n == 0) {
                return nullptr;
            }
            e = plainRun(e + n, plain_);
        }
        if (*e == '"') {
            *t = Text{reinterpret_cast<const char*>(start), size_t(e - start)};
            return reinterpret_cast<const char*>(e + 1);
        }
        if (*e != '\\') {
            return nullptr; // a control character or the end
        }
        std::string& out = *scratch;
        out.clear();
        if (!roomFor(&out, size_t(e - start))) {
            return nullptr;
        }
        out.assign(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(e));
        const char* p = reinterpret_cast<const char*>(e);
        for (;;) {
            const unsigned char c = uint8_t(*p);
            if (c == '"') {
                *t = Text{out.data(), out.size()};
                return p + 1;
            }
            // Room for the longest character an escape or a multi-byte sequence puts.
            if (!roomFor(&out, 4)) {
                return nullptr;
            }
            if (plain_[c]) {
                out.push_back(char(c));
                ++p;
            } else if (c == '\\') {
                p = escape(p, &out);
                if (!p) {
                    return nullptr;
                }
            } else if (c >= 0x80) {
                size_t n = utf8Length(reinterpret_cast<const unsigned char*>(p));
                if (n == 0) {
                    return nullptr;
                }
                out.append(p, n);
                p += n;
            } else {
                return nullptr; // a control character or the end
            }
        }
    }

    // Four hex digits, looked at in turn.
    static const char* hex4(const char* p, uint32_t* cp) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hexNibble(p[i]);
            if (h < 0) {
                return nullptr;
            }
            v = v << 4 | uint32_t(h);
        }
        *cp = v;
        return p + 4;
    }

    // An escape (p at its backslash), its character put on out.
    const char* escape(const char* p, std::string* out) {
        ++quirks_;
        const char c = p[1];
        p += 2;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out->push_back(c);
            return p;
        case 'b':
            out->push_back('\b');
            return p;
        case 'f':
            out->push_back('\f');
            return p;
        case 'n':
            out->push_back('\n');
            return p;
        case 'r':
            out->push_back('\r');
            return p;
        case 't':
            out->push_back('\t');
            return p;
        case 'u':
            break;
        default:
            return nullptr;
        }
        uint32_t cp = 0;
        p = hex4(p, &cp);
        if (!p || (cp >= 0xDC00 && cp <= 0xDFFF)) {
            return nullptr;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (p[0] != '\\' || p[1] != 'u') {
                return nullptr;
            }
            p = hex4(p + 2, &low);
            if (!p || low < 0xDC00 || low > 0xDFFF) {
                return nullptr;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
        return p;
    }

    static unsigned digitAt(const char* p) {
        return unsigned(uint8_t(*p)) - '0';
    }
    static const char* digits(const char* p) {
        while (digitAt(p) <= 9) {
            ++p;
        }
        return p;
    }

    // A number: an integer as unsigned (or signed when negative) while it fits 64 bits, else a
    // double; a double beyond its range is refused.
    template <class Emplace> __attribute__((always_inline)) const char* number(const char* p, Emplace&& emplace) {
        const char* const start = p;
        const bool negative = *p == '-';
        p += negative;
        unsigned d = digitAt(p);
        if (d > 9) {
            return nullptr;
        }
        // Up to 9 digits fit 32 bits, up to 19 fit 64 bits; 20 digits may not.
        const char* const first = p++;
        uint32_t low = d;
        if (d != 0) {
            for (const char* lowEnd = first + 9; p < lowEnd && (d = digitAt(p)) <= 9; ++p) {
                low = low * 10 + d;
            }
        }
        uint64_t magnitude = low;
        bool fits = true;
        if (*first != '0') {
            for (; (d = digitAt(p)) <= 9; ++p) {
                fits = fits && (magnitude < UINT64_MAX / 10 || (magnitude == UINT64_MAX / 10 && d <= UINT64_MAX % 10));
                magnitude = magnitude * 10 + d;
            }
        }
        if (*p != '.' && *p != 'e' && *p != 'E') {
            if (fits && !negative) {
                emplace(Json::number_unsigned_t(magnitude));
                return p;
            }
            if (fits && magnitude <= uint64_t(INT64_MAX) + 1) {
                quirks_ += magnitude == 0; // -0 is written 0
                emplace(Json::number_integer_t(magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(magnitude)));
                return p;
            }
            // Beyond 64 bits: the text as it stands, refused where a double would be.
            double v = 0;
            if (!toDouble(start, p, &v)) {
                return nullptr;
            }
            if (!charge(heapBlock(sizeof(Json::binary_t)) + heapBlock(size_t(p - start)))) {
                return nullptr;
            }
            emplace(Json::binary(std::vector<uint8_t>(start, p), kBigIntegerSubtype));
            return p;
        }
        if (*p == '.') {
            ++p;
            if (digitAt(p) > 9) {
                return nullptr;
            }
            p = digits(p);
        }
        if (*p == 'e' || *p == 'E') {
            ++p;
            if (*p == '+' || *p == '-') {
                ++p;
            }
            if (digitAt(p) > 9) {
                return nullptr;
            }
            p = digits(p);
        }
        double v = 0;
        ++quirks_;
        if (!toDouble(start, p, &v)) {
            return nullptr;
        }
        emplace(Json::number_float_t(v));
        return p;
    }

    // As nlohmann reads a number that is no 64-bit integer: strtod with the locale's decimal point;
    // false beyond the range of a double (or when its copy would pass the cost).
    bool toDouble(const char* from, const char* to, double* out) {
        const size_t copy = textBlock(size_t(to - from));
        if (!charge(copy)) {
            return false;
        }
        std::string token(from, to);
        const lconv* loc = std::localeconv();
        const char point = loc && loc->decimal_point && *loc->decimal_point ? *loc->decimal_point : '.';
        if (point != '.') {
            for (char& ch : token) {
                ch = ch == '.' ? point : ch;
            }
        }
        char* end = nullptr;
        *out = std::strtod(token.c_str(), &end);
        refund(copy);
        return std::isfinite(*out);
    }

    // Objects up to this many members are searched for a repeated name pair by pair, larger ones sorted.
    static constexpr size_t kPairedMembers = 32;

    const char* const begin_;
    const char* const end_;
    const unsigned maxDepth_;
    std::vector<ControllerSpan>* const spans_;
    const size_t costLimit_;
    const bool* const plain_ = kPlain.plain;
    // Text the writer would give otherwise, seen so far: blanks, escapes, fractions and exponents, -0,
    // repeated members.
    unsigned quirks_ = 0;
    size_t cost_ = 0; // the heap the document and the reader's lists take, at most costLimit_
    size_t peak_ = 0; // the most cost_ was before it last fell
    bool tooCostly_ = false;

    std::vector<uint32_t> tags_; // length and three bytes of each member name of the open objects
    Hint hints_[256];
    std::vector<uint32_t> shapes_; // tags of names of objects, all different in each
    std::string nameScratch_; // a member name with escapes
    std::string scratch_;     // a string value with escapes
};

} // namespace

namespace {

// Empties every array and object from the leaves up: a value torn down with no children takes nothing
// from the heap, where nlohmann's teardown of one with children first takes a list of them.
void emptyOut(Json& v) noexcept {
    if (Json::array_t* arr = v.get_ptr<Json::array_t*>()) {
        for (Json& e : *arr) {
            emptyOut(e);
        }
        arr->clear();
    } else if (Json::object_t* obj = v.get_ptr<Json::object_t*>()) {
        for (Member& m : *obj) {
            emptyOut(m.second);
        }
        obj->clear();
    }
}

} // namespace

void dropDocument(Json* doc) noexcept {
    emptyOut(*doc);
    *doc = Json();
}

bool readStateText(const std::string& text, unsigned maxDepth, Json* out, std::vector<ControllerSpan>* spans,
                   bool* tooCostly, size_t costLimit) {
    std::vector<ControllerSpan> found;
    Reader reader(text.c_str(), text.size(), maxDepth, spans ? &found : nullptr, costLimit);
    Json doc;
    bool read = false;
    bool costly = false;
    try {
        read = reader.document(&doc);
        costly = reader.tooCostly();
    } catch (const std::bad_alloc&) {
        // The heap ran out before the count did.
        costly = true;
    } catch (...) {
        dropDocument(&doc);
        throw;
    }
    if (tooCostly) {
        *tooCostly = !read && costly;
    }
    if (!read) {
        dropDocument(&doc);
        return false;
    }
    dropDocument(out);
    *out = std::move(doc);
    if (spans) {
        *spans = std::move(found);
    }
    return true;
}

size_t readCostOf(const std::string& text) {
    Reader reader(text.c_str(), text.size(), kMaxStateDepth, nullptr, ~size_t(0) / 2);
    Json doc;
    bool read = false;
    try {
        read = reader.document(&doc);
    } catch (const std::bad_alloc&) {
    }
    dropDocument(&doc);
    return read ? reader.peak() : 0;
}

} // namespace sim
