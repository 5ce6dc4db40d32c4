// A test VFS below SQLite, over the system's: it counts and can fail writes, syncs and reads
// (the Nth one, or all of them: a full disk), opens and locks, can fail the Nth allocation, and records what
// each file holds as of its last sync, so that a power cut at any moment can be laid out on disk: everything
// not synced is lost, and the last write not synced is torn inside its last sector. Registered as the default
// VFS while it lives; SQLite is restarted around it, so no connection may be open when it is made or
// destroyed.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace pelko_test {

class FaultVfs {
public:
    enum Op { Write, Sync, Read, Alloc, Open, Lock, OpCount };
    static constexpr int kSector = 512;

    FaultVfs() {
        self() = this;
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_GETMALLOC, &realMem_);
        sqlite3_mem_methods mem = realMem_;
        mem.xMalloc = [](int n) -> void* {
            return self()->fault(Alloc) ? nullptr : self()->realMem_.xMalloc(n);
        };
        mem.xRealloc = [](void* p, int n) -> void* {
            return self()->fault(Alloc) ? nullptr : self()->realMem_.xRealloc(p, n);
        };
        sqlite3_config(SQLITE_CONFIG_MALLOC, &mem);
        sqlite3_initialize();
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "pelko-fault";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::xOpen;
        vfs_.xDelete = &FaultVfs::xDelete;
        sqlite3_vfs_register(&vfs_, 1);
    }

    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_MALLOC, &realMem_);
        sqlite3_initialize();
        self() = nullptr;
    }

    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // The nth operation of `op` from now on (1 = the next) fails with rc; n = 0 disarms.
    void failNth(Op op, int n, int rc = 0) {
        count_[op] = 0;
        failAt_[op] = n;
        failAll_[op] = false;
        rc_[op] = rc;
    }
    // Every operation of `op` fails with rc until cleared (a full disk: Write, SQLITE_FULL).
    void failAll(Op op, int rc) {
        failAll_[op] = true;
        rc_[op] = rc;
    }
    void clearFaults() {
        for (int op = 0; op < OpCount; ++op) {
            failAt_[op] = 0;
            failAll_[op] = false;
        }
    }
    // Operations of `op` since the last failNth (or since the start).
    int count(Op op) const { return count_[op]; }
    int faultsInjected() const { return injected_; }

    // From now on each file the VFS opens is followed; `onSync`, when set, runs before each
    // sync reaches the disk (the moment a cut "just before that sync" lays out).
    void record() { recording_ = true; }
    std::function<void(const std::string& path)> onSync;
    int syncs() const { return syncs_; }

    // Lays the followed files out in `dir` (by their names) as a power cut now leaves them.
    void writeCrashImage(const std::string& dir) const {
        const Image* torn = nullptr;
        for (const auto& [path, image] : images_)
            if (image.unsynced.seq > 0 && (!torn || image.unsynced.seq > torn->unsynced.seq)) torn = &image;
        for (const auto& [path, image] : images_) {
            if (!image.exists) continue;
            std::vector<char> bytes = image.durable;
            if (&image == torn) {
                // The last unsynced write reached its final sector only in part.
                const auto& w = image.unsynced;
                const int64_t end = w.offset + static_cast<int64_t>(w.data.size());
                const int64_t sector = std::max<int64_t>(w.offset, (end - 1) / kSector * kSector);
                const int64_t half = sector + (end - sector) / 2;
                if (bytes.size() < static_cast<size_t>(half)) bytes.resize(static_cast<size_t>(half));
                std::memcpy(bytes.data() + sector, w.data.data() + (sector - w.offset),
                            static_cast<size_t>(half - sector));
            }
            const std::string name = std::filesystem::path(path).filename().string();
            std::ofstream(dir + "/" + name, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }

private:
    struct Write_ {
        uint64_t seq = 0;
        int64_t offset = 0;
        std::vector<char> data;
    };
    struct Image {
        bool exists = false;
        std::vector<char> durable;
        Write_ unsynced;  // the latest write since the last sync
    };
    struct File {
        sqlite3_file base;
        FaultVfs* vfs;
        const sqlite3_io_methods* realMethods;
        std::string* path;  // followed file, or null
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static FaultVfs*& self() {
        static FaultVfs* v = nullptr;
        return v;
    }

    bool fault(Op op) {
        ++count_[op];
        if (failAll_[op] || (failAt_[op] > 0 && count_[op] == failAt_[op])) {
            ++injected_;
            return true;
        }
        return false;
    }

    static std::vector<char> readWhole(const std::string& path, bool& exists) {
        std::ifstream in(path, std::ios::binary);
        exists = static_cast<bool>(in);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return file(f)->real(); }
    static const sqlite3_io_methods& on(sqlite3_file* f) { return *file(f)->realMethods; }

    // Every call goes on to the system's file; reads, writes and syncs pass the faults first.
    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file* f) {
                File* s = file(f);
                int rc = s->realMethods->xClose(s->real());
                delete s->path;
                return rc;
            },
            [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
                File* s = file(f);
                if (s->vfs->fault(Read)) return s->vfs->rc_[Read] ? s->vfs->rc_[Read] : SQLITE_IOERR_READ;
                return s->realMethods->xRead(s->real(), buf, n, off);
            },
            [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
                File* s = file(f);
                if (s->vfs->fault(Write)) return s->vfs->rc_[Write] ? s->vfs->rc_[Write] : SQLITE_IOERR_WRITE;
                int rc = s->realMethods->xWrite(s->real(), buf, n, off);
                if (rc == SQLITE_OK && s->path) {
                    Image& image = s->vfs->images_[*s->path];
                    image.unsynced.seq = ++s->vfs->seq_;
                    image.unsynced.offset = off;
                    image.unsynced.data.assign(static_cast<const char*>(buf),
                                               static_cast<const char*>(buf) + n);
                }
                return rc;
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return on(f).xTruncate(real(f), size); },
            [](sqlite3_file* f, int flags) {
                File* s = file(f);
                if (s->path) {
                    ++s->vfs->syncs_;
                    if (s->vfs->onSync) s->vfs->onSync(*s->path);
                }
                if (s->vfs->fault(Sync)) return s->vfs->rc_[Sync] ? s->vfs->rc_[Sync] : SQLITE_IOERR_FSYNC;
                int rc = s->realMethods->xSync(s->real(), flags);
                if (rc == SQLITE_OK && s->path) {
                    Image& image = s->vfs->images_[*s->path];
                    image.durable = readWhole(*s->path, image.exists);
                    image.unsynced = Write_{};
                }
                return rc;
            },
            [](sqlite3_file* f, sqlite3_int64* size) { return on(f).xFileSize(real(f), size); },
            [](sqlite3_file* f, int lock) {
                File* s = file(f);
                if (s->vfs->fault(Lock)) return s->vfs->rc_[Lock] ? s->vfs->rc_[Lock] : SQLITE_IOERR_LOCK;
                return s->realMethods->xLock(s->real(), lock);
            },
            [](sqlite3_file* f, int lock) { return on(f).xUnlock(real(f), lock); },
            [](sqlite3_file* f, int* out) { return on(f).xCheckReservedLock(real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return on(f).xFileControl(real(f), op, arg); },
            [](sqlite3_file* f) { return on(f).xSectorSize(real(f)); },
            [](sqlite3_file* f) { return on(f).xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return on(f).xShmMap(real(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return on(f).xShmLock(real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { on(f).xShmBarrier(real(f)); },
            [](sqlite3_file* f, int deleteFlag) { return on(f).xShmUnmap(real(f), deleteFlag); },
            [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
                return on(f).xFetch(real(f), off, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 off, void* p) { return on(f).xUnfetch(real(f), off, p); },
        };
        return m;
    }

    static int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* me = static_cast<FaultVfs*>(vfs->pAppData);
        File* shim = file(f);
        shim->vfs = me;
        shim->path = nullptr;
        shim->base.pMethods = nullptr;
        if (me->fault(Open)) return me->rc_[Open] ? me->rc_[Open] : SQLITE_CANTOPEN;
        int rc = me->real_->xOpen(me->real_, name, shim->real(), flags, outFlags);
        if (rc != SQLITE_OK || !shim->real()->pMethods) return rc;
        shim->realMethods = shim->real()->pMethods;
        f->pMethods = &methods();
        if (me->recording_ && name &&
            (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL))) {
            shim->path = new std::string(name);
            // What is on disk when a file is first opened counts as synced.
            if (!me->images_.count(name)) {
                Image& image = me->images_[name];
                image.durable = readWhole(name, image.exists);
            }
        }
        return rc;
    }

    static int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* me = static_cast<FaultVfs*>(vfs->pAppData);
        int rc = me->real_->xDelete(me->real_, name, syncDir);
        auto it = me->images_.find(name);
        if (rc == SQLITE_OK && it != me->images_.end()) it->second = Image{};
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_mem_methods realMem_{};
    int count_[OpCount] = {};
    int failAt_[OpCount] = {};
    bool failAll_[OpCount] = {};
    int rc_[OpCount] = {};
    int injected_ = 0;
    bool recording_ = false;
    int syncs_ = 0;
    uint64_t seq_ = 0;
    std::map<std::string, Image> images_;
};

}  // namespace pelko_test
