/*
 * Turns content names into real files under one root folder, and picks that root from a list of
 * candidate folders. Load relies on Resolve, which checks the name's text first, then looks on
 * disk and checks where the found file really lies. The root is asked from Services on each
 * Resolve, so a changed root takes effect with the next name.
 */
#include "engine/assets/TextAssets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Both paths canonical: true when `inner` is `outer` or lies below it, compared by components
// so that "content2" is not taken for a folder inside "content".
bool IsInside(const fs::path& inner, const fs::path& outer) {
    // For outer /a/content, inner /a/content/x uses up every part of outer and passes;
    // /a/content2/x stops at "content2" and fails. The form with four iterators also copes with an
    // inner shorter than outer.
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

void Refuse(const std::string& name, const std::string& why) {
    LogError(Format("text asset '{0}' refused: {1}", {name, why}));
}

}  // namespace

bool TextAssets::IsContentFolder(const fs::path& folder) {
    std::error_code error;
    // With the error code given, a missing or unreadable folder counts as false instead of
    // throwing.
    return fs::is_regular_file(folder / "scenes" / "scenes.json", error);
}

std::vector<fs::path> TextAssets::ContentCandidates(const fs::path& executableDir) {
    std::vector<fs::path> candidates;
    if (!executableDir.empty()) {
        candidates.push_back(executableDir / "content");
        // Folds the ".." by text alone: /opt/bin gives /opt/share/island-idle/content.
        candidates.push_back((executableDir / ".." / "share" / "island-idle" / "content").lexically_normal());
    }
    const char* build = std::getenv(kBuildContentVariable);
    // A variable set to an empty string gives an empty path, which FindContentRoot skips, so that
    // run has no build-tree fallback.
    candidates.push_back(build != nullptr ? fs::path(build) : fs::path(kSourceContentFolder));
    return candidates;
}

std::optional<fs::path> TextAssets::FindContentRoot(const fs::path& executableDir) {
    for (const fs::path& candidate : ContentCandidates(executableDir)) {
        if (candidate.empty() || !IsContentFolder(candidate)) continue;
        std::error_code error;
        const fs::path absolute = fs::absolute(candidate, error);
        return error ? candidate : absolute;
    }
    return std::nullopt;
}

std::optional<fs::path> TextAssets::Resolve(const std::string& name) {
    if (name.empty()) {
        Refuse(name, "the name is empty");
        return std::nullopt;
    }
    // File calls that take C strings stop at a NUL, so the file opened could differ from the name
    // checked.
    if (name.find('\0') != std::string::npos) {
        Refuse(name, "the name holds a NUL character");
        return std::nullopt;
    }
    const fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_directory()) {
        Refuse(name, "absolute names are not content names");
        return std::nullopt;
    }
    // Compared part by part, so a name like "a..b" is still allowed.
    for (const fs::path& part : relative) {
        if (part == "..") {
            Refuse(name, "'..' would leave the content folder");
            return std::nullopt;
        }
    }

    std::error_code error;
    const fs::path contentRoot = Services::ContentRoot();
    // IsInside needs both sides canonical; a root reached through a link would otherwise not match
    // the files below it.
    const fs::path root = fs::canonical(contentRoot, error);
    if (error) {
        LogError(Format("text asset '{0}' not found: content folder {1} is missing ({2})",
                        {name, contentRoot.string(), error.message()}));
        return std::nullopt;
    }

    // The first existing file wins: with both x.csv and x.json present, "x" gives x.csv.
    for (const char* extension : {"", ".csv", ".json", ".txt"}) {
        const fs::path candidate = root / (name + extension);
        if (!fs::is_regular_file(candidate, error)) continue;  // follows links; missing or a folder
        const fs::path real = fs::canonical(candidate, error);
        if (error) continue;
        // Links show their target only once resolved, so the text checks above cannot catch this.
        // A refusal ends the search without trying the remaining extensions.
        if (!IsInside(real, root)) {
            Refuse(name, Format("it leads to {0}, outside the content folder {1}", {real.string(), root.string()}));
            return std::nullopt;
        }
        return real;
    }
    LogError(Format("text asset '{0}' not found in the content folder {1} (tried the name and .csv, .json, .txt)",
                    {name, root.string()}));
    return std::nullopt;
}

std::optional<std::string> TextAssets::Load(const std::string& name) {
    std::optional<fs::path> file = Resolve(name);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Only the input stream is tested: an empty file sets the fail bit on `text`, not on `in`, and
    // so loads as an empty string.
    if (!in || in.bad()) {
        LogError(Format("text asset '{0}' cannot be read from {1}", {name, file->string()}));
        return std::nullopt;
    }
    return text.str();
}

}  // namespace engine
