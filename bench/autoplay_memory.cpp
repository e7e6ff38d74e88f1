#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The process's peak resident memory so far, from the kernel's account of it.
double PeakMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// The peak resident memory of the whole game played headless by autoplay through every level, on
// the shipped content (the process is measured by the kernel: ru_maxrss of the finished child),
// and the peak so far as each level's last frame is captured (read while the game waits on its
// next line of output), so the growth from level to level shows.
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
    std::vector<double> levelPeaks;
    for (auto _ : state) {
        std::filesystem::remove(folder / "prefs.sqlite");
        int output[2];
        if (pipe(output) != 0) {
            state.SkipWithError("cannot make a pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        if (spawned != 0) {
            close(output[0]);
            state.SkipWithError("cannot start tarn-game");
            break;
        }
        levelPeaks.clear();
        FILE* lines = fdopen(output[0], "r");
        char line[512];
        while (std::fgets(line, sizeof line, lines)) {
            if (std::string(line).rfind("capture level_", 0) == 0) levelPeaks.push_back(PeakMiB(pid));
        }
        std::fclose(lines);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["exit_code"] = exitCode;
    for (std::size_t i = 0; i < levelPeaks.size(); ++i) {
        state.counters["peak_MiB_level_" + std::to_string(i + 1)] = levelPeaks[i];
    }
    // How much the peak still grows after the third level: a cache that keeps its budget stays flat.
    if (levelPeaks.size() >= 3 && levelPeaks[2] > 0) state.counters["growth_after_level_3"] = peakMiB / levelPeaks[2] - 1;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_AutoplayPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
