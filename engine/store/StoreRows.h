#pragma once

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::store {

struct StoredValue {
    bool isReal = false;
    int64_t integer = 0;
    double real = 0.0;

    bool sameAs(const StoredValue& o) const {
        if (isReal != o.isReal) return false;
        if (!isReal) return integer == o.integer;
        // Bit for bit: -0.0 ≠ 0.0; a NaN is itself.
        return std::bit_cast<uint64_t>(real) == std::bit_cast<uint64_t>(o.real);
    }
};

// SQLite cannot hold a NaN as REAL (it becomes NULL), so a NaN float is kept as the 4 bytes of
// its bit pattern, little-endian; this is the only BLOB the store writes or reads.
void nanToBytes(float f, unsigned char out[4]);
// A number written as text by a tool: "42" is an integer, "2.5" a real; anything else
// (words, "nan", "inf") is not.
bool parseNumber(std::string_view s, StoredValue& out);
// Column `col` of the row as a stored value; false when it holds no number, with what it holds.
bool readValue(sqlite3_stmt* row, int col, StoredValue& out, const char*& kind);

// The path as a URI path: the characters a URI gives a meaning escaped.
std::string uriPath(const std::string& p);

// Errors of the moment (locks, I/O, permissions, memory) say nothing about a file's content.
bool isTransient(int rc);
// A check's verdict that names a page it could not read ("error code=N" of an I/O error) speaks
// of the disk, not of the file.
bool verdictIsReadError(const std::string& verdict);
// Reads every byte of the file (an absent one reads as nothing); false with the reason when the
// system cannot, which makes anything SQLite said of the file an I/O error.
bool readsWhole(const std::string& path, std::string& why);

// The rows of a damaged store that can still be read, row by row in rowid order, skipping past
// what fails; `total` is the most rows any reading of the file counted.
struct Salvage {
    std::vector<std::pair<std::string, StoredValue>> rows;
    size_t total = 0;
    int skipped = 0;  // reads that failed and were stepped over
};
Salvage salvageRows(const std::string& path);

}  // namespace engine::store
