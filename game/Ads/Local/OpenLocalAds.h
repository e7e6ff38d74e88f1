#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/SpriteRenderer.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"

// Spawns the local ad at the position of a placeholder sprite (hidden, it only marks the spot),
// under this object; keeps at most one spawned ad.
class OpenLocalAds : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnEnable() override;
    void Start() override;

    void OnOpen();

private:
    tarn::Routine WaitingRoutine();
    void DestroyClone();

    bool _isOpenStartMethod = false;
    tarn::Ref<tarn::SpriteRenderer> _target;
    tarn::Ref<tarn::ObjectTemplate> _localAdsPrefab;
    tarn::Ref<tarn::GameObject> _localAdsClone;
};
