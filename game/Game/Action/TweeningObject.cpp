/*
 * Turns the authored fields into a single tween. Action picks the engine call from transformType,
 * then from origin for turns and moves, and hands back the handle, so the caller can tell by an
 * inactive one that nothing started.
 */
#include "Game/Action/TweeningObject.h"

#include "engine/tween/TweenEngine.h"

namespace Timeline {

tarn::Tween TweeningObject::Action() {
    tarn::GameObject* object = controlObj.get();
    if (!object) return {};
    // The engine belongs to the runtime of the controlled object, so the object must be checked
    // for null before this.
    tarn::TweenEngine& engine = tarn::TweenEngine::Of(object->runtime());
    tarn::Transform& transform = object->transform();
    // Each tween lasts Duration(), not the raw field: a duration of 2 with an offset of 0.5 gives
    // 1.5 seconds.
    switch (transformType) {
        case TransformType::Scale:
            return engine.Scale(transform, to, Duration());
        case TransformType::Rotation:
            if (origin == Origin::World) return engine.Rotate(transform, to, Duration()).SetEase(ease);
            return engine.LocalRotate(transform, to, Duration()).SetEase(ease);
        case TransformType::Position:
            if (origin == Origin::Local) return engine.LocalMove(transform, to, Duration()).SetEase(ease);
            return {};
    }
    // Reached when transformType holds a number outside the three enumerators.
    return {};
}

}  // namespace Timeline

TARN_REFLECT(Timeline::TweeningObject, "Timeline.TweeningObject") {
    using Timeline::TweeningObject;
    type.Field("offset", &TweeningObject::offset)
        .Field("controlObj", &TweeningObject::controlObj)
        .Describe("the object the tween moves, turns or scales")
        .Field("ease", &TweeningObject::ease)
        .Describe("how the tween speeds up and slows down")
        .Field("origin", &TweeningObject::origin)
        .Field("transformType", &TweeningObject::transformType)
        .Describe("what the tween changes: position, rotation or scale")
        .Field("to", &TweeningObject::to)
        .Describe("the value the tween ends at")
        .Field("duration", &TweeningObject::duration)
        .Describe("the tween's length in seconds");
}
