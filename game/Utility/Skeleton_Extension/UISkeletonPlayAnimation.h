#pragma once

#include <string>
#include <vector>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonGraphic.h"

// The UI counterpart of SkeletonPlayAnimation: plays one named animation of a UI skeleton and
// runs authored callbacks at fractions of its length, timed as there; ClearTracks stops the
// animation (not the timing).
class UISkeletonPlayAnimation : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    class SkeletonAnimationEvent {
        TARN_REFLECTABLE;

    public:
        std::string description;
        float percent = 0;
        tarn::CallbackList<> response;
        float animDuration = 0;
        bool isEventTrigger = false;
    };

    void OnPlay();
    void ClearTracks();

    void Update() override;

    bool isUpdate() const { return _isUpdate; }
    float elapsedTime() const { return _elapsedTime; }
    float animDuration() const { return _animDuration; }
    std::vector<SkeletonAnimationEvent>& events() { return _arrSkeletonAnimationEvents; }

private:
    std::string _nameAnimation;
    int _trackIndex = 0;
    bool _loopAnimation = false;
    std::vector<SkeletonAnimationEvent> _arrSkeletonAnimationEvents;
    tarn::Ref<tarn::SkeletonGraphic> _skeletonAnimation;
    float _elapsedTime = 0;
    float _animDuration = 0;
    bool _isUpdate = false;
};
