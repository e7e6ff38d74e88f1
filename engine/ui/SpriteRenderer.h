#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GraphicDrawContext.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WorldRenderer.h"

namespace tarn {

// A picture in the world, drawn through the main camera before the canvases. Its size in world
// units is its pixel size over the sprite's pixelsPerUnit (100 with a bare path), placed about the
// sprite's pivot, then moved, turned and scaled by its transform. Higher sortingOrder draws later
// (on top); equal orders keep hierarchy order. flipX / flipY mirror the picture in place.
class SpriteRenderer : public WorldRenderer {
    TARN_REFLECTABLE;

public:
    Sprite* sprite() const { return _sprite.get(); }
    void SetSprite(Sprite* sprite);
    const std::string& spritePath() const { return _spritePath; }
    void SetSpritePath(std::string path);
    const std::string& texturePath() const;
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    int sortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // Its rectangle in local world units (y up), empty without a readable picture.
    Rect localBounds() const;
    void Draw(const GraphicDrawContext& context) override;

    void Awake() override;

private:
    Ref<Sprite> _sprite;
    std::string _spritePath;
    Color _color = Color::White();
    int _sortingOrder = 0;
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace tarn
