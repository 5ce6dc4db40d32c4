// A saved game as a device has it on disk, built key by key and written as one new store file.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace pelko_test {

class SavedGameBuilder {
public:
    // An empty store: only what is set.
    SavedGameBuilder() = default;

    // The fewest keys of a game past its tutorial: the house, the foods, the first weapon, the
    // options on and 500 money.
    static SavedGameBuilder pastTutorial() {
        SavedGameBuilder b;
        for (const char* key :
             {"save", "isStartHelp", "socialReturnLevel", "water", "potato", "drink", "dvd", "book", "TYPE_A",
              "zukanPage", "diaryPage", "createNeetCount", "Bgm", "Se", "Push"})
            b.set(key, 1);
        return b.set("money", 500);
    }
    // Past the tutorial with the rest of a new game's values: no window open, nobody home, saved
    // at the harness's clock start.
    static SavedGameBuilder newGame() {
        SavedGameBuilder b = pastTutorial();
        for (const char* key :
             {"exp", "nowSelectFood", "equipWeapon", "pageType", "diaryNum", "canCreateNeet",
              "createStartTime", "createTimeMax", "neetNum", "noNewNeetCount"})
            b.set(key, 0);
        return b.set("saveTime", 1800000000);
    }

    SavedGameBuilder& set(const std::string& key, long long value) {
        return literal(key, std::to_string(value));
    }
    // A value as SQL writes it ("0.0" is a real, "0" an integer).
    SavedGameBuilder& literal(const std::string& key, const std::string& value) {
        rows_[key] = value;
        return *this;
    }
    SavedGameBuilder& set(const std::map<std::string, long long>& changes) {
        for (const auto& [key, value] : changes) set(key, value);
        return *this;
    }
    SavedGameBuilder& without(std::initializer_list<const char*> keys) {
        for (const char* key : keys) rows_.erase(key);
        return *this;
    }
    // The records of a NEET in the next slot (from 1): its type index, life and run-away time.
    SavedGameBuilder& neet(int typeIndex, int life, const std::string& runAway = "0.0") {
        const std::string n = std::to_string(++neets_);
        set("nowNeetType" + n, typeIndex);
        set("nowNeetLife" + n, life);
        return literal("runAwayTime" + n, runAway);
    }
    int neets() const { return neets_; }

    // A new settings.sqlite in dir holding the settings table and the rows. Fails the test on an
    // SQL error.
    void writeStore(const std::string& dir) const {
        std::string sql = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";
        for (const auto& [key, value] : rows_)
            sql += "INSERT INTO settings VALUES('" + key + "', " + value + ");";
        sqlite3* db = nullptr;
        const int opened = sqlite3_open((dir + "/settings.sqlite").c_str(), &db);
        if (opened != SQLITE_OK) {
            sqlite3_close(db);
            FAIL() << "cannot make a store in " << dir;
        }
        const int done = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        EXPECT_EQ(done, SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

private:
    std::map<std::string, std::string> rows_;
    int neets_ = 0;
};

}  // namespace pelko_test
