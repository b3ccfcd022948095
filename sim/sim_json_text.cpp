// The state text, read and written several times faster than nlohmann does, with the same results.
// The reader builds the document as nlohmann's parser does (the same values and number kinds, member
// order kept, a repeated member's last value at the place of its first, the same texts refused):
// values are made in place on one stack (member names on a second) and each object and array is built
// once at its close, at its final size. The writer gives nlohmann's compact text (dump(-1) with
// invalid UTF-8 replaced); what is not plain text or a whole number it leaves to nlohmann.
#include "sim_state.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// Objects up to this many members are searched for a repeated name pair by pair, larger ones sorted.
constexpr size_t kLinearMembers = 32;
// Room for members added later, kept by the top object (depth 1) and by each object in an array there
// (depth 3: the controllers): the handlers hold pointers to controllers and drives while they add
// members to both, and a vector that grew would copy every value nested below.
constexpr size_t kRoomToGrow = 16;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}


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

// Length of the well-formed UTF-8 sequence at p (a lead byte of 0x80 or above), or 0.
size_t utf8Length(const unsigned char* p, const unsigned char* end) {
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
    if (size_t(end - p) < n || p[1] < lo || p[1] > hi) {
        return 0;
    }
    for (size_t i = 2; i < n; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) {
            return 0;
        }
    }
    return n;
}

class Reader {
public:
    Reader(const char* text, size_t size, unsigned maxDepth, std::vector<ControllerSpan>* spans)
        : at_(text), begin_(text), end_(text + size), maxDepth_(maxDepth), spans_(spans) {}

