#pragma once
// The device's unique id, which the sign-in needs.
//
// The unique id is a random id made once per install and kept in the file "device-id" in the data
// folder, beside the preference store (0600, like every file there). It is not the machine's own
// id, which every user of the machine can read and which outlives the install; deleting the
// store's keys (the full reset) leaves it, as a phone keeps its device id. A file that does not
// hold an id is moved aside to "device-id.corrupt-<UTC time>" and a new id made.
//
// The id once known is kept in engine::Services (DeviceId), where a test fixes its own; whether the
// device can reach the internet is there too (Services::InternetReachable).

#include <string>

namespace engine {

class Device {
public:
    // 32 lower-case hex digits, the same for every call of this install: read from the id file in
    // Services::DataFolderPath(), or made and written there. Without a data folder it makes an id
    // for this run only and logs a warning.
    static std::string UniqueId();

    // An id as the id file holds it: exactly 32 lower-case hex digits.
    static bool IsUniqueId(const std::string& text);
    static constexpr const char* kIdFileName = "device-id";
};

}  // namespace engine
