#pragma once

#include "Events/GameEventSO.h"
#include "Game/Camera/CameraFollowTarget.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

// Sends its authored follow record on the camera-target channel, by reference: a camera that
// heard it sees later changes to the record.
class CameraSendFollowTargetData : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnSendData();

    CameraFollowTarget::CameraFollowTargetData& data() { return _data; }

private:
    CameraFollowTarget::CameraFollowTargetData _data;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onCameraTargetEvent;
};
