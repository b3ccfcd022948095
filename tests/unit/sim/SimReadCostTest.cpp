// What the reader takes of the heap at its peak, against the bound the writer judges a text by
// (mostReadCost): texts of the shapes that cost the most for their bytes, random ones, and a search
// for the costliest.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim_state.h"
#include "support/TestSupport.h"

namespace {

using sim::Json;

using testsupport::repeated;

// count copies of unit between open and close, with commas.
std::string listOf(const char* open, const std::string& unit, size_t count, const char* close) {
    return open + unit + repeated("," + unit, count - 1) + close;
}

// A member name of the number: distinct for distinct numbers, as short as it can be.
std::string nameOf(size_t n) {
    std::string name;
    do {
        name += char('a' + n % 26);
        n /= 26;
    } while (n);
    return name;
}

// An object of count members of distinct short names, each of value.
std::string membersOf(size_t count, const std::string& value, const std::string& prefix = "") {
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) {
        text += (i ? ",\"" : "\"") + prefix + nameOf(i) + "\":" + value;
    }
    return text + "}";
}

// The objects that keep room to grow, as the reader makes them: the top object and each element of
// every "controllers" and "faults" array of the top object. A name given twice counts each time: the
// document keeps the last, the reader gives room in both (the writer, whose texts repeat no name,
// counts the document's).
class GrowingCount : public nlohmann::json_sax<Json> {
public:
    uint64_t growing = 0;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        growing += depth_ == 0;
        value();
        ++depth_;
        return true;
    }
    bool key(string_t& name) override {
        listNamed_ = depth_ == 1 && (name == "controllers" || name == "faults");
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        value();
        inList_ = ++depth_ == 2 ? listNamed_ : inList_;
        return true;
    }
    bool end_array() override {
        inList_ = depth_-- == 2 ? false : inList_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool value() {
        growing += depth_ == 2 && inList_;
        return true;
    }

    unsigned depth_ = 0;
    bool listNamed_ = false; // the top object's member being read is named "controllers" or "faults"
    bool inList_ = false;    // in the array of such a member
};

uint64_t growingOf(const std::string& text) {
    GrowingCount count;
    return Json::sax_parse(text, &count) ? count.growing : 0;
}

// Whether the reader takes the text within the cost limit.
bool takenWithin(const std::string& text, uint64_t limit) {
    Json doc;
    const bool read = sim::readStateText(text, sim::kMaxStateDepth, &doc, nullptr, nullptr,
                                         size_t(std::min<uint64_t>(limit, ~size_t(0) / 2)));
    sim::dropDocument(&doc);
    return read;
}

struct Shape {
    const char* what;
    std::string text;
};

// A text of the value as the member "x" of the top object.
std::string asX(const std::string& value) {
    return "{\"x\":" + value + "}";
}

