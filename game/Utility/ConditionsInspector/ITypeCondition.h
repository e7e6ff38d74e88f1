#pragma once

namespace Tarn_Conditions_Inspector_Game {

// A source a condition component can read: saved values, variables, the stage record, the popup stack.
template <class T>
class ITypeCondition {
public:
    virtual ~ITypeCondition() = default;

    virtual T ValueCondition() const = 0;
};

}  // namespace Tarn_Conditions_Inspector_Game
