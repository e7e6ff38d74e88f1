#include "engine/content/TemplateSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace tarn {

void TemplateSpawner::Awake() {
    if (_spawned) return;
    if (!_template) {
        Log::Warning("TemplateSpawner on '" + gameObject().name() + "' has no template");
        return;
    }
    _spawned = runtime().Instantiate(*_template, _asRoot ? nullptr : &transform(), false);
}

}  // namespace tarn

TARN_REFLECT(tarn::TemplateSpawner, "TemplateSpawner") {
    type.Base<tarn::Component>()
        .Field("_template", &tarn::TemplateSpawner::_template)
        .Field("_asRoot", &tarn::TemplateSpawner::_asRoot);
}
