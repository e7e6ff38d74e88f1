#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

// Places an instance of a template in a scene: when it wakes, it builds the template as a child of
// its own object (keeping the template's local placement), or as a scene root for objects that must
// be roots (a manager kept across scenes), so scenes can share prefabs such as the answer row or the
// popup container instead of copying them.
class TemplateSpawner : public Component {
    TARN_REFLECTABLE;

public:
    void Awake() override;

    GameObject* Spawned() const { return _spawned.get(); }

private:
    Ref<ObjectTemplate> _template;
    bool _asRoot = false;
    Ref<GameObject> _spawned;
};

}  // namespace tarn
