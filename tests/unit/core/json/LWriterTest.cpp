// The text-layout writer.
#include <gtest/gtest.h>

#include <cstring>

#include "core/json/LWriter.h"
#include "core/json/JsonTestSupport.h"

using namespace json;
using jsontest::arrayOf;
using jsontest::objectOf;

namespace {

std::string asText(const Object& document) {
    LWriter writer;
    return jsontest::render(writer, document);
}

} // namespace

TEST(LWriter, ScalarMembersAreNameEqualsValueLines) {
    EXPECT_EQ(asText(objectOf({{"Status", "Success"}, {"Controller", 0}})),
              "Status = Success\nController = 0\n");
    EXPECT_EQ(asText(objectOf({{"Name&", "v"}, {"Rate", 2.5}, {"None", Null()}})),
              "Name = v\nRate = 2.50\nNone = null\n");
    EXPECT_EQ(asText(Object()), "");
}

TEST(LWriter, IntegersNegativeAndHexadecimal) {
    EXPECT_EQ(asText(objectOf({{"a", Integer(4096, true)}, {"b", -2}, {"c", Integer(-5, true)}})),
              "a = 0x1000\nb = 1002\nc = 0x3ED\n");
}

TEST(LWriter, SectionsWithoutHeadingAndLegacyMessages) {
    Object document;
    document["Command Status"] =
        objectOf({{"Controller", 0}, {"Status", "Success"}, {"Description", "None"}});
    EXPECT_EQ(asText(document), "Controller = 0\nStatus = Success\nDescription = None\n\n");

    EXPECT_EQ(asText(objectOf({{"Legacy Message", "Line one"},
                               {"Object Information", objectOf({{"x", 1}})},
                               {"Legacy Message", "Line two"}})),
              "Line one\nLine two\n");

    EXPECT_EQ(asText(objectOf({{"Basics", objectOf({{"Model", "X"}})}})),
              "\nBasics :\n======\nModel = X\n\n");
}

TEST(LWriter, ArrayOfObjectsIsATableWithSizeRightAligned) {
    Object document;
    document["VD LIST"] = arrayOf({objectOf({{"DG/VD", "0/0"}, {"Size", "1.0 GB"}}),
                                   objectOf({{"DG/VD", "1/1"}, {"Size", "200.5 GB"}})});
    EXPECT_EQ(asText(document), "\n"
                                "VD LIST :\n"
                                "=======\n"
                                "\n"
                                "---------------\n"
                                "DG/VD     Size \n"
                                "---------------\n"
                                "0/0     1.0 GB \n"
                                "1/1   200.5 GB \n"
                                "---------------\n"
                                "\n");
}

TEST(LWriter, NumbersRightAlignedAndAmpersandHeadingsBlank) {
    Object document;
    document["T"] = arrayOf({objectOf({{"ID", 1}, {"Flag&", "yes"}, {"Legacy Message", "skipped"}})});
    EXPECT_EQ(asText(document), "\nT :\n=\n\n"
                                "---------\n"
                                "ID       \n"
                                "---------\n"
                                " 1 yes   \n"
                                "---------\n"
                                "\n");
}

TEST(LWriter, ArrayOfScalarsIsNotWrittenAndLaterTablesStillAre) {
    Object document;
    document["Drives"] = arrayOf({"a", "b"});
    document["T"] = arrayOf({objectOf({{"A", "x"}})});
    EXPECT_EQ(asText(document), "\nDrives :\n======\n\n\n"
                                "\nT :\n=\n\n--\nA \n--\nx \n--\n\n");
}

TEST(LWriter, NestedValuesOfRowsFollowTheTable) {
    Object document;
    document["List"] = arrayOf({objectOf({{"ID", 0}, {"Name", arrayOf({objectOf({{"S", 1}})})}})});
    EXPECT_EQ(asText(document), "\nList :\n====\n\n"
                                "--------------\n"
                                "ID Name       \n"
                                "--------------\n"
                                " 0 <Name 0>   \n"
                                "--------------\n"
                                "\n<Name 0>:\n========\n"
                                "\n--\nS \n--\n1 \n--\n"
                                "\n");
}

TEST(LWriter, NestedTitlesCountRowsPerColumn) {
    Object document;
    document["L"] =
        arrayOf({objectOf({{"N", objectOf({{"a", 1}})}}), objectOf({{"N", objectOf({{"a", 2}})}})});
    EXPECT_EQ(asText(document), "\nL :\n=\n\n"
                                "--------\n"
                                "N       \n"
                                "--------\n"
                                "<N 0>   \n"
                                "<N 1>   \n"
                                "--------\n"
                                "\n<N 0>:\n=====\na = 1\n"
                                "\n<N 1>:\n=====\na = 2\n"
                                "\n");
}

TEST(LWriter, ShorterRowsLeaveTheirCellsEmptyAndLongerRowsAddColumns) {
    Object document;
    document["L"] = arrayOf({objectOf({{"A", "aa"}, {"B", "bb"}}), objectOf({{"A", "c"}}),
                             objectOf({{"A", "d"}, {"B", "e"}, {"C", "ffff"}})});
    EXPECT_EQ(asText(document), "\nL :\n=\n\n"
                                "-----------\n"
                                "A  B  C    \n"
                                "-----------\n"
                                "aa bb      \n"
                                "c          \n"
                                "d  e  ffff \n"
                                "-----------\n"
                                "\n");
}

