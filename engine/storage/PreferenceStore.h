#pragma once
// The persistent key-value store: integers, floats and strings under string keys, one row per
// key in SQLite (prefs.sqlite in the data folder). Every set is committed when it returns, so
// killing the game loses nothing already set; Flush() also syncs the file to disk. Keys and values
// are bound parameters. A key holds one kind of value at a time: reading it as another kind gives
// the fallback, while HasKey is true whatever the kind.

#include <memory>
#include <string>

namespace engine {

class PreferenceStore {
public:
    // Opens (creating when missing) the store file at `path`. A store that cannot be opened
    // logs an error and keeps values in memory only for this run.
    explicit PreferenceStore(const std::string& path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;  // missing: fallback (empty)
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Flush();

    const std::string& path() const;
    // False when the file could not be opened (or for InMemory()): values last for this run only.
    bool persistent() const;

    // A store with no file behind it, for tests and as the stand-in for a missing main store.
    static std::unique_ptr<PreferenceStore> InMemory();

    // The store the game uses (opened by the application at start-up; tests install their own).
    // Used before one is set, Main() logs an error (once until the next SetMain) and hands out an
    // in-memory stand-in. A store being destroyed stops being the main store.
    static PreferenceStore& Main();
    static void SetMain(PreferenceStore* store);

private:
    struct InMemoryTag {};
    explicit PreferenceStore(InMemoryTag);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
