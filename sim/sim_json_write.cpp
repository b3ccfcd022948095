// The state text written several times faster than nlohmann writes it: nlohmann's compact text
// (dump(-1) with invalid UTF-8 replaced); what is not plain text or a whole number it leaves to
// nlohmann. The write-back's form stops at the limits of the reader, and copies the text of what did
// not change.
#include "sim_json_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sim {

namespace {

using jsontext::kPlain;
using jsontext::Member;
using jsontext::textBlock;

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
    if (writeStateText(doc, old, keep, spans, &text, kNoLimit) == TextWrite::TooDeep) {
        return std::string();
    }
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
