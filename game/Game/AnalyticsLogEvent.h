#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "Game/TrackData.h"

// Lets authored CallbackLists send a named milestone, once per installation.
class AnalyticsLogEvent : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnLogEvent();

private:
    std::string _nameEvent;
    std::unique_ptr<TrackData> _trackData = std::make_unique<TrackData>();
};
