#pragma once
// Text assets (tables, title data, scene files) by name from the content folder. A name such as
// "tables/PlayerLevels" is a path relative to the content root, tried as given and then with
// ".csv", ".json" and ".txt". A name resolves inside the content folder only: absolute names, ".."
// steps and links that lead out of it are refused. Every failure logs one error naming the asset.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class TextAssets {
public:
    // The content root: the source tree's content/ unless set (tests, installed copies).
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();

    // The file a name stands for, or empty (with an error logged) when it is refused or missing.
    static std::optional<std::filesystem::path> Resolve(const std::string& name);

    // The whole text of the asset, or empty (with an error logged).
    static std::optional<std::string> Load(const std::string& name);
};

}  // namespace engine
