#pragma once
// Text assets (tables, title data, scene files) by name from the content folder. A name such as
// "tables/PlayerLevels" is a path relative to the content root (Services::ContentRoot(): the
// source tree's content/ unless set; the game sets the one it found, tests their fixtures),
// tried as given and then with ".csv", ".json" and ".txt". A name resolves inside the content folder only: absolute names, ".."
// steps and links that lead out of it are refused. Every failure logs one error naming the asset.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef GAME_SOURCE_CONTENT_DIR
#define GAME_SOURCE_CONTENT_DIR "content"
#endif

namespace engine {

class TextAssets {
public:
    // The source tree's content/, where a build-tree run finds its content.
    static constexpr const char* kSourceContentFolder = GAME_SOURCE_CONTENT_DIR;

    // The environment variable that names the folder a build-tree run falls back to, instead of
    // the source tree's content/ (tests point it away, so that an installed game cannot pass on
    // the source tree's content).
    static constexpr const char* kBuildContentVariable = "ISLAND_IDLE_BUILD_CONTENT";

    // A folder the game can run from: it holds the scene list (scenes/scenes.json).
    static bool IsContentFolder(const std::filesystem::path& folder);
    // The places a game whose executable lies in `executableDir` looks for its content, in order:
    //   <exe dir>/content                         a game kept in one folder, moved as a whole;
    //   <exe dir>/../share/island-idle/content    an installed game (<prefix>/bin, <prefix>/share);
    //   the source tree's content/, or $ISLAND_IDLE_BUILD_CONTENT when set: a build-tree run.
    static std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executableDir);
    // The first candidate that is a content folder, made absolute; empty when none is.
    static std::optional<std::filesystem::path> FindContentRoot(const std::filesystem::path& executableDir);

    // The file a name stands for, or empty (with an error logged) when it is refused or missing.
    static std::optional<std::filesystem::path> Resolve(const std::string& name);

    // The whole text of the asset, or empty (with an error logged).
    static std::optional<std::string> Load(const std::string& name);
};

}  // namespace engine
