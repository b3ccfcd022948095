// The state text's own reader and writer against nlohmann's: the same documents (values, number kinds,
// member order) from the same texts, the same texts refused, and the same compact text written. Where
// they differ on purpose: a text with a NUL byte is refused (nlohmann ends it there), and a whole
// number beyond 64 bits is kept as its text (nlohmann makes it a double) and written back as it stood.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim_registry.h"
#include "sim_state.h"
#include "support/SimHarness.h"

namespace {

using sim::Json;

// The double nlohmann makes of a whole number beyond 64 bits.
double asDouble(const std::vector<uint8_t>& digits) {
    return std::strtod(std::string(digits.begin(), digits.end()).c_str(), nullptr);
}

// Equal values of equal kinds, members in the same order (nlohmann's == takes 1 and 1u for equal); a
// whole number beyond 64 bits in a stands for nlohmann's double of it in b.
::testing::AssertionResult same(const Json& a, const Json& b, const std::string& at = "$") {
    if (const std::vector<uint8_t>* digits = sim::bigInteger(a)) {
        if (!b.is_number_float() || b.get<double>() != asDouble(*digits)) {
            return ::testing::AssertionFailure() << at << ": " << std::string(digits->begin(), digits->end())
                                                 << " vs " << b.dump();
        }
        return ::testing::AssertionSuccess();
    }
    if (a.type() != b.type()) {
        return ::testing::AssertionFailure() << at << ": kind " << a.type_name() << " vs " << b.type_name();
    }
    if (a.is_object()) {
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure() << at << ": " << a.size() << " vs " << b.size() << " members";
        }
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key()) {
                return ::testing::AssertionFailure() << at << ": member " << x.key() << " vs " << y.key();
            }
            auto r = same(x.value(), y.value(), at + "." + x.key());
            if (!r) {
                return r;
            }
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure() << at << ": " << a.size() << " vs " << b.size() << " elements";
        }
        for (size_t i = 0; i < a.size(); ++i) {
            auto r = same(a[i], b[i], at + "[" + std::to_string(i) + "]");
            if (!r) {
                return r;
            }
        }
        return ::testing::AssertionSuccess();
    }
    if (a.dump() != b.dump()) {
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    }
    return ::testing::AssertionSuccess();
}

// Reads a text both ways; both must take it or refuse it, and agree on what they take.
::testing::AssertionResult readsAsNlohmann(const std::string& text) {
    Json mine;
    bool ok = sim::readStateText(text, sim::kMaxStateDepth, &mine);
    Json theirs = text.find('\0') == std::string::npos ? Json::parse(text, nullptr, false) : Json(Json::value_t::discarded);
    if (ok != !theirs.is_discarded()) {
        return ::testing::AssertionFailure() << (ok ? "taken" : "refused") << " here, not by nlohmann";
    }
    return ok ? same(mine, theirs) : ::testing::AssertionSuccess();
}

std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += c >= 0x20 && c < 0x7F ? std::string(1, char(c)) : std::string(hex);
    }
    return out;
}

