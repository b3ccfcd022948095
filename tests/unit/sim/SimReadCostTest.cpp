// What the reader takes of the heap at its peak, against the bound the writer judges a text by
// (mostReadCost): texts of the shapes that cost the most for their bytes, and random ones.
#include <algorithm>
#include <cstdint>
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

// The objects that keep room to grow, as the writer counts them: the top object and the elements of
// its "controllers" and "faults" arrays.
uint64_t growingOf(const std::string& text) {
    Json doc;
    if (!sim::readStateText(text, sim::kMaxStateDepth, &doc, nullptr, nullptr, ~size_t(0) / 2) ||
        !doc.is_object()) {
        sim::dropDocument(&doc);
        return 0;
    }
    uint64_t growing = 1;
    for (const char* list : {"controllers", "faults"}) {
        auto found = doc.find(list);
        growing += found != doc.end() && found->is_array() ? found->size() : 0;
    }
    sim::dropDocument(&doc);
    return growing;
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

} // namespace
