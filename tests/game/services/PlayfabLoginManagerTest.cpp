// The account-service call after each sign-in road, sent to an HTTPS server the test starts on
// 127.0.0.1 with a certificate made for it and trusted through the login's CA file setting: the
// address, the method, the two headers and no body; what the log says about the answer; addresses
// and certificates that are refused; and the session token, which the log never holds.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PreferenceStore.h"
#include "game/services/PlayfabLoginManager.h"
#include "tests/support/FakeBackends.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::LocalHttpsServer;
using testing_support::ReceivedRequest;

// Signs in through a real login manager and watches both ends of the call that follows: what the
// local server received and what the log says. The fixture installs the store, the two backends
// and a device id, then makes the world; MakeLogin creates the login in it and Login starts the
// sign-in. The call finishes while StepUntil runs frames and lets real time pass. A failure is
// awaited through the error log, but a 200 leaves no error, so success is awaited through the
// server's request count.
class AccountServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.valid());
        std::filesystem::create_directories(temp / "trusted");
        trusted = testing_support::MakeTestCertificates(temp / "trusted");
        ASSERT_TRUE(trusted.ok);
        engine::Services::SetStore(store.get());
        engine::Services::SetGameBackend(&game);
        engine::Services::SetAppBackend(&app);
        engine::Services::SetDeviceId("00112233445566778899aabbccddeeff");
        // The world comes last, so whatever is created in it finds the store, the backends and the
        // device id in place.
        world = std::make_unique<engine::World>();
    }
    void TearDown() override { world.reset(); }

    // A login object on the game-backend road (or the app-backend road), without remote
    // configuration, posting to `base`.
    PlayfabLoginManager* MakeLogin(bool gameBackend, const std::string& base, const std::string& caFile) {
        engine::GameObject* object = world->CreateGameObject("PlayfabLoginManager");
        // The object stays inactive while its fields are filled, so the login first wakes with the
        // road, address and CA file it is meant to use. Activating it earlier would let it start
        // with empty ones.
        object->SetActive(false);
        auto* login = object->AddComponent<PlayfabLoginManager>();
        login->isPlayfabOn = gameBackend;
        login->tobrinApiUri = base;
        login->tobrinCaFile = caFile;
        object->SetActive(true);
        world->Step(1.0 / 60);  // Start: the app backend's dependency check
        world->Step(1.0 / 60);
        return login;
    }
    // Frames (and real time for the server) until `done` holds, at most 10 s.
    template <class Condition>
    bool StepUntil(Condition done) {
        // A steady clock keeps the limit at 10 s even if the system time is changed meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world->Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The condition is asked once more, so one that came true in the last step before the
        // deadline still counts. It is called many times and must have no side effects.
        return done();
    }
    // True once the account-service answer (or its failure) has been logged.
    static bool Answered(const testing_support::LogCapture& log) { return !log.Errors().empty(); }

    const engine::Services::Scope services;  // first, so it ends last and puts back what the test set
    testing_support::TempFolder temp;
    testing_support::TestCertificates trusted;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    testing_support::FakeGameBackend game;
    testing_support::FakeAppBackend app;
    // Declared last and so destroyed first, while the store and backends it works with still
    // exist.
    std::unique_ptr<engine::World> world;
};

