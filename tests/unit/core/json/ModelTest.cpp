// The JSON element model.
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

// A shared container moved into a document is left empty and takes the next command's members.
TEST(JsonObject, MovesTakeTheMembersAndLeaveAnEmptyReusableSource) {
    Object shared;
    shared["Model"] = "X";
    shared["Rows"] = jsontest::arrayOf({1, 2});
    Object expected = shared;
    Object document;
    document["Response Data"] = std::move(shared);
    EXPECT_TRUE(shared.Empty());
    shared["Next"] = 1;
    EXPECT_EQ(namesOf(shared), std::vector<std::string>{"Next"});
    Object& stored = document["Response Data"];
    EXPECT_EQ(namesOf(stored), namesOf(expected));

    Array rows;
    for (int i = 0; i < 3; ++i) {
        Object row;
        row["Row"] = i;
        rows.Insert(std::move(row));
    }
    Array taken(std::move(rows));
    EXPECT_TRUE(rows.Empty());
    ASSERT_EQ(taken.Size(), 3u);
    Object& last = taken[2];
    EXPECT_TRUE(last.Find("Row")->element == UnknownElement(2));

    // A moved member is refused like a copied one when the name exists.
    testing::internal::CaptureStdout();
    Object::iterator kept = stored.Insert(Object::Member("Model", UnknownElement("Y")), stored.End());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(stringOf(kept->element), "X");
    EXPECT_EQ(namesOf(stored), namesOf(expected));
    // Before another member it is placed like a copy.
    Object::iterator placed = stored.Insert(Object::Member("First", UnknownElement(0)), stored.Begin());
    EXPECT_EQ(placed->name, "First");
    EXPECT_EQ(namesOf(stored), (std::vector<std::string>{"Model", "First", "Rows"}));
}

// Members of dropped objects are reused by later ones: each new object reads only its own members, and
// the end reads as an empty member.
TEST(JsonObject, ReusedMembersStartEmpty) {
    for (int round = 0; round < 3; ++round) {
        Object row;
        for (int i = 0; i <= round; ++i) {
            row["Cell" + std::to_string(i)] = i + 10 * round;
        }
        std::vector<std::string> expected;
        for (int i = 0; i <= round; ++i) {
            expected.push_back("Cell" + std::to_string(i));
        }
        EXPECT_EQ(namesOf(row), expected) << round;
        EXPECT_TRUE(row.Find("Cell0")->element == UnknownElement(10 * round)) << round;
        EXPECT_TRUE(row.End()->name.empty());
        EXPECT_TRUE(row.End()->element == UnknownElement());
    }
}

// Look-ups after every kind of change, in small objects (searched in order) and large ones (indexed).
TEST(JsonObject, FindSeesEveryMemberWhateverTheSize) {
    for (int size : {3, 30, 31, 40}) {
        SCOPED_TRACE(size);
        Object object;
        object["Legacy Message"] = "first";
        for (int i = 0; i < size; ++i) {
            object["M" + std::to_string(i)] = i;
        }
        object["Legacy Message"] = "second";
        for (int i = 0; i < size; ++i) {
            ASSERT_TRUE(object.Find("M" + std::to_string(i)) != object.End()) << i;
            EXPECT_TRUE(object.Find("M" + std::to_string(i))->element == UnknownElement(i));
        }
        EXPECT_TRUE(object.Find("M" + std::to_string(size)) == object.End());
        EXPECT_EQ(stringOf(object.Find("Legacy Message")->element), "first");

        // Added before a member, then refused as a duplicate.
        Object::iterator middle = object.Insert(Object::Member("Middle", "m"), object.Find("M1"));
        EXPECT_TRUE(object.Find("Middle") == middle);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(object.Insert(Object::Member("Middle", "again"), object.End()) == middle);
        EXPECT_TRUE(object.Insert(Object::Member("M2", UnknownElement(7)), object.End()) == object.Find("M2"));
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(object.Find("M2")->element == UnknownElement(2));

        // A copy finds its own members; the original is untouched by changes to it.
        Object copy = object;
        copy["Copied"] = 1;
        copy["M0"] = 100;
        EXPECT_TRUE(object.Find("Copied") == object.End());
        EXPECT_TRUE(object.Find("M0")->element == UnknownElement(0));
        EXPECT_TRUE(copy.Find("M0")->element == UnknownElement(100));

        // A moved object keeps its look-ups; the emptied source starts anew.
        Object moved = std::move(copy);
        EXPECT_TRUE(moved.Find("Copied") != moved.End());
        EXPECT_TRUE(copy.Find("Copied") == copy.End());
        copy["Copied"] = 2;
        EXPECT_TRUE(copy.Find("Copied")->element == UnknownElement(2));
        Object assigned;
        assigned = std::move(moved);
        EXPECT_TRUE(assigned.Find("Middle") != assigned.End());
        EXPECT_TRUE(moved.Find("Middle") == moved.End());
        assigned.Clear();
        EXPECT_TRUE(assigned.Find("Middle") == assigned.End());
        assigned["Middle"] = 3;
        EXPECT_TRUE(assigned.Find("Middle")->element == UnknownElement(3));
    }
}

TEST(JsonElement, AMovedFromElementTakesANewValue) {
    UnknownElement source = "text";
    UnknownElement target(std::move(source));
    EXPECT_EQ(stringOf(target), "text");
    EXPECT_TRUE(source == UnknownElement(Null()));
    source = 7;
    EXPECT_TRUE(source == UnknownElement(7));
    UnknownElement again(std::move(source));
    Object& object = source; // conversion after a move gives an empty object
    EXPECT_TRUE(object.Empty());
    target = std::move(again);
    EXPECT_TRUE(target == UnknownElement(7));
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
        {Integer(0), "0", 2},
        {Integer(0, true), "0x0", 2},
        {Integer(2147483647), "2147483647", 2},
        {Integer(2147483647, true), "0x7FFFFFFF", 2},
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
