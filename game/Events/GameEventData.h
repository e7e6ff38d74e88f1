#pragma once

#include <functional>
#include <string>
#include <utility>

#include "Events/GameEventPayload.h"

namespace Tarn_GameEvent {

// One subscription record. The record is the identity of a subscription: a subscriber creates it
// once (held by a shared_ptr) and reuses it for every subscribe and unsubscribe, and each channel
// listing it shares ownership until the channel drops it. The removal mark belongs to the record,
// so marking it stops delivery from every channel that lists it.
class GameEventData {
public:
    using GameEventHandler = std::function<void(const GameEventPayload& data)>;

    GameEventData() = default;
    GameEventData(std::string listener, GameEventHandler action)
        : listener(std::move(listener)), action(std::move(action)) {}

    // A handler bound to a method of `target`. It captures one pointer, so it is stored inside the
    // std::function without allocating.
    template <auto Method, class T>
    static GameEventHandler Bind(T* target) {
        return [target](const GameEventPayload& data) { (target->*Method)(data); };
    }

    // The subscriber's scene-object name, for diagnostics only.
    std::string listener;
    // May be empty: the record then stays listed and is passed over.
    GameEventHandler action;
    // True: do not call; the channel drops the record at its next raise.
    bool isRemovelistener = false;
};

}  // namespace Tarn_GameEvent
