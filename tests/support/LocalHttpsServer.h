#pragma once
// An HTTPS server on 127.0.0.1 for the tests of the game's outside calls, with certificates made
// for the test run: a certificate authority, and a server certificate it signs for the address
// 127.0.0.1 (or for another host name, to see a name check fail). Each request it gets is kept;
// each is answered with the status and text set beforehand.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// A certificate authority and the PEM files of one server certificate it signed, in `folder`.
struct TestCertificates {
    std::filesystem::path caFile;    // the authority's certificate: what a client trusts
    std::filesystem::path certFile;  // the server's certificate
    std::filesystem::path keyFile;   // the server's key
    bool ok = false;
};

// Makes a new authority and a server certificate for `serverName` ("127.0.0.1" becomes an IP
// address entry, anything else a DNS name), both valid from an hour ago for a day.
TestCertificates MakeTestCertificates(const std::filesystem::path& folder, const std::string& serverName = "127.0.0.1");

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // by lower-case name
    std::string body;
};

class LocalHttpsServer {
public:
    LocalHttpsServer(const TestCertificates& certificates);
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // Listening on 127.0.0.1 at port().
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "https://127.0.0.1:<port>"
    std::string address() const;

    // What every later request is answered with.
    void Answer(int status, const std::string& text);

    std::vector<ReceivedRequest> requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace testing_support
