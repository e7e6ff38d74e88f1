/*
 * Translates between a clip field and the content path that names its sound. Decode does the
 * costly work once, resolving the path and loading through the runtime's AudioClipCache, and
 * returns a function that sets the field on an instance. Encode goes the other way, from the
 * clip's origin back to a path.
 */
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/reflect/Codecs.h"

namespace tarn {

namespace {

using json = nlohmann::json;
using ClipField = std::shared_ptr<AudioClip>;

// The file is read when the content loads, so a missing or broken sound is a content fault with
// its file and pointer, and instantiating only copies the shared clip.
class AudioClipCodec final : public FieldCodec {
public:
    std::string Expected() const override { return "the path of a WAV or Ogg Vorbis file in the content folder"; }
    json Schema() const override { return {{"type", json::array({"string", "null"})}}; }

    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override {
        if (value.is_null()) {
            // Null is a valid value that clears the field; it is not reported as an error.
            return [](void* field, InstantiationContext&) { static_cast<ClipField*>(field)->reset(); };
        }
        if (!value.is_string()) {
            scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
            return {};
        }
        const std::string path = value.get<std::string>();
        std::string reason;
        std::filesystem::path file = scope.ContentFile(path, reason);
        Runtime* runtime = scope.runtime();
        // The cache belongs to a runtime, so a path that resolves still cannot load without one.
        // An empty reason tells the two cases apart.
        if (file.empty() || !runtime) {
            scope.Error(pointer, "sound '" + path + "': " + (reason.empty() ? "no runtime to load it for" : reason));
            return {};
        }
        std::string error;
        ClipField clip = AudioClipCache::Of(*runtime).Load(file, path, error);
        if (!clip) {
            scope.Error(pointer, error);
            return {};
        }
        // The capture owns a reference, so the clip stays alive as long as this function does,
        // even before an instance holds it.
        return [clip](void* field, InstantiationContext&) { *static_cast<ClipField*>(field) = clip; };
    }

    json Encode(const void* field, const WriteScope&) const override {
        const ClipField& clip = *static_cast<const ClipField*>(field);
        // Decode passed the content path as the origin, so "sounds/click.wav" comes back as it was
        // written.
        return clip ? json(clip->Origin()) : json(nullptr);
    }
};

}  // namespace

template <>
const FieldCodec& CodecFor<std::shared_ptr<AudioClip>>() {
    static const AudioClipCodec codec;
    return codec;
}

}  // namespace tarn
