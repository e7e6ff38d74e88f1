// Renders frames of a skeleton animation to PNG files, to look at rigs and motion without the
// game. Run with no arguments for the usage.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDataLoader.h"
#include "engine/skeleton/SkeletonDrawer.h"

using namespace tarn;

namespace {

// The defaults quoted here repeat the initial values in Options, so change both together.
constexpr const char* kUsage =
    "usage: tool_skeleton_preview FILE ANIMATION SKIN OUTDIR [options]\n"
    "  FILE        a skeleton file (.json)\n"
    "  ANIMATION   an animation of the file, or - for the setup pose\n"
    "  SKIN        a skin of the file (default for the default skin alone)\n"
    "  OUTDIR      where ANIMATION-SKIN-NNN.png are written (created if missing)\n"
    "options:\n"
    "  --frames N          frames spread evenly over one loop, the first at 0 s (default 8)\n"
    "  --size WxH          frame size in pixels (default 540x960)\n"
    "  --scale S           pixels per skeleton unit (default: fit the whole motion into the frame)\n"
    "  --background COLOR  rrggbb or rrggbbaa, or none for transparent (default e8eef4)\n"
    "  --sheet             also write every frame side by side into ANIMATION-SKIN-sheet.png\n";

// Settings for one run, holding the defaults until ParseArguments overwrites them. An empty scale
// means that main fits the motion into the frame.
struct Options {
    std::string file, animation, skin, outDir;
    int frames = 8;
    int width = 540, height = 960;
    std::optional<float> scale;
    Color background{0xe8 / 255.0f, 0xee / 255.0f, 0xf4 / 255.0f, 1};
    bool sheet = false;
};

// Accepts the text only if the number uses all of it: "12" passes, while "12px", " 12" and an
// empty string fail. A rejected "12px" has still stored 12 in value, so callers must give up on
// false.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Reads two hex digits per channel, with an optional leading #. Six digits leave alpha at 1;
// "ff800040" gives 1, 128 / 255, 0 and 64 / 255. The output is assigned only after every pair has
// parsed.
bool ParseColor(const std::string& text, Color& color) {
    if (text == "none") {
        color = Color::Clear();
        return true;
    }
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 && hex.size() != 8) return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        auto [stop, error] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, value, 16);
        // from_chars reads "1g" as 1 without an error, so the stop position has to be checked too.
        if (error != std::errc() || stop != hex.data() + i * 2 + 2) return false;
        channels[i] = value / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Empty on a usage fault, which has been reported.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // see it again. Whatever follows is taken, even a word starting with two dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--sheet") {
            options.sheet = true;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            if (!ParseNumber(text, options.frames) || options.frames < 1 || options.frames > 1000) {
                std::fprintf(stderr, "--frames wants a count from 1 to 1000, not '%s'\n", text.c_str());
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            std::size_t x = text.find('x');
            if (x == std::string::npos || !ParseNumber(text.substr(0, x), options.width) ||
                !ParseNumber(text.substr(x + 1), options.height) || options.width < 1 || options.height < 1 ||
                options.width > 8192 || options.height > 8192) {
                std::fprintf(stderr, "--size wants WIDTHxHEIGHT in pixels (at most 8192), not '%s'\n", text.c_str());
                return std::nullopt;
            }
        } else if (arg == "--scale") {
            if (!value(text)) return std::nullopt;
            float scale = 0;
            // from_chars also accepts "nan" and "inf". The negated comparison rejects NaN along
            // with zero and negative numbers, and isfinite rejects infinity.
            if (!ParseNumber(text, scale) || !(scale > 0) || !std::isfinite(scale)) {
                std::fprintf(stderr, "--scale wants a number above 0, not '%s'\n", text.c_str());
                return std::nullopt;
            }
            options.scale = scale;
        } else if (arg == "--background") {
            if (!value(text)) return std::nullopt;
            if (!ParseColor(text, options.background)) {
                std::fprintf(stderr, "--background wants rrggbb, rrggbbaa or none, not '%s'\n", text.c_str());
                return std::nullopt;
            }
        } else if (arg.size() > 1 && arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return std::nullopt;
        } else {
            // A lone "-" lands here as well, since only a leading "--" marks an option; as
            // ANIMATION it selects the setup pose.
            positional.push_back(arg);
        }
    }
    if (positional.size() != 4) {
        std::fprintf(stderr, "%s", kUsage);
        return std::nullopt;
    }
    options.file = positional[0];
    options.animation = positional[1];
    options.skin = positional[2];
    options.outDir = positional[3];
    return options;
}

