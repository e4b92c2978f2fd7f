// The HTTPS client against a server the test starts on 127.0.0.1 with certificates made for it:
// what is sent, what comes back and on which thread, and what is refused before anything leaves.

#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Services.h"
#include "engine/scene/World.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::LocalHttpsServer;
using testing_support::MakeTestCertificates;
using testing_support::TestCertificates;

// The tests post through the main client and then step the world, since answers are delivered
// during a frame. Each test has its own certificates, world and services, so neither a pending
// request nor an offline switch carries over to the next.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.valid());
        std::filesystem::create_directories(temp / "trusted");
        trusted = MakeTestCertificates(temp / "trusted");
        ASSERT_TRUE(trusted.ok);
        world = std::make_unique<engine::World>();
    }
    void TearDown() override { world.reset(); }

    // Steps frames until `done` holds a response (at most 10 s of real time).
    void StepUntil(const std::optional<engine::HttpResponse>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // When the time runs out this returns without failing, so callers have to assert that they
        // hold an answer before they read it.
        while (!done && std::chrono::steady_clock::now() < deadline) {
            world->Step(1.0 / 60.0);
            // The pause gives the network and the server real time between frames. Without it the
            // loop would spin through thousands of frames while waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    engine::HttpRequest To(const LocalHttpsServer& server, const std::string& path) const {
        engine::HttpRequest request;
        request.url = server.address() + path;
        // The test's own authority has to be named in the request, as no system store knows it.
        request.caFile = trusted.caFile.string();
        request.timeoutSeconds = 5.0;
        return request;
    }

    testing_support::TempFolder temp;
    TestCertificates trusted;
    const engine::Services::Scope services;  // the test may take the device offline
    std::unique_ptr<engine::World> world;
};

TEST_F(HttpClientTest, APostReachesTheServerAndItsAnswerComesBackOnTheMainThreadInALaterFrame) {
    LocalHttpsServer server(trusted);
    ASSERT_TRUE(server.running());
    // An error status with a body shows that any full answer counts as received, whatever its
    // status says.
    server.Answer(418, "{\"why\":\"teapot\"}");
    engine::HttpRequest request = To(server, "/base/login");
    request.headers = {{"Auth-Mediator", "playfab"}, {"Authorization", "Bearer abc"}};

    std::optional<engine::HttpResponse> answer;
    std::thread::id answeredOn;
    engine::HttpClient::Main().Post(request, [&](const engine::HttpResponse& r) {
        answer = r;
        answeredOn = std::this_thread::get_id();
    });
    // The callback writes to locals of this test. Post must return first, with the request counted
    // as pending, and the answer has to wait for a later step.
    EXPECT_FALSE(answer) << "never inside Post";
    EXPECT_EQ(engine::HttpClient::Main().pending(), 1u);
    StepUntil(answer);

    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->received()) << answer->error;
    EXPECT_EQ(answer->status, 418);
    EXPECT_EQ(answer->body, "{\"why\":\"teapot\"}");
    // The test thread is the one that steps the world, so an answer delivered from a worker thread
    // would show here.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(engine::HttpClient::Main().pending(), 0u);

    const std::vector<testing_support::ReceivedRequest> got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/base/login");
    // The names were sent with capitals and are looked up in lower case, which is how the server's
    // record keeps them.
    EXPECT_EQ(got[0].headers.at("auth-mediator"), "playfab");
    EXPECT_EQ(got[0].headers.at("authorization"), "Bearer abc");
    EXPECT_EQ(got[0].body, "");
    // No body was set, yet the POST still states its length as 0, so the server knows that nothing
    // follows.
    EXPECT_EQ(got[0].headers.at("content-length"), "0");
}

