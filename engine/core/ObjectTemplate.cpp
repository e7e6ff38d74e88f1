/*
 * Counts a template tree's nodes recursively, root included, so a root without children gives 1.
 */
#include "engine/core/ObjectTemplate.h"

namespace tarn {

namespace {
int CountNodes(const TemplateNode& node) {
    int count = 1;
    for (const auto& child : node.children) count += CountNodes(child);
    return count;
}
}  // namespace

int ObjectTemplate::nodeCount() const { return CountNodes(root); }

}  // namespace tarn
