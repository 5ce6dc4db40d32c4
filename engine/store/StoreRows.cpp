#include "engine/store/StoreRows.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine::store {

void nanToBytes(float f, unsigned char out[4]) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

namespace {

bool bytesToNan(const void* data, int size, float& out) {
    if (size != 4) return false;
    const auto* b = static_cast<const unsigned char*>(data);
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(b[i]) << (8 * i);
    std::memcpy(&out, &bits, 4);
    return std::isnan(out);
}

std::string text(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, col)) : "";
}

}  // namespace

bool parseNumber(std::string_view s, StoredValue& out) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    int64_t i = 0;
    auto ri = std::from_chars(s.data(), end, i);
    if (ri.ec == std::errc() && ri.ptr == end) {
        out = StoredValue{false, i, 0.0};
        return true;
    }
    double d = 0.0;
    auto rd = std::from_chars(s.data(), end, d);
    // from_chars reads "nan" and "inf" too: words a tool wrote, not numbers the game could use.
    if (rd.ec == std::errc() && rd.ptr == end && std::isfinite(d)) {
        out = StoredValue{true, 0, d};
        return true;
    }
    return false;
}

bool readValue(sqlite3_stmt* s, int col, StoredValue& v, const char*& kind) {
    kind = "";
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER:
            v = StoredValue{false, sqlite3_column_int64(s, col), 0.0};
            return true;
        case SQLITE_FLOAT:
            v = StoredValue{true, 0, sqlite3_column_double(s, col)};
            return true;
        case SQLITE_TEXT:
            kind = "text";
            return parseNumber(text(s, col), v);
        case SQLITE_BLOB: {
            kind = "a blob";
            float f = 0.0f;
            if (!bytesToNan(sqlite3_column_blob(s, col), sqlite3_column_bytes(s, col), f)) return false;
            v = StoredValue{true, 0, static_cast<double>(f)};
            return true;
        }
        default:
            kind = "null";
            return false;
    }
}

bool isTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_ABORT:
            return true;
        default:
            return false;
    }
}

bool verdictIsReadError(const std::string& verdict) {
    static constexpr std::string_view kCode = "error code=";
    for (size_t at = verdict.find(kCode); at != std::string::npos; at = verdict.find(kCode, at + 1)) {
        int rc = 0;
        const char* from = verdict.data() + at + kCode.size();
        auto r = std::from_chars(from, verdict.data() + verdict.size(), rc);
        if (r.ec == std::errc() && isTransient(rc)) return true;
    }
    return false;
}

bool readsWhole(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        why = std::strerror(errno);
        return false;
    }
    // pread, as SQLite reads: the same calls meet the same disk.
    char buf[16384];
    bool ok = true;
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n > 0) {
            at += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ok = false;
        }
        break;
    }
    ::close(fd);
    return ok;
}

// The path as a URI path: the characters a URI gives a meaning escaped.
std::string uriPath(const std::string& p) {
    std::string out;
    for (char c : p) {
        if (c == '%')
            out += "%25";
        else if (c == '?')
            out += "%3f";
        else if (c == '#')
            out += "%23";
        else
            out += c;
    }
    return out;
}

namespace {

constexpr int kMaxSalvagedValue = 64 * 1024;

std::string uriOf(const std::string& p) {
    return "file:" + uriPath(p) + "?mode=ro";
}

size_t countRows(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    size_t n = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = static_cast<size_t>(std::max<int64_t>(0, sqlite3_column_int64(s, 0)));
    sqlite3_finalize(s);
    return n;
}

// The first rowid after `after`, read from the table's cells alone (no value of the row is read).
bool nextRowid(sqlite3* db, int64_t after, int64_t& rowid) {
    sqlite3_stmt* s = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT rowid FROM settings WHERE rowid > ?1 ORDER BY rowid LIMIT 1", -1, &s,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(s, 1, after);
        if (sqlite3_step(s) == SQLITE_ROW) {
            rowid = sqlite3_column_int64(s, 0);
            found = true;
        }
    }
    sqlite3_finalize(s);
    return found;
}

}  // namespace

Salvage salvageRows(const std::string& path) {
    Salvage out;
    // Only an SQLite file has rows; SQLite would rebuild the -shm beside anything else.
    char head[16] = {};
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        const size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        if (n != sizeof head) return out;
    }
    if (std::memcmp(head, "SQLite format 3", sizeof head) != 0) return out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uriOf(path).c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    // A damaged row can claim a value of any length, which SQLite would read whole (a 2 KB file's
    // rows claiming 50 MB each, read again at every step below: 12 s). A save's values are a few
    // bytes: longer ones are passed over by their stored length, which needs no read, and none
    // is read past the limit.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxSalvagedValue);
    // A file cut short holds fewer pages than its header says, which SQLite refuses unless the
    // schema may be written; the connection is read only, so nothing is.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT rowid, key, value FROM settings WHERE rowid > ?1 AND length(key) <= ?2 AND "
            "length(value) <= ?2 ORDER BY rowid",
            -1, &s, nullptr) == SQLITE_OK) {
        int64_t last = INT64_MIN;
        // A damaged page fails every read that reaches it: step over it a rowid at a time, as
        // far as a save's rows go (a few hundred), then give up. One read transaction for it all.
        constexpr int kMaxSkips = 1000;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        while (out.skipped < kMaxSkips) {
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, last);
            sqlite3_bind_int(s, 2, kMaxSalvagedValue);
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                last = sqlite3_column_int64(s, 0);
                if (sqlite3_column_type(s, 1) != SQLITE_TEXT) continue;
                StoredValue v;
                const char* kind = "";
                if (readValue(s, 2, v, kind)) out.rows.emplace_back(text(s, 1), v);
            }
            if (rc == SQLITE_DONE || last == INT64_MAX) break;
            ++out.skipped;
            // The row that failed is the next one by rowid, which its cell gives without a read of
            // the row: step past it. Where that fails too (a damaged page), a rowid at a time.
            int64_t failed = 0;
            if (nextRowid(db, last, failed) && failed > last)
                last = failed;
            else
                last = std::max<int64_t>(last, 0) + 1;
        }
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Rows are unique by key; a row read twice (a damaged table) counts once.
    std::sort(out.rows.begin(), out.rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.rows.erase(std::unique(out.rows.begin(), out.rows.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   out.rows.end());
    out.total = std::max({out.rows.size(), countRows(db, "SELECT count(*) FROM settings"),
                          countRows(db, "SELECT count(*) FROM settings NOT INDEXED")});
    sqlite3_close(db);
    return out;
}

}  // namespace engine::store
