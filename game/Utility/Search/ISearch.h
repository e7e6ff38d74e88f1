#pragma once

// A lookup by key; each implementation has its own rule for keys out of range.
template <class TInput, class TOutput>
class ISearch {
public:
    virtual ~ISearch() = default;

    virtual TOutput Search(TInput keySearch) = 0;
};
