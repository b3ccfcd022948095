// The JSON writer.
#include <gtest/gtest.h>

#include "core/json/JWriter.h"
#include "core/json/JsonTestSupport.h"

using namespace json;
using jsontest::arrayOf;
using jsontest::objectOf;

namespace {

// Renders small documents through JWriter and compares the whole text, tabs and line breaks
// included. Most tests go through this helper, which uses a new writer for each document, so no
// state passes from one to the next; the depth test keeps one writer on purpose. The string tests
// wrap a value in a one-member object and cut the wrapping off again. Together the cases fix the
// layout, the members left out, the number forms and the escaping.
std::string asJson(const Object& document) {
    JWriter writer;
    return jsontest::render(writer, document);
}

std::string stringAsJson(const std::string& text) {
    return asJson(objectOf({{"s", text}}));
}

// The JSON text of one string value, without the member around it.
std::string quoted(const std::string& text) {
    // The text before the value has a known length, and the last two characters are the line break
    // and the closing brace. From a document holding "a", the value is left with its quotes.
    std::string all = stringAsJson(text);
    const std::string head = "{\n\t\"s\" : ";
    return all.substr(head.size(), all.size() - head.size() - 2);
}

} // namespace

TEST(JWriter, CommandStatusDocument) {
    Object status;
    status["Controller"] = 0;
    status["Status"] = "Success";
    Object document;
    document["Command Status"] = status;
    EXPECT_EQ(asJson(document), "{\n"
                                "\t\"Command Status\" : {\n"
                                "\t\t\"Controller\" : 0,\n"
                                "\t\t\"Status\" : \"Success\"\n"
                                "\t}\n"
                                "}");
}

TEST(JWriter, TextLayoutMembersAreLeftOut) {
    // An object whose members are all left out still opens and closes on separate lines, unlike an
    // empty Object, which is written as {}.
    EXPECT_EQ(asJson(objectOf({{"Legacy Message", "a"}, {"Legacy Message", "b"}})), "{\n}");
    // The table markers vanish without leaving a stray comma, although one stands between the two
    // members that stay. The ampersand at the end of "Name&" is dropped from the name.
    EXPECT_EQ(asJson(objectOf({{"Begin Table", ""}, {"Ctrl", 1}, {"End Table", ""}, {"Name&", "x"}})),
              "{\n\t\"Ctrl\" : 1,\n\t\"Name\" : \"x\"\n}");
}

TEST(JWriter, EmptyContainersAndArrays) {
    EXPECT_EQ(asJson(Object()), "{}");
    EXPECT_EQ(asJson(objectOf({{"a", Object()}, {"b", Array()}})), "{\n\t\"a\" : {},\n\t\"b\" : []\n}");
    // Each level adds one tab, for arrays as well as objects, so the member k, inside an object
    // inside an array, stands behind three.
    EXPECT_EQ(asJson(objectOf({{"A", arrayOf({1, "x", objectOf({{"k", Null()}})})}})), "{\n"
                                                                                       "\t\"A\" : [\n"
                                                                                       "\t\t1,\n"
                                                                                       "\t\t\"x\",\n"
                                                                                       "\t\t{\n"
                                                                                       "\t\t\t\"k\" : null\n"
                                                                                       "\t\t}\n"
                                                                                       "\t]\n"
                                                                                       "}");
}

TEST(JWriter, ScalarsNegativeIntegersAndNumbers) {
    // The integer -1 is written as 1001, while the floating-point -0.5 keeps its sign.
    // Floating-point values get two decimals, so 3.0 becomes 3.00.
    EXPECT_EQ(asJson(objectOf({{"a", -1}, {"b", Integer(4096, true)}, {"c", 3.0}, {"d", Number(-0.5)}})),
              "{\n\t\"a\" : 1001,\n\t\"b\" : 4096,\n\t\"c\" : 3.00,\n\t\"d\" : -0.50\n}");
}

TEST(JWriter, StringEscapes) {
    struct Case {
        // A std::string and not a pointer, because one case carries a NUL inside: "cut", NUL and
        // "off" are 7 bytes, and the writer stops at the NUL.
        std::string in;
        const char* out;
    };
    const Case cases[] = {
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"a\tb\nc\rd\be\ff", "\"a\\tb\\nc\\rd\\be\\ff\""},
        {"50% done %s", "\"50% done %s\""},
        // other control characters
        {"x\x01y\x1F", "\"x\\u0001y\\u001F\""},
        // well-formed UTF-8 passes through
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // each byte of a broken sequence is escaped, the rest is kept
        {"\xE9t\xE9", "\"\\u00E9t\\u00E9\""},
        {"end\xC3", "\"end\\u00C3\""},
        {"\xE2\x82"
         "A",
         "\"\\u00E2\\u0082A\""},
        {"\xC0\xAF", "\"\\u00C0\\u00AF\""},                       // overlong
        {"\xED\xA0\x80", "\"\\u00ED\\u00A0\\u0080\""},            // surrogate
        {"\xF4\x90\x80\x80", "\"\\u00F4\\u0090\\u0080\\u0080\""}, // above U+10FFFF
        {"\xFF", "\"\\u00FF\""},
        {std::string("cut\0off", 7), "\"cut\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoted(c.in), c.out);
    }
}

TEST(JWriter, MemberNamesAreEscapedToo) {
    // A quote left bare in a name would end the name early and break the document.
    EXPECT_EQ(asJson(objectOf({{"a\"b", 1}})), "{\n\t\"a\\\"b\" : 1\n}");
}

TEST(JWriter, DepthReturnsToZeroBetweenDocuments) {
    JWriter writer;
    Object document = objectOf({{"x", objectOf({{"y", 1}})}});
    std::string first = jsontest::render(writer, document);
    // Indentation follows the depth kept in the writer. If the first document left it above zero,
    // the second would be indented further and the texts would differ.
    EXPECT_EQ(jsontest::render(writer, document), first);
}

TEST(JWriter, ObjectInformationIsWrittenAndArraysNest) {
    // Members keep the order they were given in: Status comes before Object Information, which
    // sorting by name would reverse.
    EXPECT_EQ(asJson(objectOf({{"Status", "Failure"}, {"Object Information", objectOf({{"VD", 0}})}})),
              "{\n\t\"Status\" : \"Failure\",\n\t\"Object Information\" : {\n\t\t\"VD\" : 0\n\t}\n}");
    // Nested arrays open on their own line and indent like objects, while empty ones stay on one
    // line as [] or {}.
    EXPECT_EQ(asJson(objectOf({{"A", arrayOf({arrayOf({1, 2}), Array(), Object()})}})), "{\n"
                                                                                        "\t\"A\" : [\n"
                                                                                        "\t\t[\n"
                                                                                        "\t\t\t1,\n"
                                                                                        "\t\t\t2\n"
                                                                                        "\t\t],\n"
                                                                                        "\t\t[],\n"
                                                                                        "\t\t{}\n"
                                                                                        "\t]\n"
                                                                                        "}");
}
