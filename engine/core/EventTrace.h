#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tarn {

class Runtime;
struct TraceField;

// The value of a traced event's field: a boolean, a whole number, a number, a text, or fields of
// its own (written as a JSON object).
class TraceValue {
public:
    using Plain = std::variant<bool, long long, double, std::string>;
    using Fields = std::vector<TraceField>;

    TraceValue(bool value) : _plain(value) {}
    template <std::integral T>
    TraceValue(T value) : _plain(static_cast<long long>(value)) {}
    template <std::floating_point T>
    TraceValue(T value) : _plain(static_cast<double>(value)) {}
    TraceValue(const char* value) : _plain(std::string(value)) {}
    TraceValue(std::string_view value) : _plain(std::string(value)) {}
    TraceValue(std::string value) : _plain(std::move(value)) {}
    TraceValue(Fields fields);

    const Plain& plain() const { return _plain; }
    // The fields of a nested value; nullptr for a plain one.
    const Fields* fields() const { return _fields.get(); }

private:
    Plain _plain;
    std::shared_ptr<const Fields> _fields;
};

struct TraceField {
    std::string name;
    TraceValue value;
};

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
    using Fields = TraceValue::Fields;

    explicit EventTrace(const Runtime& runtime) : _runtime(runtime) {}

    // Makes a trace the runtime's service (replacing any) and returns it.
    static EventTrace& Install(Runtime& runtime);
    // The runtime's trace, or nullptr when none is installed.
    static EventTrace* Of(const Runtime& runtime);
    static EventTrace* Of(const Runtime* runtime) { return runtime ? Of(*runtime) : nullptr; }

    // Fields keep their order; a later field of the same name replaces an earlier one.
    void Record(std::string_view event, const Fields& fields = {});
    void AddListener(Listener listener);

private:
    const Runtime& _runtime;
    std::mutex _mutex;
    std::vector<Listener> _listeners;
};

}  // namespace tarn
