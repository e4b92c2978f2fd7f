#pragma once
// The game's settings: values the build or the person running it supplies, none of them built
// into the code (service addresses, the developer switch). The game reads them from
// "settings.json" in the data folder, a JSON object of text or true/false values, and the command
// line sets some of its own (--developer). A missing file is no settings; a file that is not such
// an object is logged with its place and ignored as a whole. The ones in use are
// Services::Config().
//
//   {"developer": true, "tobrinApiUri": "https://accounts.example.org", "tobrinCaFile": "/path/ca.pem"}

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class AppSettings {
public:
    static constexpr const char* kFileName = "settings.json";

    // Replaces the settings by the file's; false (logged) when it exists and cannot be read as
    // settings (they are then left empty).
    bool LoadFile(const std::filesystem::path& file);

    // Empty when unset.
    std::string GetString(const std::string& key) const;
    // True only for true (or the text "true").
    bool GetBool(const std::string& key) const;
    bool Has(const std::string& key) const { return values_.count(key) > 0; }
    void Set(const std::string& key, const std::string& value) { values_[key] = value; }
    void SetBool(const std::string& key, bool value) { values_[key] = value ? "true" : "false"; }
    void Clear() { values_.clear(); }

private:
    std::map<std::string, std::string> values_;  // booleans as "true" / "false"
};

}  // namespace engine