const char* const kTexts[] = {
    // taken
    "{}", "[]", "{\"a\":1}", " \t\r\n{ \"a\" : [ 1 , 2 , { } , [ ] ] } \n", "\xEF\xBB\xBF{\"bom\":1}",
    "[0,-0,1,-1,18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809]",
    "[123456789,1234567890,12345678901234567890,99999999999999999999,123456789012345678901234567890]",
    "[1.5,-1.5e3,1E+2,1e-2,0.0,-0.0,1e308,2.2250738585072014e-308,4.9e-324,0.1,1e19]",
    "[\"\",\"plain\",\"\\\"\\\\\\/\\b\\f\\n\\r\\t\",\"\\u0041\\u00e9\\u20AC\",\"\\ud83d\\ude00\",\"a\\u0000b\"]",
    "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\",\"\x7F\",\"\xF4\x8F\xBF\xBF\",\"\xED\x9F\xBF\",\"\xEE\x80\x80\"]",
    "{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":{\"x\":1},\"a\":[2],\"c\":0,\"a\":null}", "[true,false,null]",
    "{\"\":1,\"\":2}", "{\"ab\":1,\"ba\":2,\"ab\":3}",
    // escapes in a name and in its value, multi-byte characters before and after an escape
    "{\"a\\u0041\":\"b\\n\",\"k\\t\":{\"x\\r\":\"y\\\"\"},\"\\u00e9\":[\"\\/\"]}",
    "[\"\xC3\xA9\\n\xE2\x82\xAC\",\"\xE2\x82\xAC\xC3\xA9\",\"x\\u20AC\xC3\xA9y\"]", "\"top \\t string\"", "-0", "1e2",
    "[12345678,123456789,1234567890,4294967295,4294967296,9999999999,-4294967296,18446744073709551614]",
    "[0.5e-1,-0e0,0E1,1E-0,00.1]", " [ ] ", "\t{\r}\n",
    // refused
    "", " ", "{", "}", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{1:2}", "{\"a\":}", "01", "-", "-a", "1.", ".5",
    "1e", "1e+", "+1", "[1 2]", "tru", "nul", "falsey", "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"",
    "\"\\ud800\"", "\"\\ud800\\u0041\"", "\"\\ud800x\"", "\"\\udc00\"", "\"a\x01" "b\"", "\"a\nb\"", "\"\xC0\x80\"",
    "\"\xC1\xBF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xE0\x80\x80\"",
    "\"\xF0\x80\x80\x80\"", "\"\x80\"", "\"\xE2\x82\"", "\"\xE2\x82\"x", "\"\xFF\"", "1e400", "[-1e400]",
    "{} x", "{}{}", "\xEF\xBB{}", "\xEF{}", "{}\xEF\xBB\xBF", "NaN",
    "[Infinity]", "{\"a\":1}//", "/*x*/{}", "[\"a\"\"b\"]", "{\"a\"::1}", "[,]", "{,}", "[1,,2]",
    "[tru", "[nul", "[fals", "[true", "{\"a\"", "{\"a\":", "{\"a\":1", "[\"\\u00", "[\"\\ud800\\u", "[\"\xC3",
    "[\"\xF0\x9F\x98", "[1.", "[1e+", "[-", "{\"a\" : 1 ,}", "[1]]", "{\"a\":1}}", "[{\"a\":1]", "{\"a\":[1}",
};

TEST(SimStateText, ReadsAsNlohmannDoes) {
    for (const char* t : kTexts) {
        std::string text(t);
        EXPECT_TRUE(readsAsNlohmann(text)) << printable(text);
    }
    EXPECT_TRUE(readsAsNlohmann(sim::State::defaultMachine()));
}

// Anything but white space after the document makes the text no state; nlohmann takes the text up to
// a NUL byte.
TEST(SimStateText, OnlyWhiteSpaceFollowsTheDocument) {
    using namespace std::string_literals;
    const std::string refused[] = {"{} \0x"s, "{\"a\":1}\n\0{\"keep\":\"me\"}"s, "{}\0"s, "\0{}"s, "[\"a\0b\"]"s};
    for (const std::string& text : refused) {
        Json doc = Json::object();
        EXPECT_FALSE(sim::readStateText(text, sim::kMaxStateDepth, &doc)) << printable(text);
        EXPECT_EQ(doc, Json::object()) << "the document untouched";
    }
    Json doc;
    EXPECT_TRUE(sim::readStateText("{\"a\":1} \t\r\n", sim::kMaxStateDepth, &doc));
}

// Whole numbers beyond 64 bits, in any place, come back as they were written; a number no double
// holds is refused, as nlohmann refuses it.
TEST(SimStateText, WholeNumbersBeyond64BitsKeepTheirText) {
    const std::string text = R"({"zzBig":[18446744073709551616,-9223372036854775809,100000000000000000000000],)"
                             R"("controllers":[{"n":-18446744073709551616,"m":{"x":99999999999999999999}}]})";
    Json doc;
    std::vector<sim::ControllerSpan> spans;
    ASSERT_TRUE(sim::readStateText(text, sim::kMaxStateDepth, &doc, &spans));
    EXPECT_EQ(sim::writeStateText(doc), text);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_TRUE(spans[0].compact) << "the writer gives the controller's text as it stands";
    doc["controllers"][0]["added"] = 1;
    std::vector<sim::ControllerSpan> written;
    spans[0].compact = false;
    EXPECT_EQ(sim::writeStateText(doc, text, spans, &written),
              R"({"zzBig":[18446744073709551616,-9223372036854775809,100000000000000000000000],)"
              R"("controllers":[{"n":-18446744073709551616,"m":{"x":99999999999999999999},"added":1}]})");
    // The largest and smallest 64-bit numbers stay numbers.
    ASSERT_TRUE(sim::readStateText("[18446744073709551615,-9223372036854775808]", sim::kMaxStateDepth, &doc));
    EXPECT_TRUE(doc[0].is_number_unsigned());
    EXPECT_TRUE(doc[1].is_number_integer());
    EXPECT_FALSE(sim::readStateText("[1" + std::string(400, '0') + "]", sim::kMaxStateDepth, &doc));
}

TEST(SimStateText, RepeatedMembersOfLargeObjects) {
    // Past the size where names are compared pair by pair.
    std::string text = "{";
    for (int i = 0; i < 100; ++i) {
        text += "\"m" + std::to_string(i % 37) + "\":" + std::to_string(i) + (i < 99 ? "," : "}");
    }
    EXPECT_TRUE(readsAsNlohmann(text));
    Json doc;
    ASSERT_TRUE(sim::readStateText(text, sim::kMaxStateDepth, &doc));
    EXPECT_EQ(doc.size(), 37u);
    EXPECT_EQ(doc.begin().key(), "m0");
    EXPECT_EQ(doc["m0"], 74) << "the last value at the place of the first";
}

// Every cut of a text, as a file cut short at any byte: the reader stops at the end of each the way
// nlohmann does.
TEST(SimStateText, EveryCutReadsAsNlohmannDoes) {
    const std::string text = "\xEF\xBB\xBF{\"a\\u00e9\": [true, false, null, -0, 12345678901234567890, 1.5e-3],\n"
                             "\"s\": \"\xC3\xA9\\ud83d\\ude00\\\"\", \"o\": {\"\": {}, \"x\": []}, \"a\\u00e9\": 18446744073709551616}";
    ASSERT_TRUE(readsAsNlohmann(text));
    for (size_t n = 0; n < text.size(); ++n) {
        EXPECT_TRUE(readsAsNlohmann(text.substr(0, n))) << n << ": " << printable(text.substr(0, n));
    }
}

// Objects and arrays at one place (the elements of one array, the members of one name) that differ
// from the one before in their size or names: a larger one, a smaller one, a repeated name after
// names that all differed, names alike in length and first, middle and last bytes.
TEST(SimStateText, ObjectsOfOnePlaceThatDifferReadAsNlohmannDoes) {
    auto members = [](int count, const std::string& prefix) {
        std::string text = "{";
        for (int i = 0; i < count; ++i) {
            text += (i ? ",\"" : "\"") + prefix + std::to_string(i) + "\":" + std::to_string(i);
        }
        return text + "}";
    };
    const std::string texts[] = {
        "[" + members(3, "m") + "," + members(10, "m") + "," + members(2, "m") + "," + members(40, "m") + "," +
            members(0, "m") + "," + members(3, "m") + "]",
        "[{\"a\":1,\"b\":2},{\"a\":1,\"b\":2},{\"a\":1,\"a\":2},{\"b\":1,\"a\":2},{\"a\":3,\"b\":4,\"a\":5}]",
        "[{\"axbc\":1,\"aybc\":2},{\"axbc\":1,\"aybc\":2},{\"axbc\":1,\"aybc\":2,\"axbc\":3},{\"aybc\":1,\"aybc\":2}]",
        "[[1,2,3],[1],[1,2,3,4,5,6,7,8,9],[],[[1,2],[3]],[[4],[5,6,7]]]",
        "{\"d\":[{\"x\":[1,2]},{\"x\":[1,2,3,4]},{\"x\":[]},{\"x\":{\"y\":1}}],\"d\":[{\"x\":5}]}",
        "[" + members(33, "n").insert(1, "\"n7\":0,") + "," + members(33, "n") + "," + members(33, "n").insert(1, "\"n32\":0,") + "]",
    };
    for (const std::string& text : texts) {
        EXPECT_TRUE(readsAsNlohmann(text)) << text;
    }
}

// The top object, each controller and each fault keep room for members added later, whatever the room
// of the one before: adding them moves none of their values. The objects of any other array keep none.
TEST(SimStateText, TopObjectControllersAndFaultsKeepRoom) {
    const std::string text = R"({"library":{},"controllers":[{"a":1,"b":2,"c":3,"drives":[{"d":1}]},{"drives":[]},)"
                             R"({"a":1,"b":2,"c":3,"e":4,"f":5,"g":6,"drives":[]}],"faults":[{"drives":[]}],)"
                             R"("junk":[{},{"a":1},{}]})";
    Json doc;
    ASSERT_TRUE(sim::readStateText(text, sim::kMaxStateDepth, &doc));
    for (const Json& j : doc["junk"]) {
        const Json::object_t& members = *j.get_ptr<const Json::object_t*>();
        EXPECT_EQ(members.capacity(), members.size()) << j.dump();
    }
    std::vector<Json*> objects{&doc, &doc["faults"][0]};
    for (Json& ctrl : doc["controllers"]) {
        objects.push_back(&ctrl);
    }
    for (Json* obj : objects) {
        SCOPED_TRACE(obj->dump());
        const Json* drives = obj->contains("drives") ? &(*obj)["drives"] : &(*obj)["library"];
        for (int i = 0; i < 16; ++i) {
            (*obj)["added" + std::to_string(i)] = i;
        }
        EXPECT_EQ(obj->contains("drives") ? &(*obj)["drives"] : &(*obj)["library"], drives);
    }
}

TEST(SimStateText, NestingBeyondTheLimitIsRefused) {
    auto nested = [](unsigned depth) {
        std::string open;
        std::string close;
        for (unsigned i = 1; i < depth; ++i) {
            open += i % 2 ? "[" : "{\"k\":";
            close.insert(0, i % 2 ? "]" : "}");
        }
        return "{\"x\":" + open + "1" + close + "}";
    };
    Json doc;
    EXPECT_TRUE(sim::readStateText(nested(sim::kMaxStateDepth), sim::kMaxStateDepth, &doc));
    EXPECT_TRUE(readsAsNlohmann(nested(sim::kMaxStateDepth)));
    EXPECT_FALSE(sim::readStateText(nested(sim::kMaxStateDepth + 1), sim::kMaxStateDepth, &doc));
    EXPECT_FALSE(sim::readStateText(std::string(100000, '['), sim::kMaxStateDepth, &doc));
}

// Texts near a state's: a small machine with every kind of value, cut, grown and changed at random
// places (the same places every run).
TEST(SimStateText, ChangedTextsReadAsNlohmannDoes) {
    const std::string base = R"({"library": {"progressStep": 5, "noControllers": false},
        "controllers": [{"libraryId": 0, "info": {"productName": "VOR \u00e9\"x\"", "adapterOps": "0x10700500",
        "raidDriveLimits": [513, [1, 32], 0], "ratio": -1.25e-3, "big": 18446744073709551615, "neg": -42},
        "drives": [{"deviceId": 8, "state": "Online", "media": null, "ok": true}], "vds": []}],
        "faults": [{"opcode": "0x02020000", "mbox": {"0": 9}, "repeat": -1, "status": 12}]})";
    static const char kAlphabet[] = "{}[]:,\"\\0123456789-+.eEtrufalsn \t\nu\x80\xC3\xA9\xED\xF4";
    const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = base;
        for (uint32_t edits = 1 + next(3); edits > 0; --edits) {
            size_t at = next(uint32_t(text.size()));
            char c = alphabet[next(uint32_t(alphabet.size()))];
            switch (next(3)) {
            case 0:
                text.erase(at, 1);
                break;
            case 1:
                text.insert(at, 1, c);
                break;
            default:
                text[at] = c;
                break;
            }
        }
        Json theirs = Json::parse(text, nullptr, false);
        refused += theirs.is_discarded();
        ASSERT_TRUE(readsAsNlohmann(text)) << printable(text);
    }
    EXPECT_GT(refused, 300) << "the changes make refused texts too";
    EXPECT_LT(refused, 2700) << "and taken ones";
}

