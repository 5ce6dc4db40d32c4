/*
 * Plays a script through the pelko program in a child process and brings the results back as
 * parsed JSON. runScenario writes the final script to a work folder, runs one shell command and
 * waits for it, then reads the exit code, the error text and the dumps. playInHouse builds on it
 * and adds test expectations, while the small helpers at the end format script lines.
 */
#include "Scenario.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // A single-quoted shell word cannot hold a quote, so the word is closed, an escaped quote
        // added and the word reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

ScenarioResult runScenario(const Scenario& s) {
    // The work folder goes when this function returns, so everything wanted from the run must be
    // read or copied before then.
    TempDir work;
    std::string script = s.prologue ? readAll(std::string(PELKO_SCENARIO_DIR) + "/prologue.script") : "";
    std::string body = s.script;
    // "dump @N" writes the N-th in-script dump to a file of the run; the highest first, so "@1"
    // does not take the start of "@10".
    for (int i = s.dumpsInScript - 1; i >= 0; --i) {
        std::string tag = "@";
        tag += std::to_string(i);
        for (size_t p; (p = body.find(tag)) != std::string::npos;)
            body.replace(p, tag.size(), work.path() + "/dump" + std::to_string(i) + ".json");
    }
    // Without this line break the prologue's last command and the body's first would run together.
    if (!script.empty() && script.back() != '\n') script += '\n';
    script += body + "\n";
    // The unnamed stream closes at the end of the statement, so the script is fully on disk before
    // the program starts.
    std::ofstream(work.path() + "/run.script") << script;

    std::string cmd = quote(PELKO_PROGRAM) + " --headless --script " + quote(work.path() + "/run.script") +
                      " --dump " + quote(work.path() + "/end.json");
    if (!s.dataDir.empty()) cmd += " --data " + quote(s.dataDir);
    for (const auto& a : s.args) {
        cmd += ' ';
        cmd += quote(a);
    }
    cmd += " 2>" + quote(work.path() + "/stderr.txt") + " >/dev/null";

    ScenarioResult r;
    int status = std::system(cmd.c_str());
    // PELKO_KEEP_RUNS=DIR keeps every run's dumps, so two builds' runs can be compared file by file.
    if (const char* keep = std::getenv("PELKO_KEEP_RUNS")) {
        static int n = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // A parameterized test has slashes in its name, which would otherwise become nested
        // folders.
        for (auto& ch : name)
            if (ch == '/') ch = '_';
        const std::string out = std::string(keep) + "/" + name + "-" + std::to_string(n++);
        fs::create_directories(out);
        for (const auto& e : fs::directory_iterator(work.path()))
            if (e.path().extension() == ".json")
                fs::copy_file(e.path(), out + "/" + e.path().filename().string());
    }
    // A killing signal gives 128 plus its number, the shell's own convention, so SIGKILL reads as
    // 137 whether the shell reports it or dies of it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    r.stderrText = readAll(work.path() + "/stderr.txt");
    if (fs::exists(work.path() + "/end.json"))
        r.dump = nlohmann::json::parse(readAll(work.path() + "/end.json"));
    for (int i = 0; i < s.dumpsInScript; ++i) {
        std::string p = work.path() + "/dump" + std::to_string(i) + ".json";
        // A dump that was not written still takes its place as null, so dumps[N] stays the one for
        // "@N".
        r.dumps.push_back(fs::exists(p) ? nlohmann::json::parse(readAll(p)) : nlohmann::json());
    }
    return r;
}

ScenarioResult playInHouse(const std::string& dataDir, const std::string& script, int dumps,
                           std::vector<std::string> args) {
    Scenario s;
    s.dataDir = dataDir;
    // This dump has no "@N" placeholder, so it is not counted in dumps.
    s.script = "dump /dev/null\n" + script;
    s.dumpsInScript = dumps;
    s.args = std::move(args);
    ScenarioResult r = runScenario(s);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    for (size_t i = 0; i < r.dumps.size(); ++i) {
        EXPECT_FALSE(r.dumps[i].is_null()) << "dump " << i << " not written\n" << r.stderrText;
        if (!r.dumps[i].is_null()) {
            EXPECT_EQ(r.dumps[i]["missing"], nlohmann::json::array()) << "dump " << i;
        }
    }
    if (!r.dump.is_null()) {
        EXPECT_EQ(r.dump["missing"], nlohmann::json::array());
    }
    return r;
}

std::string num(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the text is bounded by end.
    return std::string(buf, end);
}

std::string at(const char* command, Pt p) {
    return std::string(command) + " " + num(p.x) + " " + num(p.y) + "\n";
}

std::string tap(Pt p) {
    return at("tap", p);
}
