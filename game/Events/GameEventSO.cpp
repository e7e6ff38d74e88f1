/*
 * Delivers a channel's raises to its subscription records and drops the marked ones during the
 * walk. A handler may raise the same channel again while it runs, so the raise depth decides
 * whether a removed record can be let go at once or must be kept for a while.
 */
#include "Events/GameEventSO.h"

#include <algorithm>

#include "engine/core/EventTrace.h"

namespace Tarn_GameEvent {

// A scope guard, so the depth is restored even when a handler throws.
struct GameEventSO::RaiseDepth {
    explicit RaiseDepth(GameEventSO& channel) : channel(channel) { ++channel._raiseDepth; }
    ~RaiseDepth() {
        if (--channel._raiseDepth == 0 && !channel._retired.empty()) channel._retired.clear();
    }
    GameEventSO& channel;
};

void GameEventSO::Subscribe(const std::shared_ptr<GameEventData>& gameEventData) {
    if (!gameEventData) return;
    // Clearing the mark comes before the duplicate check, so a record that is marked but still
    // listed goes live again.
    gameEventData->isRemovelistener = false;
    if (std::find(listGameEvent.begin(), listGameEvent.end(), gameEventData) != listGameEvent.end()) return;
    listGameEvent.push_back(gameEventData);
}

void GameEventSO::Raise(const GameEventPayload& data) {
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("channel", {{"name", path().empty() ? name() : path()}, {"payload", data.TypeName()}});
    RaiseDepth depth(*this);
    std::size_t index = 0;
    while (index < listGameEvent.size()) {
        // Refers to the record itself, not to its slot in the list, so it stays valid when a
        // handler subscribes and the list reallocates.
        GameEventData& record = *listGameEvent[index];
        if (record.isRemovelistener) {
            // The record that moves into this slot is visited next.
            Drop(index);
            continue;
        }
        if (record.action) record.action(data);
        ++index;
    }
}

void GameEventSO::Drop(std::size_t index) {
    auto at = listGameEvent.begin() + static_cast<std::ptrdiff_t>(index);
    // Inside a nested raise an outer one may be running this very record's handler.
    if (_raiseDepth > 1) _retired.push_back(std::move(*at));
    listGameEvent.erase(at);
}

void GameEventSO::Clear() {
    if (_raiseDepth > 0) {
        for (auto& record : listGameEvent) _retired.push_back(std::move(record));
    }
    listGameEvent.clear();
}

}  // namespace Tarn_GameEvent

TARN_REFLECT(Tarn_GameEvent::GameEventSO, "GameEventSO") {
    using Tarn_GameEvent::GameEventSO;
    type.Operation("OnRaise", &GameEventSO::OnRaise).Operation("Raise", &GameEventSO::Raise);
}
