#pragma once

#include <type_traits>

// Plain values are read as copies; lists are read as the shared list itself, so a caller that
// changes its elements changes the asset.
template <class T>
using VariableRead = std::conditional_t<std::is_scalar_v<T>, T, T&>;

// A shared, non-persisted value that components read and write without knowing each other.
template <class T>
class IVariable {
public:
    virtual ~IVariable() = default;

    virtual VariableRead<T> VariableCustom() = 0;
    virtual void SetVariableCustom(T value) = 0;
};
