/*
 * Runs HTTPS POSTs off the main thread. Post checks a request and lists an Exchange, then its
 * worker makes one blocking libcurl transfer, touching nothing but that Exchange and raising its
 * finished flag last. Deliver, a system of the input phase, takes finished exchanges off the list,
 * joins their workers and runs the callbacks. The mutex guards the list alone; the atomic flag is
 * what hands a response over. The destructor cancels and joins instead, dropping the callbacks.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Services.h"
#include "engine/scene/World.h"

namespace engine {

// One request: filled by Post, run by its worker, handed back by Deliver.
struct HttpClient::Exchange {
    HttpRequest request;
    Done done;
    HttpResponse response;
    std::thread worker;              // not joinable for a request answered without being sent
    std::atomic<bool> cancel{false};  // the world is ending: the worker gives up at once
    std::atomic<bool> finished{false};
};

namespace {

// libcurl's global set-up is to be done once per process and before any worker uses the library,
// however many clients are built.
std::once_flag g_curlReady;

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<HttpResponse*>(user);
    const size_t bytes = size * count;
    // The min keeps this unsigned subtraction from wrapping. With 1048570 bytes held the room is
    // 6: a chunk of 10 keeps its first 6 and ends the transfer, and Run leaves the error set here
    // in place.
    const size_t room = HttpClient::kMaxResponseBytes - std::min(response->body.size(), HttpClient::kMaxResponseBytes);
    if (bytes > room) {
        response->body.append(data, room);
        response->error = "the response is longer than " + std::to_string(HttpClient::kMaxResponseBytes) + " bytes";
        return 0;  // ends the transfer
    }
    response->body.append(data, bytes);
    return bytes;
}

// A non-zero return makes libcurl abort. It calls this about once a second even when no data
// moves, so a stalled request also notices the cancel.
int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

bool IsHttpsScheme(const std::string& url) {
    static const std::string kScheme = "https://";
    if (url.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

}  // namespace

HttpClient::HttpClient(World& world) : world_(world) {
    std::call_once(g_curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    system_ = world.AddSystem(FramePhase::Input, [this](const FrameTime&) { Deliver(); });
}

HttpClient::~HttpClient() {
    // Goes first: the system captured this and must not call Deliver during the teardown.
    world_.RemoveSystem(system_);
    std::vector<std::shared_ptr<Exchange>> left;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        left.swap(exchanges_);
    }
    // All flags go up before the first join, so the workers wind down together. The joins are
    // required: destroying a joinable std::thread ends the process.
    for (const auto& e : left) e->cancel = true;
    for (const auto& e : left)
        if (e->worker.joinable()) e->worker.join();
}

HttpClient& HttpClient::Main() { return World::Current().Subsystem<HttpClient>(); }

std::string HttpClient::CheckAddress(const std::string& url) {
    if (!IsHttpsScheme(url)) return "only https addresses are sent";
    for (char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return "the address holds a space or a control character";
    }
    const std::string rest = url.substr(8);
    // Without a path this is npos and the whole rest is the authority. A rest of ":443/x" gives
    // ":443", a port without a host.
    const size_t end = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, end);
    if (authority.empty() || authority.front() == ':') return "the address names no host";
    if (authority.find('@') != std::string::npos) return "the address carries a user name";
    return {};
}

void HttpClient::Post(HttpRequest request, Done done) {
    auto exchange = std::make_shared<Exchange>();
    exchange->request = std::move(request);
    exchange->done = std::move(done);
    std::string refused = CheckAddress(exchange->request.url);
    if (refused.empty() && !Services::InternetReachable()) refused = "the device has no internet connection";
    // Written as a negation so that NaN is refused too.
    if (refused.empty() && !(exchange->request.timeoutSeconds > 0.0)) refused = "the timeout must be above 0";
    if (!refused.empty()) {
        exchange->response.error = refused;
        exchange->finished = true;
    }
    // Held until the thread handle is stored, so Deliver cannot take a fast worker's exchange
    // before there is a handle to join. The worker's raw pointer stays valid because the exchange
    // is kept until that join.
    std::lock_guard<std::mutex> lock(mutex_);
    exchanges_.push_back(exchange);
    if (!exchange->finished) exchange->worker = std::thread([e = exchange.get()] { Run(*e); });
}

std::size_t HttpClient::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exchanges_.size();
}

void HttpClient::Run(Exchange& e) {
    const HttpRequest& request = e.request;
    HttpResponse& response = e.response;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "the HTTP library cannot start a request";
        e.finished = true;
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);  // verbose output would print the headers
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the body must live until the transfer ends;
    // the explicit size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // The one-hour cap keeps the conversion within range. A timeout of 0.0004 s truncates to 0 ms,
    // which libcurl takes as no limit, hence the floor of 1.
    const long timeoutMs = static_cast<long>(std::min(request.timeoutSeconds, 3600.0) * 1000.0);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(timeoutMs, 1L));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &e.cancel);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    // A 404 or 500 also lands here: it counts as received, and the caller judges the status.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (response.error.empty()) {
        // libcurl's own words; they name the host and the failure, never a header.
        response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
        response.status = 0;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    e.finished = true;
}

void HttpClient::Deliver() {
    std::vector<std::shared_ptr<Exchange>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = exchanges_.begin(); it != exchanges_.end();) {
            if ((*it)->finished) {
                ready.push_back(*it);
                it = exchanges_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The lock is released by now, so a callback may call Post; under the non-recursive mutex that
    // would deadlock.
    for (const auto& e : ready) {
        if (e->worker.joinable()) e->worker.join();
        if (e->done) e->done(e->response);
    }
}

}  // namespace engine
