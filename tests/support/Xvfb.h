#pragma once

// An X server of our own for window tests when there is no display: Xvfb picks a free display
// number and writes it to the pipe it is handed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace pelko_test {

class Xvfb {
public:
    // Its one screen, in pixels (24-bit colour).
    static constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

    // $DISPLAY when it is set; otherwise a server of our own started in `server` and its display,
    // empty when it did not start.
    static std::string displayOrStart(std::unique_ptr<Xvfb>& server) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return display;
        server = std::make_unique<Xvfb>();
        return server->display();
    }

    // The test program's one server, started by the first test that asks and stopped after the
    // last test (XvfbEnvironment); its display, empty when it did not start. Unlike
    // displayOrStart it ignores $DISPLAY: for tests that need a screen of a known size, unshared
    // with anyone's desktop.
    static const std::string& shared() {
        std::unique_ptr<Xvfb>& server = sharedServer();
        if (!server) server = std::make_unique<Xvfb>();
        return server->display();
    }
    // $DISPLAY when it is set, otherwise the shared server's.
    static std::string displayOrShared() {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return display;
        return shared();
    }
    static void stopShared() { sharedServer().reset(); }

    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The server must not outlive a test that crashes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen =
                std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }

private:
    static std::unique_ptr<Xvfb>& sharedServer() {
        static std::unique_ptr<Xvfb> server;
        return server;
    }
    pid_t pid_ = -1;
    std::string display_;
};

// Stops the shared server when the tests are done, before the program's statics go.
class XvfbEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Xvfb::stopShared(); }
};
inline ::testing::Environment* const kXvfbEnvironment =
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace pelko_test
