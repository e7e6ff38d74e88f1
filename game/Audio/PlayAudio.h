#pragma once

#include <string>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Audio {

// Plays one sound of the audio manager when authored content asks for it.
class PlayAudio : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnPlaySound();

private:
    std::string _nameAudio;
};

}  // namespace Tarn_Audio
