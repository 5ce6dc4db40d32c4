/*
 * Checks that each Util call which passes through to the host reaches its host method with the
 * expected arguments and writes fixed log lines. The void calls share one table of expectations,
 * which is run once against a host that answers and once against a host that answers nothing; the
 * log must be the same both times. The calls that return a value are tested apart, first for their
 * defaults and then for the host's answers. A host must be in scope and a LogCapture alive before
 * a call is made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../LumoTestSupport.h"
#include "lumo/util/Util.h"

namespace {

using engine::HostValue;
using lumotest::LogCapture;

constexpr const char* kUtil = "jp/co/vandu/pelko/UtilImpl";
constexpr const char* k2 = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* k3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// hostMethod is a std::string because some names are put together at run time, while sig can stay
// a pointer as it only refers to literals.
struct Wrapper {
    std::string hostMethod;
    const char* sig;
    std::function<void()> call;
    std::vector<HostValue> args;
    std::vector<std::string> lines;
};

std::vector<Wrapper> voidWrappers() {
    using lumo::Util;
    std::vector<Wrapper> w = {
        {"execByURL",
         "(Ljava/lang/String;)V",
         [] { Util::execByUrl("https://example.org/a?b=1"); },
         {std::string("https://example.org/a?b=1")},
         {"UtilImpl::execByUrl in url=https://example.org/a?b=1", "UtilImpl::execByUrl out"}},
        {"removeFile",
         "(Ljava/lang/String;)V",
         [] { Util::removeFile("/data/shot.png"); },
         {std::string("/data/shot.png")},
         {"UtilImpl::removeFile in filename=/data/shot.png", "UtilImpl::removeFile out"}},
    };
    // Each entry gives two table rows, one per signature: six entries make twelve rows, and with
    // the two above the table has fourteen.
    struct Share {
        const char* name;
        void (*two)(std::string, std::string);
        void (*three)(std::string, std::string, std::string);
    } shares[] = {
        {"execTweet", Util::execTweet, Util::execTweetWithImage},
        {"execFacebook", Util::execFacebook, Util::execFacebookWithImage},
        {"execLine", Util::execLine, Util::execLineWithImage},
        {"execKakaotalk", Util::execKakaotalk, Util::execKakaotalkWithImage},
        {"execWeibo", Util::execWeibo, Util::execWeiboWithImage},
        {"execWechat", Util::execWechat, Util::execWechatWithImage},
    };
    for (const Share& s : shares) {
        const std::string n = s.name;
        // The lambda copies the function pointer, because shares is gone by the time the row is
        // called. The Japanese message must arrive unchanged in both the argument and the log.
        w.push_back({s.name,
                     k2,
                     [f = s.two] { f("ママ", "https://u"); },
                     {std::string("ママ"), std::string("https://u")},
                     {"UtilImpl::" + n + " in message=ママ url=https://u", "UtilImpl::" + n + " out"}});
        w.push_back({n + "WithImage",
                     k3,
                     [f = s.three] { f("m", "u", "/p.png"); },
                     {std::string("m"), std::string("u"), std::string("/p.png")},
                     {"UtilImpl::" + n + "WithImage in message=m url=u imagepath=/p.png",
                      "UtilImpl::" + n + "WithImage out"}});
    }
    return w;
}

TEST(UtilImplTest, EveryVoidWrapperCallsItsHostMethodBetweenItsLogLines) {
    for (const Wrapper& w : voidWrappers()) {
        lumotest::RecordingHost host;
        host.answer(kUtil, w.hostMethod, w.sig);
        lumotest::HostScope scope(&host);
        LogCapture log;
        w.call();
        // Asserted rather than expected, since the next line reads calls()[0] and must not do so
        // on an empty list.
        ASSERT_EQ(host.calls().size(), 1u) << w.hostMethod;
        EXPECT_EQ(host.calls()[0].args, w.args) << w.hostMethod;
        EXPECT_EQ(log.lines(), w.lines);
    }
}

TEST(UtilImplTest, AMissingHostMethodStillLogsBothLines) {
    for (const Wrapper& w : voidWrappers()) {
        lumotest::RecordingHost host;  // answers nothing
        lumotest::HostScope scope(&host);
        LogCapture log;
        w.call();
        // The whole log is compared, so an extra line about the missing method would fail as well.
        EXPECT_EQ(log.lines(), w.lines) << w.hostMethod;
    }
}

TEST(UtilImplTest, AnswersComeBackAndMissingMethodsGiveTheDefaults) {
    lumotest::RecordingHost host;
    lumotest::HostScope scope(&host);
    {
        // Kept in its own block so that this capture has ended before the second one below starts.
        LogCapture log;
        EXPECT_FALSE(lumo::Util::isEnableUseNetwork());
        EXPECT_FALSE(lumo::Util::isInstalled("jp.example.app"));
        // Starts non-empty to show that getAppName clears the string when the host has no answer,
        // instead of leaving it as it was.
        std::string name = "stale";
        lumo::Util::getAppName(name);
        EXPECT_EQ(name, "");
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{
                      "UtilImpl::isEnableUseNetwork in", "UtilImpl::isEnableUseNetwork out ret=0",
                      "UtilImpl::isInstalled in appid=jp.example.app", "UtilImpl::isInstalled out ret=0",
                      "UtilImpl::getAppName in", "UtilImpl::getAppName out"}));
    }
    host.answer(kUtil, "isEnableUseNetwork", "()Z", true);
    host.answer(kUtil, "isInstalled", "(Ljava/lang/String;)Z", true);
    host.answer(kUtil, "getAppName", "()Ljava/lang/String;", std::string("ペルコ"));
    LogCapture log;
    EXPECT_TRUE(lumo::Util::isEnableUseNetwork());
    EXPECT_TRUE(lumo::Util::isInstalled("jp.example.app"));
    std::string name;
    lumo::Util::getAppName(name);
    EXPECT_EQ(name, "ペルコ");
    EXPECT_TRUE(log.has("UtilImpl::isEnableUseNetwork out ret=1"));
    EXPECT_TRUE(log.has("UtilImpl::isInstalled out ret=1"));
    // isInstalled is the second call in both rounds, so index 1 is an isInstalled call whether or
    // not the host records the unanswered round.
    EXPECT_EQ(host.calls()[1].args, std::vector<HostValue>{std::string("jp.example.app")});
}

}  // namespace