TEST(SimStateText, WritesAsNlohmannDoes) {
    std::vector<Json> docs;
    for (const char* t : kTexts) {
        // nlohmann's document: whole numbers beyond 64 bits as its doubles.
        Json doc = Json::parse(t, nullptr, false);
        if (!doc.is_discarded()) {
            docs.push_back(doc);
        }
    }
    docs.push_back(Json::parse(sim::State::defaultMachine()));
    Json odd = Json::object();
    odd["notUtf8"] = std::string("a\xFF\xC3(b\xE2\x82");
    odd["controls"] = std::string("\x01\x1F\x7F\t\"\\/");
    odd["floats"] = {0.1, -2.5e-300, 1e300, 3.0, -0.0, 1e19};
    odd["ints"] = {int64_t(INT64_MIN), int64_t(-1), uint64_t(UINT64_MAX), uint64_t(4294967296u), 0};
    odd["empty"] = {{"o", Json::object()}, {"a", Json::array()}, {"s", ""}};
    odd["\xC3\xA9\"key"] = nullptr;
    docs.push_back(odd);
    // Texts are checked four bytes a step and numbers written two digits a step: every place of an
    // odd byte within the steps, and every count of digits.
    Json steps = Json::array();
    for (const char odd : {'\x01', '\x1F', ' ', '"', '\\', '\x7F', '\x80', '\xFF', '~'}) {
        for (size_t length = 1; length <= 9; ++length) {
            for (size_t at = 0; at < length; ++at) {
                std::string s(length, 'a');
                s[at] = odd;
                steps.push_back(s);
            }
        }
    }
    for (uint64_t p = 1; p != 0 && p <= UINT64_MAX / 10; p *= 10) {
        steps.push_back(p - 1);
        steps.push_back(p);
        steps.push_back(p * 10 - 1);
        steps.push_back(-int64_t(p));
    }
    steps.push_back(uint64_t(UINT64_MAX));
    docs.push_back(steps);
    for (const Json& doc : docs) {
        EXPECT_EQ(sim::writeStateText(doc), doc.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

// The controllers' spans: a controller's text is copied at a write-back only where it is the text
// the writer would give; each of these controllers (but the first two) is written otherwise.
TEST(SimStateText, ControllerCopiedOnlyWhereItsTextIsCompact) {
    const char* const controllers[] = {
        "{\"a\":1,\"b\":[true,null,\"x\"],\"c\":{\"d\":-5,\"e\":\"\xc3\xa9t\xc3\xa9\x7f\"}}",
        R"({"a":123456789012345678901234567890})",
        R"({"a": 1})",
        R"({"a":1.5})",
        R"({"a":1e2})",
        R"({"a":"\u0041"})",
        R"({"a":"\/"})",
        R"({"a":-0})",
        R"({"a":1,"a":2})",
        "[\n]",
    };
    std::string text = R"({"library":{}, "controllers" : [)";
    for (const char* c : controllers) {
        text += c;
        text += c == controllers[0] ? ", " : ",";
    }
    text.back() = ']';
    text += "}\n";
    Json doc;
    std::vector<sim::ControllerSpan> spans;
    ASSERT_TRUE(sim::readStateText(text, sim::kMaxStateDepth, &doc, &spans));
    ASSERT_EQ(spans.size(), std::size(controllers));
    for (size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(controllers[i]);
        EXPECT_EQ(text.substr(spans[i].offset, spans[i].size), controllers[i]);
        EXPECT_EQ(spans[i].compact, i <= 1);
    }
    std::vector<sim::ControllerSpan> written;
    const std::string out = sim::writeStateText(doc, text, spans, &written);
    EXPECT_EQ(out, sim::writeStateText(doc));
    ASSERT_EQ(written.size(), spans.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(out.substr(written[i].offset, written[i].size), sim::writeStateText(doc["controllers"][i]));
        EXPECT_TRUE(written[i].compact);
    }
}

// A kept controller is copied from the old text as it stands, the others are written from the document.
TEST(SimStateText, KeptControllersAreCopiedTheOthersWritten) {
    const std::string old = R"({"controllers":[{"n":1},{"n":2}],"faults":[]})";
    Json doc;
    std::vector<sim::ControllerSpan> spans;
    ASSERT_TRUE(sim::readStateText(old, sim::kMaxStateDepth, &doc, &spans));
    ASSERT_EQ(spans.size(), 2u);
    doc["controllers"][0]["n"] = 10;
    doc["controllers"][1]["n"] = 20;
    doc["faults"].push_back(1);
    spans[1].compact = false;
    std::vector<sim::ControllerSpan> written;
    EXPECT_EQ(sim::writeStateText(doc, old, spans, &written),
              R"({"controllers":[{"n":1},{"n":20}],"faults":[1]})");
    // No spans for a text without controllers; a controller beyond the spans is written.
    doc["controllers"].push_back({{"n", 3}});
    EXPECT_EQ(sim::writeStateText(doc, old, spans, &written),
              R"({"controllers":[{"n":1},{"n":20},{"n":3}],"faults":[1]})");
    EXPECT_EQ(written.size(), 3u);
    EXPECT_TRUE(sim::readStateText(R"({"controllers":5,"x":[[1]]})", sim::kMaxStateDepth, &doc, &spans));
    EXPECT_TRUE(spans.empty());
}

// A written controller's members are copied from its last write where they are unchanged: each change
// below, however small, is written, and so is the member changed again right after.
TEST(SimStateText, ChangedMembersOfAWrittenControllerAreWrittenAnew) {
    Json doc = Json::parse(R"({"controllers":[{"libraryId":0,"drives":[{"id":1,"size":5,"f":0.0,"s":"ab"}],
                              "vds":{"v":[1,2]},"n":7}],"faults":[]})");
    Json& drive = doc["controllers"][0]["drives"][0];
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { drive["size"] = 5.0; },
        [&] { drive["size"] = int64_t(5); },
        [&] { drive["size"] = uint64_t(5); },
        [&] { drive["f"] = -0.0; },
        [&] { drive["s"] = "ac"; },
        [&] { drive["s"] = "ac\n"; },
        [&] { drive.erase("s"); },
        [&] { drive["s"] = "ab"; },
        [&] { doc["controllers"][0]["vds"]["v"].push_back(3); },
        [&] { doc["controllers"][0]["vds"]["v"][2] = false; },
        [&] { doc["controllers"][0]["vds"]["w"] = Json::array(); },
        [&] { doc["controllers"][0]["n"] = 8; },
        [&] { doc["controllers"][0]["drives"].push_back(Json::object()); },
        [&] { doc["controllers"][0].erase("drives"); },
        [&] { doc["controllers"][0]["drives"] = Json::object(); },
    };
    std::vector<sim::ControllerSpan> written;
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        // Written three times: changed, and as it stands until the controller's members are kept again,
        // so that the next change meets kept members.
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(sim::writeStateText(doc, std::string(), {}, &written),
                      doc.dump(-1, ' ', false, Json::error_handler_t::replace))
                << "change " << i << ", round " << round;
        }
    }
}

} // namespace

