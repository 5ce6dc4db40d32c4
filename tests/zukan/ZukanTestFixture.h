// The encyclopedia's tests: the ui fixture plus the language folders, where the pack keeps the
// pictures of the encyclopedia's texts, as the launch adds them when it loads the strings.
#pragma once

#include "../ui/UiTestFixture.h"
#include "engine/assets/FileUtils.h"

namespace ui_test {

class ZukanUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (HasFatalFailure()) return;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        for (const char* code : {"jp", "cn", "tw", "kr", "us"}) {
            files->addSearchPath(std::string("localize_") + code);
            files->addSearchPath(std::string("localize_") + code + "/zukan");
        }
    }
};

}  // namespace ui_test
