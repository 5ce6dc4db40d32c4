// The push preference's notification on a real desktop path: the pelko program in a window (only
// window runs show notifications) on a session bus of its own, where a notification server
// (tests/support/notification_server.py) records what libnotify sends it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"
#include "tests/support/Xvfb.h"

namespace {

using nlohmann::json;

// A child whose standard output is read line by line; killed with the object (or with the test).
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        if (out_ >= 0) close(out_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next line it writes; empty when it ends first or says nothing for half a minute.
    std::string line() {
        std::string l;
        pollfd p{out_, POLLIN, 0};
        char c;
        while (out_ >= 0 && poll(&p, 1, 30000) > 0 && read(out_, &c, 1) == 1 && c != '\n') l += c;
        return l;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// A private session bus with the notification server owning its name.
class NotificationBus {
public:
    NotificationBus() {
        bus_ = std::make_unique<Child>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"});
        address_ = bus_->line();
        if (address_.empty()) {
            error_ = "dbus-daemon did not start (scripts/setup.sh installs dbus-daemon)";
            return;
        }
        std::ofstream(log()).close();
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/python3",
                                     std::string(PELKO_SOURCE_DIR) + "/tests/support/notification_server.py",
                                     log()},
            std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + address_});
        if (server_->line() != "ready")
            error_ =
                "the notification server did not start (see its error above; it needs python3-dbus and "
                "python3-gi, which scripts/setup.sh installs)";
    }
    const std::string& error() const { return error_; }
    const std::string& address() const { return address_; }
    // Every call the server recorded, in order.
    std::vector<json> calls() const {
        std::vector<json> out;
        std::ifstream in(log());
        for (std::string l; std::getline(in, l);) out.push_back(json::parse(l));
        return out;
    }

private:
    std::string log() const { return dir_.path() + "/calls.jsonl"; }
    TempDir dir_;
    std::unique_ptr<Child> bus_, server_;
    std::string address_, error_;
};

constexpr const char* kMessage = "The food has run out: no more NEETs are coming.";

// Away twice with water's window open: back after a minute, before the window's end, so that one
// never reaches the desktop; then away past the end, so it is shown, and back, so it is withdrawn.
TEST(DesktopNotificationBus, OnlyTheDueOneIsShownOnTheBusAndItIsClosedOnReturn) {
    const std::string& display = pelko_test::Xvfb::shared();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start (scripts/setup.sh installs xvfb)";
    NotificationBus bus;
    ASSERT_EQ(bus.error(), "");

    TempDir data;
    pelko_test::SavedGameBuilder::pastTutorial().set("Push", 1).writeStore(data.path());
    const std::string early = data.path() + "/early.json", shown = data.path() + "/shown.json",
                      back = data.path() + "/back.json";
    // The food icon, water's row and the buy button open a 15-minute window.
    const std::string script = data.path() + "/run.script";
    std::ofstream(script) << readAll(std::string(PELKO_SCENARIO_DIR) + "/prologue.script")
                          << "tap 320 181\ntap 320 833\ntap 371 448\nwait 12\n"
                             "background\nadvance 60\nframes 1\ndump "
                          << early
                          << "\nforeground\nframes 1\n"
                             "background\nadvance 900\nframes 1\ndump "
                          << shown << "\nforeground\nframes 1\ndump " << back << "\n";
    const std::string cmd = "DISPLAY=" + quote(display) +
                            " DBUS_SESSION_BUS_ADDRESS=" + quote(bus.address()) + " SDL_AUDIODRIVER=dummy " +
                            quote(PELKO_PROGRAM) + " --data " + quote(data.path()) +
                            " --epoch 1800000000 --seed 1 --window 400x700 --script " + quote(script) +
                            " >/dev/null 2>" + quote(data.path() + "/stderr.txt");
    const int status = std::system(cmd.c_str());
    const std::string stderrText = readAll(data.path() + "/stderr.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << stderrText;
    EXPECT_EQ(stderrText.find("not shown"), std::string::npos) << stderrText;

    // The first time away it was scheduled and not yet due; the second time it was due.
    const json earlyList = json::parse(readAll(early))["notifications"];
    ASSERT_EQ(earlyList.size(), 1u);
    EXPECT_EQ(earlyList[0]["message"], kMessage);
    const json shownList = json::parse(readAll(shown))["notifications"];
    ASSERT_EQ(shownList.size(), 1u);
    EXPECT_EQ(shownList[0]["message"], kMessage);
    EXPECT_EQ(json::parse(readAll(back))["notifications"], json::array());

    const std::vector<json> calls = bus.calls();
    ASSERT_EQ(calls.size(), 2u) << json(calls).dump(1);
    EXPECT_EQ(calls[0]["call"], "Notify");
    EXPECT_EQ(calls[0]["app"], "pelko");
    EXPECT_EQ(calls[0]["summary"], "pelko");
    EXPECT_EQ(calls[0]["body"], kMessage);
    EXPECT_EQ(calls[0]["replaces"], 0) << "a new notification, not an update";
    EXPECT_EQ(calls[1]["call"], "CloseNotification");
    EXPECT_EQ(calls[1]["id"], calls[0]["id"]) << "the one shown is the one withdrawn";
    EXPECT_EQ(calls[1]["open"], true);
}

}  // namespace
