/*
 * Declares the types that content tests author from JSON and then inspect: a plain struct, an
 * asset and a component whose fields cover scalars, lists, references, an interface slot and
 * callback lists. The component's operations append text to a shared list, so a test can see which
 * one ran, in what order and with which argument.
 */
#pragma once

// Small component and asset types that exercise every kind of authored field.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/InterfaceSlot.h"
#include "engine/reflect/Reflect.h"

namespace content_test {

enum class Mood { Calm, Happy, Sad };

struct Named {
    virtual ~Named() = default;
    virtual std::string Label() const = 0;
};

struct Answer {
    bool isCorrect = false;
    int score = 0;
    std::string label;
    std::vector<int> steps;
};

// Named is the second base, so converting between the asset and its Named view may change the
// pointer value; use real casts.
class CounterAsset : public tarn::DataAsset, public Named {
public:
    int count = 0;
    int enables = 0;
    tarn::Ref<CounterAsset> next;
    void OnEnable() override { ++enables; }
    void Add(int amount) { count += amount; }
    void Bump() { ++count; }
    std::string Label() const override { return "counter"; }
};

class Everything : public tarn::Component {
    TARN_REFLECTABLE;

public:
    bool _flag = false;
    int _number = 0;
    float _ratio = 0;
    std::string _text;
    Mood _mood = Mood::Calm;
    tarn::Vector2 _size;
    tarn::Vector3 _offset;
    tarn::Color _tint;
    std::vector<float> _arrDelays;
    std::vector<Answer> _lstAnswers;
    tarn::Ref<tarn::GameObject> _target;
    tarn::Ref<Everything> _peer;
    tarn::Ref<CounterAsset> _counter;
    tarn::Ref<tarn::ObjectTemplate> _prefab;
    tarn::InterfaceSlot<Named> _named;
    tarn::CallbackList<> _onDone;
    tarn::CallbackList<int> _onScore;

    // Filled by the operations below in call order; it is not registered as a field.
    std::vector<std::string> received;
    void Note(const std::string& text) { received.push_back(text); }
    void NoteInt(int value) { received.push_back("int " + std::to_string(value)); }
    // A null argument is recorded as "null", so a call with no object still leaves a trace.
    void NoteObject(tarn::GameObject* object) { received.push_back(object ? object->name() : "null"); }
    // The two overloads write different text, "ping" against "ping x3" for 3, which shows which
    // one was chosen.
    void Ping() { received.push_back("ping"); }
    void Ping(int times) { received.push_back("ping x" + std::to_string(times)); }
};

}  // namespace content_test

// Sits outside the namespace, hence the qualified names. The name list is written by hand, so a
// new mood needs an entry here too.
TARN_REFLECT_ENUM(content_test::Mood, {"Calm", content_test::Mood::Calm}, {"Happy", content_test::Mood::Happy},
                  {"Sad", content_test::Mood::Sad})
