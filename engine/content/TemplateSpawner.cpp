#include "engine/content/TemplateSpawner.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace tarn {

namespace {

// A spawner's template is built while the spawner wakes, inside the build of the tree that holds
// it: a template that spawns itself, or A -> B -> A, would build until the stack runs out, so
// such a loop is a content fault and the reference that closes it is left empty.
class SpawnedTemplateCodec final : public FieldCodec {
public:
    std::string Expected() const override { return CodecFor<Ref<ObjectTemplate>>().Expected(); }
    nlohmann::json Schema() const override { return CodecFor<Ref<ObjectTemplate>>().Schema(); }

    FieldApply Decode(const nlohmann::json& value, LoadScope& scope,
                      const std::string& pointer) const override {
        codec_detail::ResolvedTarget target;
        codec_detail::TargetRules rules = codec_detail::RulesFor<ObjectTemplate>(Expected());
        if (!codec_detail::DecodeTarget(value, scope, pointer, rules, target))
            return {};
        auto* spawned = dynamic_cast<ObjectTemplate*>(target.loaded);
        std::shared_ptr<const bool> cut =
            spawned ? scope.Spawns(*spawned, pointer) : std::make_shared<const bool>(false);
        return [spawned, cut](void* field, InstantiationContext&) {
            *static_cast<Ref<ObjectTemplate>*>(field) = Ref<ObjectTemplate>(*cut ? nullptr : spawned);
        };
    }

    nlohmann::json Encode(const void* field, const WriteScope& scope) const override {
        return CodecFor<Ref<ObjectTemplate>>().Encode(field, scope);
    }
};

}  // namespace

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
    static const tarn::SpawnedTemplateCodec spawnedTemplate;
    type.Base<tarn::Component>()
        .Field("_template", &tarn::TemplateSpawner::_template, spawnedTemplate)
        .Field("_asRoot", &tarn::TemplateSpawner::_asRoot);
}
