/*
 * Opens a web address outside the game. OpenWebAddress first has CheckWebAddress judge the scheme,
 * characters and host, and a refused address is logged and goes no further. One that passes goes
 * to the installed opener, or to xdg-open when there is none.
 */
#include "engine/net/WebAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"

extern char** environ;

namespace engine {
namespace {

WebOpener& Opener() {
    static WebOpener opener;
    return opener;
}

bool DesktopOpen(const std::string& url) {
    // The address is passed as one argument with no shell in between, so characters such as & or ;
    // have no special meaning.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    const int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (error != 0) {
        LogError(Format("the web address {0} cannot be opened: xdg-open cannot be started ({1})",
                        {QuoteText(url), std::strerror(error)}));
        return false;
    }
    // xdg-open hands the address to the browser and returns; it is waited for so no zombie stays.
    int status = 0;
    waitpid(child, &status, 0);
    // Means that xdg-open was started; its exit status is not looked at.
    return true;
}

// The prefix must be lower case, since only the text is lowered.
bool StartsWith(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string CheckWebAddress(const std::string& url) {
    size_t rest = 0;
    if (StartsWith(url, "https://")) rest = 8;
    else if (StartsWith(url, "http://")) rest = 7;
    else return "only http and https addresses are opened";
    for (char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return "the address holds a space or a control character";
    }
    const std::string host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (host.empty() || host.front() == ':') return "the address names no host";
    return {};
}

bool OpenWebAddress(const std::string& url) {
    const std::string refused = CheckWebAddress(url);
    if (!refused.empty()) {
        LogError(Format("the web address {0} is not opened: {1}", {QuoteText(url), refused}));
        return false;
    }
    if (Opener()) return Opener()(url);
    return DesktopOpen(url);
}

// An empty opener brings xdg-open back.
void SetWebOpener(WebOpener opener) { Opener() = std::move(opener); }

}  // namespace engine