    bool document(Json* out) {
        // A byte order mark is skipped, as nlohmann does.
        if (at_ < end_ && uint8_t(*at_) == 0xEF) {
            if (end_ - at_ < 3 || uint8_t(at_[1]) != 0xBB || uint8_t(at_[2]) != 0xBF) {
                return false;
            }
            at_ += 3;
        }
        skipSpace();
        if (!value(0)) {
            return false;
        }
        skipSpace();
        // nlohmann ends the input at a NUL byte.
        if (at_ != end_ && *at_ != '\0') {
            return false;
        }
        *out = std::move(values_.back());
        return true;
    }

private:
    void skipSpace() {
        const char* from = at_;
        while (at_ < end_ && uint8_t(*at_) <= ' ' && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
        quirks_ += at_ != from;
    }

    // Reads one value and pushes it on values_.
    bool value(unsigned depth) {
        if (at_ == end_) {
            return false;
        }
        switch (*at_) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"': {
            Text t;
            if (!string(&t)) {
                return false;
            }
            values_.emplace_back(std::string(t.at, t.size));
            return true;
        }
        case 't':
            return literal("true", true);
        case 'f':
            return literal("false", false);
        case 'n':
            return literal("null", nullptr);
        default:
            return number();
        }
    }

    template <class T> bool literal(const char* word, T v) {
        size_t n = std::strlen(word);
        if (size_t(end_ - at_) < n || std::memcmp(at_, word, n) != 0) {
            return false;
        }
        at_ += n;
        values_.emplace_back(v);
        return true;
    }

    // After a member or an element: true at a comma (skipped), false at the closing byte (skipped);
    // anything else is an error.
    bool more(char close, bool* bad) {
        skipSpace();
        if (at_ < end_ && *at_ == ',') {
            ++at_;
            skipSpace();
            return true;
        }
        *bad = !(at_ < end_ && *at_ == close);
        at_ += *bad ? 0 : 1;
        return false;
    }

    bool object(unsigned depth) {
        if (depth > maxDepth_) {
            return false;
        }
        topObject_ = topObject_ || depth == 1;
        ++at_;
        skipSpace();
        const size_t base = names_.size();
        const size_t valueBase = values_.size();
        bool bad = false;
        if (at_ < end_ && *at_ == '}') {
            ++at_;
        } else {
            do {
                Text name;
                if (at_ == end_ || *at_ != '"' || !string(&name)) {
                    return false;
                }
                names_.emplace_back(name);
                skipSpace();
                if (at_ == end_ || *at_ != ':') {
                    return false;
                }
                ++at_;
                skipSpace();
                if (!value(depth)) {
                    return false;
                }
            } while (more('}', &bad));
            if (bad) {
                return false;
            }
        }
        Json made(Json::value_t::object);
        Json::object_t& obj = made.get_ref<Json::object_t&>();
        const size_t count = names_.size() - base;
        std::vector<size_t> firstOf;
        const bool repeats = findRepeats(base, &firstOf);
        quirks_ += repeats;
        obj.reserve(count + (depth == 1 || depth == 3 ? kRoomToGrow : 0));
        for (size_t i = 0; i < count; ++i) {
            if (!repeats || firstOf[i] == i) {
                obj.emplace_back(std::move(names_[base + i].name), std::move(values_[valueBase + i]));
            }
        }
        if (repeats) {
            // A repeated member keeps the place of its first and the value of its last.
            size_t kept = 0;
            std::vector<size_t> placeOf(count);
            for (size_t i = 0; i < count; ++i) {
                if (firstOf[i] == i) {
                    placeOf[i] = kept++;
                } else {
                    obj.data()[placeOf[firstOf[i]]].second = std::move(values_[valueBase + i]);
                }
            }
        }
        names_.erase(names_.begin() + std::ptrdiff_t(base), names_.end());
        values_.resize(valueBase);
        values_.push_back(std::move(made));
        return true;
    }

    // Whether a member name of the open object from base on repeats; firstOf then gives, for each
    // member, the index of the first member of its name.
    bool findRepeats(size_t base, std::vector<size_t>* firstOf) const {
        const size_t count = names_.size() - base;
        const auto key = [&](size_t i) -> const std::string& { return names_[base + i].name; };
        if (count <= kLinearMembers) {
            bool any = false;
            for (size_t i = 1; i < count && !any; ++i) {
                const Name& n = names_[base + i];
                for (size_t j = 0; j < i && !any; ++j) {
                    any = names_[base + j].tag == n.tag && names_[base + j].name == n.name;
                }
            }
            if (!any) {
                return false;
            }
            firstOf->resize(count);
            for (size_t i = 0; i < count; ++i) {
                size_t j = 0;
                while (key(j) != key(i)) {
                    ++j;
                }
                (*firstOf)[i] = j;
            }
            return true;
        }
        std::vector<size_t> order(count);
        for (size_t i = 0; i < count; ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
        firstOf->resize(count);
        bool any = false;
        for (size_t g = 0; g < count;) {
            size_t e = g + 1;
            (*firstOf)[order[g]] = order[g];
            for (; e < count && key(order[e]) == key(order[g]); ++e) {
                (*firstOf)[order[e]] = order[g];
                any = true;
            }
            g = e;
        }
        return any;
    }

    bool array(unsigned depth) {
        if (depth > maxDepth_) {
            return false;
        }
        ++at_;
        skipSpace();
        const size_t base = values_.size();
        // The controllers: the array of the top object's member of that name (the last one of it).
        std::vector<ControllerSpan>* spans =
            spans_ && depth == 2 && topObject_ && names_.back().name == "controllers" ? spans_ : nullptr;
        if (spans) {
            spans->clear();
        }
        bool bad = false;
        if (at_ < end_ && *at_ == ']') {
            ++at_;
        } else {
            do {
                const char* from = at_;
                const unsigned quirks = quirks_;
                if (!value(depth)) {
                    return false;
                }
                if (spans) {
                    spans->push_back(ControllerSpan{size_t(from - begin_), size_t(at_ - from), quirks == quirks_});
                }
            } while (more(']', &bad));
            if (bad) {
                return false;
            }
        }
        Json made(Json::value_t::array);
        Json::array_t& arr = made.get_ref<Json::array_t&>();
        arr.reserve(values_.size() - base);
        for (size_t i = base; i < values_.size(); ++i) {
            arr.push_back(std::move(values_[i]));
        }
        values_.resize(base);
        values_.push_back(std::move(made));
        return true;
    }

    // A string's bytes: in the text when it holds them as they are, else in scratch_.
    struct Text {
        const char* at = nullptr;
        size_t size = 0;
    };

    bool string(Text* t) {
        ++at_;
        const char* start = at_;
        while (at_ < end_ && kPlain.plain[uint8_t(*at_)]) {
            ++at_;
        }
        if (at_ < end_ && *at_ == '"') {
            *t = Text{start, size_t(at_ - start)};
            ++at_;
            return true;
        }
        std::string& out = scratch_;
        out.assign(start, at_);
        while (at_ < end_) {
            const unsigned char c = uint8_t(*at_);
            if (c == '"') {
                ++at_;
                *t = Text{out.data(), out.size()};
                return true;
            }
            if (kPlain.plain[c]) {
                out.push_back(char(c));
                ++at_;
            } else if (c == '\\') {
                if (!escape(&out)) {
                    return false;
                }
            } else if (c >= 0x80) {
                const unsigned char* p = reinterpret_cast<const unsigned char*>(at_);
                size_t n = utf8Length(p, reinterpret_cast<const unsigned char*>(end_));
                if (n == 0) {
                    return false;
                }
                out.append(at_, n);
                at_ += n;
            } else {
                return false; // a control character
            }
        }
        return false;
    }

    bool hex4(uint32_t* cp) {
        if (end_ - at_ < 4) {
            return false;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hexNibble(at_[i]);
            if (h < 0) {
                return false;
            }
            v = v << 4 | uint32_t(h);
        }
        at_ += 4;
        *cp = v;
        return true;
    }

    bool escape(std::string* out) {
        ++quirks_;
        ++at_;
        if (at_ == end_) {
            return false;
        }
        char c = *at_++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out->push_back(c);
            return true;
        case 'b':
            out->push_back('\b');
            return true;
        case 'f':
            out->push_back('\f');
            return true;
        case 'n':
            out->push_back('\n');
            return true;
        case 'r':
            out->push_back('\r');
            return true;
        case 't':
            out->push_back('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        uint32_t cp = 0;
        if (!hex4(&cp) || (cp >= 0xDC00 && cp <= 0xDFFF)) {
            return false;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                return false;
            }
            at_ += 2;
            if (!hex4(&low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
        return true;
    }

    void digits() {
        while (at_ < end_ && isDigit(*at_)) {
            ++at_;
        }
    }

    // A number: an integer as unsigned (or signed when negative) while it fits 64 bits, else a
    // double; a double beyond its range is refused.
    bool number() {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) {
            ++at_;
        }
        if (at_ == end_ || !isDigit(*at_)) {
            return false;
        }
        if (*at_ == '0') {
            ++at_;
        } else {
            digits();
        }
        const char* intEnd = at_;
        bool whole = true;
        if (at_ < end_ && *at_ == '.') {
            ++at_;
            if (at_ == end_ || !isDigit(*at_)) {
                return false;
            }
            digits();
            whole = false;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-')) {
                ++at_;
            }
            if (at_ == end_ || !isDigit(*at_)) {
                return false;
            }
            digits();
            whole = false;
        }
        if (whole) {
            // Up to 9 digits fit 32 bits, up to 19 fit 64 bits; 20 digits may not.
            const char* p = start + negative;
            const size_t count = size_t(intEnd - p);
            uint32_t low = 0;
            for (; p < intEnd && p < start + negative + 9; ++p) {
                low = low * 10 + unsigned(*p - '0');
            }
            uint64_t magnitude = low;
            bool fits = count <= 20;
            for (; p < intEnd && fits; ++p) {
                const unsigned d = unsigned(*p - '0');
                fits = magnitude < UINT64_MAX / 10 || (magnitude == UINT64_MAX / 10 && d <= UINT64_MAX % 10);
                magnitude = magnitude * 10 + d;
            }
            if (fits && !negative) {
                values_.emplace_back(magnitude);
                return true;
            }
            if (fits && magnitude <= uint64_t(INT64_MAX) + 1) {
                quirks_ += magnitude == 0; // -0 is written 0
                values_.emplace_back(magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(magnitude));
                return true;
            }
        }
        // As nlohmann reads it: strtod with the locale's decimal point.
        ++quirks_;
        std::string token(start, at_);
        const lconv* loc = std::localeconv();
        const char point = loc && loc->decimal_point && *loc->decimal_point ? *loc->decimal_point : '.';
        if (point != '.') {
            for (char& ch : token) {
                ch = ch == '.' ? point : ch;
            }
        }
        char* end = nullptr;
        double d = std::strtod(token.c_str(), &end);
        if (!std::isfinite(d)) {
            return false;
        }
        values_.emplace_back(d);
        return true;
    }

    const char* at_;
    const char* const begin_;
    const char* end_;
    const unsigned maxDepth_;
    std::vector<ControllerSpan>* const spans_;
    bool topObject_ = false;
    // Text the writer would give otherwise, seen so far: blanks, escapes, fractions and exponents, -0,
    // integers beyond 64 bits, repeated members.
    unsigned quirks_ = 0;
    struct Name {
        explicit Name(const Text& t) : name(t.at, t.size), tag(tagOf(t)) {}
        std::string name;
        uint32_t tag; // length and first and last bytes of the name: most names differ in it
    };
    static uint32_t tagOf(const Text& t) {
        return t.size == 0 ? 0 : uint32_t(t.size) << 16 ^ uint32_t(uint8_t(t.at[0])) << 8 ^ uint8_t(t.at[t.size - 1]);
    }

    std::vector<Name> names_;   // member names of the open objects, innermost last
    std::vector<Json> values_;  // member values and elements of the open objects and arrays
    std::string scratch_;       // a string with escapes or multi-byte characters
};

} // namespace

