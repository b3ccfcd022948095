// The state text, read and written several times faster than nlohmann does, with the same results.
// The reader builds the document as nlohmann's parser does (the same values and number kinds, member
// order kept, a repeated member's last value at the place of its first, the same texts refused), each
// value made in its place as it is read; but it refuses anything other than white space after the
// document, and keeps a whole number beyond 64 bits as its text, which the writer gives back. An object
// or array is given at its opening the room the last one read at the same place took (a drive's object
// the room of the drive before), so most are filled once, at their final size; one that needs more room
// or less is moved into a vector of its size. What the document takes of the heap is counted as its
// blocks are asked for, and a text whose document would pass kMaxStateCost is refused before the block
// that passes it is taken. The writer gives nlohmann's compact text (dump(-1) with invalid UTF-8
// replaced); what is not plain text or a whole number it leaves to nlohmann.
#include "sim_state.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace sim {

namespace {

// Bytes a string takes as they are: printable ASCII but the quote and the backslash.
struct PlainBytes {
    bool plain[256];
    PlainBytes() : plain() {
        for (int c = 0x20; c < 0x80; ++c) {
            plain[c] = c != '"' && c != '\\';
        }
    }
};
const PlainBytes kPlain;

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

// A string's own block: none while its bytes fit the string's inline room (what its size of three
// words leaves beside its pointer and length, less the NUL).
constexpr size_t kInlineText = sizeof(std::string) - sizeof(char*) - sizeof(size_t) - 1;
size_t textBlock(size_t n) {
    return n <= kInlineText ? 0 : heapBlock(n + 1);
}

using Member = Json::object_t::value_type;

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

private:
    // A string's bytes, in the text or in a scratch string.
    struct Text {
        const char* at;
        size_t size;
    };

