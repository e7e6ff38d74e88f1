// Posing 100 animated skeletons of 30 bones per frame (AnimationState update and apply, then
// world transforms), against the same number of plain 2D affine concatenations as the limit.
// Prints the ratios after the run; on a busy machine run with --benchmark_repetitions=5 so they
// come from medians.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDataLoader.h"

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 30;
constexpr float kFrame = 1.0f / 60.0f;

// A binary tree of bones; each animation keys rotation (bezier), translation (linear) and scale
// (stepped) of every bone with five keys over two seconds.
std::shared_ptr<const tarn::SkeletonData> MakeData() {
    using Json = nlohmann::ordered_json;
    Json document;
    for (int i = 0; i < kBones; ++i) {
        Json bone = {{"name", "b" + std::to_string(i)}, {"x", 10}, {"rotation", 5 * i}, {"length", 10}};
        // Bones 1 and 2 hang from bone 0, and bone 29 from bone 14. A parent is thus listed ahead
        // of its children, and bone 0 is the root.
        if (i > 0)
            bone["parent"] = "b" + std::to_string((i - 1) / 2);
        document["bones"].push_back(bone);
    }
    for (const char* name : {"walk", "run"}) {
        Json animation = {{"name", name}};
        // The two animations differ only in how far they rotate; their translation and scale keys
        // are the same.
        float amplitude = std::string(name) == "walk" ? 20.0f : 45.0f;
        for (int i = 0; i < kBones; ++i) {
            Json rotate, translate, scale;
            for (int k = 0; k < 5; ++k) {
                // Keys fall at 0, 0.5, 1, 1.5 and 2 seconds. Adding i shifts the wave from bone to
                // bone, so the bones do not share one set of values.
                float time = 0.5f * k, wave = std::sin(k * 1.3f + i);
                rotate.push_back(
                    {{"time", time}, {"value", amplitude * wave}, {"curve", {0.25, 0, 0.75, 1}}});
                translate.push_back({{"time", time}, {"value", {wave, -wave}}});
                // The wave stays within -1 and 1, which keeps the x scale between 0.9 and 1.1.
                scale.push_back({{"time", time}, {"value", {1 + 0.1f * wave, 1}}, {"curve", "stepped"}});
            }
            animation["bones"]["b" + std::to_string(i)] = {
                {"rotate", rotate}, {"translate", translate}, {"scale", scale}};
        }
        document["animations"].push_back(animation);
    }
    tarn::ContentErrors errors;
    auto data = tarn::SkeletonDataLoader::LoadText(document.dump(), "bench.json", ".", errors);
    // Loader errors go to stderr, apart from the results on stdout.
    for (const auto& error : errors)
        std::fprintf(stderr, "%s\n", error.ToString().c_str());
    return data;
}

// Two parallel vectors: states[i] animates skeletons[i], and all of them share one SkeletonData.
struct Crowd {
    std::vector<std::unique_ptr<tarn::Skeleton>> skeletons;
    std::vector<std::unique_ptr<tarn::AnimationState>> states;

    explicit Crowd(const std::shared_ptr<const tarn::SkeletonData>& data) {
        for (int i = 0; i < kSkeletons; ++i) {
            skeletons.push_back(std::make_unique<tarn::Skeleton>(data));
            states.push_back(std::make_unique<tarn::AnimationState>(data));
            // Staggers the start times, up to 1.287 s for skeleton 99, so the crowd is spread over
            // the two-second loop and does not cross the same keys in the same frame.
            states.back()->SetAnimation(0, "walk", true)->SetTrackTime(0.013f * i);
        }
    }

    void Frame() {
        for (int i = 0; i < kSkeletons; ++i) {
            // The order matters: Update moves the clock, Apply writes the pose for that time into
            // the skeleton, and the world transforms are computed from that pose. Computing them
            // before Apply would leave them a frame behind.
            states[i]->Update(kFrame);
            states[i]->Apply(*skeletons[i]);
            skeletons[i]->UpdateWorldTransform();
        }
    }
};

