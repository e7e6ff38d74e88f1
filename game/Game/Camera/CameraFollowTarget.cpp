/*
 * Moves the camera after a target record received over an event channel. CameraTargetListener
 * stores a pointer to the sender's record along with its owner, and LateUpdate reads that record
 * afresh each frame until it is replaced, cleared or its owner is gone. ReturnHome clears it too
 * and puts the camera back at the pose Start saved, so Start has to run before the first return.
 */
#include "Game/Camera/CameraFollowTarget.h"

#include <algorithm>
#include <limits>

#include "Events/GameEventUtility.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

void CameraFollowTarget::CameraTargetListener(const Tarn_GameEvent::GameEventPayload& data) {
    const auto* record = data.Get<CameraFollowTargetData>();
    if (!record) return;
    _data = record;
    _dataOwner = tarn::Ref<const tarn::Object>(data.owner());
    // An empty _dataOwner can mean that the record came without an owner or that the owner has
    // since been destroyed. This flag tells the two apart for LateUpdate.
    _dataOwned = data.owner() != nullptr;
    // The velocity belongs to the chase of the previous target; carried over, it would push the
    // camera off course at the start of the new one.
    _currentVelocity = {};
    _smoothTime = record->smoothTimeMax;
    if (auto* trace = tarn::EventTrace::Of(runtime())) {
        const tarn::Transform* target = record->target.get();
        trace->Record("camera.follow", {{"target", target ? target->gameObject().name() : std::string()}});
    }
}

void CameraFollowTarget::ReturnHomeListener(const Tarn_GameEvent::GameEventPayload&) { ReturnHome(); }

void CameraFollowTarget::ReturnHome() {
    // Following has to stop first, or the next LateUpdate would pull the camera away from home
    // again.
    StopFollowing();
    transform().SetPosition(_homePosition);
    transform().SetRotation(_homeRotation);
}

void CameraFollowTarget::StopFollowing() {
    _data = nullptr;
    _dataOwner = tarn::Ref<const tarn::Object>();
    _dataOwned = false;
    _currentVelocity = {};
}

void CameraFollowTarget::Start() {
    _homePosition = transform().position();
    _homeRotation = transform().rotation();
}

void CameraFollowTarget::OnEnable() {
    using Tarn_GameEvent::GameEventData;
    using Tarn_GameEvent::GameEventUtility;
    GameEventUtility::SubscribeEvent(*this, _onCameraTargetEvent, _cameraTargetEvent,
                                     GameEventData::Bind<&CameraFollowTarget::CameraTargetListener>(this));
    // Optional channels: a camera without them simply stays where the last target left it.
    if (_onStageStartEvent) {
        GameEventUtility::SubscribeEvent(*this, _onStageStartEvent, _stageStartEvent,
                                         GameEventData::Bind<&CameraFollowTarget::ReturnHomeListener>(this));
    }
    if (_onPlayLevelEvent) {
        GameEventUtility::SubscribeEvent(*this, _onPlayLevelEvent, _playLevelEvent,
                                         GameEventData::Bind<&CameraFollowTarget::ReturnHomeListener>(this));
    }
}

void CameraFollowTarget::OnDisable() {
    // The same GameEventData objects that OnEnable subscribed are handed back here, which is why
    // they are kept as members.
    if (_onCameraTargetEvent) _onCameraTargetEvent->Unsubscribe(*_cameraTargetEvent);
    if (_onStageStartEvent) _onStageStartEvent->Unsubscribe(*_stageStartEvent);
    if (_onPlayLevelEvent) _onPlayLevelEvent->Unsubscribe(*_playLevelEvent);
}

void CameraFollowTarget::LateUpdate() {
    // The record lives inside its owner, so this test has to come before any read through _data. A
    // record sent without an owner is kept, and its sender must keep it alive.
    if (_data && _dataOwned && !_dataOwner) _data = nullptr;
    if (!_data) return;
    tarn::Transform* target = _data->target.get();
    if (!target) return;
    float delta = time().deltaTime;
    tarn::Vector3 current = transform().position();
    tarn::Vector3 aim = target->position();
    // With a smoothTimeMax of 0.1 and frames of 0.02 seconds, a far target brings the smoothing
    // time to 0 in about five frames, and a near one restores it in as many. Depth counts in the
    // distance: a camera at z -10 straight in front of a target at z 0 is 10 away, which does not
    // exceed the default threshold.
    if (tarn::Vector3::Distance(current, aim) > distanceThreshold) {
        _smoothTime = std::max(_smoothTime - delta, 0.0f);
    } else {
        // Back towards the record's own smoothing, never past it: unbounded, a camera that stays
        // near its target would trail it further every second.
        _smoothTime = std::min(_smoothTime + delta, std::max(_data->smoothTimeMax, 0.0f));
    }
    // With onlyUsedOffsetY the height ignores the target: for a target at y 3 and an offset of 1
    // the goal is 1, otherwise 4. The offset's z is not used.
    tarn::Vector3 goal{aim.x + _data->offset.x, _data->offset.y + (_data->onlyUsedOffsetY ? 0 : aim.y), -10};
    // The infinite limit leaves the speed uncapped. SmoothDamp updates _currentVelocity, which
    // must last from frame to frame for the motion to stay even.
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
        .Field("_onStageStartEvent", &CameraFollowTarget::_onStageStartEvent)
        .Field("_onPlayLevelEvent", &CameraFollowTarget::_onPlayLevelEvent)
        .Operation("CameraTargetListener", &CameraFollowTarget::CameraTargetListener)
        .Operation("ReturnHome", &CameraFollowTarget::ReturnHome)
        .Operation("StopFollowing", &CameraFollowTarget::StopFollowing);
}