    // What the last object or array read at a place was like: the place is its depth and the name of
    // the member holding it (or its array). Objects of one place mostly have the same names: when the
    // tags of an object's names are those of the last object there whose tags all differed, its names
    // differ too.
    struct Hint {
        uint32_t place = ~0u;
        uint32_t room = 0;      // the room it took
        uint32_t shape = 0;     // where in shapes_ its tags stand
        uint32_t shapeSize = 0; // how many, or 0
    };
    Hint& hint(unsigned depth, uint32_t holder) {
        const uint32_t place = (holder ^ depth) * 0x9E3779B1u;
        Hint& h = hints_[place >> 24];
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
    void refund(size_t bytes) { cost_ -= bytes; }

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
        Hint& h = hint(depth, holder);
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
            // The kept members and their names, beside two lists of positions while they are sorted.
            const size_t old = heapBlock(obj.capacity() * sizeof(Member));
            const size_t work = 2 * heapBlock(count * sizeof(size_t));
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
        Hint& h = hint(depth, holder);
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

namespace {

// Thrown by a TextOut that would pass its limit: the writer stops there.
struct TextFull {};
// Thrown where a value would be nested deeper than the reader takes: the writer stops there.
struct TextTooDeep {};
// The depth of the values a whole text writer nests: any.
constexpr unsigned kAnyDepth = ~0u;

// A limit no text reaches.
constexpr size_t kNoLimit = ~size_t(0) / 4;

// The text being written: bytes go straight into the string's room (what it held is written over),
// grown by doubling up to the limit and cut to the written length at the end. The room is taken at its
// size (a string's own growth could double it past the limit), with one byte more for the caller's
// line end.
class TextOut {
public:
    TextOut(std::string* text, size_t room, size_t limit) : text_(text), limit_(limit) {
        room = std::min(room, limit_);
        if (text_->size() < room) {
            reroom(room);
        } else if (text_->size() > limit_) {
            // The room of an earlier text, used as far as the limit.
            text_->resize(limit_);
        }
    }
    ~TextOut() { text_->resize(used_); }
    void put(char c) {
        if (used_ == text_->size()) {
            grow(1);
        }
        (*text_)[used_++] = c;
    }
    void put(const char* bytes, size_t n) {
        if (text_->size() - used_ < n) {
            grow(n);
        }
        std::memcpy(&(*text_)[used_], bytes, n);
        used_ += n;
    }
    size_t size() const { return used_; }
    const char* data() const { return text_->data(); }
    // Room for n bytes at the end, taken by commit().
    char* room(size_t n) {
        if (text_->size() - used_ < n) {
            grow(n);
        }
        return &(*text_)[used_];
    }
    void commit(const char* end) { used_ = size_t(end - text_->data()); }

private:
    // Out of line, so that the puts stay small enough to be inlined.
    __attribute__((noinline, cold)) void grow(size_t n) {
        if (n > limit_ - used_) {
            throw TextFull();
        }
        size_t room = text_->size() < 256 ? 256 : text_->size();
        while (room - used_ < n) {
            room = room > limit_ / 2 ? limit_ : 2 * room;
        }
        // The first room of 256 bytes may pass a smaller limit.
        reroom(std::min(room, limit_));
    }
    void reroom(size_t room) {
        if (room < text_->capacity()) {
            text_->resize(room);
            return;
        }
        if (used_ == 0) {
            // Nothing written yet: the old room goes before the new one is taken.
            std::string().swap(*text_);
        }
        std::string grown;
        grown.reserve(room + 1);
        grown.assign(text_->data(), used_);
        grown.resize(room);
        text_->swap(grown);
    }

    std::string* text_;
    const size_t limit_;
    size_t used_ = 0;
};

// "00" to "99", two digits a step.
const char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                           "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

void putDecimal(TextOut* out, uint64_t v, bool negative) {
    char digits[24];
    char* first = digits + sizeof digits;
    // 32-bit steps where they do: a 64-bit division is a library call here.
    while (v > UINT32_MAX) {
        *--first = char('0' + v % 10);
        v /= 10;
    }
    uint32_t low = uint32_t(v);
    while (low >= 100) {
        const uint32_t pair = low % 100 * 2;
        low /= 100;
        first -= 2;
        first[0] = kDigitPairs[pair];
        first[1] = kDigitPairs[pair + 1];
    }
    if (low >= 10) {
        first -= 2;
        first[0] = kDigitPairs[low * 2];
        first[1] = kDigitPairs[low * 2 + 1];
    } else {
        *--first = char('0' + low);
    }
    if (negative) {
        *--first = '-';
    }
    out->put(first, size_t(digits + sizeof digits - first));
}

// A string's bytes that nlohmann escapes go through nlohmann a piece at a time, so that a long one takes
// no copy of its own. A piece ends before a plain byte or, past this many bytes, before the first byte
// that is no continuation byte: nlohmann's escaping goes on from there as it starts afresh (a character
// left unfinished before it is replaced either way).
constexpr size_t kEscapedPiece = 4096;

__attribute__((noinline)) void putEscaped(TextOut* out, const char* from, const char* end) {
    const bool* const plain = kPlain.plain;
    while (from != end) {
        const char* p = from;
        while (p != end && plain[uint8_t(*p)]) {
            ++p;
        }
        out->put(from, size_t(p - from));
        from = p;
        while (p != end && !plain[uint8_t(*p)] &&
               (size_t(p - from) < kEscapedPiece || (uint8_t(*p) & 0xC0) == 0x80)) {
            ++p;
        }
        if (p != from) {
            const std::string escaped =
                Json(std::string(from, p)).dump(-1, ' ', false, Json::error_handler_t::replace);
            out->put(escaped.data() + 1, escaped.size() - 2);
            from = p;
        }
    }
}

void putString(TextOut* out, const std::string& s) {
    // Locals, so that the stores through at don't make the compiler read them again every byte.
    const bool* const plain = kPlain.plain;
    const char* from = s.data();
    const char* const end = from + s.size();
    char* at = out->room(s.size() + 2);
    *at++ = '"';
    for (; from != end; ++from) {
        const char c = *from;
        // Printable ASCII but the quote and the backslash goes out as it is; nlohmann escapes the rest.
        if (!plain[uint8_t(c)]) {
            out->commit(at);
            putEscaped(out, from, end);
            out->put('"');
            return;
        }
        *at++ = c;
    }
    *at++ = '"';
    out->commit(at);
}

// The depth is that of the value holding v (0 for the document), checked against maxDepth as the
// reader checks it.
void put(TextOut* out, const Json& v, unsigned depth, unsigned maxDepth) {
    if (v.is_structured() && depth >= maxDepth) {
        throw TextTooDeep();
    }
    switch (v.type()) {
    case Json::value_t::object: {
        out->put('{');
        bool first = true;
        for (const auto& m : *v.get_ptr<const Json::object_t*>()) {
            if (!first) {
                out->put(',');
            }
            first = false;
            putString(out, m.first);
            out->put(':');
            put(out, m.second, depth + 1, maxDepth);
        }
        out->put('}');
        return;
    }
    case Json::value_t::array: {
        out->put('[');
        bool first = true;
        for (const Json& e : *v.get_ptr<const Json::array_t*>()) {
            if (!first) {
                out->put(',');
            }
            first = false;
            put(out, e, depth + 1, maxDepth);
        }
        out->put(']');
        return;
    }
    case Json::value_t::string:
        putString(out, *v.get_ptr<const Json::string_t*>());
        return;
    case Json::value_t::boolean:
        if (*v.get_ptr<const Json::boolean_t*>()) {
            out->put("true", 4);
        } else {
            out->put("false", 5);
        }
        return;
    case Json::value_t::null:
        out->put("null", 4);
        return;
    case Json::value_t::number_unsigned:
        putDecimal(out, *v.get_ptr<const Json::number_unsigned_t*>(), false);
        return;
    case Json::value_t::number_integer: {
        const int64_t n = *v.get_ptr<const Json::number_integer_t*>();
        putDecimal(out, n < 0 ? 0 - uint64_t(n) : uint64_t(n), n < 0);
        return;
    }
    case Json::value_t::binary:
        if (const std::vector<uint8_t>* digits = bigInteger(v)) {
            out->put(reinterpret_cast<const char*>(digits->data()), digits->size());
            return;
        }
        break;
    default:
        break;
    }
    const std::string dumped = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    out->put(dumped.data(), dumped.size());
}

bool sameText(const std::string& a, const std::string& b) {
    size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    // Four bytes a step: most texts here are member names of a few words.
    for (; n >= 4; n -= 4, x += 4, y += 4) {
        uint32_t u, v;
        std::memcpy(&u, x, 4);
        std::memcpy(&v, y, 4);
        if (u != v) {
            return false;
        }
    }
    for (; n > 0; --n) {
        if (*x++ != *y++) {
            return false;
        }
    }
    return true;
}

// Whether a and b are one value written alike: the same kinds all through (1 and 1.0 differ, and so do
// 0.0 and -0.0), the same members in the same order.
bool sameValue(const Json& a, const Json& b) {
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
    case Json::value_t::object: {
        const Json::object_t& x = *a.get_ptr<const Json::object_t*>();
        const Json::object_t& y = *b.get_ptr<const Json::object_t*>();
        if (x.size() != y.size()) {
            return false;
        }
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (!sameText(i->first, j->first) || !sameValue(i->second, j->second)) {
                return false;
            }
        }
        return true;
    }
    case Json::value_t::array: {
        const Json::array_t& x = *a.get_ptr<const Json::array_t*>();
        const Json::array_t& y = *b.get_ptr<const Json::array_t*>();
        if (x.size() != y.size()) {
            return false;
        }
        for (size_t i = 0; i < x.size(); ++i) {
            if (!sameValue(x[i], y[i])) {
                return false;
            }
        }
        return true;
    }
    case Json::value_t::string:
        return sameText(*a.get_ptr<const Json::string_t*>(), *b.get_ptr<const Json::string_t*>());
    case Json::value_t::number_unsigned:
        return *a.get_ptr<const Json::number_unsigned_t*>() == *b.get_ptr<const Json::number_unsigned_t*>();
    case Json::value_t::number_integer:
        return *a.get_ptr<const Json::number_integer_t*>() == *b.get_ptr<const Json::number_integer_t*>();
    case Json::value_t::boolean:
        return *a.get_ptr<const Json::boolean_t*>() == *b.get_ptr<const Json::boolean_t*>();
    case Json::value_t::number_float: {
        const double x = *a.get_ptr<const Json::number_float_t*>(), y = *b.get_ptr<const Json::number_float_t*>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        return a == b;
    }
}

// The heap a copy of v takes, counted as the reader counts a document's (a copy's lists take their
// size); the count stops once it passes most.
size_t heapOf(const Json& v, size_t most) {
    switch (v.type()) {
    case Json::value_t::object: {
        const Json::object_t& obj = *v.get_ptr<const Json::object_t*>();
        size_t cost = heapBlock(sizeof(Json::object_t)) + heapBlock(obj.size() * sizeof(Member));
        for (auto m = obj.begin(); m != obj.end() && cost <= most; ++m) {
            cost += textBlock(m->first.size());
            cost += cost <= most ? heapOf(m->second, most - cost) : 0;
        }
        return cost;
    }
    case Json::value_t::array: {
        const Json::array_t& arr = *v.get_ptr<const Json::array_t*>();
        size_t cost = heapBlock(sizeof(Json::array_t)) + heapBlock(arr.size() * sizeof(Json));
        for (auto e = arr.begin(); e != arr.end() && cost <= most; ++e) {
            cost += heapOf(*e, most - cost);
        }
        return cost;
    }
    case Json::value_t::string:
        return heapBlock(sizeof(Json::string_t)) + textBlock(v.get_ptr<const Json::string_t*>()->size());
    case Json::value_t::binary:
        return heapBlock(sizeof(Json::binary_t)) + heapBlock(v.get_ptr<const Json::binary_t*>()->size());
    default:
        return 0;
    }
}

// The members of a controller written at its last write-backs, each with its text: a member the packet
// left as it was (most of them: a change touches a drive or a virtual drive, not all of them) is copied
// from there instead of written anew. Only arrays and objects are kept, the members worth it; one found
// changed is written without keeping it the next time, so that a member changed by every packet is not
// also copied by every packet. A member gone from its controller loses its entry.
struct WrittenMember {
    std::string name;
    Json value;
    std::string text;
    size_t cost = 0;      // the heap value and text take
    bool kept = false;    // value and text are those of the last write
    bool changed = false; // it differed from the kept one at the last write
    bool met = false;     // the member was met at this write
};

// A controller's first arrays and objects, this many, have entries: finding one stays quick however
// many members a controller has (the simulator knows some 35).
constexpr size_t kMostWrittenMembers = 64;

// The entries of every controller written. All they take, lists and names included, is held to
// kMaxKeptCost as the reader counts a document: a member past it is written anew each time.
class Written {
public:
    static Written& get() {
        // Never destroyed, like the document the members come from.
        static Written* written = new Written;
        return *written;
    }

    // The entries of the controller at index, or null when there is no room for them.
    std::vector<WrittenMember>* of(size_t index) {
        if (index >= lists_.size()) {
            const size_t room = std::max(index + 1, 2 * lists_.capacity());
            if (room > lists_.capacity()) {
                const size_t old = heapBlock(lists_.capacity() * sizeof(lists_[0]));
                if (!take(heapBlock(room * sizeof(lists_[0])))) {
                    return nullptr;
                }
                lists_.reserve(room);
                cost_ -= old;
            }
            lists_.resize(index + 1);
        }
        std::vector<WrittenMember>& list = lists_[index];
        if (list.capacity() == 0) {
            // Taken whole, so that an entry never moves while it is in use.
            if (!take(heapBlock(kMostWrittenMembers * sizeof(WrittenMember)))) {
                return nullptr;
            }
            list.reserve(kMostWrittenMembers);
        }
        for (WrittenMember& w : list) {
            w.met = false;
        }
        return &list;
    }

    // The entry of the member, looked for at *next first (the place after the one found last), made
    // when it has none; null when there is no room for it.
    WrittenMember* entry(std::vector<WrittenMember>& list, const std::string& name, size_t* next) {
        size_t i = *next;
        if (i >= list.size() || !sameText(list[i].name, name)) {
            for (i = 0; i < list.size() && !sameText(list[i].name, name); ++i) {
            }
        }
        if (i == list.size()) {
            if (list.size() == kMostWrittenMembers || !take(textBlock(name.size()))) {
                return nullptr;
            }
            list.emplace_back();
            list.back().name = std::string(name.data(), name.size());
        }
        *next = i + 1;
        list[i].met = true;
        return &list[i];
    }

    // Keeps the value and its text in the entry, when there is room for them.
    void keep(WrittenMember* w, const Json& value, const char* text, size_t size) {
        const size_t room = kMaxKeptCost - cost_;
        const size_t textCost = textBlock(size);
        if (textCost > room) {
            return;
        }
        const size_t cost = textCost + heapOf(value, room - textCost);
        if (cost > room) {
            return;
        }
        w->value = value;
        w->text = std::string(text, size);
        w->cost = cost;
        w->kept = true;
        cost_ += cost;
    }

    // Drops what the entry keeps.
    void release(WrittenMember* w) {
        dropDocument(&w->value);
        std::string().swap(w->text);
        cost_ -= w->cost;
        w->cost = 0;
        w->kept = false;
    }

    // Removes the entries of members not met at this write.
    void prune(std::vector<WrittenMember>* list) {
        for (WrittenMember& w : *list) {
            if (!w.met) {
                release(&w);
                cost_ -= textBlock(w.name.size());
            }
        }
        list->erase(std::remove_if(list->begin(), list->end(), [](const WrittenMember& w) { return !w.met; }),
                    list->end());
    }

private:
    bool take(size_t bytes) {
        if (bytes > kMaxKeptCost - cost_) {
            return false;
        }
        cost_ += bytes;
        return true;
    }

    std::vector<std::vector<WrittenMember>> lists_;
    size_t cost_ = 0;
};

// A controller of the top object's list: its depth is that of the list. A kept member's text was
// written at the same place, so it nests no deeper than the check let it then.
void putController(TextOut* out, const Json& ctrl, size_t index, unsigned depth) {
    Written& all = Written::get();
    std::vector<WrittenMember>* written = ctrl.is_object() ? all.of(index) : nullptr;
    if (!written) {
        put(out, ctrl, depth, kMaxStateDepth);
        return;
    }
    size_t next = 0;
    out->put('{');
    bool first = true;
    for (const auto& m : *ctrl.get_ptr<const Json::object_t*>()) {
        if (!first) {
            out->put(',');
        }
        first = false;
        putString(out, m.first);
        out->put(':');
        WrittenMember* w = m.second.is_structured() ? all.entry(*written, m.first, &next) : nullptr;
        if (!w) {
            put(out, m.second, depth + 1, kMaxStateDepth);
            continue;
        }
        if (w->kept && sameValue(w->value, m.second)) {
            out->put(w->text.data(), w->text.size());
            w->changed = false;
            continue;
        }
        const size_t from = out->size();
        put(out, m.second, depth + 1, kMaxStateDepth);
        // Kept again unless it differed at this write or the last one.
        const bool keep = !w->kept && !w->changed;
        w->changed = w->kept;
        all.release(w);
        if (keep) {
            all.keep(w, m.second, out->data() + from, out->size() - from);
        }
    }
    out->put('}');
    all.prune(written);
}

// The top object, each controller whose span in keep is compact copied from old; *growing counts the
// elements of its lists of objects that keep room to grow.
void putTop(TextOut* out, const Json& doc, const std::string& old, const std::vector<ControllerSpan>& keep,
            std::vector<ControllerSpan>* spans, uint64_t* growing) {
    out->put('{');
    bool first = true;
    for (const auto& m : *doc.get_ptr<const Json::object_t*>()) {
        if (!first) {
            out->put(',');
        }
        first = false;
        putString(out, m.first);
        out->put(':');
        if ((m.first == "controllers" || m.first == "faults") && m.second.is_array()) {
            *growing += m.second.size();
        }
        if (m.first != "controllers" || !m.second.is_array()) {
            put(out, m.second, 1, kMaxStateDepth);
            continue;
        }
        out->put('[');
        const Json::array_t& ctrls = *m.second.get_ptr<const Json::array_t*>();
        for (size_t i = 0; i < ctrls.size(); ++i) {
            if (i) {
                out->put(',');
            }
            const size_t from = out->size();
            const ControllerSpan* kept = i < keep.size() ? &keep[i] : nullptr;
            // A kept controller's text was read at this place: the reader took its depth there.
            if (kept && kept->compact && kept->offset + kept->size <= old.size()) {
                out->put(old.data() + kept->offset, kept->size);
            } else {
                putController(out, ctrls[i], i, 2);
            }
            spans->push_back(ControllerSpan{from, out->size() - from, true});
        }
        out->put(']');
    }
    out->put('}');
}

} // namespace

std::string writeStateText(const Json& doc) {
    std::string text;
    {
        TextOut out(&text, 4096, kNoLimit);
        put(&out, doc, 0, kAnyDepth);
    }
    return text;
}

std::string writeStateText(const Json& doc, const std::string& old, const std::vector<ControllerSpan>& keep,
                           std::vector<ControllerSpan>* spans) {
    std::string text;
    writeStateText(doc, old, keep, spans, &text, kNoLimit);
    return text;
}

TextWrite writeStateText(const Json& doc, const std::string& old, const std::vector<ControllerSpan>& keep,
                         std::vector<ControllerSpan>* spans, std::string* text, size_t limit) {
    spans->clear();
    // The objects that keep room to grow when read: the top one, and the elements of its lists of them.
    uint64_t growing = 0;
    size_t size = 0;
    try {
        TextOut out(text, old.size() + old.size() / 8 + 2, limit);
        if (doc.is_object()) {
            growing = 1;
            putTop(&out, doc, old, keep, spans, &growing);
        } else {
            put(&out, doc, 0, kMaxStateDepth);
        }
        size = out.size();
    } catch (const TextFull&) {
        return TextWrite::TooLarge;
    } catch (const TextTooDeep&) {
        return TextWrite::TooDeep;
    }
    // Judged with the caller's line end.
    return mostReadCost(uint64_t(size) + 1, growing) <= kMaxStateCost ? TextWrite::Readable
                                                                      : TextWrite::MayCostTooMuch;
}

} // namespace sim
