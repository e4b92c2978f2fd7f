#pragma once
// A disk that can fill up, for the store's tests. While one lives it is SQLite's default VFS: every
// call goes to the real one, except that while the disk is full each write to any file (the store,
// its WAL) fails the way a full disk fails, with SQLITE_FULL. Each refused write is recorded with
// the wall-clock instant it was tried at, so a test can see when the store tried again.

#include <sqlite3.h>

#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Services.h"
#include "engine/time/WallClock.h"

namespace storage_tests {

class FullDiskVfs {
public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "full-disk-test";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void SetFull(bool full) { full_ = full; }
    // The instants of the writes refused while full, in order.
    const std::vector<engine::DateTime>& refusedWrites() const { return refused_; }

private:
    // What SQLite holds for a file of this VFS: the wrapper's methods, then the real file.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the real VFS's file, stored right after this struct
        FullDiskVfs* disk;
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const sqlite3_io_methods* M(sqlite3_file* f) { return Real(f)->pMethods; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* disk = static_cast<FullDiskVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->disk = disk;
        f->base.pMethods = nullptr;
        const int rc = disk->real_->xOpen(disk->real_, name, f->real, flags, outFlags);
        if (f->real->pMethods) f->base.pMethods = &kMethods;
        return rc;
    }

    static int Close(sqlite3_file* f) { return M(f)->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        return M(f)->xRead(Real(f), out, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        FullDiskVfs* disk = reinterpret_cast<File*>(f)->disk;
        if (disk->full_) {
            disk->refused_.push_back(engine::Services::Clock().UtcNow());
            return SQLITE_FULL;
        }
        return M(f)->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return M(f)->xTruncate(Real(f), size); }
    static int Sync(sqlite3_file* f, int flags) { return M(f)->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file* f, int level) { return M(f)->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return M(f)->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(Real(f), out); }
    static int FileControl(sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(Real(f), op, arg); }
    static int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(Real(f)); }
    static int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
        return M(f)->xShmMap(Real(f), page, pageSize, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return M(f)->xShmLock(Real(f), offset, n, flags); }
    static void ShmBarrier(sqlite3_file* f) { M(f)->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return M(f)->xShmUnmap(Real(f), deleteFlag); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return M(f)->xFetch(Real(f), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return M(f)->xUnfetch(Real(f), offset, p); }

    static constexpr sqlite3_io_methods kMethods = {
        3,           &Close,  &Read,       &Write,     &Truncate, &Sync,    &FileSize,
        &Lock,       &Unlock, &CheckReservedLock,      &FileControl,        &SectorSize,
        &DeviceCharacteristics, &ShmMap, &ShmLock,     &ShmBarrier,         &ShmUnmap,
        &Fetch,      &Unfetch,
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    bool full_ = false;
    std::vector<engine::DateTime> refused_;
};

}  // namespace storage_tests
