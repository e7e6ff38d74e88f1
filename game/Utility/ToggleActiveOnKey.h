#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Window.h"

TARN_REFLECT_ENUM(tarn::Key, {"Back", tarn::Key::Back}, {"F3", tarn::Key::F3})

// Shows or hides `_target` each time `_key` is pressed (the frame counter on F3). Whether the
// target starts shown is its own active flag in content.
class ToggleActiveOnKey : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Update() override;

private:
    tarn::Key _key = tarn::Key::F3;
    tarn::Ref<tarn::GameObject> _target;
};
