#include "Game/Camera/CameraFollowTarget.h"

#include <algorithm>
#include <limits>

#include "Events/GameEventUtility.h"
#include "engine/core/Time.h"

void CameraFollowTarget::CameraTargetListener(const Tarn_GameEvent::GameEventPayload& data) {
    const auto* record = data.Get<CameraFollowTargetData>();
    if (!record) return;
    _data = record;
    _dataOwner = tarn::Ref<const tarn::Object>(data.owner());
    _dataOwned = data.owner() != nullptr;
    _currentVelocity = {};
    _smoothTime = record->smoothTimeMax;
}

void CameraFollowTarget::OnEnable() {
    Tarn_GameEvent::GameEventUtility::SubscribeEvent(
        *this, _onCameraTargetEvent, _cameraTargetEvent,
        Tarn_GameEvent::GameEventData::Bind<&CameraFollowTarget::CameraTargetListener>(this));
}

void CameraFollowTarget::OnDisable() {
    if (_onCameraTargetEvent) _onCameraTargetEvent->Unsubscribe(*_cameraTargetEvent);
}

void CameraFollowTarget::LateUpdate() {
    if (_data && _dataOwned && !_dataOwner) _data = nullptr;
    if (!_data) return;
    tarn::Transform* target = _data->target.get();
    if (!target) return;
    float delta = time().deltaTime;
    tarn::Vector3 current = transform().position();
    tarn::Vector3 aim = target->position();
    if (tarn::Vector3::Distance(current, aim) > distanceThreshold) {
        _smoothTime = std::max(_smoothTime - delta, 0.0f);
    } else {
        // Back towards the record's own smoothing, never past it: unbounded, a camera that stays
        // near its target would trail it further every second.
        _smoothTime = std::min(_smoothTime + delta, std::max(_data->smoothTimeMax, 0.0f));
    }
    tarn::Vector3 goal{aim.x + _data->offset.x, _data->offset.y + (_data->onlyUsedOffsetY ? 0 : aim.y), -10};
    transform().SetPosition(tarn::Vector3::SmoothDamp(current, goal, _currentVelocity, _smoothTime,
                                                      std::numeric_limits<float>::infinity(), delta));
    transform().SetRotation(target->localRotation());
}

TARN_REFLECT(CameraFollowTarget::CameraFollowTargetData, "CameraFollowTarget.CameraFollowTargetData") {
    using Data = CameraFollowTarget::CameraFollowTargetData;
    type.Field("onlyUsedOffsetY", &Data::onlyUsedOffsetY)
        .Field("smoothTimeMax", &Data::smoothTimeMax)
        .Field("offset", &Data::offset)
        .Field("target", &Data::target);
}

TARN_REFLECT(CameraFollowTarget, "CameraFollowTarget") {
    type.Field("distanceThreshold", &CameraFollowTarget::distanceThreshold)
        .Field("_onCameraTargetEvent", &CameraFollowTarget::_onCameraTargetEvent)
        .Operation("CameraTargetListener", &CameraFollowTarget::CameraTargetListener);
}