void BM_SkeletonPose(benchmark::State& state) {
    Crowd crowd(MakeData());
    for (auto _ : state) {
        crowd.Frame();
        benchmark::ClobberMemory();
    }
    // Items are bones, 3,000 per iteration here and in the affine loop, so the rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kSkeletons * kBones);
}
BENCHMARK(BM_SkeletonPose);

// The same with every skeleton always halfway through a crossfade between two animations.
void BM_SkeletonPoseMixing(benchmark::State& state) {
    Crowd crowd(MakeData());
    int frame = 0;
    for (auto _ : state) {
        // The test sees frame before the increment and the name is chosen after it: frame 0 leaves
        // 1 and picks "run", frame 30 leaves 31 and picks "walk". The crowd starts on "walk", so
        // even the first switch has something to fade from. A fade of 0.4 s takes 24 of the 30
        // frames between switches.
        if (frame++ % 30 == 0) {
            for (auto& animation : crowd.states)
                animation->SetAnimation(0, frame % 60 == 1 ? "run" : "walk", true)->SetMixDuration(0.4f);
        }
        crowd.Frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSkeletons * kBones);
}
BENCHMARK(BM_SkeletonPoseMixing);

// A 2D transform: a, b, c, d are the matrix by rows, and x, y the offset.
struct Affine {
    float a, b, c, d, x, y;
};

// The floor: world = parent x local for every bone, with the local matrices already built.
void BM_AffineConcatenationLimit(benchmark::State& state) {
    // One flat array for the whole crowd: bone 3 of skeleton 2 is at 2 * 30 + 3 = 63.
    std::vector<Affine> locals(kSkeletons * kBones), worlds(kSkeletons * kBones);
    for (size_t i = 0; i < locals.size(); ++i) {
        float r = 0.01f * static_cast<float>(i);
        locals[i] = {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 10, 0};
    }
    for (auto _ : state) {
        for (int s = 0; s < kSkeletons; ++s) {
            Affine* world = &worlds[s * kBones];
            const Affine* local = &locals[s * kBones];
            world[0] = local[0];
            // Same tree as in MakeData. Going upwards means the parent's world transform is ready
            // when a child reads it; bone 29 needs bone 14.
            for (int i = 1; i < kBones; ++i) {
                const Affine& p = world[(i - 1) / 2];
                const Affine& l = local[i];
                // The first four values are the product of the two matrices. The last two turn the
                // local offset by the parent's matrix and add the parent's position.
                world[i] = {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d,       p.c * l.a + p.d * l.c,
                            p.c * l.b + p.d * l.d, p.a * l.x + p.b * l.y + p.x, p.c * l.x + p.d * l.y + p.y};
            }
        }
        // Lets the array's address escape, so that the clobber below forces the stores to be kept.
        benchmark::DoNotOptimize(worlds.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSkeletons * kBones);
}
BENCHMARK(BM_AffineConcatenationLimit);

// Prints the usual console table and, on the side, remembers the time per iteration of each
// benchmark under its function name for PrintRatios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median of repetitions when there are some, else the single run.
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // With repetitions the individual runs fail both tests and only the median is kept.
            // The accumulated time is in seconds: 0.5 s over 1,000 iterations is stored as 500,000
            // ns.
            if ((median || single) && run.iterations > 0)
                _nanoseconds[run.run_name.function_name] = run.real_accumulated_time * 1e9 / run.iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        auto limit = _nanoseconds.find("BM_AffineConcatenationLimit");
        // A filter on the command line can leave the limit out; without it there is nothing to
        // divide by, so no ratios are printed.
        if (limit == _nanoseconds.end() || limit->second <= 0)
            return;
        for (const auto& [name, nanoseconds] : _nanoseconds)
            if (name != limit->first)
                std::printf("%s: %.0f ns per frame, %.1fx the affine limit (%.0f ns)\n", name.c_str(),
                            nanoseconds, nanoseconds / limit->second, limit->second);
    }

private:
    std::map<std::string, double> _nanoseconds;
};

}  // namespace

// Written out instead of using BENCHMARK_MAIN, because the reporter has to be passed in and asked
// for its ratios once all runs are done.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
