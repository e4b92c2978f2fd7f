#include "engine/storage/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/core/Services.h"
#include "engine/time/WallClock.h"

namespace engine {
namespace {

// One row per key: kind is 'int', 'float' or 'string' and tells how `value` was written
// (INTEGER, REAL, TEXT). A REAL that SQLite holds as NULL is a float that was NaN.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";

constexpr std::string_view kKindInt = "int";
constexpr std::string_view kKindFloat = "float";
constexpr std::string_view kKindString = "string";

// The companions SQLite keeps beside a store in WAL mode; they go wherever the store goes.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// The delay before the first try of held writes, doubled after each failed try up to the last.
constexpr double kFirstRetrySeconds = 1.0;
constexpr double kLongestRetrySeconds = 60.0;

// A value held in memory: the whole store when there is no file behind it, or a write the file
// refused, until it takes it.
using MemoryValue = std::variant<int, float, std::string>;

// A row as read, from the file or from memory: what GetStored shows, plus the number itself.
struct Row {
    PreferenceStore::StoredValue stored;
    sqlite3_int64 integer = 0;  // when stored.type is Integer
    double real = 0;            // when stored.type is Real
};

std::string ShortestText(double value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// The whole of `text` as a number of type T (optional sign, no spaces, nothing after it); none
// when it is not one or does not fit.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

Row RowOf(const MemoryValue& value) {
    using Type = PreferenceStore::StoredValue::Type;
    Row row;
    if (const int* i = std::get_if<int>(&value)) {
        row.stored = {std::string(kKindInt), Type::Integer, std::to_string(*i)};
        row.integer = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
        // As the file holds it: a NaN is NULL.
        if (std::isnan(*f)) {
            row.stored = {std::string(kKindFloat), Type::Null, ""};
        } else {
            row.real = static_cast<double>(*f);
            row.stored = {std::string(kKindFloat), Type::Real, ShortestText(row.real)};
        }
    } else {
        row.stored = {std::string(kKindString), Type::Text, std::get<std::string>(value)};
    }
    return row;
}

// What opening the file came to.
enum class OpenResult {
    Ok,
    Unusable,  // the file is there but is no store: it is moved aside
    Failed,    // the file cannot be reached (no folder, no permission, busy): nothing is moved
};

OpenResult ResultOf(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Unusable : OpenResult::Failed;
}

// "20260314T090000Z": the UTC time in the name of a store moved aside.
std::string FileTimeStamp(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                  t.Second());
    return buf;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Renames without ever replacing what is at `to`. False with errno set otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: the name was checked free just before.
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Takes group and other permissions off a file that has them.
void KeepToOwner(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
        chmod(path.c_str(), st.st_mode & 0600);
    }
}

}  // namespace

bool PreferenceStore::StoredValue::Is(std::string_view expected) const {
    if (kind != expected) return false;
    if (expected == kKindInt) return type == Type::Integer;
    if (expected == kKindFloat) return type == Type::Real || type == Type::Null;
    if (expected == kKindString) return type == Type::Text;
    return false;
}

std::string PreferenceStore::StoredValue::Description() const {
    const char* how = "NULL";
    switch (type) {
        case Type::Integer: how = "an integer"; break;
        case Type::Real: how = "a real"; break;
        case Type::Text: how = "a text"; break;
        case Type::Blob: how = "a blob"; break;
        case Type::Null: break;
    }
    return std::string(how) + " of kind '" + kind + "'";
}

struct PreferenceStore::Impl {
    std::string path;
    // Null when the file could not be opened: the store then lives in `memory` for this run.
    sqlite3* db = nullptr;
    std::map<std::string, MemoryValue> memory;

    // Writes the file refused, kept until it takes them: the newest value per key, nullopt for a
    // delete. Both this and `heldDeleteAll` are empty whenever the file is taking writes.
    std::map<std::string, std::optional<MemoryValue>> held;
    bool heldDeleteAll = false;  // a DeleteAll came before every entry of `held`
    int heldWrites = 0;          // sets and deletes since the first refused one, that one included
    double retryDelay = 0;       // seconds from the last failed try to the next one
    DateTime nextRetry;          // when the held writes are next tried (at a set or a delete)

