/*
 * Starts the game binary as a child process, waits for it to end and hands back its exit code and
 * what it printed. The child writes both streams to files in the caller's folder, and they are
 * read after it has ended, so a long output cannot stall on a full pipe. Arguments and environment
 * are built as strings first, then passed as arrays of pointers into them.
 */
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace tarn::testing {

struct GameRun {
    // Stays -1 when the game could not be started or was ended by a signal.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built game with `args`; its home and data folders are inside `folder`, so that no run
// can touch the user's own preferences. `unset` names environment variables the game must not see;
// `set` adds NAME=VALUE entries.
inline GameRun RunGame(const TempFolder& folder, const std::vector<std::string>& args,
                       const std::vector<std::string>& unset = {}, const std::vector<std::string>& set = {}) {
    const std::filesystem::path outFile = folder / "stdout.txt", errFile = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argStrings = {TARN_GAME_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argStrings) argv.push_back(arg.data());
    // posix_spawn finds the end of argv by this null. The pointers aim into argStrings, which must
    // not change from here on.
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = {"HOME=" + (folder / "home").string(), "XDG_DATA_HOME=" + (folder / "data").string()};
    // Fresh values for these two are already in envStrings, so the inherited ones are left out.
    std::vector<std::string> hidden = {"HOME", "XDG_DATA_HOME"};
    hidden.insert(hidden.end(), unset.begin(), unset.end());
    for (const auto& entry : set) hidden.push_back(entry.substr(0, entry.find('=')));
    for (char** at = environ; *at; ++at) {
        std::string entry = *at;
        bool keep = true;
        // The '=' makes the whole name count: hiding DISPLAY drops "DISPLAY=:0" but keeps
        // "DISPLAY_SCALE=2".
        for (const auto& name : hidden) keep = keep && entry.rfind(name + "=", 0) != 0;
        if (keep) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), set.begin(), set.end());
    std::vector<char*> envp;
    for (auto& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);

    GameRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileBytes(outFile);
    run.err = ReadFileBytes(errFile);
    return run;
}

}  // namespace tarn::testing