namespace {

// A text of about size bytes: a machine of one controller with one array of the value over and over,
// in the controller or beside it.
std::string filledWith(const std::string& value, bool inController, size_t size) {
    const std::string head = inController ? R"({"controllers":[{"libraryId":0,"junk":[)"
                                          : R"({"controllers":[{"libraryId":0}],"junk":[)";
    const std::string tail = inController ? "]}]}" : "]}";
    const size_t room = size - head.size() - tail.size() + 1;
    std::string values;
    values.reserve(room);
    values = value + ",";
    // Doubled, then cut to whole values.
    while (values.size() < room) {
        values.append(values, 0, std::min(values.size(), room - values.size()));
    }
    values.resize(room / (value.size() + 1) * (value.size() + 1));
    values.pop_back();
    return head + values + tail;
}

const char* const kCheapTexts[] = {"{}", "[]", "0", R"({"a":0})"};

} // namespace

// A text within the size limit whose document would take more of the heap than a state may is refused
// as it is read, telling why, and the document is left as it was; a text of the same values that fits
// is taken.
TEST(SimStateText, TextsThatWouldTakeTooMuchOfTheHeapAreRefused) {
    for (const char* value : kCheapTexts) {
        for (bool inController : {false, true}) {
            SCOPED_TRACE(std::string(value) + (inController ? " in a controller" : " beside the controllers"));
            Json doc = {{"kept", 1}};
            bool tooCostly = false;
            EXPECT_FALSE(sim::readStateText(filledWith(value, inController, sim::kMaxStateBytes), sim::kMaxStateDepth,
                                            &doc, nullptr, &tooCostly));
            EXPECT_TRUE(tooCostly);
            EXPECT_EQ(doc, Json({{"kept", 1}}));

            EXPECT_TRUE(sim::readStateText(filledWith(value, inController, 1u << 20), sim::kMaxStateDepth, &doc,
                                           nullptr, &tooCostly));
            EXPECT_FALSE(tooCostly);
        }
    }
    bool tooCostly = true;
    Json doc;
    EXPECT_FALSE(sim::readStateText("{\"a\":", sim::kMaxStateDepth, &doc, nullptr, &tooCostly));
    EXPECT_FALSE(tooCostly) << "a text refused for its grammar";
}

