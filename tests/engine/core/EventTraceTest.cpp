/*
 * Checks the event trace that can be installed on a Runtime: Record builds a JSON line with frame,
 * time, event name and extra fields, and hands it to the listeners. Without installation, looking
 * up the trace gives null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"

using namespace tarn;

TEST(EventTraceTest, LinesCarryFrameScaledTimeEventAndFieldsInThatOrder) {
    Runtime runtime;
    EXPECT_EQ(EventTrace::Of(runtime), nullptr) << "no trace unless installed";
    EXPECT_EQ(EventTrace::Of(static_cast<const Runtime*>(nullptr)), nullptr);
    EventTrace& trace = EventTrace::Install(runtime);
    EXPECT_EQ(EventTrace::Of(runtime), &trace);
    std::vector<std::string> lines;
    trace.AddListener([&](const EventTrace::Line& line) { lines.push_back(line.dump()); });

    // 30 steps of 1/60 s make 0.5 s, and the scale of 0.5 turns that into the expected time of
    // 0.25. The frame count is not scaled.
    runtime.SetTimeScale(0.5f);
    for (int i = 0; i < 30; ++i) runtime.Step(1 / 60.0);
    trace.Record("popup.show", {{"id", "wrong"}, {"extra", 3}});
    trace.Record("quit");
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"frame":30,"time":0.25,"event":"popup.show","id":"wrong","extra":3})",
                                               R"({"frame":30,"time":0.25,"event":"quit"})"}));
}

TEST(EventTraceTest, AnEventRecordedWhileAListenerHandlesAnotherIsDropped) {
    Runtime runtime;
    EventTrace& trace = EventTrace::Install(runtime);
    std::vector<std::string> events;
    // As a listener that logs, with the log traced.
    trace.AddListener([&](const EventTrace::Line& line) {
        events.push_back(line["event"]);
        // Recording from inside a listener would call that listener again without end, so the
        // nested event is dropped. "second" still arrives, so recording works again once the first
        // event is handled.
        trace.Record("log", {{"text", "echo"}});
    });
    trace.Record("first");
    trace.Record("second");
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}
