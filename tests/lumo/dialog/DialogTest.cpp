/*
 * Checks that the answer to a confirm dialog, which comes back from the host as plain integer
 * handles, reaches the right delegate on the main thread. A recording host captures the
 * showConfirm calls, the tests read the two handles back out of the recorded arguments, and they
 * play the host by calling the exported JNI function directly. That call does not run the
 * delegate, so tests that answer run the scheduler's main-thread queue before they look at what
 * was delivered. The last test follows local notifications through the same host bridge.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../LumoTestSupport.h"
#include "engine/core/Director.h"
#include "jni/Exports.h"
#include "lumo/dialog/Dialog.h"
#include "lumo/notify/LocalNotification.h"

namespace {

using engine::HostValue;
using lumotest::LogCapture;

constexpr const char* kDialog = "jp/co/vandu/pelko/Dialog";
// Two strings and two ints, returning void. The ints are recorded as arguments 2 and 3, which is
// where self() and delegate() look for the handles.
constexpr const char* kShow = "(Ljava/lang/String;Ljava/lang/String;II)V";
constexpr const char* kListener = "Java_jp_co_vandu_lumobase_Dialog_onConfirmClickListener";

// Keeps the positions in order of arrival, so a lost, doubled or misrouted answer shows up as a
// different vector. There is no lock: the vector relies on delegates being called on the main
// thread only.
class Answers : public lumo::DialogConfirmDelegate {
public:
    void onConfirmClick(int position) override { positions.push_back(position); }
    std::vector<int> positions;
};

// The host answering as the phone does, with the handles it was given; env is never used.
void HostAnswers(int position, int dialog, int delegate) {
    Java_jp_co_vandu_lumobase_Dialog_onConfirmClickListener(nullptr, nullptr, position, dialog, delegate);
}

// Stands in for the part of a frame that runs posted work. It runs that work on the calling
// thread, so call it from the test's own thread.
void RunMainThreadQueue() {
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
}

// The cast to unsigned makes a negative handle print as its eight hex digits, and null prints as
// 0x00000000. The text needs 11 bytes with its terminator, so 16 are enough.
std::string Hex(int h) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(h));
    return buf;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scheduler is shared by the whole process, so work left by an earlier test is run off
        // before this one begins.
        RunMainThreadQueue();
        host_.answer(kDialog, "showConfirm", kShow);
    }
    // Runs while log_ and host_ still exist, since the fixture's members are destroyed only after
    // TearDown.
    void TearDown() override { RunMainThreadQueue(); }
    // The dialog and delegate handles of request i.
    int self(size_t i) { return std::get<int>(host_.calls().at(i).args[2]); }
    // at() and std::get throw when request i was not made or the argument is no int, so a bad
    // index fails the test instead of reading garbage.
    int delegate(size_t i) { return std::get<int>(host_.calls().at(i).args[3]); }

    LogCapture log_;
    lumotest::RecordingHost host_;
    // Declared after host_ because it takes that object's address: members are built in this order
    // and destroyed in reverse, so the scope ends before its host does.
    lumotest::HostScope scope_{&host_};
};

TEST_F(DialogTest, EachAnswerGoesToTheDelegateOfItsOwnRequest) {
    lumo::Dialog dialog;
    Answers first, second;
    dialog.showConfirm("Quit?", "Really quit", &first);
    dialog.showConfirm("Buy?", "Buy it", &second);
    // The dialog remembers just the latest delegate. The first request's answer can therefore not
    // be routed through getDelegate() and has to go by the handle sent with it.
    EXPECT_EQ(dialog.getDelegate(), &second);
    ASSERT_EQ(host_.calls().size(), 2u);
    EXPECT_EQ(host_.calls()[0].args[0], HostValue(std::string("Quit?")));
    EXPECT_EQ(host_.calls()[0].args[1], HostValue(std::string("Really quit")));
    EXPECT_NE(delegate(0), delegate(1));
    EXPECT_TRUE(log_.has("Dialog::showConfirm title=Quit? message=Really quit delegate=" + Hex(delegate(0))));
    EXPECT_TRUE(log_.has("Dialog::showConfirm out"));

    // Answered in the other order.
    HostAnswers(1, self(1), delegate(1));
    HostAnswers(2, self(0), delegate(0));
    EXPECT_TRUE(first.positions.empty());  // not before the main thread runs it
    RunMainThreadQueue();
    // Request 0 was answered with 2 and request 1 with 1, so delivery by order of arrival would
    // swap these two values.
    EXPECT_EQ(first.positions, std::vector<int>{2});
    EXPECT_EQ(second.positions, std::vector<int>{1});
    const std::string in =
        std::string(kListener) + " in pos=1 self=" + Hex(self(1)) + " delegate=" + Hex(delegate(1));
    EXPECT_LT(log_.indexOf(in), log_.indexOf(std::string(kListener) + " out"));
}

TEST_F(DialogTest, NullDelegateShowsTheDialogAndTheAnswerOnlyLogs) {
    lumo::Dialog dialog;
    dialog.showConfirm("t", "m", nullptr);
    ASSERT_EQ(host_.calls().size(), 1u);
    // Handle 0 stands for "no delegate", so the answer below comes back with 0 and has nobody to
    // call.
    EXPECT_EQ(delegate(0), 0);
    EXPECT_TRUE(log_.has("Dialog::showConfirm title=t message=m delegate=0x00000000"));
    HostAnswers(0, self(0), 0);
    RunMainThreadQueue();
    EXPECT_TRUE(log_.has(std::string(kListener) + " in pos=0 self=" + Hex(self(0)) + " delegate=0x00000000"));
    EXPECT_TRUE(log_.has(std::string(kListener) + " out"));
}

TEST_F(DialogTest, StaleOrForeignHandlesAreLoggedAndIgnored) {
    lumo::Dialog dialog;
    Answers answers;
    dialog.showConfirm("t", "m", &answers);
    const int d = delegate(0);
    // Of these four answers just this one gets through. A delegate handle is good for one answer,
    // so its repeat is reported as unknown or released, like the two values that never named a
    // delegate.
    HostAnswers(1, self(0), d);
    HostAnswers(1, self(0), d);        // the same answer again
    HostAnswers(1, self(0), self(0));  // a dialog's handle given as the delegate
    HostAnswers(1, 0, 0x7fff1234);     // never handed out
    RunMainThreadQueue();
    EXPECT_EQ(answers.positions, std::vector<int>{1});
    EXPECT_TRUE(log_.has("unknown or released dialog delegate handle " + Hex(d) + " ignored"));
    EXPECT_TRUE(log_.has("unknown or released dialog delegate handle " + Hex(self(0)) + " ignored"));
    EXPECT_TRUE(log_.has("unknown or released dialog delegate handle 0x7fff1234 ignored"));
}

TEST_F(DialogTest, ADelegateGoneBeforeItsAnswerIsNotCalled) {
    lumo::Dialog dialog;
    auto answers = std::make_unique<Answers>();
    dialog.showConfirm("t", "m", answers.get());
    // The dialog does not own its delegate. Here the delegate dies while the host still holds its
    // handle, and that handle must stop resolving rather than lead to the freed object.
    answers.reset();
    HostAnswers(1, self(0), delegate(0));
    RunMainThreadQueue();  // the sanitizer build sees any use of the freed delegate
    EXPECT_TRUE(log_.has("unknown or released dialog delegate handle " + Hex(delegate(0)) + " ignored"));
}

TEST_F(DialogTest, AMissingHostMethodLogsBothLinesAndKeepsNoHandle) {
    lumotest::RecordingHost bare;
    lumotest::HostScope scope(&bare);
    // The handle table is static and shared between tests, so the check compares with the count
    // beforehand instead of expecting an empty table.
    const size_t before = lumo::Dialog::delegateHandles().size();
    lumo::Dialog dialog;
    Answers answers;
    dialog.showConfirm("t", "m", &answers);
    EXPECT_TRUE(log_.has("Dialog::showConfirm out"));
    EXPECT_EQ(lumo::Dialog::delegateHandles().size(), before);
}

// Callers are threads of the test itself: the thread-sanitizer build runs this.
TEST_F(DialogTest, AnswersFromSeveralHostThreadsArriveOnTheMainThread) {
    lumo::Dialog dialog;
    constexpr int kPerThread = 50;
    // Sized once and never grown, because the dialog is given the address of each element and a
    // reallocation would move them.
    std::vector<Answers> answers(3 * kPerThread);
    for (auto& a : answers) dialog.showConfirm("t", "m", &a);
    auto answer = [this](int from) {
        // Request i is answered with position i, so delegate i must end up with exactly {i}. The
        // three callers cover 0 to 49, 50 to 99 and 100 to 149. The requests were all recorded
        // before the threads start, so the call list is only read here.
        for (int i = from; i < from + kPerThread; ++i) HostAnswers(i, self(i), delegate(i));
    };
    answer(0);  // the main thread too
    std::thread a(answer, kPerThread), b(answer, 2 * kPerThread);
    // The main thread meanwhile runs frames' queues, calling the delegates.
    for (int i = 0; i < 100; ++i) RunMainThreadQueue();
    a.join();
    b.join();
    // The loop above may finish before the threads do. After the joins no more answers can come,
    // so this last run delivers whatever is left.
    RunMainThreadQueue();
    for (int i = 0; i < 3 * kPerThread; ++i) EXPECT_EQ(answers[i].positions, std::vector<int>{i});
}

TEST(LocalNotificationTest, ShowAndCancelReachTheHostBetweenTheirLogLines) {
    const char* cls = "jp/co/vandu/pelko/adaptors/LocalNotification";
    lumotest::RecordingHost host;
    host.answer(cls, "showLocalNotification", "(Ljava/lang/String;II)V");
    host.answer(cls, "cancelLocalNotification", "(I)V");
    lumotest::HostScope scope(&host);
    LogCapture log;
    LocalNotification::show("ごはんがなくなりました", 95, 3);
    LocalNotification::cancel(3);
    ASSERT_EQ(host.calls().size(), 2u);
    EXPECT_EQ(host.calls()[0].args, (std::vector<HostValue>{std::string("ごはんがなくなりました"), 95, 3}));
    EXPECT_EQ(host.calls()[1].args, std::vector<HostValue>{3});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "LocalNotification::show in message=ごはんがなくなりました interval=95 tag=3",
                               "LocalNotification::show out", "LocalNotification::cancel in tag=3",
                               "LocalNotification::cancel out"}));

    // This host defines neither method. The four lines expected below are an "in" and an "out" for
    // each call, so a missing method neither cuts the pair short nor adds a line of its own.
    lumotest::RecordingHost bare;
    engine::HostBridge::set(&bare);
    LogCapture missing;
    LocalNotification::show("m", 1, 2);
    LocalNotification::cancel(2);
    EXPECT_EQ(missing.lines().size(), 4u);
}

}  // namespace
