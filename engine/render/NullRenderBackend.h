#pragma once

#include "engine/render/RenderBackend.h"

namespace tarn {

// Draws nothing; counts commands (see FrameStats) for tests, benchmarks and headless runs.
// Texture files must exist; a PNG's size comes from its header, anything else reports
// kFallbackSize (an SVG its raster size, when one is asked for). Text is measured through
// FontMetrics, in the font a window draws it with, so a run that draws nothing lays text out as
// a window at the same size would.
class NullRenderBackend : public RenderBackend {
public:
    static constexpr PixelSize kFallbackSize{64, 64};

protected:
    void OnBeginFrame(int, int, Color) override {}
    void OnEndFrame() override {}
    void SubmitTriangles(TextureHandle, std::span<const Vertex>, std::span<const int>) override {}
    void SubmitRect(const Rect&, Color) override {}
    void SubmitTextLine(std::string_view, const TextStyle&, Vector2) override {}
    float MeasureLine(std::string_view line, const TextStyle& style) override;
    float LineHeight(const TextStyle& style) override;
    void ApplyClip(const Rect&) override {}
    bool LoadTextureFile(const std::string& path, PixelSize rasterSize, int id, PixelSize& size,
                         std::string& error) override;
    bool LoadTextureImage(const Image&, int, std::string&) override { return true; }
    void UnloadTexture(int) override {}
};

}  // namespace tarn
