#include "engine/store/SettingsStore.h"

#include "engine/assets/FileUtils.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/StoreRows.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "store";
// The files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

using store::StoredValue;
using Value = StoredValue;

// A statement for one use (open-time checks); finalized when it goes out of scope.
class Query {
public:
    Query(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // SQLITE_ROW, SQLITE_DONE or the error (of the prepare, if that failed).
    int step() {
        if (rc_ == SQLITE_OK || rc_ == SQLITE_ROW) rc_ = sqlite3_step(stmt_);
        return rc_;
    }
    std::string text(int col) const {
        const unsigned char* t = sqlite3_column_text(stmt_, col);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, col)) : "";
    }
    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

enum class Opened { Store, NotStore, Failed };

enum class Affinity { Integer, Text, Blob, Real, Numeric };

// SQLite's rules for a declared column type (section 3.1 of "Datatypes In SQLite").
Affinity affinityOf(std::string type) {
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* s) { return type.find(s) != std::string::npos; };
    if (has("INT")) return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
    if (type.empty() || has("BLOB")) return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

bool pathExists(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

enum class Move { Done, Taken, Failed };

// Renames without ever replacing an existing file: a hard link fails on an existing name
// atomically; where the file system has no hard links, check then rename.
Move moveNoReplace(const std::string& from, const std::string& to, std::string& err) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return Move::Done;
        err = std::strerror(errno);
        ::unlink(to.c_str());
        return Move::Failed;
    }
    if (errno == EEXIST) return Move::Taken;
    if (pathExists(to)) return Move::Taken;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return Move::Done;
    err = ec.message();
    return Move::Failed;
}

// Whether the file (or, when it is absent, a new one) and its companions could be written.
bool canWrite(const std::string& p) {
    fs::path dir = fs::path(p).parent_path();
    if (dir.empty()) dir = fs::path(".");
    if (::access(dir.c_str(), W_OK) != 0) return false;
    return !pathExists(p) || ::access(p.c_str(), W_OK) == 0;
}

SettingsStore* s_instance = nullptr;
SettingsStore::Access s_access = SettingsStore::Access::ReadWrite;
// See SettingsStore::revision().
std::atomic<uint64_t> s_revision{1};

void valuesChanged() {
    s_revision.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

struct SettingsStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    bool inTransaction = false;
    bool readOnly = false;
    // A write or commit failed: memory holds values the file may lack. Logged once; the next
    // flush rewrites every value.
    bool resync = false;
    // A failure has been logged; cleared by the next commit that succeeds, so a disk that stays
    // full is logged once, not once a flush.
    bool reported = false;
    std::map<std::string, Value, std::less<>> values;
    mutable std::set<std::string, std::less<>> nonFiniteLogged;
    SettingsStore::OpenOutcome outcome = SettingsStore::OpenOutcome::Fine;
    std::string outcomeDetail;
    SettingsStore::DamageReport damage;
    // What the last failed write or commit said ("" once a commit succeeds), and the last
    // failed checkpoint ("" once one succeeds): the save has not reached the disk meanwhile.
    std::string commitError, checkpointError;

    void open();
    void openReadOnly();
    Opened tryOpen(std::string& why, bool readOnlyOpen = false);
    Opened tryOpenWithRetries(std::string& why);
    bool headerJudged = false;
    bool reconnect = false;  // the connection is opened again before the next save
    bool reopen();           // the last NotStore came from the file's first bytes
    Opened checkAndLoad(std::string& why);
    bool setUp(std::string& why);
    std::string moveAside();
    void close();

    const Value* find(const char* key) const {
        if (!key) return nullptr;
        auto it = values.find(std::string_view(key));
        return it == values.end() ? nullptr : &it->second;
    }
    // What each Key found, by its id. Values are only ever added once the store is open, and map
    // nodes stay put, so a found entry holds; an absent one holds while no key is added.
    struct Found {
        const Value* value = nullptr;
        size_t absentAtSize = SIZE_MAX;
    };
    mutable std::vector<Found> byKey;
    const Value* find(const SettingsStore::Key& key, size_t id) const {
        if (id >= byKey.size()) byKey.resize(id + 1);
        Found& f = byKey[id];
        if (f.value || f.absentAtSize == values.size()) return f.value;
        f.value = find(key.name());
        f.absentAtSize = f.value ? SIZE_MAX : values.size();
        return f.value;
    }
    // A number key holding an infinity or a NaN (a tool wrote it, or a float was read as a
    // number) reads as the caller's default: no count, switch or clock can be infinite. Said
    // once a key.
    const Value* finite(const char* key, const Value* v) const {
        if (!v || !v->isReal || std::isfinite(v->real)) return v;
        if (nonFiniteLogged.insert(key ? key : "").second)
            engine::log(kTag, "%s: key \"%s\" holds %g, not a finite number; it reads as its default",
                        path.c_str(), key ? key : "", v->real);
        return nullptr;
    }
    void set(const char* key, const Value& v);
    bool ensureTransaction();
    bool write(const char* key, const Value& v);
    bool writeAll();
    void failed(const char* what);
    void flush();
    void checkpoint();
};

