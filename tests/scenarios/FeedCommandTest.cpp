/*
 * Runs the program's --fetch-feed command in a child process, mostly against a local server, and
 * checks its standard output and exit status. Each test hands an argument string to runPelko and
 * compares the result: 0 for a fetched feed, 1 for a failed fetch, 2 for bad arguments.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "../support/LoopbackServer.h"

namespace {

struct ProgramRun {
    // No process can exit with -1, so a run that never started matches no expected code.
    int exitCode = -1;
    std::string out;
};

// The program with its standard output captured; logs (standard error) are dropped.
ProgramRun runPelko(const std::string& args) {
    ProgramRun r;
    // The shell splits args at spaces, so a value containing one would need its own quotes.
    std::string cmd = std::string(PELKO_PROGRAM) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose gives a wait status, not the exit code: on Linux an exit of 1 arrives as 256.
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(FeedCommandTest, PrintsEntriesAsTabSeparatedLinesAndExitsByTheOutcome) {
    pelko_test::LoopbackServer server;
    ASSERT_EQ(server.error(), "");
    // "zero" and "notfound" both print nothing; only the exit code tells an empty feed from a
    // failure.
    struct Case {
        const char* name;
        int exitCode;
        const char* out;
    } cases[] = {
        {"one", 0, "New game\thttps://example.com/a\tcom.example.a\n"},
        {"gap", 0, "First\thttps://example.com/1\tapp.one\n"},
        {"zero", 0, ""},
        {"notfound", 1, ""},
        {"malformed", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun r = runPelko("--fetch-feed --feed-server " + server.address(c.name));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(FeedCommandTest, HttpsTrustsTheAddedAuthorityOnly) {
    pelko_test::LoopbackServer server(true);
    ASSERT_EQ(server.error(), "");
    ProgramRun refused = runPelko("--fetch-feed --feed-server " + server.address("one"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    // Same server and feed as the refused run, so only --feed-ca can explain the success.
    ProgramRun trusted =
        runPelko("--fetch-feed --feed-ca " + server.caFile() + " --feed-server " + server.address("one"));
    EXPECT_EQ(trusted.exitCode, 0);
    EXPECT_EQ(trusted.out, "New game\thttps://example.com/a\tcom.example.a\n");
}

TEST(FeedCommandTest, BadFeedOptionsAreArgumentErrors) {
    for (const char* args : {"--fetch-feed --feed-server ftp://host", "--fetch-feed --feed-server https://",
                             "--fetch-feed --feed-ca /nonexistent/ca.pem", "--fetch-feed --feed-server"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runPelko(args).exitCode, 2);
    }
}

}  // namespace
