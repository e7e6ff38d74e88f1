#pragma once

#include <memory>
#include <vector>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_GameEvent {

// An event channel: raising it calls every live subscription synchronously, in the order the
// records were first subscribed. Unsubscribing only marks the record; the next raise drops it.
// The list is walked by index and its count read on every step, so handlers may subscribe,
// unsubscribe and raise again while a raise runs: a record added meanwhile is called in the same
// raise, a record marked meanwhile is skipped and dropped when the walk reaches it.
class GameEventSO : public tarn::DataAsset {
    TARN_REFLECTABLE;

public:
    // Clears the record's mark; appends it unless it is listed already (it then keeps its place).
    void Subscribe(const std::shared_ptr<GameEventData>& gameEventData);
    // Only marks the record (for every channel that lists it); the list is untouched.
    void Unsubscribe(GameEventData& gameEventData) { gameEventData.isRemovelistener = true; }
    void Unsubscribe(const std::shared_ptr<GameEventData>& gameEventData) {
        if (gameEventData) Unsubscribe(*gameEventData);
    }

    // Allocates nothing. A handler's exception ends the raise and reaches the raiser; records not
    // reached yet stay listed as they are.
    void Raise(const GameEventPayload& data);
    // Raise with no payload, for authored calls.
    void OnRaise() { Raise({}); }

    // Subscriptions never survive a (re)load of the channel.
    void OnEnable() override { Clear(); }
    void OnDestroy() override { Clear(); }

    const std::vector<std::shared_ptr<GameEventData>>& ListGameEvent() const { return listGameEvent; }

private:
    struct RaiseDepth;
    void Drop(std::size_t index);
    void Clear();

    std::vector<std::shared_ptr<GameEventData>> listGameEvent;
    // Records removed while an outer raise may still be running one of them; released when the
    // outermost raise ends.
    std::vector<std::shared_ptr<GameEventData>> _retired;
    int _raiseDepth = 0;
};

}  // namespace Tarn_GameEvent