Opened SettingsStore::Impl::tryOpen(std::string& why, bool readOnlyOpen) {
    // A file that is neither empty nor SQLite is judged without SQLite, which would open a -wal
    // lying beside it and rewrite the -shm.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char head[16];
        size_t n = std::fread(head, 1, sizeof head, f);
        const int readError = std::ferror(f) ? errno : 0;
        std::fclose(f);
        if (readError != 0) {
            why = std::string("cannot read its first bytes: ") + std::strerror(readError);
            return Opened::Failed;
        }
        if (n > 0 && (n < sizeof head || std::memcmp(head, "SQLite format 3", sizeof head) != 0)) {
            why = "not an SQLite file";
            headerJudged = true;
            return Opened::NotStore;
        }
    } else if (errno != ENOENT) {
        why = std::string("cannot open it: ") + std::strerror(errno);
        return Opened::Failed;
    }
    int rc;
    if (readOnlyOpen) {
        // With no WAL frames to replay the file alone is the save: immutable, SQLite needs no
        // -shm beside it and touches nothing. With frames it needs the -shm (read only will do).
        std::error_code ec;
        const bool frames = fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0;
        const std::string uri = "file:" + store::uriPath(path) + (frames ? "?mode=ro" : "?immutable=1");
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    } else {
        rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return Opened::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 250);
    // Until the file is known to be a store, nothing may change it: no checkpoint on close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Opened r = checkAndLoad(why);
    if (r != Opened::Store) values.clear();
    // SQLite may take a failed read for damage; the system's own read of the bytes says which.
    std::string readWhy;
    if (r == Opened::NotStore &&
        (!store::readsWhole(path, readWhy) || !store::readsWhole(path + "-wal", readWhy))) {
        why = "read error (" + readWhy + ") while checking: " + why;
        r = Opened::Failed;
    }
    return r;
}

