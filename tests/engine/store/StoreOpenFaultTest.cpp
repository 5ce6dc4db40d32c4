// Opening a save on a disk that fails, and on a file that is damaged: an error of the disk never
// moves a save aside or writes over it; damage keeps what can still be read.
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreRows.h"

#include "engine/assets/TempFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestFixture.h"
#include "tests/support/FaultVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::SettingsStore;
using pelko_test::FaultVfs;

namespace {

std::string bytesOf(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreOpenFaultTest : public StoreTestFixture {
protected:
    StoreOpenFaultTest() : StoreTestFixture("pelko-store-open") {}
    // A saved game of `rows` values besides "save", as the game leaves it: in WAL mode, with
    // the last values still in the -wal when `inWal`.
    void makeSave(int rows, bool inWal) {
        {
            SettingsStore s(path_);
            s.setIntegerForKey("save", 1);
            for (int i = 0; i < rows; ++i)
                s.setIntegerForKey(("neet_value_" + std::to_string(i)).c_str(), i * 7);
        }
        if (!inWal) return;
        // A commit that never reached a checkpoint, as a killed game leaves it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES('money', 4321)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
    }
    std::vector<std::string> otherFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            if (n != "settings.sqlite" && n != "settings.sqlite-wal" && n != "settings.sqlite-shm")
                out.push_back(n);
        }
        return out;
    }
    void expectWhole(const SettingsStore& s, int rows) {
        EXPECT_EQ(s.getIntegerForKey("save"), 1);
        EXPECT_EQ(s.getIntegerForKey(("neet_value_" + std::to_string(rows - 1)).c_str()), (rows - 1) * 7);
        EXPECT_EQ(s.entries().size(), static_cast<size_t>(rows) + (s.hasKey("money") ? 2 : 1));
    }
};

// Each read, open, lock and allocation (opening syncs nothing) SQLite makes while opening the save fails
// once, for every N until none is hit; then the same fault lasts. The save is never moved aside nor written,
// and once the disk reads again it loads whole.
TEST_F(StoreOpenFaultTest, DiskErrorsWhileOpeningNeverMoveOrChangeTheSave) {
    struct Case {
        const char* name;
        FaultVfs::Op op;
        int rc;
        bool inWal;
    };
    const Case cases[] = {
        {"read", FaultVfs::Read, SQLITE_IOERR_READ, false},
        {"read, frames in the -wal", FaultVfs::Read, SQLITE_IOERR_READ, true},
        {"open", FaultVfs::Open, SQLITE_CANTOPEN, true},
        {"lock", FaultVfs::Lock, SQLITE_IOERR_LOCK, true},
        {"busy lock", FaultVfs::Lock, SQLITE_BUSY, false},
        // SQLite's allocations: out of memory is no proof of damage either.
        {"allocation", FaultVfs::Alloc, SQLITE_NOMEM, true},
    };
    constexpr int kRows = 99;
    int pointsTried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        makeSave(kRows, c.inWal);
        FaultVfs vfs;
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE("fault at " + std::to_string(n));
            const int injected = vfs.faultsInjected();
            vfs.failNth(c.op, n, c.rc);
            {
                SettingsStore s(path_);
                const bool hit = vfs.faultsInjected() > injected;
                vfs.clearFaults();
                if (!hit) break;
                // One failure is tried again: the save loads whole and stays writable.
                expectWhole(s, kRows);
                if (c.inWal) {
                    EXPECT_EQ(s.getIntegerForKey("money"), 4321);
                }
                EXPECT_EQ(s.openOutcome(), SettingsStore::OpenOutcome::Fine);
                EXPECT_TRUE(s.isWritable());
            }
            vfs.failNth(c.op, 0);
            ++pointsTried;
            EXPECT_TRUE(otherFiles().empty());
        }
        EXPECT_GT(n, 1) << "no fault was ever hit";
        // The fault that lasts: nothing moves, nothing is written, a new game in memory.
        const std::string main = bytesOf(path_), wal = bytesOf(path_ + "-wal");
        vfs.failAll(c.op, c.rc);
        {
            SettingsStore s(path_);
            EXPECT_NE(s.openOutcome(), SettingsStore::OpenOutcome::Damaged);
            EXPECT_FALSE(s.isWritable());
            s.setIntegerForKey("save", 0);
            s.flush();
            s.checkpoint();
        }
        vfs.clearFaults();
        EXPECT_TRUE(otherFiles().empty());
        EXPECT_TRUE(bytesOf(path_) == main);
        EXPECT_TRUE(bytesOf(path_ + "-wal") == wal);
        SettingsStore again(path_);
        expectWhole(again, kRows);
    }
    std::printf("fault points tried while opening: %d\n", pointsTried);
}

// A disk that fails every read: the save and its -wal stay byte for byte as they were, nothing
// is made beside them, and the store says so.
TEST_F(StoreOpenFaultTest, ALastingReadErrorLeavesTheFilesAsTheyAre) {
    makeSave(25, true);
    const std::string main = bytesOf(path_), wal = bytesOf(path_ + "-wal");
    ASSERT_FALSE(wal.empty());
    {
        FaultVfs vfs;
        vfs.failAll(FaultVfs::Read, SQLITE_IOERR_READ);
        {
            SettingsStore s(path_);
            EXPECT_EQ(s.openOutcome(), SettingsStore::OpenOutcome::Unreadable);
            EXPECT_FALSE(s.isWritable());
            EXPECT_EQ(s.getIntegerForKey("save"), 0);
            s.setIntegerForKey("save", 1);
            s.setIntegerForKey("money", 1);
            s.flush();
            s.checkpoint();
        }
        vfs.clearFaults();
    }
    EXPECT_TRUE(bytesOf(path_) == main);
    EXPECT_TRUE(bytesOf(path_ + "-wal") == wal);
    EXPECT_TRUE(otherFiles().empty());
    bool said = false;
    for (const auto& l : logs_) said = said || l.find("left untouched") != std::string::npos;
    EXPECT_TRUE(said);
    SettingsStore again(path_);
    expectWhole(again, 25);
    EXPECT_EQ(again.getIntegerForKey("money"), 4321);
}

