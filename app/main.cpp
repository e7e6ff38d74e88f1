#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "GameInfo.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"

int main(int argc, char** argv) {
    CLI::App app{std::string(tarn_game::kGameTitle) + ": a portrait puzzle game"};
    bool headless = false;
    double seconds = 3.0;
    long frames = 0;
    std::string contentDir = TARN_SOURCE_DIR "/content";
    std::uint32_t seed = 1;
    app.add_flag("--headless", headless, "Run without a window at a fixed step of 1/60 s");
    app.add_option("--seconds", seconds, "Quit after this many seconds of game time");
    app.add_option("--frames", frames, "Quit after this many frames");
    app.add_option("--content", contentDir, "Folder of the game's content");
    app.add_option("--seed", seed, "Seed of every random choice");
    std::string checkContent;
    app.add_option("--check-content", checkContent, "Check every content file under DIR, print each fault, exit 1 on any");
    CLI11_PARSE(app, argc, argv);

    if (!checkContent.empty()) {
        tarn::Log::SetStderrEnabled(false);
        tarn::Runtime checker;
        tarn::ContentLibrary library(checker, checkContent);
        tarn::ContentErrors errors = library.CheckAll();
        for (const auto& error : errors) std::printf("%s\n", error.ToString().c_str());
        return errors.empty() ? 0 : 1;
    }

    tarn::Runtime runtime(seed);
    runtime.RegisterScene("empty", [](tarn::Scene&, std::string&) { return true; });
    runtime.LoadScene("empty");
    const double step = 1.0 / 60.0;
    long limit = frames > 0 ? frames : static_cast<long>(seconds / step + 0.5);
    for (long frame = 0; frame < limit; ++frame) runtime.Step(step);
    std::printf("%s: stepped an empty scene for %ld frames (%.2f s of game time); content in %s\n",
                tarn_game::kGameTitle, runtime.time().frameCount, runtime.time().time, contentDir.c_str());
    return 0;
}