TEST_F(AccountServiceTest, EachRoadPostsItsPathWithItsMediatorAndTheTokenAndLogsAnythingButA200) {
    struct Case {
        const char* name;
        bool gameBackend;
        const char* path;
        const char* mediator;
        const char* token;
        std::vector<std::string> errors;  // what the log holds as errors for a 503 "busy"
    };
    const Case cases[] = {
        {"game backend", true, "/base/brinewardtale/login", "playfab", "session-ticket-7f3a9c", {"busy"}},
        {"app backend", false, "/base/flintmoorcap/login", "firebase", "id-token-5be21d", {"503", "busy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case starts with no requests, so the counts of 1 and 2 below
        // belong to this road alone.
        LocalHttpsServer server(trusted);
        ASSERT_TRUE(server.running());
        // The first answer is a failure because that is what gets logged, and the log is what the
        // wait looks at.
        server.Answer(503, "busy");
        testing_support::LogCapture log;
        PlayfabLoginManager* login = MakeLogin(c.gameBackend, server.address() + "/base", trusted.caFile.string());
        login->Login();
        ASSERT_TRUE(StepUntil([&] { return Answered(log); }));

        const std::vector<ReceivedRequest> got = server.requests();
        // Checked before the first request is read, and it also rules out a repeated post after
        // the 503.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, c.path) << "the base setting, the road's path and /login, joined as they are";
        // A missing header makes at() throw, which fails the test as surely as a wrong value does.
        EXPECT_EQ(got[0].headers.at("auth-mediator"), c.mediator);
        EXPECT_EQ(got[0].headers.at("authorization"), std::string("Bearer ") + c.token);
        EXPECT_EQ(got[0].body, "");
        EXPECT_EQ(log.Errors(), c.errors);
        EXPECT_EQ(log.Count("Post to: " + server.address() + c.path), 1);
        EXPECT_EQ(login->sessionToken, c.token);
        EXPECT_EQ(log.Count(c.token), 0) << "the session token is never logged";

        server.Answer(200, "{\"welcome\":true}");
        testing_support::LogCapture second;
        login->Reload();  // a sign-in again posts again
        // Waits for the second request at the server, since a good answer writes nothing to the
        // log that could be awaited.
        ASSERT_TRUE(StepUntil([&] { return server.requests().size() == 2; }));
        world->Step(1.0 / 60);
        EXPECT_TRUE(second.Errors().empty()) << "a 200 is not logged";
        // Ends this case's login before the next case makes one under the same object name; the
        // login pointer must not be used after this.
        world.reset();
        world = std::make_unique<engine::World>();
    }
}

TEST_F(AccountServiceTest, AnHttpAddressOrAnUntrustedCertificateIsRefusedAndNothingIsSent) {
    std::filesystem::create_directories(temp / "stranger");
    // A second, separate set of certificates: the server presents one from here while the login is
    // given the CA file of the trusted set, so the two cannot match.
    const testing_support::TestCertificates stranger = testing_support::MakeTestCertificates(temp / "stranger");
    ASSERT_TRUE(stranger.ok);
    LocalHttpsServer server(stranger);
    ASSERT_TRUE(server.running());
    struct Case {
        const char* name;
        std::string base;
        const char* errorHolds;
    };
    const Case cases[] = {
        {"an http address", "http" + server.address().substr(5), "only https addresses are sent"},
        {"a certificate nobody trusts", server.address(), "certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        PlayfabLoginManager* login = MakeLogin(true, c.base, trusted.caFile.string());
        login->Login();
        ASSERT_TRUE(StepUntil([&] { return Answered(log); }));
        ASSERT_EQ(log.Errors().size(), 1u);
        // The message must hold the full address that was tried, so a wrong setting can be found
        // from the log.
        EXPECT_NE(log.Errors()[0].find("the account-service call to " + c.base + "/brinewardtale/login failed"),
                  std::string::npos)
            << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.errorHolds), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(log.Count(game.result.sessionTicket), 0);
        EXPECT_TRUE(login->isLoggedIn) << "the sign-in stands whatever the account service does";
        world.reset();
        world = std::make_unique<engine::World>();
    }
    // Read after both cases: neither got as far as sending a request, so no token left the login.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AccountServiceTest, WithoutAnAddressTheCallIsSkippedAndSaysSo) {
    testing_support::LogCapture log;
    // Relies on no address being left in the settings, since an empty field is filled from there,
    // as the next test shows.
    PlayfabLoginManager* login = MakeLogin(true, "", "");
    login->Login();
    // Ten frames give a post made by mistake the chance to show up in the log or the client's
    // queue.
    for (int i = 0; i < 10; ++i) world->Step(1.0 / 60);
    EXPECT_TRUE(login->isLoggedIn);
    EXPECT_EQ(log.Count("the account-service call is skipped"), 1);
    EXPECT_EQ(log.Count("Post to:"), 0);
    EXPECT_EQ(engine::HttpClient::Main().pending(), 0u);
}

TEST_F(AccountServiceTest, TheAddressComesFromTheSettingsWhenTheSceneLeavesItEmpty) {
    // Set before the login is made, because it takes them over while it starts. Login is not
    // called, so nothing is sent to this address.
    engine::Services::Config().Set("tobrinApiUri", "https://accounts.example.org");
    engine::Services::Config().Set("tobrinCaFile", "/etc/ssl/certs/ca-certificates.crt");
    PlayfabLoginManager* fromSettings = MakeLogin(true, "", "");
    EXPECT_EQ(fromSettings->tobrinApiUri, "https://accounts.example.org");
    EXPECT_EQ(fromSettings->tobrinCaFile, "/etc/ssl/certs/ca-certificates.crt");
}

}  // namespace
