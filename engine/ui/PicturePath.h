#pragma once

namespace tarn {

class FieldCodec;

// The codec of a string field that names a picture file of the content folder
// ("art/icons/icon_key.svg"): when content loads, the file is found by the content folder's rule
// and read as the game reads it (ImageFileSize.h), so a missing or broken picture is a content
// fault at the field, which then stays empty. "" or null names no picture.
//   type.Field("_spritePath", &UiImage::_spritePath, PicturePathCodec());
const FieldCodec& PicturePathCodec();

}  // namespace tarn
