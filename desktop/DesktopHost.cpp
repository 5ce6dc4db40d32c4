/*
 * Answers the calls the game makes to its host by class and method name, inside the same process.
 * A command goes through one handler, which records it under the mutex and then acts on it; the
 * game gets its reply later as a number through sendCode. One video at a time is held in video_,
 * which the start, the end callback, the time left and stopVideo all read or clear. takeCommands
 * empties the record, so the caller decides where one batch ends.
 */
#include "desktop/DesktopHost.h"

#include "desktop/DesktopNotifications.h"
#include "desktop/StandInVideo.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "jni/NativeEntry.h"
#ifdef PELKO_HAVE_JNI
#include "jni/Exports.h"
#endif

namespace pelko {
namespace {

constexpr const char* kTag = "DesktopHost";
// The host's codes back to the game.
constexpr int kVideoWatched = 1;
constexpr int kQuitConfirmed = 50;

// Through the phone's export when this build has it.
void sendCode(int code) {
#ifdef PELKO_HAVE_JNI
    Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(nullptr, nullptr, code);
#else
    pelko_native_host_code(code);
#endif
}

}  // namespace

DesktopHost::DesktopHost() {
    define("jp/co/vandu/pelko/LumoMainActivity", "QivCallJava", "(Ljava/lang/String;)V",
           [this](const std::vector<engine::HostValue>& args) -> engine::HostValue {
               // A missing or non-string argument becomes an empty word; it is still recorded and
               // ends in the plain log branch of answer.
               const std::string* command = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
               const std::string word = command ? *command : std::string();
               {
                   // The lock covers only the push. The answer may wait for a person or send a
                   // code back into the game, and a further command arriving from there would lock
                   // this non-recursive mutex a second time.
                   std::lock_guard<std::mutex> lock(mutex_);
                   commands_.push_back(word);
               }
               answer(word);
               return std::monostate{};
           });
    // A desktop may always use the network (the feed asks).
    define("jp/co/vandu/pelko/UtilImpl", "isEnableUseNetwork", "()Z",
           [](const std::vector<engine::HostValue>&) -> engine::HostValue { return true; });
}

DesktopHost::~DesktopHost() {
    stopVideo();
}

std::vector<std::string> DesktopHost::takeCommands() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    // The swap leaves the record empty, so a command is handed out once: after A, B, take, C, take
    // the results are A, B and then C.
    out.swap(commands_);
    return out;
}

// The game sends its commands from the main thread, so the answers may touch the scene.
void DesktopHost::answer(const std::string& command) {
    if (command == "ShowVideo") {
        startVideo();
    } else if (command == "Quit") {
        bool yes = false;
        // A given "no" is an answer too: the optional then holds false, and the person is not
        // asked.
        if (quitAnswer_) {
            yes = *quitAnswer_;
            engine::log(kTag, "Quit answered %s from the command line", yes ? "yes" : "no");
        } else if (askQuit_) {
            yes = askQuit_();
            engine::log(kTag, "Quit answered %s", yes ? "yes" : "no");
        } else {
            engine::log(kTag, "Quit: nobody to ask; recorded only");
        }
        if (yes) sendCode(kQuitConfirmed);
    } else {
        engine::log(kTag, "host command %s", command.c_str());
    }
}

void DesktopHost::startVideo() {
    if (video_ != nullptr) {
        engine::log(kTag, "ShowVideo while the video plays: ignored");
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        engine::log(kTag, "ShowVideo with no scene to play over: ignored");
        return;
    }
    StandInVideo* video = StandInVideo::create([this] {
        // The video object stays alive until the frame is over.
        video_->release();
        // Cleared before the code goes out, so a ShowVideo sent in response starts a new video and
        // is not ignored as a second one.
        video_ = nullptr;
        engine::log(kTag, "stand-in video watched");
        sendCode(kVideoWatched);
    });
    if (video == nullptr) return;
    // The host's own reference, beside the scene's. It is given back in the end callback or in
    // stopVideo, and both set video_ to null.
    video->retain();
    video_ = video;
    scene->addChild(video);
    engine::log(kTag, "stand-in video playing for %d s",
                static_cast<int>(StandInVideo::kLengthMicroseconds / 1000000));
}

std::optional<float> DesktopHost::videoRemaining() const {
    // A video that has ended but is still held counts as not playing.
    if (video_ == nullptr || video_->hasEnded()) return std::nullopt;
    return video_->remaining();
}

void DesktopHost::stopVideo() {
    if (video_ == nullptr) return;
    video_->release();
    video_ = nullptr;
}

// The handlers keep the bare pointer, so the object must outlive the calls that reach them.
void DesktopHost::useNotifications(DesktopNotifications* notifications) {
    const char* cls = "jp/co/vandu/pelko/adaptors/LocalNotification";
    define(cls, "showLocalNotification", "(Ljava/lang/String;II)V",
           [notifications](const std::vector<engine::HostValue>& args) -> engine::HostValue {
               // A call with the wrong number or types of arguments schedules nothing. The
               // interval is relative: 60 at clock 1000 is due at 1060.
               if (args.size() == 3) {
                   const std::string* message = std::get_if<std::string>(&args[0]);
                   const int* interval = std::get_if<int>(&args[1]);
                   const int* tag = std::get_if<int>(&args[2]);
                   if (message && interval && tag)
                       notifications->schedule(*tag, *message, engine::Clock::now().seconds + *interval);
               }
               return std::monostate{};
           });
    define(cls, "cancelLocalNotification", "(I)V",
           [notifications](const std::vector<engine::HostValue>& args) -> engine::HostValue {
               if (args.size() == 1 && std::holds_alternative<int>(args[0]))
                   notifications->cancel(std::get<int>(args[0]));
               return std::monostate{};
           });
}

}  // namespace pelko
