/*
 * Stands in front of another analytics SDK: both LogEvent overloads record the event through Trace
 * first and then pass the same arguments on.
 */
#pragma once

#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/EventTrace.h"

// The installed analytics SDK with every event also recorded in the trace.
class TracingAnalyticsSdk final : public tarn::AnalyticsSdk {
public:
    // A null inner is allowed, and events are then only traced. The trace is held by reference and
    // must outlive this object.
    TracingAnalyticsSdk(std::unique_ptr<tarn::AnalyticsSdk> inner, tarn::EventTrace& trace)
        : _inner(std::move(inner)), _trace(trace) {}

    void LogEvent(std::string_view name) override {
        Trace(name, {});
        if (_inner) _inner->LogEvent(name);
    }
    void LogEvent(std::string_view name, const std::vector<tarn::AnalyticsParameter>& params) override {
        Trace(name, params);
        if (_inner) _inner->LogEvent(name, params);
    }

private:
    void Trace(std::string_view name, const std::vector<tarn::AnalyticsParameter>& params) {
        tarn::EventTrace::Fields values;
        for (const auto& param : params) {
            // The visit unwraps the variant, so the trace field is built from the held value in
            // its own type.
            std::visit([&](const auto& value) { values.push_back({param.name, value}); }, param.value);
        }
        _trace.Record("analytics", {{"name", name}, {"params", values}});
    }

    std::unique_ptr<tarn::AnalyticsSdk> _inner;
    tarn::EventTrace& _trace;
};
