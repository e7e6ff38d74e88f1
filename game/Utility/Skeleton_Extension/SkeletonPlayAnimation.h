#pragma once

#include <string>
#include <vector>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"

// Plays one named animation of a world skeleton and runs authored callbacks at fractions of its
// length. The callbacks are timed by the game clock from the play (or the resume), once per play,
// also for a looping animation; timing ends after one animation length. A paused play shows the
// setup pose with the track frozen until OnResumeAnimation.
class SkeletonPlayAnimation : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    class SkeletonAnimationEvent {
        TARN_REFLECTABLE;

    public:
        float percent = 0;
        tarn::CallbackList<> response;
        float animDuration = 0;
        bool isEventTrigger = false;
    };

    void OnPlay();
    void OnResumeAnimation();

    void Update() override;

    bool isUpdate() const { return _isUpdate; }
    float elapsedTime() const { return _elapsedTime; }
    float animDuration() const { return _animDuration; }
    const tarn::TrackEntryHandle& trackEntry() const { return _trackEntry; }
    std::vector<SkeletonAnimationEvent>& events() { return _arrSkeletonAnimationEvents; }

private:
    bool _isPausedAnimation = false;
    bool _loopAnimation = false;
    std::string _nameAnimation;
    int _trackIndex = 0;
    std::vector<SkeletonAnimationEvent> _arrSkeletonAnimationEvents;
    tarn::Ref<tarn::SkeletonAnimation> _skeletonAnimation;
    float _elapsedTime = 0;
    float _animDuration = 0;
    bool _isUpdate = false;
    tarn::TrackEntryHandle _trackEntry;
};
