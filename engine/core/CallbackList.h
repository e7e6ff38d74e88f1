#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tarn {

// An authored list of calls plus run-time listeners. Invoke runs the authored calls first, in
// their order, then the listeners in the order they were added. Listeners added during an
// invocation run from the next invocation on; listeners removed during one are skipped.
template <class... Args>
class CallbackList {
public:
    using Call = std::function<void(Args...)>;
    struct ListenerId {
        std::uint64_t id = 0;
    };

    CallbackList() = default;
    // A copy carries the authored calls (records that hold a list are copied as values); run-time
    // listeners belong to whoever added them and stay with the original.
    CallbackList(const CallbackList& other) { CopyAuthoredCalls(other); }
    CallbackList& operator=(const CallbackList& other) {
        if (this != &other) {
            ClearAuthoredCalls();
            CopyAuthoredCalls(other);
        }
        return *this;
    }
    CallbackList(CallbackList&&) = default;
    CallbackList& operator=(CallbackList&&) = default;

    // Authored calls come from content (the type registry builds them); code may add them too.
    void AddAuthoredCall(Call call) { _authored.push_back(std::make_unique<Call>(std::move(call))); }
    void ClearAuthoredCalls() { _authored.clear(); }
    std::size_t authoredCount() const { return _authored.size(); }

    ListenerId AddListener(Call call) {
        ListenerId id{_nextId++};
        _listeners.push_back(std::make_unique<Listener>(Listener{id.id, std::move(call)}));
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& listener : _listeners) {
            if (listener->id == id.id) listener->id = 0;
        }
        Compact();
    }
    // Removes the run-time listeners only; authored calls stay.
    void RemoveAllListeners() {
        for (auto& listener : _listeners) listener->id = 0;
        Compact();
    }
    std::size_t listenerCount() const {
        std::size_t count = 0;
        for (const auto& listener : _listeners) count += listener->id != 0;
        return count;
    }

    void Invoke(Args... args) {
        ++_depth;
        struct DepthGuard {
            CallbackList* list;
            ~DepthGuard() {
                if (--list->_depth == 0) list->Compact();
            }
        } guard{this};
        const std::size_t authored = _authored.size();
        // Entries are heap-held so that one added during a call leaves the running one in place.
        for (std::size_t i = 0; i < authored && i < _authored.size(); ++i) {
            Call& call = *_authored[i];
            call(args...);
        }
        const std::size_t listeners = _listeners.size();
        for (std::size_t i = 0; i < listeners; ++i) {
            Listener& listener = *_listeners[i];
            if (listener.id != 0) listener.call(args...);
        }
    }

private:
    struct Listener {
        std::uint64_t id;
        Call call;
    };
    void CopyAuthoredCalls(const CallbackList& other) {
        for (const auto& call : other._authored) _authored.push_back(std::make_unique<Call>(*call));
    }
    void Compact() {
        if (_depth == 0) std::erase_if(_listeners, [](const auto& l) { return l->id == 0; });
    }

    std::vector<std::unique_ptr<Call>> _authored;
    std::vector<std::unique_ptr<Listener>> _listeners;
    std::uint64_t _nextId = 1;
    int _depth = 0;
};

}  // namespace tarn