// The heap a document takes, as malloc counts it, is within what the reader lets through: the largest
// text of each kind of value that is taken takes no more than kMaxStateCost. Each kind is refused for
// its heap within the size limit, so that the size limit stops none of them first.
TEST(SimStateText, TheLargestDocumentTakenTakesNoMoreThanTheCost) {
    if (testsupport::sanitized()) {
        GTEST_SKIP() << "the sanitizer runtime counts the heap its own way";
    }
    const std::string values[] = {
        "{}", "0", R"({"a":0})", R"("")", R"("sixteen letters!")", R"({"sixteen letters!":0})",
        "99999999999999999999", "[[[]]]",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        bool tooCostly = false;
        {
            Json doc;
            ASSERT_FALSE(sim::readStateText(filledWith(value, false, sim::kMaxStateBytes), sim::kMaxStateDepth, &doc,
                                            nullptr, &tooCostly));
            ASSERT_TRUE(tooCostly) << "refused for its heap within the size limit";
        }
        // The largest size taken, to within 2 %.
        size_t taken = 0;
        size_t refused = sim::kMaxStateBytes;
        while (refused - taken > refused / 50) {
            const size_t size = taken + (refused - taken) / 2;
            Json doc;
            (sim::readStateText(filledWith(value, false, size), sim::kMaxStateDepth, &doc) ? taken : refused) = size;
        }
        ASSERT_GT(taken, 0u);
        EXPECT_LT(refused, sim::kMaxStateBytes) << "a text within the size limit refused for its heap";
        const std::string text = filledWith(value, false, taken);
        const struct mallinfo2 before = mallinfo2();
        Json doc;
        ASSERT_TRUE(sim::readStateText(text, sim::kMaxStateDepth, &doc));
        const struct mallinfo2 after = mallinfo2();
        const size_t heap = (after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd);
        EXPECT_LE(heap, sim::kMaxStateCost) << "a text of " << taken << " bytes";
        EXPECT_GT(heap, sim::kMaxStateCost / 4) << "a text of " << taken << " bytes";
        sim::dropDocument(&doc);
    }
}

namespace {

// A document of a million values, then every byte of the address space taken: tearing the document
// down must not ask for more.
[[noreturn]] void tearDownWithTheHeapFull(bool dropped) {
    Json doc;
    if (!sim::readStateText(filledWith("[0]", false, 4u << 20), sim::kMaxStateDepth, &doc)) {
        std::_Exit(3);
    }
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (!statm || std::fscanf(statm, "%lu", &pages) != 1) {
        std::_Exit(4);
    }
    std::fclose(statm);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
    setrlimit(RLIMIT_AS, &limit);
    while (std::malloc(64) != nullptr) {
    }
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::_Exit(5);
    }
    if (dropped) {
        sim::dropDocument(&doc);
    } else {
        doc = Json();
    }
    std::_Exit(0);
}

} // namespace

