/*
 * Tests the toast line shown on the desktop and the wording put into it. The fixture gives the
 * toast a clock that moves only when a test advances it and a sink that appends each message to a
 * list, so expiry is tested without sleeping. The text tests set the shared desktop language,
 * build messages from a text and its details, then put "us" back because other tests here expect
 * English.
 */
#include "desktop/DesktopToast.h"

#include <gtest/gtest.h>

#include "desktop/DesktopTexts.h"

namespace pelko {
namespace {

using namespace std::chrono_literals;

struct ToastFixture : ::testing::Test {
    std::chrono::steady_clock::time_point t{};
    std::vector<std::string> sent;
    // Both lambdas read the fixture's members when called, so adding to t is enough to move the
    // toast's time. Declared last, toast is built after t and sent and destroyed before them.
    DesktopToast toast{[this](const std::string& s) { sent.push_back(s); }, [this] { return t; }};
};

TEST_F(ToastFixture, TimedMessageGoesAwayAndKeptOneStaysUntilCleared) {
    toast.keep("save", "progress could not be saved");
    toast.show("hello", 3.0);
    EXPECT_EQ(toast.current(), "hello");
    // 2999 ms and then 1 ms more make exactly the 3.0 s asked for: the message still stands just
    // before the limit and is gone on reaching it.
    t += 2999ms;
    EXPECT_EQ(toast.update(), "hello");
    t += 1ms;
    // The kept message comes back once the timed one is over.
    EXPECT_EQ(toast.update(), "progress could not be saved");
    t += 1h;
    EXPECT_EQ(toast.update(), "progress could not be saved");
    // Keeping under a key already in use replaces its message, so a single clear leaves nothing
    // behind.
    toast.keep("save", "changed");
    EXPECT_EQ(toast.current(), "changed");
    toast.clear("save");
    EXPECT_EQ(toast.current(), "");
}

// Five updates and one show give three calls: the empty text from the first update, "a", and the
// empty text again once 2 s have outrun the 1 s message.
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
    // Details fill the placeholders in order; one that holds "%s" is not filled in again.
    EXPECT_EQ(toastMessage(kToastSaveSalvaged, {"%s", "9", "/x"}),
              "your saved game was damaged: %s of 9 values kept; the damaged file is at /x");
}

}  // namespace
}  // namespace pelko

namespace {

// The desktop's words follow the pack's language; English stands where a language has none.
TEST(ToastText, FollowsTheDesktopsLanguage) {
    struct Case {
        const char* language;
        pelko::ToastText text;
        const char* want;
    } cases[] = {
        {"jp", pelko::kToastSaveFailed, "進みぐあいを保存できませんでした：disk full"},
        {"kr", pelko::kToastSaveFailed, "진행 상황을 저장하지 못했어요: disk full"},
        {"us", pelko::kToastSaveFailed, "progress could not be saved: disk full"},
        {"jp", {"no.such.key", "only English %s"}, "only English disk full"},
    };
    for (const Case& c : cases) {
        pelko::setDesktopLanguage(c.language);
        EXPECT_EQ(pelko::toastMessage(c.text, "disk full"), c.want) << c.language << " " << c.text.key;
    }
    pelko::setDesktopLanguage("us");
}

// A damaged save in the player's words: the figures and the file's place go where each language
// puts them, whatever the store said in English.
TEST(ToastText, ADamagedSaveInEachLanguage) {
    struct Case {
        const char* language;
        bool gameKept;
        // Empty when the damaged file was not moved. The text then names the original place, /s/a,
        // and gives no figures, even with gameKept true.
        const char* movedTo;
        const char* want;
    } cases[] = {
        {"us", true, "/s/a.damaged",
         "your saved game was damaged: 7 of 9 values kept; the damaged file is at /s/a.damaged"},
        {"us", false, "/s/a.damaged",
         "your saved game was damaged and could not be kept (7 of 9 values read): a new game starts; the "
         "damaged "
         "file is at /s/a.damaged"},
        {"us", true, "", "your saved game is damaged: it stays at /s/a and progress is not kept"},
        {"jp", true, "/s/a.damaged",
         "セーブデータがこわれていました。7 / 9 件を引きつぎました。\nこわれたファイルは /s/a.damaged "
         "にあります"},
        {"cn", false, "/s/a.damaged",
         "存档已损坏，无法保留（读到 7 / 9 项数据），\n开始新游戏。损坏的文件在 /s/a.damaged"},
        {"tw", true, "", "存檔已損壞，它留在 /s/a，\n進度不會儲存"},
        {"kr", true, "/s/a.damaged",
         "저장 데이터가 손상되었어요: 7 / 9 항목을 살렸어요.\n손상된 파일은 /s/a.damaged 에 있어요"},
    };
    for (const Case& c : cases) {
        pelko::setDesktopLanguage(c.language);
        EXPECT_EQ(pelko::damagedSaveMessage(c.gameKept, 7, 9, c.movedTo, "/s/a"), c.want) << c.language;
    }
    pelko::setDesktopLanguage("us");
}

}  // namespace
