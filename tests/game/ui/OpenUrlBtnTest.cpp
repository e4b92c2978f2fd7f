// The web-link button: an http or https address goes to the desktop's opener as it is; anything
// else is refused with a log line and nothing is opened.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/net/WebAddress.h"
#include "game/ui/panels/OpenUrlBtn.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(OpenUrlBtn, OpensOnlyWebAddressesAndRefusesTheRest) {
    std::vector<std::string> opened;
    engine::SetWebOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::World world;
    auto* link = world.CreateGameObject("PrivacyLink")->AddComponent<OpenUrlBtn>();
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy?lang=en", true}, {"http://example.org/terms", true},
        {"file:///etc/passwd", false},                 {"javascript:alert(1)", false},
        {"https://example.org/a b", false},            {"https://", false},
        {"", false},                                   {"--help", false},
    };
    for (const auto& [uri, opens] : cases) {
        SCOPED_TRACE(uri);
        opened.clear();
        testing_support::LogCapture log;
        link->uri = uri;
        link->OpenUri();
        EXPECT_EQ(opened.size(), opens ? 1u : 0u);
        if (opens) {
            EXPECT_EQ(opened[0], uri);
        }
        EXPECT_EQ(log.Errors().size(), opens ? 0u : 1u);
    }
    engine::SetWebOpener(nullptr);
}

}  // namespace
