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
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim_state.h"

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

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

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
// text of each kind of value that is taken takes no more than kMaxStateCost.
TEST(SimStateText, TheLargestDocumentTakenTakesNoMoreThanTheCost) {
    if (sanitized()) {
        GTEST_SKIP() << "the sanitizer runtime counts the heap its own way";
    }
    const std::string values[] = {
        "{}", "0", R"({"a":0})", R"("a text of twenty-four..")", R"({"a member name of twenty-four":0})",
        "123456789012345678901234567890", "[[[]]]",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        // The largest size taken, to within 2 %.
        size_t taken = 0;
        size_t refused = sim::kMaxStateBytes;
        while (refused - taken > refused / 50) {
            const size_t size = taken + (refused - taken) / 2;
            Json doc;
            (sim::readStateText(filledWith(value, false, size), sim::kMaxStateDepth, &doc) ? taken : refused) = size;
        }
        ASSERT_GT(taken, 0u);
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
    if (sanitized()) {
        GTEST_SKIP() << "the sanitizer runtime needs more address space than a limit leaves";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(tearDownWithTheHeapFull(true), testing::ExitedWithCode(0), "");
    // What the limit does to nlohmann's own teardown, which lists a value's children on the heap first.
    EXPECT_EXIT(tearDownWithTheHeapFull(false), [](int status) { return status != 0; }, "");
}
