#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <limits>
#include <map>
#include <string_view>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

// One row per key: kind is 'int', 'float' or 'string' and tells how `value` was written
// (INTEGER, REAL, TEXT). A REAL that SQLite holds as NULL is a float that was NaN.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";

constexpr std::string_view kKindInt = "int";
constexpr std::string_view kKindFloat = "float";
constexpr std::string_view kKindString = "string";

// A value held in memory when there is no file behind the store.
using MemoryValue = std::variant<int, float, std::string>;

}  // namespace

struct PreferenceStore::Impl {
    std::string path;
    // Null when the file could not be opened: the store then lives in `memory` for this run.
    sqlite3* db = nullptr;
    std::map<std::string, MemoryValue> memory;

    // Prepared once at open, finalised at close; all null when `db` is null.
    sqlite3_stmt* selectRow = nullptr;  // kind, value of one key
    sqlite3_stmt* upsertRow = nullptr;  // key, kind, value
    sqlite3_stmt* deleteRow = nullptr;  // key
    sqlite3_stmt* deleteAll = nullptr;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&selectRow, &upsertRow, &deleteRow, &deleteAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    // Opens the file and readies the statements; on any failure logs why and leaves the store
    // in memory. A file that is not a store is left untouched on disk.
    void Open() {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            FailOpen(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            return;
        }
        sqlite3_busy_timeout(db, 2000);
        std::string mode;
        if (!ReadPragma("PRAGMA journal_mode=WAL", mode)) return;
        if (mode != "wal") LogWarning(Format("preference store {0}: journal mode is '{1}', not WAL", {path, mode}));
        // In WAL mode a commit reaches the WAL file before the call returns, so a killed process
        // loses nothing; NORMAL leaves the sync to disk to checkpoints and to Flush().
        if (!Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema)) return;
        if (!Prepare("SELECT kind, value FROM prefs WHERE key = ?1", selectRow) ||
            !Prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     upsertRow) ||
            !Prepare("DELETE FROM prefs WHERE key = ?1", deleteRow) || !Prepare("DELETE FROM prefs", deleteAll)) {
            return;
        }
    }

    void FailOpen(const std::string& why) {
        LogError(Format("preference store {0} cannot be opened ({1}); values are kept in memory for this run",
                        {path, why}));
        Close();
    }

    bool Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string why = message ? message : sqlite3_errmsg(db);
            sqlite3_free(message);
            FailOpen(why);
            return false;
        }
        return true;
    }

    bool ReadPragma(const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            FailOpen(sqlite3_errmsg(db));
            return false;
        }
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            FailOpen(sqlite3_errmsg(db));
            return false;
        }
        return true;
    }

    bool Prepare(const char* sql, sqlite3_stmt*& out) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) != SQLITE_OK) {
            FailOpen(sqlite3_errmsg(db));
            return false;
        }
        return true;
    }

    static void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
        sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    // Runs a statement that returns no rows (autocommit: committed when this returns).
    void RunWrite(sqlite3_stmt* stmt, const std::string& what, const std::string& key) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            LogError(Format("preference store {0}: {1} '{2}' failed: {3}", {path, what, key, sqlite3_errmsg(db)}));
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    // Looks up one key; calls `read(kind, stmt)` with the row current. Returns false when absent.
    template <class Read>
    bool Lookup(const std::string& key, Read&& read) {
        BindText(selectRow, 1, key);
        int rc = sqlite3_step(selectRow);
        bool found = false;
        if (rc == SQLITE_ROW) {
            const unsigned char* kind = sqlite3_column_text(selectRow, 0);
            std::string_view kindText = kind ? reinterpret_cast<const char*>(kind) : "";
            read(kindText, selectRow);
            found = true;
        } else if (rc != SQLITE_DONE) {
            LogError(Format("preference store {0}: reading '{1}' failed: {2}", {path, key, sqlite3_errmsg(db)}));
        }
        sqlite3_reset(selectRow);
        sqlite3_clear_bindings(selectRow);
        return found;
    }

    void Upsert(const std::string& key, std::string_view kind, const MemoryValue& value) {
        if (!db) {
            memory[key] = value;
            return;
        }
        BindText(upsertRow, 1, key);
        BindText(upsertRow, 2, kind);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int64(upsertRow, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(upsertRow, 3, static_cast<double>(*f));
        } else {
            BindText(upsertRow, 3, std::get<std::string>(value));
        }
        RunWrite(upsertRow, "writing", key);
    }
};

