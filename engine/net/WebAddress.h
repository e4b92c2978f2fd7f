#pragma once
// Opening a web address in the system browser: http and https addresses only, handed to the
// desktop's opener (xdg-open) as one argument, never through a shell. Tests install an opener of
// their own to see what would be opened.

#include <functional>
#include <string>

namespace engine {

// Why `url` is not opened; empty when it may be (http or https, a host, no spaces or control characters).
std::string CheckWebAddress(const std::string& url);

// Opens `url`; false (logged) when it is refused or the opener cannot be started.
bool OpenWebAddress(const std::string& url);

// Replaces the desktop's opener (it gets addresses that passed the check); empty: the desktop's again.
using WebOpener = std::function<bool(const std::string& url)>;
void SetWebOpener(WebOpener opener);

}  // namespace engine