// Reads only. A Store has the table (or no schema at all: a new file) and its rows in `values`.
Opened SettingsStore::Impl::checkAndLoad(std::string& why) {
    auto error = [&](int rc) {
        why = sqlite3_errmsg(db);
        return store::isTransient(rc) ? Opened::Failed : Opened::NotStore;
    };
    {
        // Every page, index against table: a quick check passes a damaged index that the game
        // would then write into. A save is tens of KiB, so this is a few ms.
        Query check(db, "PRAGMA integrity_check(20)");
        std::string verdict;
        int rc;
        while ((rc = check.step()) == SQLITE_ROW) {
            if (!verdict.empty()) verdict += "; ";
            verdict += check.text(0);
        }
        if (rc != SQLITE_DONE) return error(rc);
        if (verdict != "ok") {
            for (char& ch : verdict)
                if (ch == '\n') ch = ' ';
            why = "damaged: " + verdict;
            return store::verdictIsReadError(verdict) ? Opened::Failed : Opened::NotStore;
        }
    }
    bool anyObject = false;
    {
        Query schema(db, "SELECT type, name, rootpage FROM sqlite_master");
        bool table = false;
        int rc;
        while ((rc = schema.step()) == SQLITE_ROW) {
            anyObject = true;
            if (sqlite3_stricmp(schema.text(1).c_str(), "settings") != 0) continue;
            if (schema.text(0) != "table" || schema.integer(2) <= 0) {
                why = "'settings' is a " + schema.text(0) + ", not a table";
                return Opened::NotStore;
            }
            table = true;
        }
        if (rc != SQLITE_DONE) return error(rc);
        if (!anyObject) return Opened::Store;  // empty or new file: the table is created next
        if (!table) {
            why = "no table 'settings'";
            return Opened::NotStore;
        }
    }
    {
        // Exactly (key, value); key the primary key with text (or no) affinity, value with no
        // affinity, so that SQLite stores what is bound (REAL stays REAL, -0.0 stays -0.0).
        Query info(db, "PRAGMA table_info(settings)");
        int columns = 0;
        bool key = false, value = false;
        int rc;
        while ((rc = info.step()) == SQLITE_ROW) {
            ++columns;
            std::string name = info.text(1);
            Affinity a = affinityOf(info.text(2));
            int64_t pk = info.integer(5);
            if (sqlite3_stricmp(name.c_str(), "key") == 0)
                key = pk == 1 && (a == Affinity::Text || a == Affinity::Blob);
            else if (sqlite3_stricmp(name.c_str(), "value") == 0)
                value = pk == 0 && a == Affinity::Blob;
        }
        if (rc != SQLITE_DONE) return error(rc);
        if (columns != 2 || !key || !value) {
            why = "table 'settings' is not (key TEXT PRIMARY KEY, value)";
            return Opened::NotStore;
        }
    }
    Query rows(db, "SELECT key, value FROM settings");
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            engine::log(kTag, "%s: ignored a row whose key is not text", path.c_str());
            continue;
        }
        std::string key = rows.text(0);
        Value v;
        const char* kind = "";
        const bool ok = store::readValue(s, 1, v, kind);
        if (!ok) {
            engine::log(kTag, "%s: ignored key \"%s\": its value is %s, not a number", path.c_str(),
                        key.c_str(), kind);
            continue;
        }
        values.emplace(std::move(key), v);
    }
    if (rc != SQLITE_DONE) return error(rc);
    return Opened::Store;
}

bool SettingsStore::Impl::setUp(std::string& why) {
    {
        Query mode(db, "PRAGMA journal_mode=WAL");
        int rc = mode.step();
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(db);
            return false;
        }
        std::string m = mode.text(0);
        if (m != "wal") engine::log(kTag, "%s: journal mode is %s, not wal", path.c_str(), m.c_str());
    }
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    if (!prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert) ||
        !prepare("BEGIN", &begin) || !prepare("COMMIT", &commit)) {
        why = sqlite3_errmsg(db);
        return false;
    }
    // A store now: closing may checkpoint it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

