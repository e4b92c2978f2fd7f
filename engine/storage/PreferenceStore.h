#pragma once
// The persistent key-value store: integers, floats and strings under string keys, one row per
// key in SQLite (prefs.sqlite in the data folder). Every set is committed when it returns, so
// killing the game loses nothing already set. Keys and values are bound parameters.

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

    // The store the game uses (opened by the application at start-up; tests install their own).
    static PreferenceStore& Main();
    static void SetMain(PreferenceStore* store);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
