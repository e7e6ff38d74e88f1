#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarn {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// The analytics platform the game reports events to. Parameters keep the order they are given in.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) = 0;
};

}  // namespace tarn
