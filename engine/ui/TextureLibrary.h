#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

class Runtime;

// Turns the content paths that images and sprites name ("art/icons/icon_key.svg") into files and
// textures. Paths resolve against the folder set here, else the root of the runtime's
// ContentLibrary, else the working folder, by the content folder's one rule (ContentLibrary::
// ResolveFile): a path that leaves that folder, or a link that leads out of it, is refused. A missing or
// unreadable picture is logged once, naming the content path, and then draws nothing.
//
// SVGs are rasterised for the size they are drawn at, rounded up to quarter-octave steps of their
// native size (x1, x1.19, x1.41, x1.68, x2, ...): crisp at any scale, and a picture whose scale is
// animated makes a handful of textures rather than one per frame.
class TextureLibrary {
public:
    explicit TextureLibrary(Runtime& runtime) : _runtime(runtime) {}
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // The runtime's library; installed on first use when there is none.
    static TextureLibrary& Of(Runtime& runtime);

    void SetRoot(std::filesystem::path root);
    std::filesystem::path root() const;

    // The file behind a content path, or empty when it cannot be used.
    const std::string& ResolveFile(const std::string& contentPath);
    // The picture's own pixel size, or an empty size when it cannot be read.
    PixelSize NativeSize(const std::string& contentPath);
    // A texture for drawing the picture over about `drawnPixels` frame pixels; invalid on failure.
    TextureHandle Texture(RenderBackend& backend, const std::string& contentPath, Vector2 drawnPixels);

    // The picture changed on disk: its size and file are looked up again when next used. Returns
    // the file it was read from before (empty when it was not in use).
    std::string Forget(const std::string& contentPath);

    static PixelSize RasterSizeFor(PixelSize native, Vector2 drawnPixels);
    static constexpr int kMaxRasterSide = 4096;

private:
    struct Entry {
        std::string file;
        PixelSize native;
        bool svg = false;
        bool failed = false;
    };
    Entry& Find(const std::string& contentPath);

    Runtime& _runtime;
    std::filesystem::path _root;
    bool _rootSet = false;
    std::unordered_map<std::string, Entry> _entries;
};

}  // namespace tarn
