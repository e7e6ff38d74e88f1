/*
 * Maps content paths to files, native sizes and backend textures. Each lookup goes through Find(),
 * which resolves the file and reads its size once, then answers from the entry table, failures
 * included. Texture() hands bitmaps to the backend as they are and gives SVGs a raster size from
 * RasterSizeFor(). Changing the root or forgetting a path drops entries, so the next use looks the
 * file up again.
 */
#include "engine/ui/TextureLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ImageFileSize.h"

namespace tarn {

namespace {

bool EndsWithSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ending = path.substr(path.size() - 4);
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == ".svg";
}

}  // namespace

TextureLibrary& TextureLibrary::Of(Runtime& runtime) {
    if (TextureLibrary* library = runtime.GetService<TextureLibrary>()) return *library;
    return runtime.SetService(std::make_unique<TextureLibrary>(runtime));
}

void TextureLibrary::SetRoot(std::filesystem::path root) {
    _root = std::move(root);
    _rootSet = true;
    // Cached entries were resolved against the old root. Clearing them also ends any reference
    // handed out by ResolveFile().
    _entries.clear();
}

std::filesystem::path TextureLibrary::root() const {
    if (_rootSet) return _root;
    if (const ContentLibrary* content = ContentLibrary::Of(_runtime)) return content->root();
    return {};
}

TextureLibrary::Entry& TextureLibrary::Find(const std::string& contentPath) {
    auto found = _entries.find(contentPath);
    if (found != _entries.end()) return found->second;
    // The entry is stored before anything can fail, so a bad path is logged once and not retried
    // until it is forgotten or the root changes. Map growth does not move elements, so the
    // returned reference survives later insertions.
    Entry& entry = _entries[contentPath];
    std::string reason;
    std::string file = ContentLibrary::ResolveFile(root(), contentPath, &reason).string();
    if (file.empty()) {
        entry.failed = true;
        Log::Error("picture '" + contentPath + "' is refused: " + reason);
        return entry;
    }
    std::string error;
    std::optional<PixelSize> size = ReadImageFileSize(file, error);
    if (!size) {
        entry.failed = true;
        Log::Error("picture '" + contentPath + "' (" + file + ") cannot be used: " + error);
        return entry;
    }
    entry.file = std::move(file);
    entry.native = *size;
    entry.svg = EndsWithSvg(contentPath);
    return entry;
}

std::string TextureLibrary::Forget(const std::string& contentPath) {
    auto found = _entries.find(contentPath);
    if (found == _entries.end())
        return {};
    // Copied out before the erase destroys it; a failed entry never had its file set and yields an
    // empty string.
    std::string file = found->second.file;
    _entries.erase(found);
    return file;
}

const std::string& TextureLibrary::ResolveFile(const std::string& contentPath) {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kNone;
    Entry& entry = Find(contentPath);
    return entry.failed ? kNone : entry.file;
}

PixelSize TextureLibrary::NativeSize(const std::string& contentPath) {
    Entry& entry = Find(contentPath);
    return entry.failed ? PixelSize{} : entry.native;
}

TextureHandle TextureLibrary::Texture(RenderBackend& backend, const std::string& contentPath, Vector2 drawnPixels) {
    Entry& entry = Find(contentPath);
    if (entry.failed) return {};
    if (!entry.svg) return backend.LoadTexture(entry.file);
    return backend.LoadTexture(entry.file, RasterSizeFor(entry.native, drawnPixels));
}

// The larger axis ratio decides, so neither side is rasterised too small. Native 100x50 drawn at
// 150x60 gives k = 1.5; 4 * log2(k) is about 2.34, rounded up to 3, so the step is 2^0.75, about
// 1.68, and the result 168x84. The small subtraction stops rounding noise from pushing an exact
// step up to the next.
PixelSize TextureLibrary::RasterSizeFor(PixelSize native, Vector2 drawnPixels) {
    if (native.IsEmpty()) return native;
    float k = std::max(drawnPixels.x / native.width, drawnPixels.y / native.height);
    // Not drawn at a usable size: the native size, under the same cap as every other size.
    float step = k > 0 && std::isfinite(k) ? std::exp2(std::ceil(4 * std::log2(k) - 1e-4f) / 4) : 1.0f;
    float width = static_cast<float>(native.width) * step, height = static_cast<float>(native.height) * step;
    float largest = std::max(width, height);
    // Both sides shrink by one factor to keep the proportions: 8000x2000 becomes 4096x1024.
    if (largest > kMaxRasterSide) {
        width *= kMaxRasterSide / largest;
        height *= kMaxRasterSide / largest;
    }
    // A very thin picture could round to zero on one side, hence the minimum of 1.
    return {std::max(1, static_cast<int>(std::lround(width))), std::max(1, static_cast<int>(std::lround(height)))};
}

}  // namespace tarn
