/*
 * Times whole frames of sprites and labels sent through the RenderBackend interface, on an
 * offscreen software renderer and on the null backend. Each benchmark makes its own backend and
 * hands it to Run, which loads the sprite before timing starts, reads the two arguments and calls
 * DrawFrame once per iteration with a rising frame number. That number drives the turning of the
 * sprites and the changing labels.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlRenderBackend.h"

using namespace tarn;

namespace {

constexpr int kWidth = 1080, kHeight = 2400;
constexpr int kQuads = 200, kTexts = 50;

// The static is filled on the first call, so the PNG is written once per process and later runs
// reuse it. The process id in the name keeps concurrent runs apart.
std::string SpritePath() {
    static const std::string path = [] {
        std::string file = (std::filesystem::temp_directory_path() /
                            ("tarn-bench-sprite-" + std::to_string(::getpid()) + ".png"))
                               .string();
        Image sprite(128, 128);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                // A disc of radius 60 around (64, 64) with transparent corners. Inside it x and y
                // run from 5 to 123, so doubling them gives at most 246 and fits a byte.
                bool inside = (x - 64) * (x - 64) + (y - 64) * (y - 64) < 60 * 60;
                sprite.Set(x, y, inside ? Rgba8{static_cast<std::uint8_t>(x * 2), 120, static_cast<std::uint8_t>(y * 2), 255}
                                        : Rgba8{0, 0, 0, 0});
            }
        }
        sprite.SavePng(file);
        return file;
    }();
    return path;
}

// One frame of a busy screen: a grid of sprites (every other one turned when asked) and labels.
void DrawFrame(RenderBackend& backend, TextureHandle sprite, bool rotated, int frame, bool changingText) {
    backend.BeginFrame(kWidth, kHeight, {0.1f, 0.12f, 0.2f, 1});
    for (int i = 0; i < kQuads; ++i) {
        // Ten to a row: quad 199 is column 9, row 19, centred at (1014, 2302), so unturned it
        // still fits the 1080 x 2400 frame.
        Vector2 center{60.0f + (i % 10) * 106, 60.0f + (i / 10) * 118};
        float half = 50;
        float angle = rotated && (i % 2) ? (frame + i) * 0.05f : 0;
        float c = std::cos(angle), s = std::sin(angle);
        Quad quad;
        const Vector2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int k = 0; k < 4; ++k) {
            quad[k] = center + Vector2{corners[k].x * c - corners[k].y * s, corners[k].x * s + corners[k].y * c};
        }
        backend.DrawQuad(quad, sprite, {0, 0, 1, 1}, Color::White());
    }
    TextStyle style;
    style.fontSize = 36;
    style.color = Color::White();
    style.horizontal = HorizontalAlign::Center;
    style.vertical = VerticalAlign::Middle;
    for (int i = 0; i < kTexts; ++i) {
        // Frame 2, label 3 reads "Score 103": the numbers keep rising, so a string drawn in one
        // frame is not drawn again in the next. The "Level" labels repeat every frame.
        std::string text = changingText ? "Score " + std::to_string(frame * kTexts + i) : "Level " + std::to_string(i);
        // Five columns of 216 fill the width, and ten rows of 48 run from 1900 to 2380, over the
        // lowest sprites.
        backend.DrawText(text, style, {static_cast<float>((i % 5) * 216), 1900.0f + (i / 5) * 48, 216, 48});
    }
    backend.EndFrame();
}

void Run(benchmark::State& state, RenderBackend& backend) {
    Log::SetStderrEnabled(false);
    TextureHandle sprite = backend.LoadTexture(SpritePath());
    bool rotated = state.range(0) != 0;
    bool changingText = state.range(1) != 0;
    int frame = 0;
    for (auto _ : state) DrawFrame(backend, sprite, rotated, frame++, changingText);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SoftwareOffscreen(benchmark::State& state) {
    std::unique_ptr<SdlRenderBackend> backend = SdlRenderBackend::CreateOffscreen(kWidth, kHeight);
    if (!backend) {
        state.SkipWithError("no software renderer");
        return;
    }
    Run(state, *backend);
}

void BM_Null(benchmark::State& state) {
    NullRenderBackend backend;
    Run(state, backend);
}

}  // namespace

// Arguments: sprites turned (0/1), labels changing every frame (0/1).
BENCHMARK(BM_SoftwareOffscreen)->ArgNames({"rotated", "newText"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Null)->ArgNames({"rotated", "newText"})->Args({0, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);