bool readStateText(const std::string& text, unsigned maxDepth, Json* out, std::vector<ControllerSpan>* spans) {
    std::vector<ControllerSpan> found;
    Reader reader(text.data(), text.size(), maxDepth, spans ? &found : nullptr);
    Json doc;
    if (!reader.document(&doc)) {
        return false;
    }
    *out = std::move(doc);
    if (spans) {
        *spans = std::move(found);
    }
    return true;
}

namespace {

// The text being written: bytes go straight into the string's room (what it held is written over),
// grown by doubling and cut to the written length at the end.
class TextOut {
public:
    TextOut(std::string* text, size_t room) : text_(text) {
        if (text_->size() < room) {
            text_->resize(room);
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
    void grow(size_t n) {
        size_t room = text_->size() < 256 ? 256 : text_->size();
        while (room - used_ < n) {
            room *= 2;
        }
        text_->resize(room);
    }

    std::string* text_;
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
            const std::string escaped = Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
            out->put(escaped.data(), escaped.size());
            return;
        }
        *at++ = c;
    }
    *at++ = '"';
    out->commit(at);
}

void put(TextOut* out, const Json& v) {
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
            put(out, m.second);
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
            put(out, e);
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
    default: {
        const std::string dumped = v.dump(-1, ' ', false, Json::error_handler_t::replace);
        out->put(dumped.data(), dumped.size());
        return;
    }
    }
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

// The members of a controller written at its last write-backs, each with its text: a member the packet
// left as it was (most of them: a change touches a drive or a virtual drive, not all of them) is copied
// from there instead of written anew. Only arrays and objects are kept, the members worth it; one found
// changed is written without keeping it the next time, so that a member changed by every packet is not
// also copied by every packet.
struct WrittenMember {
    std::string name;
    Json value;
    std::string text;
    bool kept = false;    // value and text are those of the last write
    bool changed = false; // it differed from the kept one at the last write
};
std::vector<std::vector<WrittenMember>>& writtenControllers() {
    // Never destroyed, like the document the members come from.
    static auto* written = new std::vector<std::vector<WrittenMember>>;
    return *written;
}

void putController(TextOut* out, const Json& ctrl, size_t index) {
    if (!ctrl.is_object()) {
        put(out, ctrl);
        return;
    }
    std::vector<std::vector<WrittenMember>>& all = writtenControllers();
    if (all.size() <= index) {
        all.resize(index + 1);
    }
    std::vector<WrittenMember>& written = all[index];
    out->put('{');
    bool first = true;
    for (const auto& m : *ctrl.get_ptr<const Json::object_t*>()) {
        if (!first) {
            out->put(',');
        }
        first = false;
        putString(out, m.first);
        out->put(':');
        if (!m.second.is_structured()) {
            put(out, m.second);
            continue;
        }
        auto w = std::find_if(written.begin(), written.end(),
                              [&](const WrittenMember& k) { return sameText(k.name, m.first); });
        if (w == written.end()) {
            w = written.insert(written.end(), WrittenMember{m.first, Json(), std::string()});
        }
        if (w->kept && sameValue(w->value, m.second)) {
            out->put(w->text.data(), w->text.size());
            w->changed = false;
            continue;
        }
        const size_t from = out->size();
        put(out, m.second);
        // Kept again unless it differed at this write or the last one.
        const bool keep = !w->kept && !w->changed;
        w->changed = w->kept;
        w->kept = keep;
        if (keep) {
            w->value = m.second;
            w->text.assign(out->data() + from, out->size() - from);
        } else {
            w->value = Json();
            w->text.clear();
        }
    }
    out->put('}');
}

} // namespace

