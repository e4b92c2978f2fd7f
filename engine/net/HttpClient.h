#pragma once
// HTTPS requests for the game's few calls to outside services. A request runs on a worker thread
// of its own (libcurl); its response is handed back to the main thread, where `done` runs in the
// input phase of a later frame of the world that sent it (never inside Post). It is the world's
// Subsystem<HttpClient>: a world that ends cancels what is still in flight and waits for its
// workers, and no callback of a request cut short runs.
//
// Only https addresses are sent; the peer's certificate and the host name are always verified
// (against the system's trusted certificates, or the caFile a test sets). There is no verbose
// mode and no header is ever written to the log: requests carry credentials. Redirects are not
// followed. A device that reports no internet connection (Device.h) sends nothing.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class World;

struct HttpRequest {
    std::string url;  // https://host[:port]/path; anything else is refused before it is sent
    std::vector<std::pair<std::string, std::string>> headers;  // name, value; values never logged
    std::string body;     // sent as it is; empty: a POST without a body
    std::string caFile;   // PEM file of the certificates to trust instead of the system's; empty: the system's
    double timeoutSeconds = 15.0;  // the whole exchange, connection included; > 0
};

struct HttpResponse {
    long status = 0;    // the HTTP status; 0 when no response came (see error)
    std::string body;   // the response's content as text (at most kMaxResponseBytes)
    std::string error;  // why no response came (refused address, offline, TLS, timeout...); empty when one did
    bool received() const { return error.empty(); }
};

class HttpClient {
public:
    // A longer response is cut here, and the cut is said in `error`.
    static constexpr std::size_t kMaxResponseBytes = 1 << 20;

    explicit HttpClient(World& world);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The current world's client.
    static HttpClient& Main();

    using Done = std::function<void(const HttpResponse&)>;
    // Sends a POST. A refused address or an offline device is answered like any other failure: in
    // a later frame, with `error` set and nothing sent.
    void Post(HttpRequest request, Done done);

    // Requests sent or waiting to hand their response back.
    std::size_t pending() const;

    // Why `url` cannot be sent; empty when it can (https, a host, no spaces or control characters).
    static std::string CheckAddress(const std::string& url);

private:
    struct Exchange;
    void Deliver();
    static void Run(Exchange& exchange);

    World& world_;
    int system_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Exchange>> exchanges_;  // every request not yet handed back, in send order
};

}  // namespace engine
