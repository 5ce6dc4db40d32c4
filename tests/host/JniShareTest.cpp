// The encyclopedia's share handlers against the Java host: the picture shared then removed, or,
// when the capture failed, the text shared alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "JvmTestSupport.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TempFolder.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "localize/Localize.h"
#include "lumo/util/Util.h"
#include "tests/offer/OfferTestSupport.h"
#include "zukan/CZukanWindow.h"

namespace {

namespace fs = std::filesystem;
using offertest::LogCapture;

// Both tests walk one table of services and check two records: the calls that reached Java, and
// the native log, which gives the order of the steps. With a picture, the handler is called
// directly on a file the test has written; without one, it is passed to the capture, which fails
// and calls it back. The fixture swaps the resource root, search paths, string table and director,
// all of them global. The Java record is shared by the whole program, so it is emptied around each
// test, and each service's check empties it for the next.
const std::string kMessage = "ニートを追い出そう！\n#pelko";
const std::string kUrl = "https://example.com/pelko/android";
// A record line is this prefix, the method, its signature, then the arguments in brackets, as in
// "jp/co/vandu/pelko/UtilImpl.execLine(Ljava/lang/String;Ljava/lang/String;)V [message, url]".
const std::string P = "jp/co/vandu/pelko/UtilImpl.";
const std::string kSig2 = "(Ljava/lang/String;Ljava/lang/String;)V";
const std::string kSig3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

struct Service {
    const char* name;
    void (*handler)(bool, const std::string&);
    // Also the name in the log lines, after "UtilImpl::". It is listed rather than derived because
    // "twitter" goes to execTweet.
    const char* share;  // the host method without the picture; "WithImage" appended with it
};

const Service kServices[] = {
    {"line", &CZukanWindow::afterCapturedLine, "execLine"},
    {"facebook", &CZukanWindow::afterCapturedFacebook, "execFacebook"},
    {"twitter", &CZukanWindow::afterCapturedTwitter, "execTweet"},
    {"kakaotalk", &CZukanWindow::afterCapturedKakaotalk, "execKakaotalk"},
    {"weibo", &CZukanWindow::afterCapturedWeibo, "execWeibo"},
    {"wechat", &CZukanWindow::afterCapturedWechat, "execWechat"},
};

// The share texts from a strings file of the test's own (the iOS keys differ, so using them
// would show), and a director on the null backend, which has no frame to capture.
class ShareHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        dir_ = temp_.path();
        fs::create_directories(dir_ + "/localize_jp");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before LocalizedInit reads it. The text holds a backslash and an "r" where kMessage has
        // a line feed, so a match also proves the conversion ran.
        std::ofstream(dir_ + "/localize_jp/Localizable.strings", std::ios::binary)
            << "\"LOCALIZE\" = \"JP\";\n"
               "\"SNS_TEXT_IOS\" = \"ios text\";\n"
               "\"SNS_TEXT_ANDROID\" = \"ニートを追い出そう！\\r#pelko\";\n"
               "\"STORE_URL_IOS\" = \"https://example.com/pelko/ios\";\n"
               "\"STORE_URL_ANDROID\" = \"https://example.com/pelko/android\";\n";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedRoot_ = files->getResourceRoot();
        savedPaths_ = files->getSearchPaths();
        files->setResourceRoot(dir_);
        // No launch folders are needed: LocalizedInit appends the language folders itself, and
        // localize_jp is found through them.
        files->setSearchPaths({});
        // LocalizedInit loads only while the table is empty, so strings left by an earlier test
        // must go first.
        localize::ResetForTesting();
        LocalizedInit();

        engine::Director* director = engine::Director::getInstance();
        director->setBackend(&backend_);
        engine::GLView* view = engine::GLView::create("share test");
        view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        director->runWithScene(engine::Scene::create());
        // Drops host calls made during the setup, so the first check sees the handler's calls
        // alone.
        jvmtest::takeRecord();
    }
    void TearDown() override {
        engine::Director* director = engine::Director::getInstance();
        director->purge();
        director->setOpenGLView(nullptr);
        // The backend is a member of the fixture, so the director must let go of it before the
        // fixture is destroyed.
        director->setBackend(nullptr);
        localize::ResetForTesting();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(savedRoot_);
        files->setSearchPaths(savedPaths_);
        jvmtest::takeRecord();
    }

    engine::NullGraphicsBackend backend_;
    engine::TempFolder temp_{"pelko-share"};
    std::string dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(ShareHandlerTest, ACapturedPictureIsSharedWithTheStoreTextAndThenRemoved) {
    const std::string image = dir_ + "/shot.png";
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        LogCapture log;
        // Written anew for each service, because the previous one's share ended with the file
        // deleted.
        std::ofstream(image, std::ios::binary) << "png";
        s.handler(true, image);
        EXPECT_FALSE(fs::exists(image)) << "the host deletes the shared picture";
        // Comparing the whole list also fails on an extra call, a missing one or the wrong order.
        EXPECT_EQ(jvmtest::takeRecord(),
                  (std::vector<std::string>{
                      P + s.share + "WithImage" + kSig3 + " [" + kMessage + ", " + kUrl + ", " + image + "]",
                      P + "removeFile(Ljava/lang/String;)V [" + image + "]",
                  }));
        EXPECT_EQ(log.indexOf("Capture screen failed."), -1);
        const int out = log.indexOf(std::string("UtilImpl::") + s.share + "WithImage out");
        const int remove = log.indexOf("UtilImpl::removeFile in filename=" + image);
        // Without this check a missing line, index -1, would let the order check below pass for a
        // removal at any index.
        ASSERT_GE(out, 0);
        EXPECT_GT(remove, out) << "the picture goes only once the share has it";
        if (std::string(s.name) == "twitter") {
            // Twitter's closing line comes after the removal; the other services must not log it.
            EXPECT_GT(log.indexOf("Tweet End"), remove);
        } else {
            EXPECT_EQ(log.indexOf("Tweet End"), -1);
        }
    }
}

TEST_F(ShareHandlerTest, AFailedCaptureIsLoggedAndSharesTheTextWithoutAPicture) {
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        LogCapture log;
        // The null backend has no frame: the capture itself fails and calls back with false.
        lumo::Util::captureScreen(s.handler, "shot.png");
        // One frame runs before the checks, so a callback left for the frame is covered as well as
        // one made at once.
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        EXPECT_EQ(jvmtest::takeRecord(),
                  (std::vector<std::string>{P + s.share + kSig2 + " [" + kMessage + ", " + kUrl + "]"}));
        const int failed = log.indexOf("Capture screen failed.");
        ASSERT_GE(failed, 0);
        // A missing share line gives -1 and fails here too, since the failure line's index is at
        // least 0.
        EXPECT_GT(
            log.indexOf(std::string("UtilImpl::") + s.share + " in message=" + kMessage + " url=" + kUrl),
            failed);
        // Holds for Twitter as well: its closing line belongs to the picture path.
        EXPECT_EQ(log.indexOf("Tweet End"), -1);
        EXPECT_FALSE(fs::exists(engine::FileUtils::getInstance()->getWritablePath() + "shot.png"));
    }
}

}  // namespace
