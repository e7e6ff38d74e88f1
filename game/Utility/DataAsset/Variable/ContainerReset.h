#pragma once

#include <cstddef>
#include <vector>

// Copies the defaults over the front of the working list in place, so every holder of the list
// sees the reset; elements past the defaults keep their values. A working list shorter than the
// defaults is grown to hold them all.
template <class E>
void ResetContainerToDefaults(std::vector<E>& container, const std::vector<E>& defaultContainer) {
    if (container.size() < defaultContainer.size()) container.resize(defaultContainer.size());
    for (std::size_t i = 0; i < defaultContainer.size(); ++i) container[i] = defaultContainer[i];
}