// Smallest box around the points added so far. It starts inside out, so the first Add sets all
// four edges, and left > right holds only while nothing has been added. The upper edges start from
// lowest() because min() of a float is a tiny positive number.
struct Bounds {
    float left = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest(), top = std::numeric_limits<float>::lowest();
    bool IsEmpty() const { return left > right; }
    void Add(Vector2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
};

// Puts the skeleton into the pose at the given time, independent of earlier calls: it resets to
// the setup pose and plays a new AnimationState from 0 in a single step. Measuring and drawing
// therefore see the same pose for the same time. A null animation leaves the setup pose. World
// transforms are updated last, after the animation has been applied.
void Pose(Skeleton& skeleton, const Animation* animation, float time) {
    skeleton.SetToSetupPose();
    if (animation) {
        AnimationState state(skeleton.SharedData());
        state.SetAnimation(0, animation->Name(), true);
        state.Update(time);
        state.Apply(skeleton);
    }
    skeleton.UpdateWorldTransform();
}

// Copies pixels unblended, with the frame's upper left corner at (left, top). The caller provides
// a sheet with room for the whole frame.
void CopyInto(Image& sheet, const Image& frame, int left, int top) {
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) sheet.Set(left + x, top + y, frame.At(x, y));
}

}  // namespace

// Poses every frame twice: once to measure the motion and fix the view, once to draw and save.
// Returns 2 for bad arguments and 1 for a failure in loading, drawing or saving.
int main(int argc, char** argv) {
    std::optional<Options> parsed = ParseArguments(argc, argv);
    if (!parsed) return 2;
    const Options& options = *parsed;

    ContentErrors errors;
    std::shared_ptr<const SkeletonData> data = SkeletonDataLoader::LoadFile(options.file, errors);
    if (!data) {
        for (const ContentError& error : errors) std::fprintf(stderr, "%s\n", error.ToString().c_str());
        // Covers a load that failed without listing an error, so the user still sees a reason.
        if (errors.empty()) std::fprintf(stderr, "%s: cannot be read\n", options.file.c_str());
        return 1;
    }
    const Animation* animation = nullptr;
    if (options.animation != "-") {
        animation = data->FindAnimation(options.animation);
        if (!animation) {
            std::string names;
            for (const Animation& a : data->Animations()) names += (names.empty() ? "" : ", ") + a.Name();
            std::fprintf(stderr, "%s has no animation '%s'; it has: %s\n", options.file.c_str(),
                         options.animation.c_str(), names.empty() ? "none" : names.c_str());
            return 1;
        }
    }
    Skeleton skeleton(data);
    if (!skeleton.SetSkin(options.skin)) {
        std::string names;
        for (const Skin& s : data->Skins()) names += (names.empty() ? "" : ", ") + s.Name();
        std::fprintf(stderr, "%s has no skin '%s'; it has: %s\n", options.file.c_str(), options.skin.c_str(),
                     names.c_str());
        return 1;
    }
    skeleton.SetSlotsToSetupPose();

    // The setup pose does not move, so it gets one frame whatever --frames says.
    int frameCount = animation ? options.frames : 1;
    float duration = animation ? animation->Duration() : 0;
    std::vector<float> times;
    // The end of the loop is left out because it would show the first pose again: 8 frames over 2
    // s fall at 0, 0.25 and so on up to 1.75 s.
    for (int i = 0; i < frameCount; ++i) times.push_back(duration * static_cast<float>(i) / frameCount);

    // One view for every frame, so motion shows against a still camera.
    Bounds bounds;
    std::vector<SkeletonQuad> quads;
    for (float time : times) {
        Pose(skeleton, animation, time);
        skeleton.ComputeQuads(quads);
        for (const SkeletonQuad& quad : quads)
            for (Vector2 p : quad.positions) bounds.Add(p);
    }
    // Without any quad the edges would still hold their extreme start values and spoil the centre
    // computed below.
    if (bounds.IsEmpty()) bounds.Add({0, 0});
    // At least one unit each way, so a flat or single-point box does not cause a division by zero.
    float extentX = std::max(1.0f, bounds.right - bounds.left), extentY = std::max(1.0f, bounds.top - bounds.bottom);
    SkeletonView view;
    // The smaller ratio fits both axes and leaves a margin of at least 5% on each side. For a 300
    // x 600 box in a 540 x 960 frame, 486 / 300 = 1.62 and 864 / 600 = 1.44, so 1.44 is used.
    view.scale = options.scale.value_or(std::min(options.width * 0.9f / extentX, options.height * 0.9f / extentY));
    // Puts the box's centre in the middle of the frame, also with a given --scale. The y term is
    // added because skeleton y grows upwards and image y downwards. At scale 1.44, a box from x
    // -100 to 200 and y 0 to 600 gives 270 - 72 = 198 and 480 + 432 = 912.
    view.position = {options.width * 0.5f - (bounds.left + bounds.right) * 0.5f * view.scale,
                     options.height * 0.5f + (bounds.bottom + bounds.top) * 0.5f * view.scale};

    std::unique_ptr<SdlRenderBackend> backend = SdlRenderBackend::CreateOffscreen(options.width, options.height);
    if (!backend) return 1;
    SkeletonDrawer drawer(*backend);
    drawer.SetRasterScale(view.scale);

    std::error_code ec;
    // Done only after the file, animation and skin have been accepted, so a mistyped name leaves
    // no new folder behind. An existing folder is not an error.
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", options.outDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string stem = (animation ? options.animation : std::string("setup")) + "-" + options.skin;
    // Rows are rounded up: 20 frames make 8 columns and (20 + 7) / 8 = 3 rows. frameCount is at
    // least 1, so columns is never zero.
    int columns = std::min(frameCount, 8), rows = (frameCount + columns - 1) / columns;
    Image sheet;
    // Filled with the background, which stays visible in cells the last row does not use.
    if (options.sheet) sheet = Image(columns * options.width, rows * options.height, ToRgba8(options.background));

    for (int i = 0; i < frameCount; ++i) {
        // The measuring pass left the skeleton at the last time, so each frame is posed again.
        Pose(skeleton, animation, times[i]);
        backend->BeginFrame(options.width, options.height, options.background);
        drawer.Draw(skeleton, view);
        backend->EndFrame();
        std::optional<Image> frame = backend->ReadFrame();
        if (!frame) return 1;
        char number[16];
        // Padding to three digits keeps the files in order when sorted by name; the limit of 1000
        // frames makes 999 the highest number.
        std::snprintf(number, sizeof number, "-%03d.png", i);
        std::string path = (std::filesystem::path(options.outDir) / (stem + number)).string();
        std::string error;
        if (!frame->SavePng(path, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%s  %.3f s\n", path.c_str(), times[i]);
        // Cells fill row by row: with 8 columns of 540 x 960, frame 10 goes to column 2, row 1, at
        // (1080, 960).
        if (options.sheet) CopyInto(sheet, *frame, (i % columns) * options.width, (i / columns) * options.height);
    }
    if (options.sheet) {
        std::string path = (std::filesystem::path(options.outDir) / (stem + "-sheet.png")).string();
        std::string error;
        if (!sheet.SavePng(path, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    // A texture that failed to load does not stop the drawing, so the log is searched at the end;
    // the images are written, but the exit code reports the failure.
    return Log::Contains("cannot load texture") ? 1 : 0;
}
