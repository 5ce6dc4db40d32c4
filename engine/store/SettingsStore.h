#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The stored-settings service: a flat key → int / bool / float map on SQLite. Reads come from
// memory; writes go to memory and to the open transaction at once; flush() commits.
class SettingsStore {
public:
    // The store of the writable folder ("settings.sqlite"), opened on first use.
    static SettingsStore* getInstance();
    // Flushes and closes the shared store; its next use opens the writable folder's store again
    // (the pointer stays valid).
    static void destroyInstance();

    // ReadOnly reads a save and never writes, creates or changes a file (a run that keeps no
    // progress). A save that can be read but not written opens read only either way.
    enum class Access { ReadWrite, ReadOnly };
    // The access the shared store opens with from its next open on.
    static void setSharedAccess(Access access);

    explicit SettingsStore(const std::string& path, Access access = Access::ReadWrite);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Clamped into int when the stored integer does not fit.
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    // Clock values: SQLite integers are 64-bit, and an int value reads back unchanged.
    int64_t getInteger64ForKey(const char* key, int64_t defaultValue = 0) const;
    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    float getFloatForKey(const char* key, float defaultValue = 0.0f) const;
    void setIntegerForKey(const char* key, int value);
    void setInteger64ForKey(const char* key, int64_t value);
    void setBoolForKey(const char* key, bool value);
    void setFloatForKey(const char* key, float value);
    bool hasKey(const char* key) const;

    // A key named once, for reads made every frame: after its first read a read through it
    // compares no strings. Keys are cheap to keep (a process-wide table of names).
    class Key {
    public:
        explicit Key(const char* name);
        const char* name() const { return name_; }

    private:
        friend class SettingsStore;
        const char* name_;  // in the table, never freed
        size_t id_;
    };
    int getIntegerForKey(const Key& key, int defaultValue = 0) const;
    // Changes whenever a value of any store of the process may have changed (a write that
    // changed it, a load, a close): something computed from stored values stays good while the
    // revision it was computed at is the current one.
    static uint64_t revision();

    void flush();
    // Commit and checkpoint the WAL with a sync (entering the background).
    void checkpoint();

    struct Entry {
        std::string key;
        bool isReal = false;
        int64_t integer = 0;
        double real = 0.0;
    };
    // Every key and value, sorted by key.
    std::vector<Entry> entries() const;
    const std::string& getPath() const { return path_; }
    // What opening found: Unreadable when the system could not read the save (it is left as it
    // is and nothing is written); Damaged when it was moved aside (the rows that could be read
    // are kept when they hold a saved game). openDetail() says what, for the player.
    enum class OpenOutcome { Fine, Unreadable, Damaged };
    OpenOutcome openOutcome() const;
    const std::string& openDetail() const;
    // What a Damaged opening did, in figures, so a message can be put in the player's words:
    // the values read from the damaged file (kept only when they hold a saved game), and where
    // the file went ("" when it could not be moved and stays at getPath()).
    struct DamageReport {
        bool gameKept = false;
        int read = 0, total = 0;
        std::string movedTo;
    };
    const DamageReport& damageReport() const;
    // "" while the last flush and checkpoint reached the file; otherwise what failed. A failed
    // save is tried again at the next flush.
    const std::string& saveFailure() const;
    // Whether values reach the file: false when read only or kept in memory after a failure.
    bool isWritable() const;

private:
    struct Impl;
    Impl* use() const;
    std::unique_ptr<Impl> impl_;
    mutable std::string path_;
    mutable bool closed_ = false;
};

}  // namespace engine
