#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Time {

// Shows a remaining time, meant to hear a countdown's remaining-time list: minutes and seconds
// ("01:05"), or whole seconds rounded half to even ("10" for 9.6, "2" for 2.5).
class TimeLimitedText : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void In_Time_Remain(float time);

    // The text the value gives, whether or not a text target is set.
    static std::string Format(float time, bool displayOnlySecond);

private:
    bool _isDisplayOnlySecond = false;
    tarn::Ref<tarn::Text> timeText;
};

}  // namespace Tarn_Time
