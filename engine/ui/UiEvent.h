#pragma once
// The listener list of a widget event (a button's onClick, a toggle's onValueChanged):
//
//     button->onClick.RemoveAllListeners();
//     button->onClick.AddListener([this] { OpenSettings(); });
//
// Listeners run in the order they were added. Invoke calls the listeners present when it
// starts; one added during the call first runs at the next Invoke, one removed during the call
// does not run if its turn has not come.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            bool present = false;
            for (const Entry& now : listeners_) present = present || now.id == e.id;
            if (present && e.listener) e.listener(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