TEST(SimStateText, ADocumentIsTornDownWithoutTheHeap) {
    if (testsupport::sanitized()) {
        GTEST_SKIP() << "the sanitizer runtime needs more address space than a limit leaves";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(tearDownWithTheHeapFull(true), testing::ExitedWithCode(0), "");
    // What the limit does to nlohmann's own teardown, which lists a value's children on the heap first.
    EXPECT_EXIT(tearDownWithTheHeapFull(false), [](int status) { return status != 0; }, "");
}

namespace {

// The heap a block takes, by malloc's own count.
size_t blockHeap(const void* block) {
    return block ? malloc_usable_size(const_cast<void*>(block)) + sizeof(size_t) : 0;
}

size_t textHeap(const std::string& s) {
    const char* at = s.data();
    const bool inside = at >= reinterpret_cast<const char*>(&s) && at < reinterpret_cast<const char*>(&s + 1);
    return inside ? 0 : blockHeap(at);
}

// What the blocks of a document take of the heap, each by malloc's own count.
size_t documentHeap(const Json& v) {
    size_t heap = 0;
    if (const Json::object_t* obj = v.get_ptr<const Json::object_t*>()) {
        heap = blockHeap(obj) + (obj->capacity() ? blockHeap(obj->data()) : 0);
        for (const auto& m : *obj) {
            heap += textHeap(m.first) + documentHeap(m.second);
        }
    } else if (const Json::array_t* arr = v.get_ptr<const Json::array_t*>()) {
        heap = blockHeap(arr) + (arr->capacity() ? blockHeap(arr->data()) : 0);
        for (const Json& e : *arr) {
            heap += documentHeap(e);
        }
    } else if (const Json::string_t* text = v.get_ptr<const Json::string_t*>()) {
        heap = blockHeap(text) + textHeap(*text);
    } else if (const Json::binary_t* bytes = v.get_ptr<const Json::binary_t*>()) {
        heap = blockHeap(bytes) + (bytes->capacity() ? blockHeap(bytes->data()) : 0);
    }
    return heap;
}

using testsupport::repeated;

// A machine of one controller beside a member of count arrays of 1000 values each, and after it the
// member text of after. The arrays after the first are each given their size at once: what the
// document takes grows by one array a step, and none of its blocks is moved.
std::string arraysOf(const std::string& value, size_t count, const std::string& after = "") {
    const std::string inner = "[" + value + repeated("," + value, 999) + "]";
    std::string text = R"({"controllers":[{"libraryId":0}],"junk":[)";
    text.reserve(text.size() + count * (inner.size() + 1) + after.size() + 4);
    for (size_t i = 0; i < count; ++i) {
        if (i) {
            text += ',';
        }
        text += inner;
    }
    text += ']';
    if (!after.empty()) {
        text += ',' + after;
    }
    return text + "}";
}

bool taken(const std::string& text, bool* tooCostly = nullptr) {
    Json doc;
    bool costly = false;
    const bool read = sim::readStateText(text, sim::kMaxStateDepth, &doc, nullptr, &costly);
    sim::dropDocument(&doc);
    if (tooCostly) {
        *tooCostly = costly;
    }
    return read;
}

// The largest count that passes, where every count from 0 to it passes and none beyond: searched from a
// guess, which most often is right to within a step or two.
size_t largestPassing(const std::function<bool(size_t)>& passes, size_t guess) {
    size_t lo = 0; // passes
    size_t hi = 0; // fails
    size_t step = 1;
    if (passes(std::max<size_t>(guess, 1))) {
        lo = std::max<size_t>(guess, 1);
        while (passes(lo + step)) {
            lo += step;
            step *= 2;
        }
        hi = lo + step;
    } else {
        hi = std::max<size_t>(guess, 1);
        while (hi > step && !passes(hi - step)) {
            hi -= step;
            step *= 2;
        }
        lo = hi > step ? hi - step : 0;
    }
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        (passes(mid) ? lo : hi) = mid;
    }
    return lo;
}

} // namespace

// The reader counts a block as malloc takes it in this build: the same below malloc's mapping
// threshold; past it, where a block may be mapped or come from the heap, no less and at most a page more.
TEST(SimStateText, TheHeapOfABlockIsMallocs) {
    if (testsupport::sanitized()) {
        GTEST_SKIP() << "the sanitizer runtime has an allocator of its own";
    }
    std::vector<size_t> sizes;
    for (size_t n = 1; n <= 4096; ++n) {
        sizes.push_back(n);
    }
    for (size_t n : {size_t(65535), size_t(131052), size_t(131053), size_t(131072), size_t(200000),
                     size_t(1) << 20, (size_t(12) << 20) + 1}) {
        sizes.push_back(n);
    }
    for (size_t n : sizes) {
        void* block = std::malloc(n);
        ASSERT_NE(block, nullptr);
        const size_t heap = blockHeap(block);
        std::free(block);
        if (n <= 65535) {
            EXPECT_EQ(sim::heapBlock(n), heap) << n << " bytes";
        } else {
            EXPECT_GE(sim::heapBlock(n), heap) << n << " bytes";
            EXPECT_LE(sim::heapBlock(n), heap + 4096) << n << " bytes";
        }
    }
    EXPECT_EQ(sim::heapBlock(0), 0u) << "an empty vector takes no block";
}

