#pragma once

#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/SkeletonPose.h"

namespace tarn {

// A posed bone: the local pose (the BonePose fields, free to change) and the world transform
// Skeleton::UpdateWorldTransform derived from it, which maps bone space to skeleton world space.
class Bone : public BonePose {
public:
    explicit Bone(const BoneData& data) : _data(&data) {}

    const BoneData& Data() const { return *_data; }
    const std::string& Name() const { return _data->name; }
    int Index() const { return _data->index; }
    int ParentIndex() const { return _data->parent; }  // -1 for a root

    // The 2x2 part [a b; c d] and the translation of the world transform.
    float A() const { return _a; }
    float B() const { return _b; }
    float C() const { return _c; }
    float D() const { return _d; }
    float WorldX() const { return _worldX; }
    float WorldY() const { return _worldY; }
    Vector2 WorldPosition() const { return {_worldX, _worldY}; }
    float WorldRotation() const { return std::atan2(_c, _a) * kRadToDeg; }
    float WorldScaleX() const { return std::sqrt(_a * _a + _c * _c); }
    float WorldScaleY() const { return std::sqrt(_b * _b + _d * _d); }
    Vector2 LocalToWorld(Vector2 p) const {
        return {_a * p.x + _b * p.y + _worldX, _c * p.x + _d * p.y + _worldY};
    }

    void SetToSetupPose() {
        x = _data->x;
        y = _data->y;
        rotation = _data->rotation;
        scaleX = _data->scaleX;
        scaleY = _data->scaleY;
    }

private:
    friend class Skeleton;

    const BoneData* _data;
    float _a = 1, _b = 0, _c = 0, _d = 1;
    float _worldX = 0, _worldY = 0;
};

}  // namespace tarn
