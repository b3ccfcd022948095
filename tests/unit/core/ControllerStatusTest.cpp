// The controller status block of object-syntax results.
#include <gtest/gtest.h>

#include <string>

#include "core/KarvoManager.h"
#include "core/json/Output.h"

namespace {

std::string statusBlock(bool failed, const std::string& description, int controller) {
    initWriters();
    setOutputMode(OUTPUT_MODE_JSON);
    setJsonDocumentCount(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(KarvoManager::getInstance()->reportControllerStatus(failed, description, controller), 0);
    closeJsonFrame();
    std::string out = testing::internal::GetCapturedStdout();
    setOutputMode(OUTPUT_MODE_TEXT);
    return out;
}

} // namespace

TEST(ControllerStatus, FailedControllerBlock) {
    std::string out = statusBlock(true, "Invalid Controller 251 ", 251);
    size_t status = out.find("\"Command Status\"");
    size_t controller = out.find("\"Controller\" : 251");
    size_t failure = out.find("\"Status\" : \"Failure\"");
    size_t description = out.find("\"Description\" : \"Invalid Controller 251 \"");
    ASSERT_NE(status, std::string::npos) << out;
    ASSERT_NE(controller, std::string::npos) << out;
    ASSERT_NE(failure, std::string::npos) << out;
    ASSERT_NE(description, std::string::npos) << out;
    EXPECT_LT(status, controller);
    EXPECT_LT(controller, failure);
    EXPECT_LT(failure, description);
}

TEST(ControllerStatus, WithoutControllerAndEmptyDescription) {
    std::string out = statusBlock(false, "", KarvoManager::kNoController);
    EXPECT_EQ(out.find("\"Controller\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"Status\" : \"Success\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"Description\" : \"None\""), std::string::npos) << out;
}

// 252 is a number like any other here: a typed /c252 is shown as written.
TEST(ControllerStatus, Controller252IsShown) {
    std::string out = statusBlock(true, "Invalid Controller 252 ", 252);
    EXPECT_NE(out.find("\"Controller\" : 252"), std::string::npos) << out;
}
