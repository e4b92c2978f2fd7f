#pragma once
// The device facilities the sign-in needs: the device's unique id and whether it can reach the
// internet.
//
// The unique id is a random id made once per install and kept in the file "device-id" in the data
// folder, beside the preference store (0600, like every file there). It is not the machine's own
// id, which every user of the machine can read and which outlives the install; deleting the
// store's keys (the full reset) leaves it, as a phone keeps its device id. A file that does not
// hold an id is moved aside to "device-id.corrupt-<UTC time>" and a new id made.
//
// Reachability has no probe on the desktop: the device is online unless told otherwise (the game's
// --offline, or a test).

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Device {
public:
    // The folder the id file lives in (the application sets the data folder at start-up). Until
    // one is set, UniqueId() makes an id for this run only and logs a warning once.
    static void UseDataFolder(const std::filesystem::path& folder);
    // Forgets the folder, the id read from it and any override.
    static void Reset();

    // 32 lower-case hex digits, the same for every call of this install.
    static std::string UniqueId();
    // Tests fix the id; empty: back to the install's.
    static void SetUniqueIdOverride(std::optional<std::string> id);

    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);

    // An id as the id file holds it: exactly 32 lower-case hex digits.
    static bool IsUniqueId(const std::string& text);
    static constexpr const char* kIdFileName = "device-id";
};

}  // namespace engine
