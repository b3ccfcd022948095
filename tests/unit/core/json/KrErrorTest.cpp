// The status members of object-syntax results.
#include <gtest/gtest.h>

#include "core/KrError.h"
#include "core/json/JWriter.h"
#include "core/json/LWriter.h"
#include "core/json/JsonTestSupport.h"

using namespace json;

namespace {

std::string statusJson(u32 code, const std::string& description, const Object& info) {
    Object block;
    EXPECT_EQ(KrError::getInstance()->writeStatus(code, description, info, block), 0);
    JWriter writer;
    return jsontest::render(writer, block);
}

} // namespace

TEST(KrError, StatusMembersByCode) {
    struct Case {
        u32 code;
        const char* description;
        const char* json;
    };
    const Case cases[] = {
        {0, "", "{\n\t\"Status Code\" : 0,\n\t\"Status\" : \"Success\",\n\t\"Description\" : \"None\"\n}"},
        {2, "",
         "{\n\t\"Status Code\" : 2,\n\t\"Status\" : \"Failure\",\n"
         "\t\"Description\" : \"Unable to obtain the list of Virtual Drives.\"\n}"},
        {1, "",
         "{\n\t\"Status Code\" : 1,\n\t\"Status\" : \"Failure\",\n"
         "\t\"Description\" : \"Unable to obtain the list of Drives.\"\n}"},
        {5, "Busy",
         "{\n\t\"Status Code\" : 5,\n\t\"Status\" : \"Failure\",\n\t\"Description\" : \"Busy\"\n}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusJson(c.code, c.description, Object()), c.json);
    }
}

TEST(KrError, ObjectInformationIsCopiedWhenItHasMembers) {
    Object info;
    info["Drive"] = "/c0/e252/s1";
    EXPECT_EQ(statusJson(3, "", info),
              "{\n\t\"Status Code\" : 3,\n\t\"Status\" : \"Failure\",\n"
              "\t\"Description\" : \"None\",\n"
              "\t\"Object Information\" : {\n\t\t\"Drive\" : \"/c0/e252/s1\"\n\t}\n}");

    // the text layout never shows it
    Object block;
    KrError::getInstance()->writeStatus(3, "", info, block);
    LWriter text;
    EXPECT_EQ(jsontest::render(text, block), "Status Code = 3\nStatus = Failure\nDescription = None\n");
}