TEST_F(HttpClientTest, WhatCannotBeTrustedOrIsNotHttpsIsRefusedAndTheServerHearsNothing) {
    std::filesystem::create_directories(temp / "stranger");
    std::filesystem::create_directories(temp / "misnamed");
    const TestCertificates stranger = MakeTestCertificates(temp / "stranger");
    const TestCertificates misnamed = MakeTestCertificates(temp / "misnamed", "accounts.example.org");
    ASSERT_TRUE(stranger.ok && misnamed.ok);

    struct Case {
        const char* name;
        const TestCertificates* served;  // the server's certificates
        const char* scheme;              // replaces "https" in the address
        const TestCertificates* trustedBy;
        const char* errorHolds;  // a part of the error text
    };
    const Case cases[] = {
        {"an http address", &trusted, "http", &trusted, "only https"},
        {"a certificate from an authority nobody trusts", &stranger, "https", &trusted, "certificate"},
        {"a certificate for another host", &misnamed, "https", &misnamed, "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpsServer server(*c.served);
        ASSERT_TRUE(server.running());
        engine::HttpRequest request;
        // Dropping the first five characters cuts "https" and leaves "://" with the host and port,
        // so the http case still points at a server that is really listening.
        request.url = std::string(c.scheme) + server.address().substr(5) + "/login";
        request.caFile = c.trustedBy->caFile.string();
        request.timeoutSeconds = 5.0;
        std::optional<engine::HttpResponse> answer;
        engine::HttpClient::Main().Post(request, [&](const engine::HttpResponse& r) { answer = r; });
        StepUntil(answer);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->received());
        // Nothing was received, so there is no status to report and it stays 0. The reason is in
        // the error text.
        EXPECT_EQ(answer->status, 0);
        EXPECT_NE(answer->error.find(c.errorHolds), std::string::npos) << answer->error;
        // The failure must come before the request is sent. A server that had seen even one would
        // have its path and headers.
        EXPECT_TRUE(server.requests().empty());
    }
}

TEST_F(HttpClientTest, AnOfflineDeviceSendsNothing) {
    LocalHttpsServer server(trusted);
    // The server is running and the request is a good one, so this switch alone is what stops it.
    engine::Services::SetInternetReachable(false);
    std::optional<engine::HttpResponse> answer;
    engine::HttpClient::Main().Post(To(server, "/login"), [&](const engine::HttpResponse& r) { answer = r; });
    StepUntil(answer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error, "the device has no internet connection");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, AddressesAreCheckedBeforeAnythingIsSent) {
    // The scheme may be in any case, but a host is required, and a port alone is not one. A name
    // and password, a space or a line break are refused; a line break could otherwise start a
    // header of its own.
    const std::pair<const char*, bool> cases[] = {
        {"https://accounts.example.org/base/login", true}, {"HTTPS://127.0.0.1:8443/x", true},
        {"http://accounts.example.org/login", false},      {"ftp://accounts.example.org", false},
        {"https:///login", false},                         {"https://:443/login", false},
        {"https://user:pw@example.org/", false},           {"https://example.org/a b", false},
        {"https://example.org/\nHost: other", false},      {"", false},
    };
    for (const auto& [url, sendable] : cases)
        EXPECT_EQ(engine::HttpClient::CheckAddress(url).empty(), sendable) << url;
}

TEST_F(HttpClientTest, AWorldThatEndsCutsItsRequestsShortAndRunsNoCallback) {
    // A listener that never accepts: the TLS handshake waits for the whole timeout.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port is left at 0, which lets the system pick a free one. getsockname then reads back
    // which one it was, for the address below.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    // The system completes TCP connections to a listening socket by itself, so the client connects
    // and then waits for a handshake that nobody answers.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof at;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);

    bool called = false;
    engine::HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/login";
    request.timeoutSeconds = 60.0;
    engine::HttpClient::Main().Post(request, [&](const engine::HttpResponse&) { called = true; });
    world->Step(1.0 / 60.0);
    const auto before = std::chrono::steady_clock::now();
    // Ending the world is the step being timed: it has to cut the request short, and not wait for
    // it to finish.
    world.reset();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    ::close(listener);
    // Checked only after the world is gone, so a callback run during its destruction would be
    // caught as well.
    EXPECT_FALSE(called);
    EXPECT_LT(waited, 5.0) << "the worker gave up instead of waiting out its 60 s";
}

}  // namespace