// The shapes, each some count units long.
std::vector<Shape> shapes(size_t count) {
    const size_t deep = std::max<size_t>(std::min<size_t>(count / 100, 200), 1);
    // Objects nested under "x", each with count / deep members: closed, they leave their rooms as the
    // first rooms of the objects of their places, which the chain after them opens at once.
    const std::string sources =
        repeated("{\"x\":", deep) + "0" + repeated("," + membersOf(count / deep, "0").substr(1), deep);
    const std::string chain = repeated("{\"x\":", deep) + "0" + repeated("}", deep);
    return {
        {"empty strings", asX(listOf("[", "\"\"", count, "]"))},
        {"arrays of one empty string", asX(listOf("[", "[\"\"]", count, "]"))},
        {"arrays of two empty strings", asX(listOf("[", "[\"\",\"\"]", count, "]"))},
        {"arrays of three empty strings", asX(listOf("[", "[\"\",\"\",\"\"]", count, "]"))},
        {"arrays of one zero", asX(listOf("[", "[0]", count, "]"))},
        {"zeros", asX(listOf("[", "0", count, "]"))},
        {"empty objects", asX(listOf("[", "{}", count, "]"))},
        {"empty arrays", asX(listOf("[", "[]", count, "]"))},
        {"arrays of an empty array", asX(listOf("[", "[[]]", count, "]"))},
        {"objects of one empty string", asX(listOf("[", "{\"\":\"\"}", count, "]"))},
        {"one object of empty strings", asX(membersOf(count, "\"\""))},
        {"one object of empty objects", asX(membersOf(count, "{}"))},
        {"one object of zeros under long names", asX(membersOf(count, "0", "sixteen letters!"))},
        {"one object of one name again and again", asX(listOf("{", "\"a\":\"\"", count, "}"))},
        {"objects of two names, the order changing",
         asX(listOf("[", "{\"a\":0,\"b\":0},{\"b\":0,\"a\":0}", count / 2, "]"))},
        {"objects of two to thirty names, each of other names",
         [&] {
             std::string t = "[";
             for (size_t i = 0; i < count / 10; ++i) {
                 t += (i ? "," : "") + membersOf(2 + i % 29, "0", nameOf(i));
             }
             return asX(t + "]");
         }()},
        {"first rooms of closed objects taken by an open chain", asX("[" + sources + "," + chain + "]")},
        {"first rooms of a large array", asX("[" + listOf("[", "0", count, "]") + ",[[]]]")},
        {"whole numbers beyond 64 bits", asX(listOf("[", "99999999999999999999", count, "]"))},
        {"fractions", asX(listOf("[", "1.5", count, "]"))},
        {"fractions of sixteen digits", asX(listOf("[", "1.55555555555555", count, "]"))},
        {"escapes", asX(listOf("[", "\"\\n\"", count, "]"))},
        {"a long text of escapes", asX("\"" + repeated("\\n", count) + "\"")},
        {"texts of sixteen letters", asX(listOf("[", "\"sixteen letters!\"", count, "]"))},
        {"arrays nested deep", asX(repeated("[", 255) + repeated("]", 255))},
        {"objects nested deep", asX(repeated("{\"\":", 254) + "{}" + repeated("}", 254))},
        {"objects nested deep, each of many names and the next last",
         asX(repeated(membersOf(count / 100 + 1, "0").substr(0, membersOf(count / 100 + 1, "0").size() - 1) +
                          ",\"n\":",
                      200) +
             "0" + repeated("}", 200))},
        {"controllers, empty objects", "{\"controllers\":" + listOf("[", "{}", count, "]") + "}"},
        {"controllers, zeros", "{\"controllers\":" + listOf("[", "0", count, "]") + "}"},
        {"faults, empty objects", "{\"faults\":" + listOf("[", "{}", count, "]") + "}"},
        {"faults after a controller of many members",
         "{\"controllers\":[" + membersOf(count / 2, "0") +
             "],\"faults\":" + listOf("[", "{}", count / 2, "]") + "}"},
    };
}

// Each shape, small and large, takes no more than the bound at the reader's peak. Some shapes of the
// large ones take more than a third of the bound a byte, so that a reader that takes much more shows
// here.
TEST(SimReadCost, TheCostliestShapesStayWithinTheBound) {
    bool nearTheBound = false;
    for (size_t count : {size_t(3), size_t(1000), size_t(30000)}) {
        for (const Shape& s : shapes(count)) {
            SCOPED_TRACE(std::string(s.what) + ", " + std::to_string(s.text.size()) + " bytes");
            EXPECT_TRUE(takenWithin(s.text, sim::mostReadCost(s.text.size(), growingOf(s.text))));
            if (count > 1000 && growingOf(s.text) == 1 &&
                !takenWithin(s.text, s.text.size() * sim::kReadCostPerByte / 3)) {
                nearTheBound = true;
            }
        }
    }
    EXPECT_TRUE(nearTheBound) << "no shape costs as much as a text can";
}