    // Prepared once at open, finalised at close; all null when `db` is null.
    sqlite3_stmt* selectRow = nullptr;  // kind, value of one key
    sqlite3_stmt* upsertRow = nullptr;  // key, kind, value
    sqlite3_stmt* deleteRow = nullptr;  // key
    sqlite3_stmt* deleteAll = nullptr;

    ~Impl() {
        if (db && Holding() && !WriteHeld()) {
            const size_t changes = held.size() + (heldDeleteAll ? 1 : 0);
            LogError(Format("preference store {0}: {1} changes made since writing failed could not be saved and are "
                            "lost",
                            {path, std::to_string(changes)}));
        }
        Close();
    }

    bool Holding() const { return heldDeleteAll || !held.empty(); }

    void Close() {
        for (sqlite3_stmt** s : {&selectRow, &upsertRow, &deleteRow, &deleteAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    // ---- opening ----

    // Opens the file and readies the statements. A file that is not a usable store is moved
    // aside and a fresh one started; on any other failure the store stays in memory. Each
    // outcome other than a plain open logs one error line.
    void Open() {
        std::string why;
        OpenResult result = TryOpen(why);
        if (result == OpenResult::Ok) return;
        if (result == OpenResult::Unusable) {
            // Closed without folding its WAL into it: the WAL goes aside as it is.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Close();
            std::string aside;
            std::string moveWhy;
            if (!MoveAside(aside, moveWhy)) {
                FailOpen(why + "; it cannot be moved aside: " + moveWhy);
                return;
            }
            LogError(Format("preference store {0} is not a usable store ({1}); moved aside to {2} and a fresh store "
                            "is started",
                            {path, why, aside}));
            result = TryOpen(why);
            if (result == OpenResult::Ok) return;
        }
        FailOpen(why);
    }

    OpenResult TryOpen(std::string& why) {
        KeepFilesToOwner();
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            return OpenResult::Failed;
        }
        sqlite3_busy_timeout(db, 2000);
        OpenResult checked = CheckFile(why);
        if (checked != OpenResult::Ok) return checked;
        std::string mode;
        if (OpenResult r = ReadPragma("PRAGMA journal_mode=WAL", mode, why); r != OpenResult::Ok) return r;
        if (mode != "wal") LogWarning(Format("preference store {0}: journal mode is '{1}', not WAL", {path, mode}));
        // In WAL mode a commit reaches the WAL file before the call returns, so a killed process
        // loses nothing; NORMAL leaves the sync to disk to checkpoints and to Flush().
        if (OpenResult r = Exec("PRAGMA synchronous=NORMAL", why); r != OpenResult::Ok) return r;
        if (OpenResult r = Exec(kSchema, why); r != OpenResult::Ok) return r;
        const std::pair<const char*, sqlite3_stmt**> statements[] = {
            {"SELECT kind, value FROM prefs WHERE key = ?1", &selectRow},
            {"INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
             &upsertRow},
            {"DELETE FROM prefs WHERE key = ?1", &deleteRow},
            {"DELETE FROM prefs", &deleteAll},
        };
        for (const auto& [sql, out] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
            if (rc != SQLITE_OK) {
                why = sqlite3_errmsg(db);
                return ResultOf(rc);
            }
        }
        return OpenResult::Ok;
    }

    // The file reads as a whole (no damaged page) and holds no `prefs` of another shape than ours.
    // A database without a `prefs` table is fine: the table is created in it.
    OpenResult CheckFile(std::string& why) {
        std::vector<std::vector<std::string>> rows;
        if (OpenResult r = Query("PRAGMA quick_check", rows, why); r != OpenResult::Ok) return r;
        if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
            why = "quick_check: " + (rows.empty() || rows[0].empty() ? std::string("no answer") : rows[0][0]);
            return OpenResult::Unusable;
        }
        if (OpenResult r = Query("SELECT type FROM sqlite_master WHERE name = 'prefs'", rows, why); r != OpenResult::Ok) {
            return r;
        }
        if (rows.empty()) return OpenResult::Ok;
        if (rows[0][0] != "table") {
            why = "'prefs' is a " + rows[0][0] + ", not a table";
            return OpenResult::Unusable;
        }
        if (OpenResult r = Query("SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", rows, why);
            r != OpenResult::Ok) {
            return r;
        }
        const std::vector<std::vector<std::string>> ours = {{"key", "1"}, {"kind", "0"}, {"value", "0"}};
        if (rows != ours) {
            std::string columns;
            for (const auto& row : rows) columns += (columns.empty() ? "" : ", ") + row[0] + (row[1] != "0" ? " (key)" : "");
            why = "its prefs table has the columns " + columns + ", not key (the primary key), kind, value";
            return OpenResult::Unusable;
        }
        return OpenResult::Ok;
    }

    // Runs `sql`, collecting every row's columns as text (NULL as empty).
    OpenResult Query(const char* sql, std::vector<std::vector<std::string>>& rows, std::string& why) {
        rows.clear();
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const unsigned char* text = sqlite3_column_text(stmt, c);
                    row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(std::move(row));
            }
        }
        if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? OpenResult::Ok : ResultOf(rc);
    }

