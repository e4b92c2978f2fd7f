/*
 * Loads the game's settings from a JSON object into one map of strings, where true/false values
 * become the words GetBool compares against, and leaves that map empty when a load fails.
 */
#include "engine/app/AppSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

bool AppSettings::LoadFile(const std::filesystem::path& file) {
    // Clearing first means the early returns leave no settings behind. It also drops values put in
    // with Set, so those from the command line have to be set after the load.
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        LogError(Format("settings {0} cannot be read; no settings are used", {file.string()}));
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        LogError(Format("settings {0}: not a JSON object; no settings are used", {file.string()}));
        return false;
    }
    // Gathered apart from values_, so a number or list found after some good members does not
    // leave half of the file in use.
    std::map<std::string, std::string> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_string()) read[it.key()] = it.value().get<std::string>();
        else if (it.value().is_boolean()) read[it.key()] = it.value().get<bool>() ? "true" : "false";
        else {
            LogError(Format("settings {0}: \"{1}\" is neither text nor true/false; no settings are used",
                            {file.string(), it.key()}));
            return false;
        }
    }
    values_ = std::move(read);
    return true;
}

std::string AppSettings::GetString(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool AppSettings::GetBool(const std::string& key) const { return GetString(key) == "true"; }

}  // namespace engine
