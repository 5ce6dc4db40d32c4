// A run that cannot do what was asked says so in one line and exits 1, and a run that fails at
// its start leaves no store behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Scenario.h"

namespace {

namespace fs = std::filesystem;

// The lines of the run's standard error that the program itself wrote (the game's own log lines
// start with a level letter).
std::vector<std::string> ProgramLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.rfind("pelko: ", 0) == 0) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST(Failure, EachFailedStartExitsOneWithItsLineAndMakesNoStore) {
    TempDir work;
    fs::create_directory(work.path() + "/empty");
    fs::create_directory(work.path() + "/folder.json");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string script;
        const char* says;
    } cases[] = {
        {"no such asset folder",
         {"--assets", "/nonexistent/pack"},
         "",
         "/nonexistent/pack is not an asset pack"},
        {"a folder that is no pack", {"--assets", work.path() + "/empty"}, "", "is not an asset pack"},
        {"a dump in no folder",
         {"--dump", "/nonexistent/end.json"},
         "",
         "cannot write the dump /nonexistent/end.json"},
        {"a dump onto a folder", {"--dump", work.path() + "/folder.json"}, "", "it is a folder"},
        {"a screenshot in no folder",
         {"--screenshot", "/nonexistent/s.png"},
         "",
         "cannot write the screenshot"},
        {"a script's dump in no folder", {}, "frames 1\ndump /nonexistent/d.json\n", "cannot write the dump"},
        {"a script's screenshot in no folder",
         {},
         "screenshot /nonexistent/d.png\n",
         "cannot write the screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A data folder that does not exist yet: nothing may make it or a store in it.
        std::string data = work.path() + "/data-" + std::to_string(&c - cases);
        Scenario s;
        s.prologue = false;
        s.script = c.script;
        s.dataDir = data;
        s.args = c.args;
        ScenarioResult r = runScenario(s);
        EXPECT_EQ(r.exitCode, 1) << r.stderrText;
        std::vector<std::string> lines = ProgramLines(r.stderrText);
        ASSERT_EQ(lines.size(), 1u) << r.stderrText;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(data)) << "the failed start made " << data;
        EXPECT_TRUE(r.dump.is_null());
    }
}

// A window that is asked for and cannot be had is a failure, not a silent headless run; a build
// without the window backend (a phone's) says it has none.
TEST(Failure, NoDisplayWithoutHeadlessExitsOne) {
    const char* says = PELKO_HAVE_WINDOW ? "no display" : "has no window";
    TempDir work;
    std::string data = work.path() + "/data";
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '" +
                      std::string(PELKO_PROGRAM) + "' --data '" + data + "' --frames 5 2>'" + work.path() +
                      "/err.txt'";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(work.path() + "/err.txt");
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines = ProgramLines(err);
    ASSERT_EQ(lines.size(), 1u) << err;
    EXPECT_NE(lines[0].find(says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(data));
}

// A file that passes the check at the start and still cannot be written when its time comes (a
// full disk) fails the run too.
TEST(Failure, AnOutputThatFailsWhenWrittenExitsOne) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--dump", "/dev/full"}, "cannot write the dump /dev/full"},
        // Without the window backend there is no renderer to draw it.
        {{"--screenshot", "/dev/full"},
         PELKO_HAVE_WINDOW ? "cannot write the screenshot /dev/full"
                           : "cannot render a screenshot (/dev/full)"},
    };
    for (const Case& c : cases) {
        Scenario s;
        s.prologue = false;
        s.script = "frames 2\n";
        s.args = c.args;
        ScenarioResult r = runScenario(s);
        EXPECT_EQ(r.exitCode, 1) << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << r.stderrText;
    }
}

// --help lists every option the program takes; --version names it. Both end at once with 0.
TEST(CommandLine, HelpAndVersionPrintAndEndAtOnce) {
    auto run = [](const std::string& arg, int& status) {
        std::string out;
        std::string cmd = "'" + std::string(PELKO_PROGRAM) + "' " + arg + " 2>/dev/null";
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            status = pclose(p);
        }
        return out;
    };
    int status = -1;
    std::string help = run("--help", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* option :
         {"--assets", "--data", "--headless", "--window", "--script", "--frames", "--screenshot", "--dump",
          "--epoch", "--seed", "--load-delay", "--version", "F11", "F3", "F1"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    std::string version = run("--version", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(version.rfind("pelko ", 0), 0u) << version;
    // Nothing ran: no store was looked for, no window opened.
    EXPECT_EQ(run("--version --assets /nonexistent", status), version);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