std::string writeStateText(const Json& doc) {
    std::string text;
    {
        TextOut out(&text, 4096);
        put(&out, doc);
    }
    return text;
}

std::string writeStateText(const Json& doc, const std::string& old, const std::vector<ControllerSpan>& keep,
                           std::vector<ControllerSpan>* spans) {
    std::string text;
    writeStateText(doc, old, keep, spans, &text);
    return text;
}

void writeStateText(const Json& doc, const std::string& old, const std::vector<ControllerSpan>& keep,
                    std::vector<ControllerSpan>* spans, std::string* text) {
    spans->clear();
    if (!doc.is_object()) {
        *text = writeStateText(doc);
        return;
    }
    {
        TextOut out(text, old.size() + old.size() / 8 + 2);
        out.put('{');
        bool first = true;
        for (const auto& m : *doc.get_ptr<const Json::object_t*>()) {
            if (!first) {
                out.put(',');
            }
            first = false;
            putString(&out, m.first);
            out.put(':');
            if (m.first != "controllers" || !m.second.is_array()) {
                put(&out, m.second);
                continue;
            }
            out.put('[');
            const Json::array_t& ctrls = *m.second.get_ptr<const Json::array_t*>();
            for (size_t i = 0; i < ctrls.size(); ++i) {
                if (i) {
                    out.put(',');
                }
                const size_t from = out.size();
                const ControllerSpan* kept = i < keep.size() ? &keep[i] : nullptr;
                if (kept && kept->compact && kept->offset + kept->size <= old.size()) {
                    out.put(old.data() + kept->offset, kept->size);
                } else {
                    putController(&out, ctrls[i], i);
                }
                spans->push_back(ControllerSpan{from, out.size() - from, true});
            }
            out.put(']');
        }
        out.put('}');
    }
}

} // namespace sim
