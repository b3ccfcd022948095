#include <gtest/gtest.h>

#include "core/json/ShortText.h"
#include "core/json/JsonTestSupport.h"

using namespace json;

namespace {

std::vector<std::string> namesOf(const Object& object) {
    std::vector<std::string> names;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        names.push_back(it->name);
    }
    return names;
}

std::string stringOf(const UnknownElement& element) {
    UnknownElement::ConstCastVisitor_T<String> cast;
    element.Accept(cast);
    return cast.element ? cast.element->Value() : "<not a string>";
}

UnknownElement::const_toStringVisitor shortOf(const UnknownElement& element) {
    UnknownElement::const_toStringVisitor visitor;
    element.Accept(visitor);
    return visitor;
}

} // namespace

TEST(JsonObject, AssigningTwiceReplacesTheValue) {
    Object object;
    object["Status"] = "Success";
    object["Status"] = "Failure";
    EXPECT_EQ(namesOf(object), std::vector<std::string>{"Status"});
    EXPECT_EQ(stringOf(object.Find("Status")->element), "Failure");
}

TEST(JsonObject, InsertingADuplicateIsRefusedWithALine) {
    Object object;
    object["Status"] = "Success";
    testing::internal::CaptureStdout();
    Object::iterator at = object.Insert(Object::Member("Status", "Failure"), object.End());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nObject member already exists\n");
    EXPECT_TRUE(at == object.Find("Status"));
    EXPECT_EQ(stringOf(object.Find("Status")->element), "Success");
    EXPECT_EQ(namesOf(object).size(), 1u);
}

TEST(JsonObject, LegacyMessageRepeatsInOrderAndNamesAreCaseSensitive) {
    Object object;
    object["Legacy Message"] = "one";
    object["Size"] = 1;
    object["Legacy Message"] = "two";
    object["size"] = 2;
    object["Legacy Message"] = "three";
    EXPECT_EQ(namesOf(object), (std::vector<std::string>{"Legacy Message", "Size", "Legacy Message", "size",
                                                         "Legacy Message"}));
    std::vector<std::string> texts;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        if (it->name == "Legacy Message") {
            texts.push_back(stringOf(it->element));
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(JsonObject, CopiesAreDeepAndInsertionKeepsPositions) {
    Object inner;
    inner["A"] = 1;
    Object outer;
    outer["Inner"] = inner;
    inner["B"] = 2; // the document holds its own copy
    Object copy = outer;
    outer.Clear();
    EXPECT_TRUE(outer.Empty());
    Object& stored = copy["Inner"];
    EXPECT_EQ(namesOf(stored), std::vector<std::string>{"A"});

    Object ordered;
    ordered["First"] = 1;
    ordered["Third"] = 3;
    Object::iterator second = ordered.Insert(Object::Member("Second", 2), ordered.Find("First"));
    EXPECT_EQ(second->name, "Second");
    EXPECT_EQ(namesOf(ordered), (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST(JsonArray, IndexingGrowsWithNulls) {
    Array array;
    array[2] = "x";
    EXPECT_EQ(array.Size(), 3u);
    EXPECT_TRUE(*array.Begin() == UnknownElement());
    EXPECT_EQ(stringOf(array[2]), "x");
}

TEST(JsonElement, ConversionsReplaceOtherKinds) {
    UnknownElement element = 5;
    Object& object = element;
    EXPECT_TRUE(object.Empty());
    object["A"] = 1;
    EXPECT_EQ(namesOf(element), std::vector<std::string>{"A"});

    UnknownElement number = 2.5;
    String& text = number;
    EXPECT_EQ(text.Value(), "");
}

TEST(JsonElement, EqualityComparesKindAndValueOnly) {
    EXPECT_TRUE(UnknownElement(Integer(4096, true)) == UnknownElement(4096));
    EXPECT_TRUE(UnknownElement(String("a", true)) == UnknownElement("a"));
    EXPECT_FALSE(UnknownElement("1") == UnknownElement(1));
    EXPECT_FALSE(UnknownElement(1) == UnknownElement(1.0));
    EXPECT_TRUE(UnknownElement() == UnknownElement(Null()));
    Object a, b;
    a["x"] = 1;
    EXPECT_TRUE(UnknownElement(a) == UnknownElement(b));
    EXPECT_TRUE(UnknownElement(Array()) == UnknownElement(jsontest::arrayOf({1, 2})));
    UnknownElement self = "same";
    self = self;
    EXPECT_EQ(stringOf(self), "same");
}

TEST(JsonShortText, TextAndKindPerKind) {
    struct Case {
        UnknownElement value;
        const char* text;
        u32 kind;
    };
    const Case cases[] = {
        {Integer(-5), "1005", 2},
        {Integer(-5, true), "0x3ED", 2},
        {Integer(-1), "1001", 2},
        {Integer(4096, true), "0x1000", 2},
        {Integer(long(-2147483647 - 1)), "2147484648", 2},
        {Number(2.5), "2.50", 2},
        {"text", "text", 1},
        {Object(), "<Object>", 1},
        {Array(), "<Array>", 1},
        {Null(), "<Null>", 1},
    };
    for (const Case& c : cases) {
        UnknownElement::const_toStringVisitor shown = shortOf(c.value);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.kind, c.kind) << c.text;
    }
}