    OpenResult ReadPragma(const char* sql, std::string& out, std::string& why) {
        std::vector<std::vector<std::string>> rows;
        OpenResult r = Query(sql, rows, why);
        if (r == OpenResult::Ok && !rows.empty() && !rows[0].empty()) out = rows[0][0];
        return r;
    }

    OpenResult Exec(const char* sql, std::string& why) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) return OpenResult::Ok;
        why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return ResultOf(rc);
    }

    void FailOpen(const std::string& why) {
        LogError(Format("preference store {0} cannot be opened ({1}); values are kept in memory for this run",
                        {path, why}));
        Close();
    }

    // The store and its companions are the user's alone: a missing store is created 0600 (SQLite
    // gives its WAL and SHM the store's permissions), and files an older version left open to
    // others are closed up.
    void KeepFilesToOwner() {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        KeepToOwner(path);
        for (const char* suffix : kCompanionSuffixes) KeepToOwner(path + suffix);
    }

    // Renames the store, then its WAL and SHM, to the first free prefs.sqlite.corrupt-<time>[-n].
    // Nothing is deleted or replaced. A WAL left behind would be read into the fresh store, so a
    // companion that cannot be moved fails the move.
    bool MoveAside(std::string& aside, std::string& why) {
        const std::string base = path + ".corrupt-" + FileTimeStamp(Services::Clock().UtcNow());
        for (int n = 1;; ++n) {
            aside = n == 1 ? base : base + "-" + std::to_string(n);
            bool taken = Exists(aside);
            for (const char* suffix : kCompanionSuffixes) taken = taken || Exists(aside + suffix);
            if (taken) continue;
            if (RenameNoReplace(path, aside)) break;
            if (errno == EEXIST) continue;
            why = std::strerror(errno);
            return false;
        }
        for (const char* suffix : kCompanionSuffixes) {
            if (Exists(path + suffix) && !RenameNoReplace(path + suffix, aside + suffix)) {
                why = std::string("its ") + (suffix + 1) + " file: " + std::strerror(errno);
                return false;
            }
        }
        return true;
    }

    // ---- reading ----

    // "preference store <path>", or the in-memory store's name.
    std::string Name() const { return path.empty() ? "in-memory preference store" : "preference store " + path; }

    // A value read from the text of a row of another kind than asked.
    void LogReadAsOtherKind(const std::string& key, const StoredValue& stored, const std::string& readAs) const {
        LogWarning(Format("{0}: {1} holds {2}; read as {3}", {Name(), QuoteText(key), stored.Description(), readAs}));
    }

    // A row that does not read as asked: the caller's fallback is given instead.
    void LogUnreadable(const std::string& key, const StoredValue& stored, const std::string& asked,
                       const std::string& fallback) const {
        LogError(Format("{0}: {1} holds {2}, which does not read as {3}; the fallback {4} is given",
                        {Name(), QuoteText(key), stored.Description(), asked, fallback}));
    }

    static void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
        sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    // The row of `key` as this run sees it: held writes first, then the file (or the memory).
    std::optional<Row> Read(const std::string& key) {
        if (!db) {
            auto it = memory.find(key);
            if (it == memory.end()) return std::nullopt;
            return RowOf(it->second);
        }
        if (auto it = held.find(key); it != held.end()) {
            if (!it->second) return std::nullopt;
            return RowOf(*it->second);
        }
        if (heldDeleteAll) return std::nullopt;
        return ReadFile(key);
    }

    std::optional<Row> ReadFile(const std::string& key) {
        using Type = StoredValue::Type;
        BindText(selectRow, 1, key);
        const int rc = sqlite3_step(selectRow);
        std::optional<Row> row;
        if (rc == SQLITE_ROW) {
            row.emplace();
            const unsigned char* kind = sqlite3_column_text(selectRow, 0);
            row->stored.kind = kind ? reinterpret_cast<const char*>(kind) : "";
            switch (sqlite3_column_type(selectRow, 1)) {
                case SQLITE_INTEGER:
                    row->stored.type = Type::Integer;
                    row->integer = sqlite3_column_int64(selectRow, 1);
                    row->stored.text = std::to_string(row->integer);
                    break;
                case SQLITE_FLOAT:
                    row->stored.type = Type::Real;
                    row->real = sqlite3_column_double(selectRow, 1);
                    row->stored.text = ShortestText(row->real);
                    break;
                case SQLITE_NULL: row->stored.type = Type::Null; break;
                default: {
                    row->stored.type = sqlite3_column_type(selectRow, 1) == SQLITE_BLOB ? Type::Blob : Type::Text;
                    const unsigned char* text = sqlite3_column_text(selectRow, 1);
                    const int bytes = sqlite3_column_bytes(selectRow, 1);
                    if (text) row->stored.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
                    break;
                }
            }
        } else if (rc != SQLITE_DONE) {
            LogError(Format("preference store {0}: reading '{1}' failed: {2}", {path, key, sqlite3_errmsg(db)}));
        }
        sqlite3_reset(selectRow);
        sqlite3_clear_bindings(selectRow);
        return row;
    }

    // ---- writing ----

    // Runs a statement that returns no rows (autocommit: committed when this returns). False,
    // with the reason, when the file refused it.
    bool Step(sqlite3_stmt* stmt, std::string& why) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }

    bool WriteRow(const std::string& key, const std::optional<MemoryValue>& value, std::string& why) {
        if (!value) {
            BindText(deleteRow, 1, key);
            return Step(deleteRow, why);
        }
        BindText(upsertRow, 1, key);
        if (const int* i = std::get_if<int>(&*value)) {
            BindText(upsertRow, 2, kKindInt);
            sqlite3_bind_int64(upsertRow, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            BindText(upsertRow, 2, kKindFloat);
            sqlite3_bind_double(upsertRow, 3, static_cast<double>(*f));
        } else {
            BindText(upsertRow, 2, kKindString);
            BindText(upsertRow, 3, std::get<std::string>(*value));
        }
        return Step(upsertRow, why);
    }

    // A set (value) or a delete (nullopt) of one key.
    void Write(const std::string& key, std::optional<MemoryValue> value) {
        if (!db) {
            if (value) memory[key] = std::move(*value);
            else memory.erase(key);
            return;
        }
        if (Holding()) {
            held[key] = std::move(value);
            ++heldWrites;
            if (Services::Clock().UtcNow() >= nextRetry) WriteHeld();
            return;
        }
        std::string why;
        if (WriteRow(key, value, why)) return;
        held[key] = std::move(value);
        StartHolding("writing '" + key + "'", why);
    }

    void WriteDeleteAll() {
        if (!db) {
            memory.clear();
            return;
        }
        if (Holding()) {
            held.clear();
            heldDeleteAll = true;
            ++heldWrites;
            if (Services::Clock().UtcNow() >= nextRetry) WriteHeld();
            return;
        }
        std::string why;
        if (Step(deleteAll, why)) return;
        heldDeleteAll = true;
        StartHolding("deleting all keys", why);
    }

    // The first refused write: one line for the whole spell, however long it lasts.
    void StartHolding(const std::string& what, const std::string& why) {
        heldWrites = 1;
        retryDelay = kFirstRetrySeconds;
        nextRetry = Services::Clock().UtcNow().AddSeconds(retryDelay);
        LogError(Format("preference store {0}: {1} failed: {2}; this value and later ones are kept for this run and "
                        "written when the store takes them again",
                        {path, what, why}));
    }

    // Writes everything held in one transaction. On failure nothing of it is written and the next
    // try waits twice as long; on success the spell ends with a line giving its count.
    bool WriteHeld() {
        std::string why;
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok && heldDeleteAll) ok = Step(deleteAll, why);
        for (auto it = held.begin(); ok && it != held.end(); ++it) ok = WriteRow(it->first, it->second, why);
        if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            retryDelay = std::min(retryDelay * 2, kLongestRetrySeconds);
            nextRetry = Services::Clock().UtcNow().AddSeconds(retryDelay);
            return false;
        }
        LogWarning(Format("preference store {0}: writing works again; the {1} writes made since it failed are saved",
                          {path, std::to_string(heldWrites)}));
        held.clear();
        heldDeleteAll = false;
        heldWrites = 0;
        return true;
    }
};