// A random document of arrays, objects, texts and numbers, of about size bytes of text.
std::string randomText(std::mt19937& random, size_t size) {
    std::string text;
    std::vector<char> open;
    const auto pick = [&](unsigned n) { return unsigned(random() % n); };
    const char* const scalars[] = {"0",
                                   "\"\"",
                                   "\"a\"",
                                   "1.5",
                                   "99999999999999999999",
                                   "\"\\n\"",
                                   "true",
                                   "null",
                                   "\"sixteen letters!\""};
    text += "{\"x\":[";
    open.push_back(']');
    bool first = true;
    while (text.size() < size || open.size() > 1) {
        const bool inObject = open.back() == '}';
        const unsigned step = text.size() >= size ? 9 : pick(10);
        if (step == 9 && open.size() > 1) {
            text += open.back();
            open.pop_back();
            first = false;
            continue;
        }
        if (step == 9) {
            continue;
        }
        if (!first) {
            text += ',';
        }
        first = false;
        if (inObject) {
            text += "\"" + nameOf(pick(step < 3 ? 4 : 2000)) + "\":";
        }
        if (step < 3 && open.size() < 200) {
            text += step == 0 ? '[' : '{';
            open.push_back(step == 0 ? ']' : '}');
            first = true;
        } else {
            text += scalars[pick(sizeof scalars / sizeof scalars[0])];
        }
    }
    return text + "]}";
}

TEST(SimReadCost, RandomTextsStayWithinTheBound) {
    std::mt19937 random(20261230);
    for (int i = 0; i < 60; ++i) {
        const std::string text = randomText(random, 1000 + random() % 30000);
        SCOPED_TRACE(text.substr(0, 200));
        EXPECT_TRUE(takenWithin(text, sim::mostReadCost(text.size(), growingOf(text))));
    }
}

