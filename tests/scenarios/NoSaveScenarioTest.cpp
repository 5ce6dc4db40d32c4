// A saved game the program cannot write: it stops with one line, or with --no-save plays the
// save and writes nothing. Runs as an unprivileged user, since root ignores the permissions.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened gives an empty string, because the iterators of a failed stream
// meet at once.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One "name:size" entry per item, sorted because directory iteration has no fixed order; two
// listings can then be compared with ==. The error code keeps a missing folder from throwing: it
// lists as empty.
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        out.push_back(e.path().filename().string() + ":" + std::to_string(fs::file_size(e.path(), ec)));
    std::sort(out.begin(), out.end());
    return out;
}

// The dump stays null when the run wrote none, which is how the tests tell a refused start from a
// played one.
struct PelkoRun {
    int exitCode = -1;
    std::string stderrText;
    json dump;
};

// pelko headless on the shared prologue with the data folder, as nobody when run as root.
PelkoRun Pelko(const std::string& data, const std::vector<std::string>& extra) {
    TempDir work;
    // The program may run under another user id and must still be able to create end.json here.
    fs::permissions(work.path(), fs::perms::all);
    const std::string script = work.path() + "/run.script";
    std::ofstream(script) << ReadAll(std::string(PELKO_SCENARIO_DIR) + "/prologue.script") << "\nframes 10\n";
    // The ids are numeric, and clearing the groups leaves no group permission of root's behind.
    // Without root the prefix is empty and the modes bind the current user.
    std::string cmd = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    cmd += std::string("'") + PELKO_PROGRAM + "' --headless --script '" + script + "' --data '" + data +
           "' --dump '" + work.path() + "/end.json'";
    // Added unquoted, so the shell splits and expands these; the paths above sit in single quotes
    // and must not contain one.
    for (const auto& a : extra) cmd += " " + a;
    cmd += " 2>'" + work.path() + "/stderr.txt' >/dev/null";
    PelkoRun r;
    const int status = std::system(cmd.c_str());
    // 128 marks a run without a normal exit, so it can match neither the 0 nor the 1 the tests
    // expect.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    r.stderrText = ReadAll(work.path() + "/stderr.txt");
    if (fs::exists(work.path() + "/end.json")) r.dump = json::parse(ReadAll(work.path() + "/end.json"));
    return r;
}

pelko_test::SavedGameBuilder savedGame() {
    return pelko_test::SavedGameBuilder::pastTutorial()
        .without({"Bgm", "Se", "Push"})
        .set("money", 4321)
        .set("saveTime", 1799999000);
}

TEST(NoSave, AReadOnlySaveStopsTheRunOrIsPlayedWithoutWriting) {
    TempDir root;
    // The other user id must be able to pass through this folder to reach the data.
    fs::permissions(root.path(), fs::perms(0755));
    const std::string data = root.path() + "/data";
    fs::create_directories(data);
    savedGame().writeStore(data);
    // Both locks count: the file's mode refuses changes to the store, the folder's refuses new
    // files beside it.
    fs::permissions(data + "/settings.sqlite", fs::perms(0444));
    fs::permissions(data, fs::perms(0555));
    const auto before = Listing(data);

    PelkoRun stop = Pelko(data, {});
    EXPECT_EQ(stop.exitCode, 1) << stop.stderrText;
    EXPECT_NE(
        stop.stderrText.find("pelko: cannot open the saved game " + data + "/settings.sqlite for writing"),
        std::string::npos)
        << stop.stderrText;
    EXPECT_TRUE(stop.dump.is_null());
    EXPECT_EQ(Listing(data), before);

    PelkoRun play = Pelko(data, {"--no-save"});
    ASSERT_EQ(play.exitCode, 0) << play.stderrText;
    EXPECT_NE(
        play.stderrText.find("pelko: --no-save: the saved game is only read; progress will not be kept"),
        std::string::npos)
        << play.stderrText;
    ASSERT_FALSE(play.dump.is_null());
    EXPECT_EQ(play.dump["scene"], "main");
    EXPECT_EQ(play.dump["state"]["money"], 4321);
    EXPECT_EQ(Listing(data), before);
    // Deleting a file needs write permission on its folder, so an ordinary user could not clean up
    // without this.
    fs::permissions(data, fs::perms(0755));
}

// A start that fails, or a run that keeps nothing, leaves no store file behind.
TEST(NoSave, NoStoreFileIsCreatedWhenNothingMayBeKept) {
    TempDir root;
    fs::permissions(root.path(), fs::perms(0755));
    const std::string locked = root.path() + "/locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms(0555));
    PelkoRun stop = Pelko(locked + "/pelko", {});
    EXPECT_EQ(stop.exitCode, 1) << stop.stderrText;
    EXPECT_TRUE(Listing(locked).empty());
    fs::permissions(locked, fs::perms(0755));

    const std::string fresh = root.path() + "/fresh";
    fs::create_directories(fresh);
    // Writable by everyone, so an empty listing afterwards is due to --no-save and not to
    // permissions.
    fs::permissions(fresh, fs::perms::all);
    PelkoRun play = Pelko(fresh, {"--no-save"});
    ASSERT_EQ(play.exitCode, 0) << play.stderrText;
    EXPECT_EQ(play.dump["scene"], "main");
    EXPECT_TRUE(Listing(fresh).empty());
    PelkoRun absent = Pelko(root.path() + "/absent", {"--no-save"});
    EXPECT_EQ(absent.exitCode, 0) << absent.stderrText;
    // Checked with exists, since Listing would be empty for a missing folder and an empty one
    // alike.
    EXPECT_FALSE(fs::exists(root.path() + "/absent"));
}

}  // namespace