// Moves the file and its companions to "<path>.corrupt-<time>[.<n>]" (+ the same suffixes).
// Returns the new name of the file, or "" when it could not be moved.
std::string SettingsStore::Impl::moveAside() {
    const std::string base = path + ".corrupt-" + std::to_string(Clock::now().seconds);
    for (int n = 0; n < 1000; ++n) {
        const std::string aside = n == 0 ? base : base + "." + std::to_string(n);
        bool taken = pathExists(aside);
        for (const char* c : kCompanions) taken = taken || pathExists(aside + c);
        if (taken) continue;
        std::string err;
        Move m = moveNoReplace(path, aside, err);
        if (m == Move::Taken) continue;
        if (m == Move::Failed) {
            engine::log(kTag, "%s: cannot move it to %s: %s", path.c_str(), aside.c_str(), err.c_str());
            return "";
        }
        for (const char* c : kCompanions) {
            if (!pathExists(path + c)) continue;
            // A companion left behind would be read into the new store: better no store at all.
            if (moveNoReplace(path + c, aside + c, err) != Move::Done) {
                engine::log(kTag, "%s%s: cannot move it to %s%s: %s", path.c_str(), c, aside.c_str(), c,
                            err.c_str());
                return "";
            }
        }
        return aside;
    }
    engine::log(kTag, "%s: no free name to move it aside", path.c_str());
    return "";
}

// Reads the save into memory and closes it; nothing is ever written.
void SettingsStore::Impl::openReadOnly() {
    valuesChanged();
    values.clear();
    if (!pathExists(path)) return;
    std::string why;
    if (tryOpen(why, true) == Opened::Store) {
        engine::log(kTag, "%s is read only: the save is played and nothing is written", path.c_str());
    } else {
        engine::log(kTag, "%s: cannot read the store (%s); settings are kept in memory only", path.c_str(),
                    why.c_str());
    }
    close();
}

// Opened and set up for writing. An error of the moment gets a few more tries with a short
// pause; damage SQLite reports is confirmed by one more try, since SQLite reports some failed
// reads as damage and a failed read of the moment does not come back.
Opened SettingsStore::Impl::tryOpenWithRetries(std::string& why) {
    constexpr int kTries = 4;
    Opened r = Opened::Failed;
    int damageSeen = 0;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        headerJudged = false;
        r = tryOpen(why);
        if (r == Opened::Store) {
            if (setUp(why)) return r;
            r = Opened::Failed;
        }
        if (r == Opened::NotStore && (headerJudged || ++damageSeen >= 2)) return r;
        close();
        values.clear();
        if (attempt < kTries) {
            engine::log(kTag, "%s: cannot read it (%s); trying again", path.c_str(), why.c_str());
            // A disk of the moment gets a pause; damage is only read again.
            if (r == Opened::Failed) std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        }
    }
    // Damage once and errors after it: the disk is in doubt, the file is not judged.
    return Opened::Failed;
}