// The search for the costliest texts, of shapes no one wrote down. A text is made of parts, each a
// member of the top object (or an element of a top array): a long text, or a chain of objects and
// arrays nested in one another (one level: a wide object or a long array; or up to some 250), each
// level with elements before and after the next. The names holding a chain's levels are of one of
// three families, whose tags (length, first, middle and last byte) change with the depth d as a hint's
// key would: tag ^ d alike at every depth, so that the values of a chain, open at once, meet at one
// hint where the key is that XOR; or tag ^ (d << 1 | kind) alike, so that every depth meets at one
// entry of the hints and each value opened takes the entry from the one below it. A part closed
// earlier leaves its rooms at its places to a later chain of its family; parts named "controllers" or
// "faults" make growing objects. The search keeps the costliest texts found for each measure below
// and changes them a little at a time.
namespace search {

// The value of an element, by kind: numbers, texts, objects and arrays, empty and not.
const char* const kElements[] = {
    "0",
    "\"\"",
    "{}",
    "[]",
    "[0]",
    "{\"\":0}",
    "[[]]",
    "[0,0,0,0,0]",
    "\"sixteen letters!\"",
    "99999999999999999999",
    "1.5",
    "\"\\n\"",
    "true",
    "{\"a\":0,\"b\":0}",
    "-0",
    "[{}]",
    "{\"\":[]}",
    "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"",
    "\"\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\"",
};
constexpr unsigned kElementKinds = sizeof kElements / sizeof kElements[0];

// How a family's tags follow the depth d of the value a name holds.
enum Keying : unsigned {
    kDepthKeyed,   // tag ^ d alike
    kPlaceKeyed,   // tag ^ (d << 1 | whether an object) alike
    kOneName,      // one name at every depth
    kNamePerDepth, // a name of its own at each
    kKeyings
};

struct Family {
    unsigned keying = kDepthKeyed;
    unsigned length = 8;  // of its names, 6 to 24 bytes
    unsigned first = 'a'; // the bytes of its tag before the depth's key
    unsigned middle = 'M';
    unsigned last = 0x30;
    bool escaped = false; // its names written in escapes
};

// What a top member is called.
enum NameOfPart : unsigned { kOfFamily, kControllers, kFaults, kLikeFaults, kNameBefore, kNamesOfParts };
// What the levels of a chain are.
enum Kinds : unsigned { kObjects, kArrays, kObjectFirst, kArrayFirst, kMixed, kKindPatterns };
// The names of the other members of a level.
enum Names : unsigned {
    kShortNames,
    kOneNameAgain,
    kLongNames,
    kNumbers,
    kNamesOfOneTag,
    kThreeNames,
    kNameStyles
};

struct Part {
    unsigned name = kOfFamily;
    unsigned family = 0;
    unsigned wraps = 0; // arrays around the chain, each a level deeper under the same name
    unsigned levels = 1;
    unsigned kinds = kObjects;
    unsigned seed = 0;   // of the mixed kinds, and of the name before
    unsigned before = 0; // elements of each level before the next level
    unsigned after = 0;  // and after it
    unsigned inner = 0;  // elements of the innermost level
    unsigned element = 0;
    unsigned innerElement = 0;
    unsigned names = kShortNames;
    unsigned text = 0; // when not 0, the part is a text of this many bytes
};

struct Genome {
    Family families[3];
    std::vector<Part> parts;
    bool topArray = false; // the parts in a top array, which keeps no room to grow
};

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    unsigned below(size_t n) { return unsigned(engine_() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }
    // A count up to some 30000, as often small as large.
    unsigned count() { return chance(25) ? 0 : below(size_t(2) << below(15)) + 1; }
    // An element that is an object: growing, as an element of "controllers" or "faults".
    unsigned objectElement() {
        for (;;) {
            const unsigned e = below(kElementKinds);
            if (kElements[e][0] == '{') {
                return e;
            }
        }
    }

private:
    std::mt19937 engine_;
};

// A quoted name of the tag, or an empty text where none has it: a first byte below 0x80, the middle
// and last below 0xC0 (from 0x80 on, they follow a lead byte).
std::string nameOfTag(uint32_t tag, bool escaped) {
    const size_t n = tag >> 24;
    const unsigned char first = uint8_t(tag >> 16), middle = uint8_t(tag >> 8), last = uint8_t(tag);
    if (n < 6 || first >= 0x80 || middle >= 0xC0 || last >= 0xC0) {
        return "";
    }
    std::string bytes(n, 'q');
    bytes[0] = char(first);
    bytes[n / 2] = char(middle);
    bytes[n - 1] = char(last);
    if (middle >= 0x80) {
        bytes[n / 2 - 1] = char(0xC2);
    }
    if (last >= 0x80) {
        bytes[n - 2] = char(0xC2);
    }
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c < 0x20 || (escaped && c < 0x80) || c == '"' || c == '\\') {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The quoted name of the family holding a value at the depth.
std::string familyName(const Family& f, unsigned depth, bool object) {
    const uint32_t base = uint32_t(f.length) << 24 | f.first << 16 | f.middle << 8 | f.last;
    uint32_t key = 0;
    if (f.keying == kDepthKeyed) {
        key = depth;
    } else if (f.keying == kPlaceKeyed) {
        key = depth << 1 | unsigned(object);
    } else if (f.keying == kNamePerDepth) {
        return "\"" + std::string(f.length, char(f.first)) + nameOf(depth) + "\"";
    }
    const std::string name = nameOfTag(base ^ key, f.escaped);
    return name.empty() ? "\"" + nameOf(depth) + "?\"" : name;
}

std::string memberName(unsigned style, size_t j) {
    switch (style) {
    case kShortNames:
        return "\"" + nameOf(j) + "\"";
    case kOneNameAgain:
        return "\"\"";
    case kLongNames:
        return "\"sixteen letters!" + nameOf(j) + "\"";
    case kNumbers:
        return "\"" + std::to_string(j) + "\"";
    case kNamesOfOneTag: {
        // Eight bytes, the first, fifth and last the same.
        const std::string n = nameOf(j) + "aaaaa";
        return "\"a" + n.substr(0, 3) + "m" + n.substr(3, 2) + "z\"";
    }
    default:
        return "\"" + nameOf(j % 3) + "\"";
    }
}

bool objectAt(const Part& p, unsigned level) {
    switch (p.kinds) {
    case kObjects:
        return true;
    case kArrays:
        return false;
    case kObjectFirst:
        return level % 2 == 0;
    case kArrayFirst:
        return level % 2 == 1;
    default:
        return ((p.seed * 0x9E3779B1u + level * 0x85EBCA6Bu) >> 13 & 1) != 0;
    }
}

class Builder {
public:
    explicit Builder(const Genome& g) : g_(g) {}

    std::string text() {
        out_ = g_.topArray ? "[" : "{";
        std::vector<std::string> names;
        for (const Part& p : g_.parts) {
            out_ += &p == g_.parts.data() ? "" : ",";
            if (!g_.topArray) {
                names.push_back(topName(p, names));
                out_ += names.back() + ':';
            }
            if (p.text) {
                out_ += "\"" + std::string(p.text, 'x') + "\"";
                continue;
            }
            out_ += std::string(p.wraps, '[');
            level(p, 0, 2 + p.wraps);
            out_ += std::string(p.wraps, ']');
        }
        out_ += g_.topArray ? "]" : "}";
        return std::move(out_);
    }

private:
    std::string topName(const Part& p, const std::vector<std::string>& before) const {
        switch (p.name) {
        case kControllers:
            return "\"controllers\"";
        case kFaults:
            return "\"faults\"";
        case kLikeFaults:
            return "\"fxxlxs\""; // the tag of "faults"
        case kNameBefore:
            if (!before.empty()) {
                return before[p.seed % before.size()];
            }
            break;
        }
        return familyName(g_.families[p.family], 2 + p.wraps, p.text == 0 && objectAt(p, 0));
    }

    // The chain's level at this depth, and the levels inside it.
    void level(const Part& p, unsigned at, unsigned depth) {
        const bool object = objectAt(p, at);
        out_ += object ? '{' : '[';
        size_t n = 0;
        const auto next = [&] {
            out_ += n ? "," : "";
            if (object) {
                out_ += memberName(p.names, n) + ':';
            }
            ++n;
        };
        for (unsigned j = 0; j < p.before; ++j) {
            next();
            out_ += kElements[p.element];
        }
        if (at + 1 < p.levels) {
            out_ += n++ ? "," : "";
            if (object) {
                out_ += familyName(g_.families[p.family], depth + 1, objectAt(p, at + 1)) + ':';
            }
            level(p, at + 1, depth + 1);
        } else {
            for (unsigned j = 0; j < p.inner; ++j) {
                next();
                out_ += kElements[p.innerElement];
            }
        }
        for (unsigned j = 0; j < p.after; ++j) {
            next();
            out_ += kElements[p.element];
        }
        out_ += object ? '}' : ']';
    }

    const Genome& g_;
    std::string out_;
};

// About the bytes of the genome's text.
size_t sizeOf(const Genome& g) {
    size_t size = 2;
    for (const Part& p : g.parts) {
        const size_t name = p.names == kLongNames ? 22 : p.names == kOneNameAgain ? 3 : 6;
        size += 30 + p.text + 2 * p.wraps + size_t(p.levels) * 30 +
                size_t(p.levels) * (p.before + p.after) * (std::strlen(kElements[p.element]) + name) +
                size_t(p.inner) * (std::strlen(kElements[p.innerElement]) + name);
    }
    return size;
}

// The counts of the part scaled; a text stays a text.
void scale(Part* p, double by) {
    for (unsigned* c : {&p->before, &p->after, &p->inner}) {
        *c = unsigned(*c * by);
    }
    p->text = p->text ? std::max(1u, unsigned(p->text * by)) : 0;
}

void scale(Genome* g, double by) {
    for (Part& p : g->parts) {
        scale(&p, by);
    }
}

// The genome's text, its counts scaled down to keep it within most bytes.
std::string textOf(Genome* g, size_t most) {
    for (size_t size = sizeOf(*g); size > most; size = sizeOf(*g)) {
        scale(g, double(most) / double(size));
        for (Part& p : g->parts) {
            p.levels -= p.levels / 8;
        }
    }
    for (;;) {
        std::string text = Builder(*g).text();
        if (text.size() <= most) {
            return text;
        }
        scale(g, 0.97 * double(most) / double(text.size()));
    }
}

Family randomFamily(Random& r) {
    Family f;
    const unsigned keying = r.below(100);
    f.keying = keying < 35 ? kDepthKeyed : keying < 70 ? kPlaceKeyed : keying < 85 ? kOneName : kNamePerDepth;
    f.length = 6 + r.below(19);
    f.first = 'a' + r.below(26);
    f.middle = r.chance(80) ? 'A' + r.below(26) : r.below(0xC0);
    f.last = r.below(0xC0);
    f.escaped = r.chance(15);
    return f;
}

Part randomPart(Random& r) {
    Part p;
    p.family = r.below(3);
    p.seed = r.below(1000);
    if (r.chance(12)) {
        p.text = 16 + r.below(size_t(1) << (4 + r.below(12)));
        p.name = r.chance(80) ? kOfFamily : kNameBefore;
        return p;
    }
    const unsigned name = r.below(100);
    p.name = name < 60   ? kOfFamily
             : name < 72 ? kControllers
             : name < 84 ? kFaults
             : name < 90 ? kLikeFaults
                         : kNameBefore;
    p.wraps = r.chance(75) ? 0 : r.below(20);
    const unsigned levels = r.below(4);
    p.levels = 1 + (levels == 0 ? 0 : levels == 1 ? r.below(8) : levels == 2 ? r.below(60) : r.below(250));
    p.kinds = r.below(kKindPatterns);
    p.before = r.count();
    p.after = r.chance(70) ? 0 : r.count();
    p.inner = r.chance(50) ? 0 : r.count();
    p.element = r.below(kElementKinds);
    p.innerElement = r.below(kElementKinds);
    p.names = r.below(kNameStyles);
    if ((p.name == kControllers || p.name == kFaults) && r.chance(70)) {
        // Most often a list of objects, as a machine's are.
        p.wraps = 0;
        p.kinds = r.chance(50) ? kArrays : kArrayFirst;
        p.element = r.objectElement();
        p.innerElement = r.objectElement();
    }
    return p;
}

Genome randomGenome(Random& r) {
    Genome g;
    for (Family& f : g.families) {
        f = randomFamily(r);
    }
    for (unsigned parts = 1 + r.below(5); parts; --parts) {
        g.parts.push_back(randomPart(r));
    }
    g.topArray = r.chance(5);
    return g;
}

// A count changed a little or much.
unsigned changed(Random& r, unsigned v, unsigned most) {
    switch (r.below(4)) {
    case 0:
        return std::min(most, v * 2 + 1);
    case 1:
        return v / 2;
    case 2:
        return std::min(most, v + 1 + r.below(v / 4 + 1));
    default:
        return v ? v - 1 - r.below(v / 4 + 1) % v : 0;
    }
}

void mutate(Random& r, Genome* g) {
    std::vector<Part>& parts = g->parts;
    const size_t at = r.below(parts.size());
    Part& p = parts[at];
    switch (r.below(20)) {
    case 0:
        if (parts.size() < 8) {
            parts.insert(parts.begin() + r.below(parts.size() + 1), randomPart(r));
        }
        break;
    case 1:
        if (parts.size() > 1) {
            parts.erase(parts.begin() + at);
        }
        break;
    case 2:
        if (parts.size() < 8) {
            const Part copy = p;
            parts.insert(parts.begin() + r.below(parts.size() + 1), copy);
        }
        break;
    case 3:
        std::swap(p, parts[r.below(parts.size())]);
        break;
    case 4:
        if (parts.size() < 8) {
            // A chain of the part's family opened at once after it, taking the rooms it left.
            Part chain = p;
            chain.text = 0;
            chain.name = kOfFamily;
            chain.before = chain.after = 0;
            chain.inner = std::max({p.before, p.inner, p.text / 4, 1000u});
            chain.levels = 1 + r.below(250);
            chain.kinds = r.chance(50) ? chain.kinds : r.below(kKindPatterns);
            parts.insert(parts.begin() + at + 1, chain);
        }
        break;
    case 5:
        if (r.chance(50)) {
            g->families[r.below(3)] = randomFamily(r);
        } else {
            Family& f = g->families[p.family];
            f.last = r.below(0xC0);
            f.keying = r.chance(50) ? f.keying : r.below(kKeyings);
        }
        break;
    case 6:
        p.family = r.below(3);
        break;
    case 7:
        p.name = r.below(kNamesOfParts);
        p.seed = r.below(1000);
        break;
    case 8:
        p.wraps = changed(r, p.wraps, 40);
        break;
    case 9:
    case 10:
        p.levels = std::max(1u, changed(r, p.levels, 250));
        break;
    case 11:
        p.kinds = r.below(kKindPatterns);
        p.seed = r.below(1000);
        break;
    case 12:
        p.before = changed(r, p.before, 1u << 16);
        break;
    case 13:
        p.after = changed(r, p.after, 1u << 16);
        break;
    case 14:
        p.inner = changed(r, p.inner, 1u << 16);
        break;
    case 15:
        p.element = r.below(kElementKinds);
        break;
    case 16:
        p.innerElement = r.below(kElementKinds);
        break;
    case 17:
        p.names = r.below(kNameStyles);
        break;
    case 18:
        if (p.text) {
            p.text = std::max(1u, changed(r, p.text, 1u << 17));
        } else {
            p = randomPart(r);
        }
        break;
    default:
        scale(g, r.chance(50) ? 2 : 0.5);
        break;
    }
    // No deeper than the reader reads.
    for (Part& q : parts) {
        q.wraps = std::min(q.wraps, 200u);
        q.levels = std::min(q.levels, 250u - q.wraps);
    }
}

// The shape of the genome's text, in words.
std::string describe(const Genome& g) {
    static const char* const keyings[] = {"tag ^ depth alike", "tag ^ (depth, kind) alike", "one name",
                                          "a name a depth"};
    static const char* const partNames[] = {"", "\"controllers\"", "\"faults\"",
                                            "a name of the tag of \"faults\"", "a name before"};
    static const char* const kinds[] = {"objects", "arrays", "objects and arrays", "arrays and objects",
                                        "objects and arrays mixed"};
    static const char* const names[] = {"short names", "one name",         "long names",
                                        "numbers",     "names of one tag", "three names"};
    std::string out = g.topArray ? "an array of" : "an object of";
    for (const Part& p : g.parts) {
        out += " [";
        if (p.name != kOfFamily) {
            out += std::string(partNames[p.name]) + ": ";
        }
        if (p.text) {
            out += "a text of " + std::to_string(p.text) + " bytes]";
            continue;
        }
        out += std::to_string(p.levels) + " " + kinds[p.kinds] + " nested under names of family " +
               std::to_string(p.family) + " (" + keyings[g.families[p.family].keying] + ")";
        if (p.wraps) {
            out += " in " + std::to_string(p.wraps) + " arrays";
        }
        out += ", each with " + std::to_string(p.before) + " before and " + std::to_string(p.after) +
               " after of " + kElements[p.element] + ", the innermost " + std::to_string(p.inner) + " of " +
               kElements[p.innerElement] + ", " + names[p.names] + "]";
    }
    return out;
}

// What a text took against the terms of the bound.
struct Measure {
    size_t bytes = 0;
    uint64_t growing = 0;
    uint64_t cost = 0;

    double ofBound() const { return double(cost) / double(sim::mostReadCost(bytes, growing)); }
    // Beyond the others, what the term of each byte or each growing object has to give.
    double perByte() const {
        return (double(cost) - double(sim::kReadCostFixed + sim::kReadCostPerGrowing * growing)) /
               double(bytes);
    }
    double perGrowing() const {
        return growing == 0 ? 0
                            : (double(cost) - double(sim::kReadCostFixed + sim::kReadCostPerByte * bytes)) /
                                  double(growing);
    }
    double beyondFixed() const {
        return double(cost) - double(sim::kReadCostPerByte * bytes + sim::kReadCostPerGrowing * growing);
    }
};

enum Aim : unsigned { kOfBound, kPerByte, kPerGrowing, kBeyondFixed, kAims };

double valueOf(const Measure& m, unsigned aim) {
    return aim == kOfBound      ? m.ofBound()
           : aim == kPerByte    ? m.perByte()
           : aim == kPerGrowing ? m.perGrowing()
                                : m.beyondFixed();
}

} // namespace search

// Every text the search makes stays within the bound. And the costliest found take, beyond the other
// terms, half the term a byte and an eighth of the term a growing object at the least, so that a bound
// with either set that low fails here, not only a reader that takes more. No part of the fixed term is
// asked: no text found takes more than the terms a byte and a growing object give.
TEST(SimReadCost, TheSearchForTheCostliestTextsStaysWithinTheBound) {
    using namespace search;
    // The sanitizer build reads some thirty times slower: there, fewer and smaller texts, and nothing
    // asked of the costliest.
    const bool full = !testsupport::sanitized();
    const unsigned texts = full ? 3000 : 800;
    const size_t mostBytes = full ? 64000 : 16000;
    Random random(20270104);
    // The costliest genomes found for each aim, the first the costliest.
    constexpr size_t kKept = 6;
    std::vector<std::pair<double, Genome>> kept[kAims];
    struct Best {
        double value = -1e300;
        unsigned at = 0; // after how many texts
        Measure measure;
        std::string shape;
    } best[kAims];
    for (unsigned i = 0; i < texts; ++i) {
        // Most often for the bound as a whole, then for a byte, then for a growing object.
        const unsigned aim = i % 10 < 4   ? kOfBound
                             : i % 10 < 7 ? kPerByte
                             : i % 10 < 9 ? kPerGrowing
                                          : kBeyondFixed;
        Genome g;
        if (kept[aim].empty() || random.chance(20)) {
            g = randomGenome(random);
        } else {
            g = kept[aim][random.below(kept[aim].size())].second;
            for (unsigned n = 1 + random.below(3); n; --n) {
                mutate(random, &g);
            }
        }
        const std::string text = textOf(&g, mostBytes);
        Measure m;
        m.bytes = text.size();
        m.cost = sim::readCostOf(text);
        if (m.cost == 0) {
            continue; // refused, or a scalar
        }
        m.growing = growingOf(text);
        if (m.cost > sim::mostReadCost(m.bytes, m.growing)) {
            ADD_FAILURE() << "text " << i + 1 << ", " << m.bytes << " bytes and " << m.growing
                          << " growing objects, takes " << m.cost << " (" << m.cost / m.bytes
                          << " a byte; the bound " << sim::mostReadCost(m.bytes, m.growing)
                          << "): " << describe(g) << "\n"
                          << text.substr(0, 300);
            return;
        }
        for (unsigned a = 0; a < kAims; ++a) {
            const double v = valueOf(m, a);
            if (v > best[a].value) {
                best[a] = Best{v, i + 1, m, describe(g)};
            }
            auto& k = kept[a];
            if (k.size() < kKept || v > k.back().first) {
                k.resize(std::min(k.size(), kKept - 1));
                k.emplace_back(v, g);
                std::stable_sort(k.begin(), k.end(),
                                 [](const auto& x, const auto& y) { return x.first > y.first; });
            }
        }
    }
    static const char* const what[] = {"of the bound", "a byte", "a growing object",
                                       "beyond the terms a byte and a growing object"};
    for (unsigned a = 0; a < kAims; ++a) {
        std::printf("costliest %s: %.3f, text %u (%zu bytes, %llu growing, %llu taken): %s\n", what[a],
                    best[a].value, best[a].at, best[a].measure.bytes,
                    (unsigned long long)best[a].measure.growing, (unsigned long long)best[a].measure.cost,
                    best[a].shape.c_str());
    }
    if (full) {
        EXPECT_GE(best[kPerByte].value, sim::kReadCostPerByte / 2.0) << best[kPerByte].shape;
        EXPECT_GE(best[kPerGrowing].value, sim::kReadCostPerGrowing / 8.0) << best[kPerGrowing].shape;
    }
}

} // namespace
