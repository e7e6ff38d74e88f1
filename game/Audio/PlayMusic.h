#pragma once

#include <memory>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Audio {

// Puts a screen's own music on the audio manager's music source (the home screen's tune), so the
// music switch mutes it like the level music it replaces.
class PlayMusic : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnPlayMusic();

private:
    std::shared_ptr<tarn::AudioClip> _clip;
};

}  // namespace Tarn_Audio