namespace {

PreferenceStore* g_main = nullptr;
// Set once Main() has reported that no store was installed; cleared by SetMain.
bool g_reportedMissingMain = false;

}  // namespace

PreferenceStore::PreferenceStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->Open();
}

PreferenceStore::PreferenceStore(InMemoryTag) : impl_(std::make_unique<Impl>()) {}

PreferenceStore::~PreferenceStore() {
    if (g_main == this) g_main = nullptr;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(InMemoryTag{}));
}

bool PreferenceStore::persistent() const { return impl_->db != nullptr; }

bool PreferenceStore::HasKey(const std::string& key) const {
    if (!impl_->db) return impl_->memory.count(key) != 0;
    return impl_->Lookup(key, [](std::string_view, sqlite3_stmt*) {});
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    if (!impl_->db) {
        auto it = impl_->memory.find(key);
        if (it == impl_->memory.end()) return fallback;
        const int* value = std::get_if<int>(&it->second);
        return value ? *value : fallback;
    }
    int result = fallback;
    impl_->Lookup(key, [&](std::string_view kind, sqlite3_stmt* row) {
        if (kind != kKindInt || sqlite3_column_type(row, 1) != SQLITE_INTEGER) return;
        sqlite3_int64 stored = sqlite3_column_int64(row, 1);
        if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(stored);
        }
    });
    return result;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    if (!impl_->db) {
        auto it = impl_->memory.find(key);
        if (it == impl_->memory.end()) return fallback;
        const float* value = std::get_if<float>(&it->second);
        return value ? *value : fallback;
    }
    float result = fallback;
    impl_->Lookup(key, [&](std::string_view kind, sqlite3_stmt* row) {
        if (kind != kKindFloat) return;
        int type = sqlite3_column_type(row, 1);
        if (type == SQLITE_NULL) result = std::numeric_limits<float>::quiet_NaN();
        else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) result = static_cast<float>(sqlite3_column_double(row, 1));
    });
    return result;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    if (!impl_->db) {
        auto it = impl_->memory.find(key);
        if (it == impl_->memory.end()) return fallback;
        const std::string* value = std::get_if<std::string>(&it->second);
        return value ? *value : fallback;
    }
    std::string result = fallback;
    impl_->Lookup(key, [&](std::string_view kind, sqlite3_stmt* row) {
        if (kind != kKindString) return;
        const unsigned char* text = sqlite3_column_text(row, 1);
        int bytes = sqlite3_column_bytes(row, 1);
        result = text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
    });
    return result;
}

void PreferenceStore::SetInt(const std::string& key, int value) { impl_->Upsert(key, kKindInt, value); }

void PreferenceStore::SetFloat(const std::string& key, float value) { impl_->Upsert(key, kKindFloat, value); }

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    impl_->Upsert(key, kKindString, value);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (!impl_->db) {
        impl_->memory.erase(key);
        return;
    }
    Impl::BindText(impl_->deleteRow, 1, key);
    impl_->RunWrite(impl_->deleteRow, "deleting", key);
}

void PreferenceStore::DeleteAll() {
    if (!impl_->db) {
        impl_->memory.clear();
        return;
    }
    impl_->RunWrite(impl_->deleteAll, "deleting", "all keys");
}

// Every write is already committed; this also moves the WAL into the main file and syncs it, so
// the values survive a power cut as well as a killed process.
void PreferenceStore::Flush() {
    if (!impl_->db) return;
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        LogError(Format("preference store {0}: flush failed: {1}", {impl_->path, sqlite3_errmsg(impl_->db)}));
    }
}

const std::string& PreferenceStore::path() const { return impl_->path; }

PreferenceStore& PreferenceStore::Main() {
    if (g_main) return *g_main;
    static std::unique_ptr<PreferenceStore> standIn = InMemory();
    if (!g_reportedMissingMain) {
        LogError("PreferenceStore::Main() used before a store was set; values are kept in memory for this run");
        g_reportedMissingMain = true;
    }
    return *standIn;
}

void PreferenceStore::SetMain(PreferenceStore* store) {
    g_main = store;
    g_reportedMissingMain = false;
}

}  // namespace engine
