#pragma once

#include <memory>
#include <vector>

#include "Events/GameEventData.h"
#include "Events/GameEventSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Audio {

// Plays its clips one after another through the audio manager, each under its clip's name as clip
// id: from `_startIndex` to the last, then whole passes from the first, `_amountLoop` passes in all
// counting the first partial one (with 3 clips, start 1 and 2 passes: 1, 2, 0, 1, 2). It starts on
// OnPlaySound; a second-chance signal or disabling lets the sounding clip finish and ends the
// sequence there.
class PlayArrayClips : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnPlaySound();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The source of the clip now sounding; none while the sequence is idle.
    tarn::AudioSource* CurrentSource() const { return _audioSource.get(); }

private:
    void SecondChanceListener(const Tarn_GameEvent::GameEventPayload& data);
    void ResetSequence();

    std::vector<std::shared_ptr<tarn::AudioClip>> _arrAudioClips;
    int _startIndex = 0;
    int _amountLoop = 0;
    tarn::Ref<Tarn_GameEvent::GameEventSO> onSecondChanceEvent;
    tarn::Ref<tarn::AudioSource> _audioSource;
    int _currentIndex = 0;
    int _currentLoop = 0;
    std::shared_ptr<Tarn_GameEvent::GameEventData> secondChanceEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
};

}  // namespace Tarn_Audio
