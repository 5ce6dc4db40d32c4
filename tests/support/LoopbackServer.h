/*
 * The constructor does the whole start-up in order: a temporary folder with an empty request log,
 * the certificate if asked for, then a forked python3 child whose standard output is a pipe back
 * to here, on which the child reports its port. Failures do not throw; they leave a text in
 * error_, so a test should look at error() before it uses address(). requests() reads the log file
 * whose path the child was given. The destructor stops and reaps the child before the members, and
 * with them the folder object, are destroyed.
 */
#pragma once

// The feed test server (tests/support/feed_server.py) on 127.0.0.1, started and stopped with
// this object; over TLS with a self-signed certificate for 127.0.0.1 made here with openssl.

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/TempFolder.h"

namespace pelko_test {

class LoopbackServer {
public:
    explicit LoopbackServer(bool tls = false) : tls_(tls) {
        if (!temp_.ok()) {
            error_ = "no temporary folder";
            return;
        }
        dir_ = temp_.path();
        std::string log = dir_ + "/requests.log";
        std::ofstream(log).close();
        std::string cert = dir_ + "/cert.pem", key = dir_ + "/key.pem";
        if (tls_) {
            std::string cmd =
                "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                key + " -out " + cert + " >/dev/null 2>&1";
            if (std::system(cmd.c_str()) != 0) {
                error_ = "openssl could not make a certificate";
                return;
            }
        }
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "pipe failed";
            return;
        }
        std::string script = std::string(PELKO_SOURCE_DIR) + "/tests/support/feed_server.py";
        pid_ = fork();
        if (pid_ == 0) {
            // The child's standard output becomes the pipe, so the line it prints with its port
            // reaches the parent.
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            if (tls_)
                execl("/usr/bin/python3", "python3", script.c_str(), log.c_str(), cert.c_str(), key.c_str(),
                      static_cast<char*>(nullptr));
            else
                execl("/usr/bin/python3", "python3", script.c_str(), log.c_str(),
                      static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit ends the child without running the test
            // program's exit handlers a second time.
            _exit(127);
        }
        // While the parent held this end open, a child that died would not give end of file below.
        close(fds[1]);
        std::string line;
        // The 10 seconds apply to each byte, not the whole line. "41234" and a newline give port
        // 41234; an early end leaves the text short or empty, and atoi turns empty text into 0.
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line += c;
        close(fds[0]);
        port_ = std::atoi(line.c_str());
        if (port_ <= 0) error_ = "the server did not start (python3 missing?)";
        caFile_ = tls_ ? cert : "";
    }

    ~LoopbackServer() {
        // pid_ is still -1 when start-up stopped early or fork failed, and kill(-1) would signal
        // every process it may.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // Scheme, address and port, then "/CASE": the server address for one case.
    std::string address(const std::string& testCase) const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/" +
               testCase;
    }
    const std::string& caFile() const { return caFile_; }
    // Every request path the server has seen, in order.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        std::ifstream in(dir_ + "/requests.log");
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

private:
    bool tls_;
    engine::TempFolder temp_{"pelko-feed"};
    std::string dir_;
    std::string error_;
    std::string caFile_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace pelko_test