// What the reader counts is what the document takes: a document of arrays of one kind of value, none of
// its blocks moved, is taken up to the cost and refused past it, and where it is taken its blocks take
// within one percent of the cost by malloc's own count. The cost is what a document may take of the
// 256 MiB a run may: a quarter.
TEST(SimStateText, TheCountIsWhatMallocTakes) {
    if (testsupport::sanitized()) {
        GTEST_SKIP() << "the sanitizer runtime counts the heap its own way";
    }
    constexpr size_t kQuarterOfARun = size_t(64) << 20;
    const std::string values[] = {
        R"("")", "0", "{}", R"({"a":0})", R"(["sixteen letters!"])", R"({"sixteen letters!":0})",
        "[99999999999999999999]",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        Json doc;
        ASSERT_TRUE(sim::readStateText(arraysOf(value, 1), sim::kMaxStateDepth, &doc));
        const size_t one = documentHeap(doc);
        ASSERT_TRUE(sim::readStateText(arraysOf(value, 2), sim::kMaxStateDepth, &doc));
        const size_t each = documentHeap(doc) - one;
        const size_t count = largestPassing([&](size_t n) { return taken(arraysOf(value, n)); },
                                            (sim::kMaxStateCost - one) / each + 1);
        const std::string past = arraysOf(value, count + 1);
        bool tooCostly = false;
        EXPECT_FALSE(taken(past, &tooCostly));
        EXPECT_TRUE(tooCostly);
        EXPECT_LE(past.size(), sim::kMaxStateBytes) << "refused for its heap within the size limit";
        ASSERT_TRUE(sim::readStateText(arraysOf(value, count), sim::kMaxStateDepth, &doc));
        const size_t heap = documentHeap(doc);
        EXPECT_LE(heap, sim::kMaxStateCost) << count << " arrays";
        EXPECT_GE(heap, sim::kMaxStateCost - sim::kMaxStateCost / 100) << count << " arrays";
        EXPECT_LE(heap, kQuarterOfARun) << count << " arrays";
        sim::dropDocument(&doc);
    }
}

// What the read holds beside the document is counted with it: of two texts whose documents take the same
// heap, the one whose read holds more beside it is refused where the other is taken. Both come after
// arrays of zeros that bring the document near the cost.
TEST(SimStateText, WhatTheReadHoldsBesideTheDocumentIsCounted) {
    // Objects of one place, each of the names of the one before or each of other names than it: the
    // reader keeps the names of those that differ.
    const auto objects = [](bool alternate) {
        std::string text = "[";
        for (int i = 0; i < 200000; ++i) {
            text += i ? "," : "";
            text += alternate && i % 2 ? R"({"b":0,"a":0})" : R"({"a":0,"b":0})";
        }
        return text + "]";
    };
    // Objects nested 250 deep, each of 2047 members and the next object: the reader holds the names of
    // every open object, all of them when each nests the next as its last member.
    const auto nested = [](bool last) {
        std::string names = R"("a0":0)";
        for (int i = 1; i < 2047; ++i) {
            names += ",\"a" + std::to_string(i) + "\":0";
        }
        return last ? repeated("{" + names + ",\"n\":", 250) + "0" + repeated("}", 250)
                    : repeated("{\"n\":", 250) + "0" + repeated("," + names + "}", 250);
    };
    struct Pair {
        const char* what;
        std::string plain;
        std::string held;
    };
    const Pair pairs[] = {
        {"the names of objects that differ from the one before", objects(false), objects(true)},
        {"the names of the open objects", nested(false), nested(true)},
        {"a text with escapes, copied as it is read", "\"" + std::string(1 << 20, 'a') + "\"",
         "\"" + repeated("\\n", 1 << 20) + "\""},
        {"a number of a long fraction, copied as it is read", "1.5", "1." + std::string(1 << 20, '5')},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        const auto text = [&](size_t n, const std::string& member) { return arraysOf("0", n, "\"x\":" + member); };
        Json doc;
        ASSERT_TRUE(sim::readStateText(text(1, p.plain), sim::kMaxStateDepth, &doc));
        const size_t one = documentHeap(doc);
        ASSERT_TRUE(sim::readStateText(text(2, p.plain), sim::kMaxStateDepth, &doc));
        const size_t each = documentHeap(doc) - one;
        ASSERT_TRUE(sim::readStateText(text(1, p.held), sim::kMaxStateDepth, &doc));
        EXPECT_EQ(documentHeap(doc), one) << "the two documents take the same heap";
        sim::dropDocument(&doc);
        const size_t count = largestPassing([&](size_t n) { return taken(text(n, p.plain)); },
                                            (sim::kMaxStateCost - one) / each + 1);
        ASSERT_GT(count, 0u);
        bool tooCostly = false;
        EXPECT_FALSE(taken(text(count, p.held), &tooCostly)) << count << " arrays";
        EXPECT_TRUE(tooCostly);
    }
}

// An array or object is first given the room the last one of its place took, but no more than the rest
// of the text can fill: a small one at the end of the text, after large ones, takes no more than its own.
TEST(SimStateText, TheFirstRoomIsNoMoreThanTheRestOfTheTextCanFill) {
    const std::string zeros = "[" + repeated("0,", (1 << 21) - 1) + "0]";
    std::string members = "{";
    for (int i = 0; i < 1 << 19; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%s\"%x\":0", i ? "," : "", unsigned(i));
        members += name;
    }
    members += "}";
    const std::string texts[] = {
        R"({"controllers":[{"libraryId":0}],"junk":[)" + zeros + "," + zeros + ",[0]]}",
        R"({"controllers":[{"libraryId":0}],"junk":[)" + members + "," + members + "," + members + R"(,{"a":0}]})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(text.size() - 12));
        ASSERT_LE(text.size(), sim::kMaxStateBytes);
        bool tooCostly = true;
        EXPECT_TRUE(taken(text, &tooCostly));
        EXPECT_FALSE(tooCostly);
    }
}