// A header that asks SQLite for more memory than it will give (found by the store's fuzz target):
// out of memory at every try is no proof of damage, so the file stays as it is, nothing is made
// beside it, and the game plays in memory.
TEST_F(StoreOpenFaultTest, AHeaderAskingTooMuchMemoryIsLeftAsItIs) {
    fs::copy_file(std::string(PELKO_SOURCE_DIR) + "/tests/fuzz/seeds/store/asks_too_much_memory", path_);
    const std::string before = bytesOf(path_);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        SettingsStore s(path_);
        EXPECT_EQ(s.openOutcome(), SettingsStore::OpenOutcome::Unreadable);
        EXPECT_NE(s.openDetail().find("out of memory"), std::string::npos) << s.openDetail();
        EXPECT_FALSE(s.isWritable());
        s.setIntegerForKey("save", 1);
        s.flush();
        s.checkpoint();
    }
    EXPECT_TRUE(bytesOf(path_) == before);
    EXPECT_TRUE(otherFiles().empty());
    EXPECT_FALSE(fs::exists(path_ + "-wal"));
    EXPECT_FALSE(fs::exists(path_ + "-shm"));
}

// A damaged save of 2 KB whose rows claim values of about 50 MB: salvaging it stepped over the
// claim a rowid at a time, reading it again at each step (1000 failed reads of 50 MB, 12 s of a
// start). Values longer than a save's are passed over by their stored length, without a read.
// (The seed claims_huge_record, whose rows claim it in the whole record, took 18 s; it is passed
// by its rowid now, and the store fuzz smoke, which starts from every seed, timed out on both.)
TEST_F(StoreOpenFaultTest, RowsClaimingHugeValuesArePassedOverNotRead) {
    const std::string seed = std::string(PELKO_SOURCE_DIR) + "/tests/fuzz/seeds/store/claims_huge_values";
    const engine::store::Salvage salvage = engine::store::salvageRows(seed);
    EXPECT_LT(salvage.skipped, 10);
    fs::copy_file(seed, path_);
    SettingsStore s(path_);
    EXPECT_EQ(s.openOutcome(), SettingsStore::OpenOutcome::Damaged);
    EXPECT_TRUE(s.isWritable());
}

}  // namespace

namespace {

// Replaces the first `from` in the file with `to` (of the same length).
void patchFile(const std::string& p, const std::string& from, const std::string& to) {
    std::string bytes = bytesOf(p);
    size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Damage found by the full check: the rows that can still be read are kept when they hold a
// saved game, the damaged file goes aside, and the next start finds a sound store.
TEST_F(StoreOpenFaultTest, DamagedSavesKeepTheirReadableRows) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        bool allRows;  // every row reads back
    };
    const Case cases[] = {
        // The index and the table disagree: a quick check passes it, the game would write into it.
        {"a key changed in one of table and index",
         [](const std::string& p) { patchFile(p, "neet_value_17", "neet_value_x7"); }, true},
        {"its last pages cut off",
         [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 2 * 4096); }, false},
        {"a leaf page overwritten",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(std::streamoff(4) * 4096);
             f << std::string(4096, 'Z');
         },
         false},
    };
    constexpr int kRows = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        makeSave(kRows, false);
        ASSERT_GT(fs::file_size(path_), 5u * 4096);
        c.damage(path_);
        {
            SettingsStore s(path_);
            EXPECT_EQ(s.openOutcome(), SettingsStore::OpenOutcome::Damaged);
            EXPECT_NE(s.openDetail().find("values kept"), std::string::npos) << s.openDetail();
            EXPECT_EQ(s.getIntegerForKey("save"), 1);
            EXPECT_TRUE(s.isWritable());
            const size_t kept = s.entries().size();
            if (c.allRows) {
                EXPECT_EQ(kept, kRows + 1u);
            } else {
                EXPECT_GT(kept, 1u);
                EXPECT_LT(kept, kRows + 1u);
            }
            EXPECT_TRUE(fs::exists(path_ + ".corrupt-1234")) << "the damaged file, aside";
            // The same in figures, for a message in the player's language.
            const SettingsStore::DamageReport& d = s.damageReport();
            EXPECT_TRUE(d.gameKept);
            EXPECT_EQ(d.read, static_cast<int>(kept));
            // The total counts the rows the damaged file still shows.
            EXPECT_GE(d.total, d.read);
            if (c.allRows) {
                EXPECT_EQ(d.total, kRows + 1);
            }
            EXPECT_EQ(d.movedTo, path_ + ".corrupt-1234");
        }
        SettingsStore again(path_);
        EXPECT_EQ(again.openOutcome(), SettingsStore::OpenOutcome::Fine);
        EXPECT_EQ(again.getIntegerForKey("save"), 1);
        EXPECT_EQ(again.getIntegerForKey("neet_value_3"), 21);
    }
}

}  // namespace