TEST(LWriter, AFailureRowAmongSuccessRowsKeepsItsOwnMembers) {
    Object document;
    document["Controller Properties"] =
        arrayOf({objectOf({{"Ctrl_Prop", "SpnDwnHS"}, {"Value", "Enabled"}}),
                 objectOf({{"Ctrl", 0},
                           {"Status", "Failed"},
                           {"Ctrl_Prop", "SpnDwnTm"},
                           {"Value", "-"},
                           {"ErrMsg", "getSpinDownTime failed"},
                           {"ErrCd", -1}}),
                 objectOf({{"Ctrl_Prop", "SpnUpEncDly"}, {"Value", "2 second(s)"}})});
    EXPECT_EQ(asText(document), "\nController Properties :\n=====================\n\n"
                                "-----------------------------------------------------------------\n"
                                "Ctrl_Prop   Value       Ctrl Status ErrMsg                 ErrCd \n"
                                "-----------------------------------------------------------------\n"
                                "SpnDwnHS    Enabled                                              \n"
                                "SpnDwnTm    -              0 Failed getSpinDownTime failed  1001 \n"
                                "SpnUpEncDly 2 second(s)                                          \n"
                                "-----------------------------------------------------------------\n"
                                "\n");
}

TEST(LWriter, RowsFillTheirCellsByMemberName) {
    Object document;
    document["L"] = arrayOf({objectOf({{"A", "a"}, {"B", 1}}), objectOf({{"B", 22}, {"A", "bbb"}}),
                             objectOf({{"C", objectOf({{"x", 1}})}, {"A", "c"}})});
    EXPECT_EQ(asText(document), "\nL :\n=\n\n"
                                "---------------\n"
                                "A    B C       \n"
                                "---------------\n"
                                "a    1         \n"
                                "bbb 22         \n"
                                "c      <C 0>   \n"
                                "---------------\n"
                                "\n<C 0>:\n=====\nx = 1\n"
                                "\n");
}

TEST(LWriter, OneRowTableBetweenBeginAndEndTable) {
    Object document = objectOf({{"Begin Table", ""},
                                {"Ctrl", 0},
                                {"Product Name", "X1"},
                                {"Object Information", "hidden"},
                                {"End Table", ""},
                                {"Status", "Ok"},
                                {"Sub", objectOf({{"Begin Table", ""}, {"A&", "b"}, {"End Table", ""}})}});
    EXPECT_EQ(asText(document), "Ctrl Product Name \n"
                                "------------------\n"
                                "   0 X1           \n"
                                "Status = Ok\n"
                                "\nSub :\n===\n"
                                "   \n"
                                "---\n"
                                "b  \n"
                                "\n");
}

TEST(LWriter, WrappedStringsBreakEvery48Characters) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) {
        hundred += char('a' + i % 26);
    }
    std::string expected = "Info = \n" + hundred.substr(0, 48) + "\n" + hundred.substr(48, 48) + "\n" +
                           hundred.substr(96) + "\n";
    EXPECT_EQ(asText(objectOf({{"Info", String(hundred, true)}})), expected);
    EXPECT_EQ(asText(objectOf({{"Info", String("tab\there")}})), "Info = tab\there\n");
}

TEST(LWriter, SectionHeadingsKeepTheAmpersandAndResponseDataHasNone) {
    EXPECT_EQ(asText(objectOf({{"Info&", objectOf({{"A", 1}})}})), "\nInfo& :\n=====\nA = 1\n\n");
    EXPECT_EQ(asText(objectOf({{"Response Data", objectOf({{"A", 1}})}})), "A = 1\n\n");
}

TEST(LWriter, EveryNameOfTheSizeColumnIsRightAligned) {
    for (const char* name : {"SIZE", "Size", "size"}) {
        Object document;
        document["T"] = arrayOf({objectOf({{name, "1 GB"}}), objectOf({{name, "10 GB"}})});
        const std::string heading = std::string(5 - strlen(name), ' ') + name + " \n";
        EXPECT_EQ(asText(document), "\nT :\n=\n\n------\n" + heading + "------\n 1 GB \n10 GB \n------\n\n")
            << name;
    }
}

TEST(LWriter, TableCellsOfOtherKindsAndRowsThatAreNotObjects) {
    Object document;
    document["T"] = arrayOf({objectOf({{"N", Null()}, {"H", Integer(255, true)}, {"R", 2.5}}), 7,
                             objectOf({{"N", "abcdefg"}, {"H", 3}, {"R", Number(10)}})});
    EXPECT_EQ(asText(document), "\nT :\n=\n\n"
                                "-------------------\n"
                                "N          H     R \n"
                                "-------------------\n"
                                "<Null>  0xFF  2.50 \n"
                                "abcdefg    3 10.00 \n"
                                "-------------------\n"
                                "\n");
}
