#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace tarn {

// The names content uses for the values of an enumeration. Declare them right after the enum with
// TARN_REFLECT_ENUM(Type, {"Name", Type::Value}, ...); without names, content writes the integer.
template <class E>
const std::vector<std::pair<std::string_view, E>>& EnumEntries() {
    static const std::vector<std::pair<std::string_view, E>> none;
    return none;
}

}  // namespace tarn

#define TARN_REFLECT_ENUM(Type, ...)                                                     \
    template <>                                                                          \
    inline const std::vector<std::pair<std::string_view, Type>>& tarn::EnumEntries<Type>() { \
        static const std::vector<std::pair<std::string_view, Type>> entries = {__VA_ARGS__}; \
        return entries;                                                                  \
    }
