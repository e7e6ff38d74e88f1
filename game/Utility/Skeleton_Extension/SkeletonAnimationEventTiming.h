#pragma once

#include <vector>

// The callback timing the two skeleton players share: re-arming the records at a play, and one
// frame of timing.
struct SkeletonAnimationEventTiming {
    template <class Event>
    static void Rearm(std::vector<Event>& events, float animDuration) {
        for (Event& event : events) {
            event.isEventTrigger = false;
            event.animDuration = animDuration * event.percent;
        }
    }

    template <class Event>
    static void Step(std::vector<Event>& events, bool& isUpdate, float& elapsedTime, float animDuration, float delta) {
        if (!isUpdate) return;
        elapsedTime += delta;
        // By index: a response may play again, which re-arms the records in place.
        for (std::size_t i = 0; i < events.size(); ++i) {
            Event& event = events[i];
            if (event.isEventTrigger || elapsedTime < event.animDuration) continue;
            event.isEventTrigger = true;
            event.response.Invoke();
        }
        if (elapsedTime >= animDuration) isUpdate = false;
    }
};