PreferenceStore::PreferenceStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->Open();
}

PreferenceStore::PreferenceStore(InMemoryTag) : impl_(std::make_unique<Impl>()) {}

PreferenceStore::~PreferenceStore() { Services::StoreDestroyed(this); }

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(InMemoryTag{}));
}

bool PreferenceStore::persistent() const { return impl_->db != nullptr; }

bool PreferenceStore::HasKey(const std::string& key) const { return impl_->Read(key).has_value(); }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    std::optional<Row> row = impl_->Read(key);
    if (!row) return fallback;
    const StoredValue& stored = row->stored;
    // An int of ours outside the range of int reads as no int at all (its text will not either).
    if (stored.Is(kKindInt) && row->integer >= std::numeric_limits<int>::min() &&
        row->integer <= std::numeric_limits<int>::max()) {
        return static_cast<int>(row->integer);
    }
    const std::optional<int> value = stored.type == StoredValue::Type::Null ? std::nullopt : WholeNumber<int>(stored.text);
    if (!value) {
        impl_->LogUnreadable(key, stored, "an int", std::to_string(fallback));
        return fallback;
    }
    impl_->LogReadAsOtherKind(key, stored, "the int " + std::to_string(*value));
    return *value;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    std::optional<Row> row = impl_->Read(key);
    if (!row) return fallback;
    const StoredValue& stored = row->stored;
    if (stored.Is(kKindFloat)) {
        return stored.type == StoredValue::Type::Null ? std::numeric_limits<float>::quiet_NaN()
                                                      : static_cast<float>(row->real);
    }
    const std::optional<float> value =
        stored.type == StoredValue::Type::Null ? std::nullopt : WholeNumber<float>(stored.text);
    if (!value) {
        impl_->LogUnreadable(key, stored, "a float", NumberText(fallback));
        return fallback;
    }
    impl_->LogReadAsOtherKind(key, stored, "the float " + NumberText(*value));
    return *value;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    std::optional<Row> row = impl_->Read(key);
    if (!row) return fallback;
    const StoredValue& stored = row->stored;
    if (stored.Is(kKindString)) return stored.text;
    // NULL has no text: a float that was NaN, or what another writer left.
    if (stored.type == StoredValue::Type::Null) {
        impl_->LogUnreadable(key, stored, "a text", QuoteText(fallback));
        return fallback;
    }
    impl_->LogReadAsOtherKind(key, stored, "the text " + QuoteText(stored.text));
    return stored.text;
}

std::optional<PreferenceStore::StoredValue> PreferenceStore::GetStored(const std::string& key) const {
    std::optional<Row> row = impl_->Read(key);
    if (!row) return std::nullopt;
    return std::move(row->stored);
}

void PreferenceStore::SetInt(const std::string& key, int value) { impl_->Write(key, MemoryValue(value)); }

void PreferenceStore::SetFloat(const std::string& key, float value) { impl_->Write(key, MemoryValue(value)); }

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    impl_->Write(key, MemoryValue(value));
}

void PreferenceStore::DeleteKey(const std::string& key) { impl_->Write(key, std::nullopt); }

void PreferenceStore::DeleteAll() { impl_->WriteDeleteAll(); }

// Every write is already committed (or held, and tried again now); this also moves the WAL into
// the main file and syncs it, so the values survive a power cut as well as a killed process.
void PreferenceStore::Flush() {
    if (!impl_->db) return;
    if (impl_->Holding() && !impl_->WriteHeld()) return;
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        LogError(Format("preference store {0}: flush failed: {1}", {impl_->path, sqlite3_errmsg(impl_->db)}));
    }
}

const std::string& PreferenceStore::path() const { return impl_->path; }

}  // namespace engine
