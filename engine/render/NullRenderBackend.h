#pragma once

#include "engine/render/RenderBackend.h"

namespace tarn {

// Draws nothing; counts commands (see FrameStats) for tests, benchmarks and headless runs.
// Texture files must exist; a PNG's size comes from its header, anything else reports
// kFallbackSize (an SVG its raster size, when one is asked for). Text is measured with a fixed
// advance per character so layouts are repeatable.
class NullRenderBackend : public RenderBackend {
public:
    static constexpr PixelSize kFallbackSize{64, 64};
    static constexpr float kAdvancePerEm = 0.5f;
    static constexpr float kLineHeightPerEm = 1.25f;

protected:
    void OnBeginFrame(int, int, Color) override {}
    void OnEndFrame() override {}
    void SubmitTriangles(TextureHandle, std::span<const Vertex>, std::span<const int>) override {}
    void SubmitRect(const Rect&, Color) override {}
    void SubmitTextLine(std::string_view, const TextStyle&, Vector2) override {}
    float MeasureLine(std::string_view line, const TextStyle& style) override;
    float LineHeight(const TextStyle& style) override { return style.fontSize * kLineHeightPerEm; }
    void ApplyClip(const Rect&) override {}
    bool LoadTextureFile(const std::string& path, PixelSize rasterSize, int id, PixelSize& size,
                         std::string& error) override;
    bool LoadTextureImage(const Image&, int, std::string&) override { return true; }
    void UnloadTexture(int) override {}
};

}  // namespace tarn
