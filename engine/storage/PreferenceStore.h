#pragma once
// The persistent key-value store: integers, floats and strings under string keys, one row per
// key in SQLite (prefs.sqlite in the data folder). Every set is committed when it returns, so
// killing the game loses nothing already set; Flush() also syncs the file to disk. Keys and values
// are bound parameters. A key holds one kind of value at a time (HasKey is true whatever the
// kind). Reading it as another kind is lenient and says so: GetString gives the value's text,
// GetInt and GetFloat its number when that text is one (the whole text, "12" or "2.5"; an int
// needs a whole number), each with a warning naming the key and what it held; a value that does
// not read as asked gives the fallback, with an error line. GetStored shows what a key holds
// whatever its kind, so a value nobody can read is kept aside before it is replaced.
//
// The file is the user's alone (0600, as are its WAL and SHM). A file that is not a usable store
// (not a database, a table of another shape, a damaged page) is moved aside, with its WAL and SHM,
// to prefs.sqlite.corrupt-<UTC time>, and a fresh store is started in its place; nothing is
// deleted. A write the file refuses (a full disk) is logged once: that value and every later one
// are held in memory, read back as set, and written together once the file takes them again,
// tried at the next set or Flush after a delay that doubles from one second up to a minute; what
// is still held when the store closes is tried once more, and logged as lost if that fails too.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    // What a key holds, as written, whatever its kind.
    struct StoredValue {
        enum class Type { Integer, Real, Text, Blob, Null };
        // "int", "float" or "string" as this store writes them; any other text is what a damaged
        // file or another writer left.
        std::string kind;
        Type type = Type::Null;  // how the value column holds it
        // An integer's digits, a real's shortest form ("2.5", "1e+300", "inf"), a text's or a
        // blob's bytes; empty for NULL.
        std::string text;

        // True when the row is what this store writes for a value of `expected`: an integer for
        // "int", a real or NULL (a NaN) for "float", a text for "string".
        bool Is(std::string_view expected) const;
        // How it is stored, for log lines: "an integer of kind 'int'", "a blob of kind 'string'",
        // "NULL of kind 'float'".
        std::string Description() const;
    };

    // Opens (creating when missing) the store file at `path`, moving an unusable one aside first
    // (see above). A store that cannot be opened at all logs an error and keeps values in memory
    // only for this run.
    explicit PreferenceStore(const std::string& path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;  // missing: fallback (empty)
    // Nullopt when the key is missing.
    std::optional<StoredValue> GetStored(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Flush();

    const std::string& path() const;
    // False when the file could not be opened (or for InMemory()): values last for this run only.
    bool persistent() const;

    // A store with no file behind it, for tests and as the stand-in for a missing store. The
    // store the game uses is Services::Store().
    static std::unique_ptr<PreferenceStore> InMemory();

private:
    struct InMemoryTag {};
    explicit PreferenceStore(InMemoryTag);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
