/*
 * Checks that a key-value store kept in an SQLite file gives back what was put in, across
 * reopening, damage, kills, locks, full disks and read-only folders. A typical test fills a store
 * in an inner scope, lets the destructor write it out, then opens the same path again or reads it
 * with plain SQL through a second connection. Files are also made or spoiled by hand before the
 * store opens them, and what it then keeps, moves aside or logs is compared. Path, folder and
 * captured log lines come from the fixture, so a test that counts log lines must clear them
 * between its own rounds.
 */
#include "engine/store/SettingsStore.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/TempFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestFixture.h"
#include "tests/support/FaultVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

// A file that cannot be opened reads as "", the same as an empty one, so tests that care about the
// difference also check that the file exists.
std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the caller opens it with SQLite.
void writeFile(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Plain SQL on a file, as a tool would. keepWal leaves the -wal and -shm files as a crash would.
void runSql(const std::string& p, const char* sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally checkpoints the WAL and deletes it. The flag has to be
    // set before the close below to keep the frames in the -wal.
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // err stays null when the SQL succeeds, and sqlite3_free accepts null.
    sqlite3_free(err);
    sqlite3_close(db);
}

// The first column of the first row of a query, as text ("" when there is none).
std::string sqlValue(const std::string& p, const char* sql) {
    sqlite3* db = nullptr;
    // Opened read only so that looking at a file can neither create it nor change its contents; a
    // missing file fails the expectation instead of becoming a new database.
    EXPECT_EQ(sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    std::string out;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // A NULL value has no text and leaves out empty. The text belongs to the statement, so it is
    // copied before sqlite3_finalize.
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// Comparing bits tells -0.0f from 0.0f, which == calls equal, and lets a NaN match itself, which
// == refuses.
uint32_t bitsOf(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Adds two searches to the shared fixture: one through the captured log lines, one through the
// folder for files the store has moved away.
class SettingsStoreTest : public StoreTestFixture {
protected:
    SettingsStoreTest() : StoreTestFixture("pelko-store") {}
    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Gives bare file names from the top of the folder only. A companion such as a moved -wal
    // counts as well, since its name contains the same marker.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(SettingsStoreTest, ValuesSurviveReopenWithTheirTypes) {
    {
        SettingsStore s(path_);
        s.setIntegerForKey("money", 12345);
        s.setIntegerForKey("min", INT_MIN);
        s.setIntegerForKey("max", INT_MAX);
        s.setBoolForKey("sound", true);
        s.setBoolForKey("vibrate", false);
        s.setIntegerForKey("volume", 3);
        s.setFloatForKey("volume", 0.75f);  // a key may change type
    }                                       // the destructor flushes
    SettingsStore s(path_);
    EXPECT_EQ(s.getIntegerForKey("money"), 12345);
    EXPECT_EQ(s.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(s.getIntegerForKey("max"), INT_MAX);
    EXPECT_TRUE(s.getBoolForKey("sound"));
    // The default is true here, so a false answer can only come from the stored value and not from
    // a missing key.
    EXPECT_FALSE(s.getBoolForKey("vibrate", true));
    EXPECT_TRUE(s.hasKey("vibrate"));
    // 0.75 is exact in binary, so the float here and the double in entries() below can be compared
    // without a tolerance.
    EXPECT_EQ(s.getFloatForKey("volume"), 0.75f);

    std::vector<std::string> keys;
    for (const auto& e : s.entries()) keys.push_back(e.key);
    // Entries come in key order, which puts "volume" last. The back() checks below rely on that to
    // look at the key that changed from integer to real.
    EXPECT_EQ(keys, (std::vector<std::string>{"max", "min", "money", "sound", "vibrate", "volume"}));
    EXPECT_TRUE(s.entries().back().isReal);
    EXPECT_EQ(s.entries().back().real, 0.75);

    EXPECT_EQ(sqlValue(path_, "SELECT typeof(value) FROM settings WHERE key='volume'"), "real");
    // typeof and value are joined in one string, so "integer1" shows both that a bool is stored as
    // an integer and that true is 1.
    EXPECT_EQ(sqlValue(path_, "SELECT typeof(value) || value FROM settings WHERE key='sound'"), "integer1");
    EXPECT_EQ(sqlValue(path_, "SELECT value FROM settings WHERE key='min'"), "-2147483648");
    EXPECT_TRUE(logs_.empty());
}

// Clock values past 2038 keep all 64 bits; int readers see them clamped, never wrapped.
TEST_F(SettingsStoreTest, SixtyFourBitIntegersRoundTrip) {
    {
        SettingsStore s(path_);
        s.setInteger64ForKey("past2038", 3000000000LL);
        s.setInteger64ForKey("min", INT64_MIN);
        s.setIntegerForKey("old", -7);
    }
    // The rows go in after the first store has closed and before the second opens, so the second
    // one loads them from the file.
    runSql(path_, "INSERT INTO settings VALUES('huge', 1e300), ('tiny', -1e300), ('half', 2.5)");
    SettingsStore s(path_);
    EXPECT_EQ(s.getInteger64ForKey("past2038"), 3000000000LL);
    // 3000000000 is above INT_MAX (2147483647), so the int reader gives INT_MAX, where wrapping
    // would give -1294967296.
    EXPECT_EQ(s.getIntegerForKey("past2038"), INT_MAX);
    EXPECT_EQ(s.getInteger64ForKey("min"), INT64_MIN);
    EXPECT_EQ(s.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(s.getInteger64ForKey("old"), -7);
    // 1e300 is finite but far outside 64 bits, so it clamps to the nearest end. An infinity is
    // treated differently: it reads as the default, as the last test here shows.
    EXPECT_EQ(s.getInteger64ForKey("huge"), INT64_MAX);
    EXPECT_EQ(s.getInteger64ForKey("tiny"), INT64_MIN);
    EXPECT_EQ(s.getInteger64ForKey("half"), 2);
    EXPECT_EQ(s.getInteger64ForKey("absent", -5), -5);
    EXPECT_EQ(sqlValue(path_, "SELECT value FROM settings WHERE key='past2038'"), "3000000000");
}

TEST_F(SettingsStoreTest, AbsentKeysGiveZeroOrTheDefault) {
    SettingsStore s(path_);
    s.setIntegerForKey("zero", 0);
    EXPECT_EQ(s.getIntegerForKey("nope"), 0);
    EXPECT_EQ(s.getIntegerForKey("nope", -7), -7);
    EXPECT_FALSE(s.getBoolForKey("nope"));
    EXPECT_TRUE(s.getBoolForKey("nope", true));
    // Compared by bits so that a -0.0f would not pass for the zero expected from an absent key.
    EXPECT_EQ(bitsOf(s.getFloatForKey("nope")), bitsOf(0.0f));
    EXPECT_EQ(s.getFloatForKey("nope", 2.5f), 2.5f);
    EXPECT_FALSE(s.hasKey("nope"));
    EXPECT_FALSE(s.hasKey(nullptr));
    EXPECT_EQ(s.getIntegerForKey("zero", -7), 0);  // a stored 0 is not absent
    EXPECT_FALSE(s.getBoolForKey("zero", true));
}

// A key read once answers from what it found then: it must still see values written since
// (to itself or to other keys), and each store's own values.
TEST_F(SettingsStoreTest, NamedKeysFollowEveryWriteAndEveryStore) {
    // The keys are made before any store exists, and the same objects are later used with two
    // stores. What a key remembers from one read must therefore never be taken as the answer for
    // another store or a later state.
    const SettingsStore::Key later("later"), kept("kept"), real("real"), absent("absent");
    EXPECT_EQ(SettingsStore::Key("later").name(), later.name()) << "one table entry per name";
    SettingsStore s(path_);
    s.setIntegerForKey("kept", 3);
    s.setFloatForKey("real", 1e10f);
    // This first read finds nothing. The same key is read again after an unrelated key is added
    // and again after its own value is set, going from -1 to -1 to 5.
    EXPECT_EQ(s.getIntegerForKey(later, -1), -1);
    EXPECT_EQ(s.getIntegerForKey(kept), 3);
    EXPECT_EQ(s.getIntegerForKey(real), INT_MAX) << "clamped as a read by name is";
    s.setIntegerForKey("other", 1);  // another key added: the absent one looked up again
    EXPECT_EQ(s.getIntegerForKey(later, -1), -1);
    s.setIntegerForKey("later", 5);
    s.setIntegerForKey("kept", 4);
    EXPECT_EQ(s.getIntegerForKey(later, -1), 5);
    EXPECT_EQ(s.getIntegerForKey(kept), 4);
    EXPECT_EQ(s.getIntegerForKey(absent, 9), 9);

    SettingsStore other(dir_ + "/other.sqlite");
    // The first store holds 4 under this name at this point, so an answer remembered from it would
    // show up here in place of -1.
    EXPECT_EQ(other.getIntegerForKey(kept, -1), -1) << "a key belongs to no store";
    other.setIntegerForKey("kept", 8);
    EXPECT_EQ(other.getIntegerForKey(kept), 8);
    EXPECT_EQ(s.getIntegerForKey(kept), 4);
}

TEST_F(SettingsStoreTest, FloatsReadBackBitExact) {
    const uint32_t patterns[] = {
        0x3dcccccd,  // 0.1f
        0x80000000,  // -0.0f
        0x00000001,  // smallest denormal
        0x807fffff,  // largest negative denormal
        0x00800000,  // FLT_MIN
        0x7f7fffff,  // FLT_MAX
        0xff7fffff,  // -FLT_MAX
        0x7f800000,  // +inf
        0xff800000,  // -inf
        0x3eaaaaab,  // 1/3
        0x4b800001,  // 16777218, beyond the integers a float holds exactly
        0x7fc12345,  // quiet NaN with a payload
        0xffc00001,  // negative quiet NaN
    };
    auto key = [](size_t i) {
        std::string k = "f";
        k += std::to_string(i);
        return k;
    };
    {
        SettingsStore s(path_);
        for (size_t i = 0; i < std::size(patterns); ++i)
            s.setFloatForKey(key(i).c_str(), std::bit_cast<float>(patterns[i]));
        // Read back before any reopening, so a loss in memory is told apart from a loss on the way
        // through the file.
        for (size_t i = 0; i < std::size(patterns); ++i)
            EXPECT_EQ(bitsOf(s.getFloatForKey(key(i).c_str())), patterns[i]) << "in memory, " << i;
        s.flush();
    }
    SettingsStore s(path_);
    for (size_t i = 0; i < std::size(patterns); ++i) {
        EXPECT_EQ(bitsOf(s.getFloatForKey(key(i).c_str())), patterns[i]) << "after reopen, " << i;
        std::string sql = "SELECT typeof(value) FROM settings WHERE key='";
        sql += key(i) + "'";
        // SQLite turns a NaN bound as a real into NULL, which would lose the payload and the sign.
        // The test expects NaNs as blobs and the other patterns, infinities included, as plain
        // reals.
        bool nan = std::isnan(std::bit_cast<float>(patterns[i]));
        EXPECT_EQ(sqlValue(path_, sql.c_str()), nan ? "blob" : "real") << i;
    }
    EXPECT_TRUE(logs_.empty());
}

// Covers values the store's own setters would not write. A text that is a number is read as one,
// spaces around it allowed (' 2.5 ' gives 2.5), while a word or a foreign blob is reported and
// treated as absent without being deleted.
TEST_F(SettingsStoreTest, StorePreparedWithPlainSqlIsRead) {
    runSql(path_,
           "CREATE TABLE other(a, b);"
           "INSERT INTO other VALUES(1, 'x'), (2, 'y');"
           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
           "INSERT INTO settings VALUES('int', 42), ('real', 3.75), ('big', 5000000000), ('text', '17'),"
           "  ('textReal', ' 2.5 '), ('word', 'hello'), ('blob', x'0102');");
    {
        SettingsStore s(path_);
        EXPECT_EQ(s.getIntegerForKey("int"), 42);
        EXPECT_EQ(s.getFloatForKey("int"), 42.0f);
        EXPECT_EQ(s.getFloatForKey("real"), 3.75f);
        // Reading a real as an integer drops the fraction: 3.75 gives 3, not 4.
        EXPECT_EQ(s.getIntegerForKey("real"), 3);
        EXPECT_EQ(s.getIntegerForKey("big"), INT_MAX);
        EXPECT_EQ(s.getIntegerForKey("text"), 17);
        EXPECT_EQ(s.getFloatForKey("textReal"), 2.5f);
        EXPECT_FALSE(s.hasKey("word"));
        EXPECT_FALSE(s.hasKey("blob"));
        // Seven rows were inserted; "word" and "blob" are not values, which leaves five.
        EXPECT_EQ(s.entries().size(), 5u);
        EXPECT_TRUE(logged("\"word\""));
        EXPECT_TRUE(logged("\"blob\""));
        s.setIntegerForKey("int", 43);
    }
    EXPECT_EQ(sqlValue(path_, "SELECT value FROM settings WHERE key='int'"), "43");
    // The unrelated table must come through a write to the settings unchanged.
    EXPECT_EQ(sqlValue(path_, "SELECT group_concat(a || b) FROM other"), "1x,2y");
    EXPECT_EQ(sqlValue(path_, "SELECT value FROM settings WHERE key='word'"), "hello");  // left alone
    EXPECT_TRUE(asideFiles().empty());
}

// SQLite takes a file of zero bytes for a new database, so nothing is logged or moved aside,
// unlike the damaged files in the next test.
TEST_F(SettingsStoreTest, EmptyFileIsANewStore) {
    writeFile(path_, "");
    {
        SettingsStore s(path_);
        EXPECT_TRUE(s.entries().empty());
        s.setIntegerForKey("a", 1);
    }
    // The unnamed store lives until the end of this statement, so it is closed before the checks
    // that follow.
    EXPECT_EQ(SettingsStore(path_).getIntegerForKey("a"), 1);
    EXPECT_TRUE(logs_.empty());
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(SettingsStoreTest, UnreadableFilesAreMovedAsideWithTheirCompanions) {
    // Builds a sound store large enough to damage. 400 long keys take more than eight pages of
    // 4096 bytes, so the cases that cut the file or overwrite a page are sure to lose real
    // content.
    auto realStore = [](const std::string& p) {
        runSql(p,
               "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
               "  INSERT INTO settings SELECT printf('a_rather_long_key_name_%04d', i), i FROM n;");
        ASSERT_GT(fs::file_size(p), 8u * 4096);
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool sqlite = true;    // an SQLite file: SQLite rebuilds the -shm (a derived index) on reading
        bool realWal = false;  // a WAL database left with its -wal and -shm: no fake companions
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& p) {
             // A fixed seed gives the same bytes on each run, so a failure can be repeated.
             std::mt19937 gen(7);
             std::string bytes(4096, '\0');
             for (char& c : bytes) c = static_cast<char>(gen());
             writeFile(p, bytes);
         },
         false},
        {"text file", [](const std::string& p) { writeFile(p, "money=100\nsound=on\n"); }, false},
        {"truncated database",
         [&](const std::string& p) {
             realStore(p);
             // Keeps the first two pages: the header is still valid but describes a larger file,
             // and the pages it refers to are gone.
             fs::resize_file(p, 2 * 4096);
         }},
        {"database header only",
         [&](const std::string& p) {
             realStore(p);
             // An SQLite header is exactly 100 bytes, so the file is still recognisable as a
             // database but has no complete first page.
             fs::resize_file(p, 100);
         }},
        {"damaged index page",  // the table reads well; only a check of every page sees it
         [&](const std::string& p) {
             realStore(p);
             // SQLite numbers pages from 1, so page N starts at (N - 1) * 4096; a root page of 3
             // would be overwritten from byte 8192. The root is looked up because its number
             // depends on how the table was built.
             int root = std::stoi(sqlValue(p, "SELECT rootpage FROM sqlite_master WHERE type='index'"));
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(std::streamoff(root - 1) * 4096);
             f << std::string(4096, 'Z');
         }},
        {"settings of another schema",
         [](const std::string& p) {
             runSql(
                 p,
                 "CREATE TABLE settings(name TEXT PRIMARY KEY, val); INSERT INTO settings VALUES('a', 1);");
         }},
        {"settings with a typed value column",
         [](const std::string& p) {
             // A TEXT column would turn the numbers stored in it into text, so the column names
             // alone are not enough for the file to count as a store.
             runSql(p, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);");
         }},
        {"settings as a view",
         [](const std::string& p) { runSql(p, "CREATE VIEW settings AS SELECT 'a' AS key, 1 AS value;"); }},
        {"no settings table",
         [](const std::string& p) {
             runSql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"another schema in WAL, with its -wal",
         [](const std::string& p) {
             runSql(p,
                    "PRAGMA journal_mode=WAL; CREATE TABLE settings(k TEXT PRIMARY KEY, v);"
                    "INSERT INTO settings VALUES('a', 1);",
                    true);
             ASSERT_GT(fs::file_size(p + "-wal"), 0u);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder. A damaged file left from the case before would occupy
        // the expected aside name, and the store would choose another one.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        logs_.clear();
        c.make(path_);
        // Fake companions carry the case name, so the checks below can tell that these very files
        // were moved. The real WAL case keeps its own, as overwriting them would destroy the rows
        // they hold.
        if (!c.realWal) {
            writeFile(path_ + "-wal", std::string("wal of ") + c.name);
            writeFile(path_ + "-shm", std::string("shm of ") + c.name);
        }
        // Read before the store is opened, because opening it moves these files away.
        const std::string original = readFile(path_), wal = readFile(path_ + "-wal"),
                          shm = readFile(path_ + "-shm");
        const std::string aside = path_ + ".corrupt-1234";
        {
            SettingsStore s(path_);
            EXPECT_TRUE(s.entries().empty());
            // Several cases hold a row named 'a' with the value 1. Getting -1 shows that rows from
            // a file with the wrong layout do not leak into the new store.
            EXPECT_EQ(s.getIntegerForKey("a", -1), -1);
            s.setIntegerForKey("fresh", 5);
        }
        EXPECT_TRUE(logged("moved aside to " + aside)) << (logs_.empty() ? "no log" : logs_[0]);
        // EXPECT_TRUE, not EXPECT_EQ: a failure would print whole files.
        EXPECT_TRUE(readFile(aside) == original);
        EXPECT_TRUE(readFile(aside + "-wal") == wal);
        EXPECT_TRUE(fs::exists(aside + "-shm"));
        if (!c.sqlite) {
            EXPECT_TRUE(readFile(aside + "-shm") == shm);
        }
        logs_.clear();
        // The replacement must be an ordinary store: it opens without a message and holds only the
        // value written after the move.
        SettingsStore again(path_);
        EXPECT_EQ(again.getIntegerForKey("fresh"), 5);
        EXPECT_EQ(again.entries().size(), 1u);
        EXPECT_TRUE(logs_.empty());
    }
}

// A name is usable only if its companions are free too. The plain aside name is taken, ".1" is
// free but ".1-wal" is not, so the file goes to ".2". Taking ".1" would pair the moved file with a
// WAL from some other database.
TEST_F(SettingsStoreTest, MovingAsideNeverOverwrites) {
    const std::string aside = path_ + ".corrupt-1234";
    writeFile(aside, "older");
    writeFile(aside + ".1-wal", "older wal");
    writeFile(path_, "not a database");
    SettingsStore s(path_);
    EXPECT_EQ(readFile(aside), "older");
    EXPECT_EQ(readFile(aside + ".1-wal"), "older wal");
    EXPECT_FALSE(fs::exists(aside + ".1"));
    EXPECT_EQ(readFile(aside + ".2"), "not a database");
    EXPECT_TRUE(logged("moved aside to " + aside + ".2"));
}

// The store runs in a child process so that it can be killed between a flush and the next one,
// with no destructor to write the rest.
TEST_F(SettingsStoreTest, FlushedCommitSurvivesAKillAndTheRestRollsBack) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* s = new SettingsStore(path_);  // never destroyed: the kill comes first
        s->setIntegerForKey("arrivals", 7);
        s->setFloatForKey("gauge", 0.1f);
        s->flush();
        s->setIntegerForKey("arrivals", 8);
        s->setIntegerForKey("unflushed", 1);
        raise(SIGKILL);
        // Reached only if the kill did not work. The ordinary exit status then fails the
        // WIFSIGNALED check in the parent.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(fs::exists(path_ + "-wal"));  // the commit lives in the WAL only
    SettingsStore s(path_);
    // 7 was flushed and 8 was not, so the reopened store must go back to 7 as well as lack the
    // "unflushed" key.
    EXPECT_EQ(s.getIntegerForKey("arrivals"), 7);
    EXPECT_EQ(bitsOf(s.getFloatForKey("gauge")), bitsOf(0.1f));
    EXPECT_FALSE(s.hasKey("unflushed"));
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SettingsStoreTest, CheckpointPutsEveryWriteIntoTheMainFile) {
    SettingsStore s(path_);
    s.setIntegerForKey("a", 1);
    s.flush();
    s.setIntegerForKey("b", 2);  // not flushed: the checkpoint commits it
    s.checkpoint();
    // The store is still open, so the -wal file remains, but the checkpoint has cut it to zero
    // bytes.
    EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);
    // The main file alone, without the WAL, holds both.
    fs::create_directory(dir_ + "/copy");
    // Copied into a folder of its own, where no -wal lies beside it for SQLite to read; both
    // values must come from the main file.
    fs::copy_file(path_, dir_ + "/copy/settings.sqlite");
    SettingsStore copy(dir_ + "/copy/settings.sqlite");
    EXPECT_EQ(copy.getIntegerForKey("a"), 1);
    EXPECT_EQ(copy.getIntegerForKey("b"), 2);
    s.setIntegerForKey("c", 3);  // the store goes on after a checkpoint
    s.flush();
    EXPECT_EQ(sqlValue(path_, "SELECT value FROM settings WHERE key='c'"), "3");
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheValueAndIsWrittenLater) {
    SettingsStore s(path_);
    s.setIntegerForKey("a", 1);
    s.flush();
    sqlite3* other = nullptr;
    // A second connection stands in for another program. BEGIN IMMEDIATE takes the write lock at
    // once, without having to write first, so the store's writes fail until the COMMIT below.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
              SQLITE_OK);  // a writer holds the lock
    s.setIntegerForKey("a", 2);
    s.setIntegerForKey("b", 3);  // waits in memory
    s.flush();
    EXPECT_EQ(s.getIntegerForKey("a"), 2);
    EXPECT_EQ(s.getIntegerForKey("b"), 3);
    EXPECT_EQ(logs_.size(), 1u);  // logged once, not per write
    EXPECT_TRUE(logged("failed"));
    // The other writer adds a row while the store has values waiting. The final query expects all
    // three, so writing memory again must not replace the table as a whole.
    ASSERT_EQ(
        sqlite3_exec(other, "INSERT INTO settings VALUES('tool', 9); COMMIT", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);
    s.flush();  // the lock is gone: memory is written again
    EXPECT_EQ(
        sqlValue(
            path_,
            "SELECT group_concat(kv) FROM (SELECT key || '=' || value AS kv FROM settings ORDER BY key)"),
        "a=2,b=3,tool=9");
}

// Runs fn in a child process without root's right to write anywhere; its return is the exit
// status. Root would ignore the permissions the test sets.
int asUnprivileged(const std::function<int()>& fn) {
    // The child has its own copy of memory, so a gtest failure recorded there would never reach
    // the parent. That is why fn reports by number: 0 for success, other values for the step that
    // failed.
    pid_t pid = fork();
    if (pid == 0) {
        // The group is dropped first, since the right to change it is gone once the user is no
        // longer root. Status 100 keeps a failed drop apart from the small numbers fn returns.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit skips destructors of statics and exit handlers, so the child does not run the
        // parent's cleanup or print its buffered output twice.
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus its number, for example 139 for signal 11, so a
    // crash cannot look like success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Names with sizes, sorted because directory order is unspecified. It shows files that were added,
// removed or resized; a change that keeps the size is not seen, so callers also query the value.
std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string() + ":" + std::to_string(fs::file_size(e.path())));
    std::sort(out.begin(), out.end());
    return out;
}

// A save the player can read but not write (a read-only folder, a read-only file) is read and
// played; nothing in the folder changes.
TEST_F(SettingsStoreTest, AReadOnlySaveIsReadAndLeftAsItIs) {
    struct Case {
        const char* what;
        bool killed;  // the -wal and -shm left beside it
    };
    for (const Case c : {Case{"closed", false}, Case{"killed before a checkpoint", true}}) {
        SCOPED_TRACE(c.what);
        const std::string dir = dir_ + "/" + (c.killed ? "killed" : "closed");
        fs::create_directories(dir);
        const std::string file = dir + "/settings.sqlite";
        {
            SettingsStore s(file);
            s.setIntegerForKey("money", 4321);
            s.setInteger64ForKey("saveTime", 3000000000LL);
        }
        // The update to 77 stays in the -wal while the main file still says 4321. Reading 77 below
        // therefore proves that the WAL is used even when nothing in the folder can be written.
        if (c.killed) runSql(file, "UPDATE settings SET value = 77 WHERE key = 'money'", true);
        ASSERT_EQ(fs::exists(file + "-wal"), c.killed);
        // The child may run as another user and has to pass through this folder to reach the save.
        fs::permissions(dir_, fs::perms(0755));
        fs::permissions(file, fs::perms(0444));
        for (const char* companion : {"-wal", "-shm"})
            if (fs::exists(file + companion)) fs::permissions(file + companion, fs::perms(0444));
        // Without write permission on the folder no file can be created in it, so SQLite cannot
        // make new companions.
        fs::permissions(dir, fs::perms(0555));
        const auto before = listing(dir);
        const int money = c.killed ? 77 : 4321;
        EXPECT_EQ(asUnprivileged([&] {
                      SettingsStore s(file);
                      if (s.getIntegerForKey("money") != money) return 1;
                      if (s.getInteger64ForKey("saveTime") != 3000000000LL) return 2;
                      if (s.isWritable()) return 3;
                      if (!logged("read only")) return 4;
                      // Setting a value still works in memory, and the flush and checkpoint after
                      // it must neither crash nor touch the disk. The last return checks that 5 is
                      // still there.
                      s.setIntegerForKey("money", 5);
                      s.flush();
                      s.checkpoint();
                      return s.getIntegerForKey("money") == 5 ? 0 : 5;
                  }),
                  0);
        EXPECT_EQ(listing(dir), before);
        // Files can be removed only from a writable folder, so the permission is given back for
        // the cleanup.
        fs::permissions(dir, fs::perms(0755));
        EXPECT_EQ(sqlValue(file, "SELECT value FROM settings WHERE key = 'money'"), std::to_string(money));
    }
}

// Read-only by request (a run that keeps no progress): the save is read, nothing is created.
TEST_F(SettingsStoreTest, ReadOnlyAccessWritesNothing) {
    {
        SettingsStore s(path_);
        s.setIntegerForKey("money", 9);
    }
    const auto before = listing(dir_);
    {
        // The folder and file are writable here, so it is the requested access alone that must
        // hold back the new value 10.
        SettingsStore s(path_, SettingsStore::Access::ReadOnly);
        EXPECT_EQ(s.getIntegerForKey("money"), 9);
        EXPECT_FALSE(s.isWritable());
        s.setIntegerForKey("money", 10);
        s.flush();
        s.checkpoint();
    }
    EXPECT_EQ(listing(dir_), before);
    EXPECT_EQ(sqlValue(path_, "SELECT value FROM settings WHERE key = 'money'"), "9");
    // A missing save gives an empty store and not a new file.
    SettingsStore none(dir_ + "/absent.sqlite", SettingsStore::Access::ReadOnly);
    EXPECT_FALSE(none.hasKey("money"));
    EXPECT_FALSE(fs::exists(dir_ + "/absent.sqlite"));
    EXPECT_EQ(SettingsStore(path_).isWritable(), true);
}

// A full disk fails every commit: said once, not once a flush, and all is written once the
// disk has room again.
TEST_F(SettingsStoreTest, AFullDiskIsLoggedOnceAndWrittenWhenRoomComesBack) {
    pelko_test::FaultVfs vfs;
    {
        // The scope ends the store while vfs is still alive, so the final write of the destructor
        // happens before vfs goes away.
        SettingsStore s(path_);
        s.setIntegerForKey("n", 0);
        s.flush();
        vfs.failAll(pelko_test::FaultVfs::Write, SQLITE_FULL);
        for (int i = 1; i <= 20; ++i) {
            s.setIntegerForKey("n", i);
            s.flush();
        }
        EXPECT_EQ(s.getIntegerForKey("n"), 20);
        EXPECT_EQ(logs_.size(), 1u);
        EXPECT_TRUE(logged("commit failed"));
        vfs.clearFaults();
        // Only "other" is set after the fault is cleared, yet the query expects n to be 20: values
        // from failed commits stay pending and go out with the next good one.
        s.setIntegerForKey("other", 1);
        s.flush();
        EXPECT_EQ(sqlValue(path_, "SELECT value FROM settings WHERE key = 'n'"), "20");
        // A new failure after a good commit is news again.
        vfs.failAll(pelko_test::FaultVfs::Write, SQLITE_FULL);
        s.setIntegerForKey("n", 21);
        s.flush();
        EXPECT_EQ(logs_.size(), 2u);
        // Cleared before the scope ends, so that the destructor can write the 21 that the flush
        // above could not. The query after the scope depends on it.
        vfs.clearFaults();
    }
    EXPECT_EQ(sqlValue(path_, "SELECT value FROM settings WHERE key = 'n'"), "21");
}

TEST_F(SettingsStoreTest, SharedInstanceLivesInTheWritableFolder) {
    const std::string folder = dir_ + "/data/pelko/";
    engine::FileUtils::getInstance()->setWritablePath(folder);
    SettingsStore* s = SettingsStore::getInstance();
    EXPECT_EQ(s, SettingsStore::getInstance());
    EXPECT_EQ(s->getPath(), folder + "settings.sqlite");
    s->setBoolForKey("tutorial", true);
    // Destroying the shared instance writes its values out, so the next getInstance finds
    // "tutorial" in the file.
    SettingsStore::destroyInstance();
    EXPECT_TRUE(fs::exists(folder + "settings.sqlite"));
    EXPECT_TRUE(SettingsStore::getInstance()->getBoolForKey("tutorial"));
    SettingsStore::destroyInstance();

    // A pointer fetched once (the game state keeps one) stays valid and follows the folder.
    const std::string other = dir_ + "/other/";
    engine::FileUtils::getInstance()->setWritablePath(other);
    // s was fetched before both destroyInstance calls and is used again here. It now opens in the
    // new folder, where "tutorial" was never set, so the answer is false.
    EXPECT_FALSE(s->getBoolForKey("tutorial"));
    s->setIntegerForKey("n", 7);
    EXPECT_EQ(s->getPath(), other + "settings.sqlite");
    SettingsStore::destroyInstance();
    // A separate store on the same path shows that n reached the new folder's file and was not
    // only in memory.
    EXPECT_EQ(SettingsStore(other + "settings.sqlite").getIntegerForKey("n"), 7);
}

}  // namespace

namespace {

// A tool's infinity, NaN or word in a number key reads as the caller's default, said once a key;
// the float reader keeps the bits it was given.
TEST_F(SettingsStoreTest, NonFiniteAndWordValuesReadAsTheDefault) {
    // The literal 9e999 is too large for a double, so SQLite stores an infinity, while 'NaN' and
    // 'inf' are plain text.
    runSql(path_,
           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
           "INSERT INTO settings VALUES('defeat1', 9e999), ('defeat2', -9e999), ('isRevue', 'NaN'),"
           "  ('isStartHelp', 'inf'), ('saveTime', 9e999), ('money', 12);");
    SettingsStore s(path_);
    // Reading three times shows that the default is given each time although the message is logged
    // once. The defaults are unusual numbers, so neither zero nor a clamped limit could pass for
    // them.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(s.getIntegerForKey("defeat1", 7), 7);
        EXPECT_EQ(s.getIntegerForKey(SettingsStore::Key("defeat2"), -3), -3);
        EXPECT_EQ(s.getBoolForKey("isRevue", true), true);
        EXPECT_EQ(s.getIntegerForKey("isStartHelp", 4), 4);
        EXPECT_EQ(s.getInteger64ForKey("saveTime", 99), 99);
        EXPECT_EQ(s.getIntegerForKey("money"), 12);
    }
    // Infinity is a valid float, so this reader returns it where the integer readers fall back to
    // the default.
    EXPECT_TRUE(std::isinf(s.getFloatForKey("defeat1")));
    int saidDefeat1 = 0;
    for (const auto& l : logs_) saidDefeat1 += l.find("\"defeat1\"") != std::string::npos;
    EXPECT_EQ(saidDefeat1, 1);
    EXPECT_TRUE(logged("\"isRevue\": its value is text"));
    // Text that is not a finite number counts as no value at all, so the key is absent and not
    // merely unreadable as an integer.
    EXPECT_FALSE(s.hasKey("isStartHelp"));
}

}  // namespace