void SettingsStore::Impl::open() {
    valuesChanged();
    if (readOnly) {
        openReadOnly();
        return;
    }
    std::string why;
    // Companions SQLite makes while trying to read are its own, and go again if the save
    // cannot be read.
    bool hadCompanion[std::size(kCompanions)];
    for (size_t i = 0; i < std::size(kCompanions); ++i) hadCompanion[i] = pathExists(path + kCompanions[i]);
    Opened r = tryOpenWithRetries(why);
    // SQLite opens a file it may not write read only, without saying so.
    if ((r == Opened::Failed || (r == Opened::Store && sqlite3_db_readonly(db, "main") == 1)) &&
        !canWrite(path)) {
        // Readable but not writable (a read-only folder or file): SQLite cannot make the -shm
        // or write at all, which says nothing about the save. Read it rather than lose it.
        close();
        engine::log(kTag, "%s cannot be written (%s)", path.c_str(),
                    why.empty() ? "no permission" : why.c_str());
        openReadOnly();
        return;
    }
    if (r == Opened::Failed && pathExists(path)) {
        // The disk failed, not the file: it stays exactly as it is and nothing is written.
        close();
        values.clear();
        for (size_t i = 0; i < std::size(kCompanions); ++i)
            if (!hadCompanion[i]) ::unlink((path + kCompanions[i]).c_str());
        outcome = SettingsStore::OpenOutcome::Unreadable;
        outcomeDetail = why;
        engine::log(kTag, "%s cannot be read (%s): it is left untouched; a new game is played in memory only",
                    path.c_str(), why.c_str());
        return;
    }
    if (r == Opened::NotStore) {
        close();
        std::string aside = moveAside();
        if (aside.empty()) {
            engine::log(
                kTag,
                "%s is not a readable store (%s) and stays where it is; settings are kept in memory only",
                path.c_str(), why.c_str());
            outcome = SettingsStore::OpenOutcome::Damaged;
            outcomeDetail = "it stays at " + path + " and progress is not kept";
            return;
        }
        engine::log(kTag, "%s is not a readable store (%s): moved aside to %s; a new store starts",
                    path.c_str(), why.c_str(), aside.c_str());
        store::Salvage salvage = store::salvageRows(aside);
        const bool saved = std::any_of(salvage.rows.begin(), salvage.rows.end(),
                                       [](const auto& row) { return row.first == "save"; });
        outcome = SettingsStore::OpenOutcome::Damaged;
        damage = {saved, static_cast<int>(salvage.rows.size()), static_cast<int>(salvage.total), aside};
        if (saved) {
            outcomeDetail = std::to_string(salvage.rows.size()) + " of " + std::to_string(salvage.total) +
                            " values kept; the damaged file is at " + aside;
        } else {
            outcomeDetail = "no saved game could be kept (" + std::to_string(salvage.rows.size()) + " of " +
                            std::to_string(salvage.total) +
                            " values read); a new game starts; the file is at " + aside;
        }
        engine::log(kTag, "%s: %s", path.c_str(), outcomeDetail.c_str());
        r = tryOpen(why);
        if (r == Opened::Store && !setUp(why)) r = Opened::Failed;
        if (r == Opened::Store && saved) {
            for (auto& [key, v] : salvage.rows) values.insert_or_assign(std::move(key), v);
            resync = true;
            flush();
        }
    }
    if (r == Opened::Store) return;
    engine::log(kTag, "%s: cannot open the store (%s); settings are kept in memory only", path.c_str(),
                why.c_str());
    close();
}

void SettingsStore::Impl::close() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    upsert = begin = commit = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
    inTransaction = false;
}

void SettingsStore::Impl::failed(const char* what) {
    commitError = std::string(what) + " failed: " + sqlite3_errmsg(db);
    // After a failed read the connection may hold a page it could not read, and fail every
    // later save; the next save opens the file again.
    const int rc = sqlite3_extended_errcode(db) & 0xff;
    if (rc == SQLITE_IOERR || rc == SQLITE_CORRUPT) reconnect = true;
    if (!reported)
        engine::log(kTag, "%s: %s failed (%s); values are kept in memory and written again later",
                    path.c_str(), what, sqlite3_errmsg(db));
    reported = true;
    resync = true;
    // Whatever the transaction held is rewritten from memory in a new one (a transaction that met
    // a lock may hold a stale snapshot and could never commit).
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction = false;
}

bool SettingsStore::Impl::ensureTransaction() {
    if (inTransaction) return true;
    int rc = sqlite3_step(begin);
    sqlite3_reset(begin);
    if (rc != SQLITE_DONE) {
        failed("BEGIN");
        return false;
    }
    inTransaction = true;
    return true;
}

