#pragma once

#include <string>

#include "engine/skeleton/SkeletonPose.h"
#include "engine/skeleton/SlotData.h"

namespace tarn {

// A posed slot: its colour and the attachment it shows (none when null). Change the attachment
// through Skeleton::SetAttachment so the name is looked up in the skins.
class Slot : public SlotPose {
public:
    explicit Slot(const SlotData& data) : _data(&data) {}

    const SlotData& Data() const { return *_data; }
    const std::string& Name() const { return _data->name; }
    int Index() const { return _data->index; }
    int BoneIndex() const { return _data->bone; }

private:
    const SlotData* _data;
};

}  // namespace tarn
