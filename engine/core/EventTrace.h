#pragma once

#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarn {

class Runtime;

// What happened in a run, for tools that watch it (a trace file, a headless report): each event is
// one JSON object with the frame count, the scaled game time, the event's name and its own fields,
// in that order. Code records only when a trace is installed, so a normal run pays one lookup:
//
//     if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("popup.show", {{"id", id}});
//
// Safe to record from any thread (log lines may come from one). An event recorded by a listener
// while it handles another one is dropped, so a listener that logs cannot loop.
class EventTrace {
public:
    using Line = nlohmann::ordered_json;
    using Listener = std::function<void(const Line&)>;

    explicit EventTrace(const Runtime& runtime) : _runtime(runtime) {}

    // Makes a trace the runtime's service (replacing any) and returns it.
    static EventTrace& Install(Runtime& runtime);
    // The runtime's trace, or nullptr when none is installed.
    static EventTrace* Of(const Runtime& runtime);
    static EventTrace* Of(const Runtime* runtime) { return runtime ? Of(*runtime) : nullptr; }

    void Record(std::string_view event, const Line& fields = Line::object());
    void AddListener(Listener listener);

private:
    const Runtime& _runtime;
    std::mutex _mutex;
    std::vector<Listener> _listeners;
};

}  // namespace tarn
