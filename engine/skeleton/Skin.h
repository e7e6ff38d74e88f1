#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/RegionAttachment.h"

namespace tarn {

// A named set of attachments, by slot and attachment name. A skeleton looks an attachment up in
// its current skin first and in the default skin after.
class Skin {
public:
    Skin(std::string name, int slotCount) : _name(std::move(name)), _slots(slotCount) {}

    const std::string& Name() const { return _name; }

    const RegionAttachment* FindAttachment(int slot, std::string_view name) const {
        if (slot < 0 || slot >= static_cast<int>(_slots.size()))
            return nullptr;
        auto found = _slots[slot].find(name);
        return found == _slots[slot].end() ? nullptr : &found->second;
    }

    void SetAttachment(int slot, RegionAttachment attachment) {
        std::string key = attachment.name;
        _slots[slot].insert_or_assign(std::move(key), std::move(attachment));
    }

    const std::map<std::string, RegionAttachment, std::less<>>& SlotAttachments(int slot) const {
        return _slots[slot];
    }

private:
    std::string _name;
    std::vector<std::map<std::string, RegionAttachment, std::less<>>> _slots;
};

}  // namespace tarn
