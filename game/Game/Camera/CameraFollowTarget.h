#pragma once

#include <memory>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

// Keeps the camera on a target heard on the camera-target channel: every frame, after the other
// components' updates, it eases the camera towards the target (at depth -10) with a smoothing
// time that shrinks while the target is farther than distanceThreshold and grows back (up to the
// record's smoothTimeMax) while it is nearer, and turns the camera as the target is turned.
class CameraFollowTarget : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    class CameraFollowTargetData {
        TARN_REFLECTABLE;

    public:
        bool onlyUsedOffsetY = true;
        float smoothTimeMax = 0.1f;
        tarn::Vector3 offset;
        tarn::Ref<tarn::Transform> target;
    };

    void CameraTargetListener(const Tarn_GameEvent::GameEventPayload& data);
    // A new stage or level starts with the camera back where the scene put it, following nothing.
    void ReturnHomeListener(const Tarn_GameEvent::GameEventPayload& data);
    void ReturnHome();
    // Follows nothing more; the camera stays where it is.
    void StopFollowing();

    // Where the scene placed the camera is its home.
    void Start() override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    const CameraFollowTargetData* data() const { return _data; }
    // The object that holds the followed record, when the record came with one.
    const tarn::Object* dataOwner() const { return _dataOwned ? _dataOwner.get() : nullptr; }
    float smoothTime() const { return _smoothTime; }
    tarn::Vector3 currentVelocity() const { return _currentVelocity; }

private:
    float distanceThreshold = 10;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onCameraTargetEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onStageStartEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onPlayLevelEvent;
    tarn::Vector3 _homePosition;
    tarn::Quaternion _homeRotation;
    // The sender's record, by reference: its later changes are followed. Dropped when the object
    // holding it is destroyed.
    const CameraFollowTargetData* _data = nullptr;
    tarn::Ref<const tarn::Object> _dataOwner;
    bool _dataOwned = false;
    float _smoothTime = 0;
    std::shared_ptr<Tarn_GameEvent::GameEventData> _cameraTargetEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
    std::shared_ptr<Tarn_GameEvent::GameEventData> _stageStartEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
    std::shared_ptr<Tarn_GameEvent::GameEventData> _playLevelEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
    tarn::Vector3 _currentVelocity;
};
