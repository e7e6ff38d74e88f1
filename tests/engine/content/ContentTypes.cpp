/*
 * Binds the test types to the reflection system: the string given for a type, field or operation
 * is the name authored content uses, and the member pointer beside it is what that name reaches.
 * Content files refer to "TestCounter" and "count", so renaming a string here breaks such JSON
 * even though the C++ still compiles.
 */
#include "ContentTypes.h"

using namespace content_test;

TARN_REFLECT(Answer, "TestAnswer") {
    type.Field("isCorrect", &Answer::isCorrect).Field("score", &Answer::score).Field("label", &Answer::label).Field("steps", &Answer::steps);
}

// The enables counter is left out on purpose of the registration, so content cannot author it;
// only OnEnable changes it.
TARN_REFLECT(CounterAsset, "TestCounter") {
    type.Field("count", &CounterAsset::count).Field("next", &CounterAsset::next).Operation("Add", &CounterAsset::Add).Operation("Bump", &CounterAsset::Bump);
}

TARN_REFLECT(Everything, "TestEverything") {
    // Ping is registered twice under one name. The casts pick the overload, since a bare
    // &Everything::Ping would be ambiguous.
    type.Field("_flag", &Everything::_flag)
        .Field("_number", &Everything::_number)
        .Field("_ratio", &Everything::_ratio)
        .Field("_text", &Everything::_text)
        .Field("_mood", &Everything::_mood)
        .Field("_size", &Everything::_size)
        .Field("_offset", &Everything::_offset)
        .Field("_tint", &Everything::_tint)
        .Field("_arrDelays", &Everything::_arrDelays)
        .Field("_lstAnswers", &Everything::_lstAnswers)
        .Field("_target", &Everything::_target)
        .Field("_peer", &Everything::_peer)
        .Field("_counter", &Everything::_counter)
        .Field("_prefab", &Everything::_prefab)
        .Field("_named", &Everything::_named)
        .Field("_onDone", &Everything::_onDone)
        .Field("_onScore", &Everything::_onScore)
        .Operation("Note", &Everything::Note)
        .Operation("NoteInt", &Everything::NoteInt)
        .Operation("NoteObject", &Everything::NoteObject)
        .Operation("Ping", static_cast<void (Everything::*)()>(&Everything::Ping))
        .Operation("Ping", static_cast<void (Everything::*)(int)>(&Everything::Ping));
}
