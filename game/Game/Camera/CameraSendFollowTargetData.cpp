/*
 * Raises the component's own record on the channel and names the component as its owner, so that a
 * listener can tell when the record is gone.
 */
#include "Game/Camera/CameraSendFollowTargetData.h"

void CameraSendFollowTargetData::OnSendData() {
    if (_onCameraTargetEvent) _onCameraTargetEvent->Raise(Tarn_GameEvent::GameEventPayload::Of(_data, this));
}

TARN_REFLECT(CameraSendFollowTargetData, "CameraSendFollowTargetData") {
    type.Field("_data", &CameraSendFollowTargetData::_data)
        .Field("_onCameraTargetEvent", &CameraSendFollowTargetData::_onCameraTargetEvent)
        .Operation("OnSendData", &CameraSendFollowTargetData::OnSendData);
}
