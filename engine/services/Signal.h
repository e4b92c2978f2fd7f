#pragma once
// An event a device service raises and any number of handlers hear (the SDKs' "events": ad
// loaded, reward received, …). Add returns a token; Remove(token) unsubscribes. A handler is
// never called after its Remove, even when the removal happens while the event is being raised.
//
//     int token = ads.events().rewardedLoaded.Add([this](const std::string& unit, const AdInfo&) { … });
//     …
//     ads.events().rewardedLoaded.Remove(token);

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    // Handlers run in the order they were added. A token is never 0 and never reused.
    int Add(Handler handler) {
        const int token = nextToken_++;
        handlers_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
        return token;
    }
    // Unknown or already removed tokens are ignored.
    void Remove(int token) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->live = false;
                handlers_.erase(it);
                return;
            }
        }
    }
    std::size_t count() const { return handlers_.size(); }

    // Calls the handlers added before this call that are still subscribed when their turn comes.
    void Raise(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> snapshot = handlers_;
        for (const std::shared_ptr<Entry>& entry : snapshot) {
            if (entry->live) entry->handler(args...);
        }
    }

private:
    struct Entry {
        int token;
        Handler handler;
        bool live;  // false once removed: a raise in progress skips it
    };
    std::vector<std::shared_ptr<Entry>> handlers_;  // subscribed, in the order they were added
    int nextToken_ = 1;
};

}  // namespace engine
