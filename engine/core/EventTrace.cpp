/*
 * Turns each recorded event into one ordered JSON object and hands it to the listeners. Record
 * fills in frame, time and name, then adds the caller's fields through ToJson, which recurses into
 * nested ones. A per-thread flag stops re-entry, and the mutex guards the listener list across
 * threads.
 */
#include "engine/core/EventTrace.h"

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

namespace tarn {

namespace {

thread_local bool tRecording = false;

EventTrace::Line ToJson(const TraceValue& value) {
    if (const TraceValue::Fields* fields = value.fields()) {
        EventTrace::Line object = EventTrace::Line::object();
        for (const TraceField& field : *fields) object[field.name] = ToJson(field.value);
        return object;
    }
    return std::visit([](const auto& plain) { return EventTrace::Line(plain); }, value.plain());
}

}  // namespace

// The plain value is only a placeholder here: ToJson checks fields() first.
TraceValue::TraceValue(Fields fields) : _plain(false), _fields(std::make_shared<const Fields>(std::move(fields))) {}

EventTrace& EventTrace::Install(Runtime& runtime) { return runtime.SetService(std::make_unique<EventTrace>(runtime)); }

EventTrace* EventTrace::Of(const Runtime& runtime) { return runtime.GetService<EventTrace>(); }

void EventTrace::Record(std::string_view event, const Fields& fields) {
    if (tRecording) return;
    struct Guard {
        Guard() { tRecording = true; }
        // Clears the flag even when a listener throws.
        ~Guard() { tRecording = false; }
    } guard;
    const Time& time = _runtime.time();
    // Milliseconds are enough to read and keep the lines short.
    Line line = {{"frame", time.frameCount}, {"time", std::round(time.time * 1000) / 1000}, {"event", event}};
    for (const TraceField& field : fields) line[field.name] = ToJson(field.value);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& listener : _listeners) listener(line);
    }
}

void EventTrace::AddListener(Listener listener) {
    std::lock_guard<std::mutex> lock(_mutex);
    _listeners.push_back(std::move(listener));
}

}  // namespace tarn