bool SettingsStore::Impl::write(const char* key, const Value& v) {
    sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
    if (!v.isReal) {
        sqlite3_bind_int64(upsert, 2, v.integer);
    } else if (!std::isnan(v.real)) {
        sqlite3_bind_double(upsert, 2, v.real);
    } else {
        unsigned char bytes[4];
        store::nanToBytes(static_cast<float>(v.real), bytes);
        sqlite3_bind_blob(upsert, 2, bytes, 4, SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (rc != SQLITE_DONE) {
        failed("write");
        return false;
    }
    return true;
}

bool SettingsStore::Impl::writeAll() {
    for (const auto& [key, v] : values)
        if (!write(key.c_str(), v)) return false;
    resync = false;
    return true;
}

void SettingsStore::Impl::set(const char* key, const Value& v) {
    if (!key) {
        engine::log(kTag, "set with a null key ignored");
        return;
    }
    auto it = values.find(std::string_view(key));
    if (it != values.end()) {
        if (it->second.sameAs(v)) return;
        it->second = v;
    } else {
        values.emplace(key, v);
    }
    valuesChanged();
    // After a failure the next flush rewrites everything; until then writes wait in memory.
    if (!db || resync) return;
    if (ensureTransaction()) write(key, v);
}

bool SettingsStore::Impl::reopen() {
    // Memory is newer than the file: the rows read again are dropped, and swapping keeps the
    // map's nodes where the named keys found them.
    std::map<std::string, Value, std::less<>> kept;
    kept.swap(values);
    close();
    std::string why;
    Opened r = tryOpen(why);
    if (r == Opened::Store && !setUp(why)) r = Opened::Failed;
    values.swap(kept);
    if (r != Opened::Store) {
        close();
        commitError = "cannot open the save again: " + why;
        return false;
    }
    reconnect = false;
    resync = true;
    return true;
}

void SettingsStore::Impl::flush() {
    if (reconnect && !reopen()) return;
    if (!db) return;
    if (resync && !(ensureTransaction() && writeAll())) return;
    if (!inTransaction) return;
    int rc = sqlite3_step(commit);
    sqlite3_reset(commit);
    if (rc != SQLITE_DONE) {
        failed("commit");
        return;
    }
    inTransaction = false;
    reported = false;
    commitError.clear();
}

void SettingsStore::Impl::checkpoint() {
    flush();
    if (!db) return;
    // With synchronous=NORMAL a checkpoint syncs the WAL before and the database after copying.
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        checkpointError.clear();
        return;
    }
    // A disk that stays full fails every checkpoint: said once until one succeeds.
    if (checkpointError.empty())
        engine::log(kTag, "%s: checkpoint failed (%s); tried again at the next save", path.c_str(),
                    sqlite3_errmsg(db));
    checkpointError = std::string("checkpoint failed: ") + sqlite3_errmsg(db);
}

namespace {
std::string sharedStorePath() {
    std::string dir = FileUtils::getInstance()->getWritablePath();
    if (s_access == SettingsStore::Access::ReadOnly) return dir + "settings.sqlite";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) engine::log(kTag, "cannot create %s: %s", dir.c_str(), ec.message().c_str());
    return dir + "settings.sqlite";
}
}  // namespace

SettingsStore* SettingsStore::getInstance() {
    // The object lives for the process, so a pointer fetched once stays valid; after
    // destroyInstance() it reopens the writable folder's store on next use.
    if (!s_instance) s_instance = new SettingsStore(sharedStorePath(), s_access);
    return s_instance;
}

void SettingsStore::destroyInstance() {
    if (!s_instance || s_instance->closed_) return;
    s_instance->impl_->flush();
    s_instance->impl_->close();
    s_instance->impl_ = std::make_unique<Impl>();
    s_instance->closed_ = true;
    valuesChanged();
}

SettingsStore::Impl* SettingsStore::use() const {
    if (closed_) {
        closed_ = false;
        path_ = sharedStorePath();
        impl_->path = path_;
        impl_->readOnly = s_access == Access::ReadOnly;
        impl_->open();
    }
    return impl_.get();
}

uint64_t SettingsStore::revision() {
    return s_revision.load(std::memory_order_relaxed);
}

void SettingsStore::setSharedAccess(Access access) {
    s_access = access;
}

SettingsStore::SettingsStore(const std::string& path, Access access)
    : impl_(std::make_unique<Impl>()), path_(path) {
    impl_->path = path;
    impl_->readOnly = access == Access::ReadOnly;
    impl_->open();
}

SettingsStore::~SettingsStore() {
    impl_->flush();
    impl_->close();
}

