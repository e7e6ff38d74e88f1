#pragma once

#include <string_view>

// What a component writes its text into. The engine has no UI text widget yet; a text component
// implements this, and content points a text field at it through an InterfaceSlot.
class ITextTarget {
public:
    virtual ~ITextTarget() = default;
    virtual void SetText(std::string_view text) = 0;
};
