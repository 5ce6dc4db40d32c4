#include "desktop/DesktopToast.h"

#include <gtest/gtest.h>

namespace pelko {
namespace {

using namespace std::chrono_literals;

struct ToastFixture : ::testing::Test {
    std::chrono::steady_clock::time_point t{};
    std::vector<std::string> sent;
    DesktopToast toast{[this](const std::string& s) { sent.push_back(s); }, [this] { return t; }};
};

TEST_F(ToastFixture, TimedMessageGoesAwayAndKeptOneStaysUntilCleared) {
    toast.keep("save", "progress could not be saved");
    toast.show("hello", 3.0);
    EXPECT_EQ(toast.current(), "hello");
    t += 2999ms;
    EXPECT_EQ(toast.update(), "hello");
    t += 1ms;
    // The kept message comes back once the timed one is over.
    EXPECT_EQ(toast.update(), "progress could not be saved");
    t += 1h;
    EXPECT_EQ(toast.update(), "progress could not be saved");
    toast.keep("save", "changed");
    EXPECT_EQ(toast.current(), "changed");
    toast.clear("save");
    EXPECT_EQ(toast.current(), "");
}

TEST_F(ToastFixture, SinkHearsOnlyChanges) {
    toast.update();
    toast.update();
    toast.show("a", 1.0);
    toast.update();
    t += 2s;
    toast.update();
    toast.update();
    EXPECT_EQ(sent, (std::vector<std::string>{"", "a", ""}));
}

TEST(ToastText, DetailTakesThePlaceholder) {
    EXPECT_EQ(toastMessage(kToastSaveUnreadable, "/x/settings.sqlite"),
              "your saved game could not be read; it is untouched at /x/settings.sqlite");
    EXPECT_EQ(toastMessage({"k", "no detail"}, "ignored"), "no detail");
}

}  // namespace
}  // namespace pelko
