#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The peak resident memory of the whole game played headless by autoplay through every level, on
// the shipped content (the process is measured by the kernel: ru_maxrss of the finished child).
void BM_AutoplayPeakMemory(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarn-bench-memory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> args = {TARN_GAME_BINARY, "--headless", "--autoplay", "--seed", "1", "--wrong-rate", "0.3",
                                     "--content", TARN_SOURCE_DIR "/content", "--prefs", (folder / "prefs.sqlite").string(),
                                     "--trace", (folder / "trace.jsonl").string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    double peakMiB = 0;
    int exitCode = -1;
    for (auto _ : state) {
        std::filesystem::remove(folder / "prefs.sqlite");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start tarn-game");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["exit_code"] = exitCode;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_AutoplayPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
