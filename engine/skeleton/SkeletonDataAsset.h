#pragma once

#include <memory>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataFile.h"

namespace tarn {

// A character's skeleton as content: the skeleton file, and how big one skeleton unit is in the
// world (world skeletons) or, times kReferencePixelsPerUnit, in canvas units (UI skeletons).
// Skeleton files are sized in image pixels, so the default 0.01 makes 100 pixels one world unit.
class SkeletonDataAsset : public DataAsset {
    TARN_REFLECTABLE;

public:
    static constexpr float kReferencePixelsPerUnit = 100;

    // Null when no file is set or it could not be read.
    std::shared_ptr<const SkeletonData> GetSkeletonData() const { return _skeletonJson.data(); }
    const std::string& skeletonJsonPath() const { return _skeletonJson.path(); }
    void SetSkeletonData(std::string path, std::shared_ptr<const SkeletonData> data) {
        _skeletonJson = SkeletonDataFile(std::move(path), std::move(data));
    }
    float scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }

private:
    SkeletonDataFile _skeletonJson;
    float _scale = 0.01f;
};

}  // namespace tarn