namespace {
struct KeyTable {
    std::mutex mutex;
    std::unordered_map<std::string, size_t> ids;
};
KeyTable& keyTable() {
    static KeyTable* table = new KeyTable();  // never destroyed: keys may be statics too
    return *table;
}

int integerOf(const Value* v, int defaultValue) {
    if (!v) return defaultValue;
    if (!v->isReal) return static_cast<int>(std::clamp<int64_t>(v->integer, INT_MIN, INT_MAX));
    if (std::isnan(v->real)) return defaultValue;
    if (v->real >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v->real <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v->real);
}
}  // namespace

SettingsStore::Key::Key(const char* name) {
    KeyTable& t = keyTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.ids.try_emplace(name ? name : "", t.ids.size()).first;
    name_ = it->first.c_str();
    id_ = it->second;
}

int SettingsStore::getIntegerForKey(const Key& key, int defaultValue) const {
    const Impl* impl = use();
    return integerOf(impl->finite(key.name(), impl->find(key, key.id_)), defaultValue);
}

int SettingsStore::getIntegerForKey(const char* key, int defaultValue) const {
    const Impl* impl = use();
    return integerOf(impl->finite(key, impl->find(key)), defaultValue);
}

int64_t SettingsStore::getInteger64ForKey(const char* key, int64_t defaultValue) const {
    const Impl* impl = use();
    const Value* v = impl->finite(key, impl->find(key));
    if (!v) return defaultValue;
    if (!v->isReal) return v->integer;
    if (std::isnan(v->real)) return defaultValue;
    // 2^63 as a double; the comparisons keep the cast defined.
    constexpr double kLimit = 9223372036854775808.0;
    if (v->real >= kLimit) return INT64_MAX;
    if (v->real <= -kLimit) return INT64_MIN;
    return static_cast<int64_t>(v->real);
}

bool SettingsStore::getBoolForKey(const char* key, bool defaultValue) const {
    const Impl* impl = use();
    const Value* v = impl->finite(key, impl->find(key));
    if (!v) return defaultValue;
    if (!v->isReal) return v->integer != 0;
    if (std::isnan(v->real)) return defaultValue;
    return v->real != 0.0;
}

float SettingsStore::getFloatForKey(const char* key, float defaultValue) const {
    const Value* v = use()->find(key);
    if (!v) return defaultValue;
    return v->isReal ? static_cast<float>(v->real) : static_cast<float>(v->integer);
}

void SettingsStore::setIntegerForKey(const char* key, int value) {
    use()->set(key, Value{false, value, 0.0});
}

void SettingsStore::setInteger64ForKey(const char* key, int64_t value) {
    use()->set(key, Value{false, value, 0.0});
}

void SettingsStore::setBoolForKey(const char* key, bool value) {
    use()->set(key, Value{false, value ? 1 : 0, 0.0});
}

void SettingsStore::setFloatForKey(const char* key, float value) {
    use()->set(key, Value{true, 0, static_cast<double>(value)});
}

SettingsStore::OpenOutcome SettingsStore::openOutcome() const {
    return use()->outcome;
}

const std::string& SettingsStore::openDetail() const {
    return use()->outcomeDetail;
}

const SettingsStore::DamageReport& SettingsStore::damageReport() const {
    return use()->damage;
}

const std::string& SettingsStore::saveFailure() const {
    const Impl* impl = use();
    return impl->commitError.empty() ? impl->checkpointError : impl->commitError;
}

bool SettingsStore::isWritable() const {
    return use()->db != nullptr;
}

bool SettingsStore::hasKey(const char* key) const {
    return use()->find(key) != nullptr;
}

void SettingsStore::flush() {
    use()->flush();
}

void SettingsStore::checkpoint() {
    use()->checkpoint();
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::vector<Entry> out;
    const Impl* impl = use();
    out.reserve(impl->values.size());
    for (const auto& [key, v] : impl->values) out.push_back(Entry{key, v.isReal, v.integer, v.real});
    return out;
}

}  // namespace engine
