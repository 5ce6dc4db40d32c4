// Below the process: a power cut at every sync point of a scripted game, and the Nth write,
// sync, read or allocation failing through a save and a checkpoint. The store must open, pass
// integrity_check and hold exactly the last synced save; a failed save is logged, leaves the
// file whole and the next save goes through.
// PELKO_POWERCUT_ROUNDS sets the number of saves of the game (the long run uses many).
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "tests/support/FaultVfs.h"

namespace save_test {
namespace {

using pelko_test::FaultVfs;

using Values = std::map<std::string, std::string>;

Values Snapshot(const std::vector<engine::SettingsStore::Entry>& entries) {
    Values v;
    for (const auto& e : entries)
        v[e.key] = e.isReal ? "r" + std::to_string(e.real) : std::to_string(e.integer);
    return v;
}

// "ok", or what integrity_check (or the open) says.
std::string Integrity(const std::string& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out = db ? sqlite3_errmsg(db) : "cannot open";
    } else {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        } else {
            out = sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

class PowerLoss : public SaveTest {
protected:
    // One round of play then the background save, as the enter-background hook makes it.
    void PlayAndSave(int round) {
        now_ += 40;
        gm()->AddMoney(round + 1);
        gm()->CreateNeet();
        store()->setIntegerForKey("neetNum", CountNeets());
        Flushed();
        store()->setInteger64ForKey("inBackGroundTime", gm()->GetRealTime());
        Flushed();
        gm()->DataSave();
        committed_ = Snapshot(store()->entries());
        store()->checkpoint();
    }

    // Commits after the save that nothing syncs: a cut drops them.
    void Unsynced(int round) {
        store()->setIntegerForKey("afterSave", round);
        Flushed();
    }

    // What the file holds once every commit so far is synced. A sync may also come in the
    // middle of a commit (a new WAL's header), before that commit counts.
    void Flushed() {
        store()->flush();
        committed_ = Snapshot(store()->entries());
    }

    Values committed_;

    std::string File() const { return folder_ + "/settings.sqlite"; }
};

TEST_F(PowerLoss, EveryCutHoldsTheLastSyncedSave) {
    const char* env = std::getenv("PELKO_POWERCUT_ROUNDS");
    const int rounds = env ? std::atoi(env) : 3;
    struct Cut {
        std::string dir;
        Values expected;
    };
    std::vector<Cut> cuts;
    engine::SettingsStore::destroyInstance();
    {
        FaultVfs vfs;
        vfs.record();
        Values durable;  // as of the last sync
        vfs.onSync = [&](const std::string&) {
            Cut cut{NewFolder(), durable};
            vfs.writeCrashImage(cut.dir);
            cuts.push_back(cut);
            // Once this sync is done the disk holds every commit made before it.
            durable = committed_;
        };
        Load();
        committed_ = Snapshot(store()->entries());
        for (int r = 0; r < rounds; ++r) {
            PlayAndSave(r);
            Unsynced(r);
        }
        // A cut after the last sync.
        Cut last{NewFolder(), durable};
        vfs.writeCrashImage(last.dir);
        cuts.push_back(last);
        vfs.onSync = nullptr;
        Abandon();
        engine::SettingsStore::destroyInstance();
    }
    ASSERT_GE(cuts.size(), static_cast<size_t>(2 * rounds));
    int checked = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE("cut " + std::to_string(i) + " of " + std::to_string(cuts.size()));
        const std::string file = cuts[i].dir + "/settings.sqlite";
        if (std::filesystem::exists(file)) {
            EXPECT_EQ(Integrity(file), "ok");
            ++checked;
        }
        engine::SettingsStore reopened(file);
        EXPECT_EQ(Snapshot(reopened.entries()), cuts[i].expected);
    }
    std::printf("power cuts: %zu points tried, %d store files checked\n", cuts.size(), checked);
}

TEST_F(PowerLoss, TheNthFailingOperationLosesNothingAndTheNextSaveGoesThrough) {
    struct Kind {
        const char* what;
        FaultVfs::Op op;
        int rc;
    };
    const Kind kinds[] = {
        {"write", FaultVfs::Write, SQLITE_IOERR_WRITE},
        {"full disk", FaultVfs::Write, SQLITE_FULL},
        {"sync", FaultVfs::Sync, SQLITE_IOERR_FSYNC},
        {"read", FaultVfs::Read, SQLITE_IOERR_READ},
        {"allocation", FaultVfs::Alloc, 0},
    };
    std::vector<std::string> logs;
    engine::setLogSink([&](const std::string& tag, const std::string& line) {
        if (tag == "store") logs.push_back(line);
    });
    int tried = 0;
    for (const Kind& k : kinds) {
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE(std::string(k.what) + " " + std::to_string(n));
            UseFolder(NewFolder());
            engine::SettingsStore::destroyInstance();
            bool injected = false;
            {
                FaultVfs vfs;
                Load();
                PlayAndSave(0);
                const Values before = Snapshot(store()->entries());
                logs.clear();
                gm()->AddMoney(1000);
                vfs.failNth(k.op, n, k.rc);
                PlayAndSave(1);
                injected = vfs.faultsInjected() > 0;
                vfs.clearFaults();
                const Values after = Snapshot(store()->entries());
                if (injected) {
                    ++tried;
                    // Whole: the file holds one save or the other, never a mix.
                    EXPECT_EQ(Integrity(File()), "ok");
                    Values onDisk;
                    {
                        engine::SettingsStore reader(File(), engine::SettingsStore::Access::ReadOnly);
                        onDisk = Snapshot(reader.entries());
                    }
                    const bool whole = onDisk == before || onDisk == after;
                    EXPECT_TRUE(whole);
                    // A save that did not reach the file says so.
                    if (onDisk != after) {
                        EXPECT_FALSE(logs.empty());
                    }
                }
                // With the fault gone the next save goes through.
                PlayAndSave(2);
                const Values saved = Snapshot(store()->entries());
                Abandon();
                engine::SettingsStore::destroyInstance();
                EXPECT_EQ(Integrity(File()), "ok");
                engine::SettingsStore reopened(File());
                EXPECT_EQ(Snapshot(reopened.entries()), saved);
            }
            if (!injected || ::testing::Test::HasFailure()) break;
        }
        std::printf("%s faults: operations 1 … %d failed in turn\n", k.what, n - 1);
    }
    engine::setLogSink(nullptr);
    EXPECT_GT(tried, 0);
}

}  // namespace
}  // namespace save_test
