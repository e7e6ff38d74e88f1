/*
 * Registers the border and sprite types for reflection by field name, with the texture path passed
 * through a picture path codec; asset files use these names as keys, so renaming one orphans
 * existing data.
 */
#include "engine/ui/Sprite.h"

#include "engine/ui/PicturePath.h"

TARN_REFLECT(tarn::SpriteBorder, "SpriteBorder") {
    using tarn::SpriteBorder;
    type.Field("left", &SpriteBorder::left)
        .Field("top", &SpriteBorder::top)
        .Field("right", &SpriteBorder::right)
        .Field("bottom", &SpriteBorder::bottom);
}

TARN_REFLECT(tarn::Sprite, "Sprite") {
    using tarn::Sprite;
    type.Base<tarn::DataAsset>()
        .Field("_texture", &Sprite::_texture, tarn::PicturePathCodec())
        .Field("_border", &Sprite::_border)
        .Field("_pixelsPerUnit", &Sprite::_pixelsPerUnit)
        .Field("_pivot", &Sprite::_pivot);
}