// Each controller is charged what the state keeps for it beside the document (its span, place, revision
// and id): a list of faults makes the same objects as a list of controllers, and a nine-tenths of the
// largest count of faults taken is refused as controllers; at the largest count of controllers a state
// takes, what the state holds but its text is within the cost.
TEST(SimStateText, EachControllerIsChargedWhatTheStateKeepsForIt) {
    const auto listOf = [](const char* member, size_t n) {
        return std::string("{\"controllers\":[{}],\"") + member + "\":[" + repeated("{},", n - 1) + "{}]}";
    };
    {
        Json faults;
        Json controllers;
        ASSERT_TRUE(sim::readStateText(listOf("faults", 1000), sim::kMaxStateDepth, &faults));
        ASSERT_TRUE(sim::readStateText(R"({"controllers":[)" + repeated("{},", 999) + R"({}],"faults":[{}]})",
                                       sim::kMaxStateDepth, &controllers));
        if (!testsupport::sanitized()) {
            EXPECT_EQ(documentHeap(faults), documentHeap(controllers)) << "the two documents take the same heap";
        }
        sim::dropDocument(&faults);
        sim::dropDocument(&controllers);
    }
    const size_t faults =
        largestPassing([&](size_t n) { return taken(listOf("faults", n)); }, sim::kMaxStateCost / 640);
    ASSERT_GT(faults, 10u);
    const size_t fewer = faults - faults / 10;
    bool tooCostly = false;
    EXPECT_FALSE(taken(R"({"controllers":[)" + repeated("{},", fewer - 1) + R"({}],"faults":[{}]})", &tooCostly))
        << fewer << " controllers";
    EXPECT_TRUE(tooCostly);

    if (testsupport::sanitized()) {
        return; // the sanitizer runtime counts the heap its own way
    }
    testsupport::SimMachine machine{testsupport::SimMachine::Blank{}};
    const auto controllers = [](size_t n) { return "{\"controllers\":[" + repeated("{},", n - 1) + "{}]}"; };
    wire::CtrlListBlock list;
    const auto listed = [&](const std::string& text) {
        machine.writeText(text);
        return machine.listControllers(&list) == 0;
    };
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const size_t count =
        largestPassing([&](size_t n) { return listed(controllers(n)); }, sim::kMaxStateCost / 800);
    ASSERT_GT(count, 1u);
    const std::string text = controllers(count);
    ASSERT_TRUE(listed(controllers(1)));
    const size_t before = heap();
    ASSERT_TRUE(listed(text));
    const size_t held = heap() - before - sim::heapBlock(text.size() + 1);
    EXPECT_LE(held, sim::kMaxStateCost) << count << " controllers";
    ASSERT_TRUE(listed(controllers(1)));
}

namespace {

// The address space the process takes.
size_t addressSpace() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (!statm || std::fscanf(statm, "%lu", &pages) != 1) {
        std::_Exit(4);
    }
    std::fclose(statm);
    return size_t(pages) * size_t(sysconf(_SC_PAGESIZE));
}

// A state read under an address space of what the process takes and more, after another read without
// a limit; the controller list's answer and the trace's STATE mark.
struct LimitedRead {
    const char* what;
    std::string before;
    std::string text;
    size_t more;
    int status;
    const char* mark;
};

// Exits 0 when the controller list answers as the case says under the limit.
[[noreturn]] void listUnderTheLimit(const LimitedRead& c) {
    int code = 0;
    {
        testsupport::SimMachine machine{testsupport::SimMachine::Blank{}};
        wire::CtrlListBlock list;
        machine.writeText(c.before);
        if (machine.listControllers(&list) != 0) {
            std::_Exit(3);
        }
        machine.writeText(c.text);
        struct rlimit unlimited;
        getrlimit(RLIMIT_AS, &unlimited);
        struct rlimit limit = unlimited;
        limit.rlim_cur = rlim_t(addressSpace() + c.more);
        setrlimit(RLIMIT_AS, &limit);
        const int status = machine.listControllers(&list);
        setrlimit(RLIMIT_AS, &unlimited);
        const std::string trace = machine.lastTrace() + " ";
        const size_t at = trace.find(" STATE=");
        const std::string mark = at == std::string::npos ? "" : trace.substr(at + 1, trace.find(' ', at + 1) - at - 1);
        if (status != c.status || mark != c.mark) {
            std::fprintf(stderr, "status 0x%X, trace %s\n", unsigned(status), trace.c_str());
            code = 1;
        }
    }
    std::_Exit(code);
}

} // namespace

// A state read where the address space runs out before the count does: refused as too costly, and a
// document torn down (the one read before, a text that is no object, a repeated member's dropped value)
// goes before the next is read and takes nothing from the heap.
TEST(SimStateText, ReadsWhereTheAddressSpaceRunsOut) {
    if (testsupport::sanitized()) {
        GTEST_SKIP() << "the sanitizer runtime needs more address space than a limit leaves";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An array of 2^21 zeros: its block of 24 MiB, and half of that while it grew.
    const std::string zeros = "[" + repeated("0,", (1 << 21) - 1) + "0]";
    const size_t block = size_t(24) << 20;
    const size_t text = zeros.size();
    const std::string machine = R"({"controllers":[{"libraryId":0}]})";
    const std::string withZeros = R"({"controllers":[{"libraryId":0}],"junk":)" + zeros + "}";
    std::string otherZeros = withZeros;
    otherZeros[otherZeros.size() - 3] = '1';
    const LimitedRead cases[] = {
        {"a document the address space cannot hold", machine, withZeros, text + block,
         sim::kLibStatusStateUnreadable, "STATE=unreadable-memory"},
        {"a document read after another", withZeros, otherZeros, block, 0, ""},
        {"a text that reads but is no object", machine, zeros, text + block * 7 / 4, sim::kLibStatusStateUnreadable,
         "STATE=unreadable"},
        {"a member repeated", machine, withZeros.substr(0, withZeros.size() - 1) + R"(,"junk":0})",
         text + block * 7 / 4, 0, ""},
    };
    ASSERT_TRUE(taken(withZeros)) << "its document is within the cost";
    for (const LimitedRead& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(listUnderTheLimit(c), testing::ExitedWithCode(0), "");
    }
}
