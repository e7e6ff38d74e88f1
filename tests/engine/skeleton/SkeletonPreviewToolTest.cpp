/*
 * Runs the skeleton preview tool as a separate process and judges it from outside, by its exit
 * code, its printed text and the image files it leaves. Each test owns a temporary folder that
 * holds both the tool's log and its output directory. RunPreview starts the tool, waits for it and
 * returns the result, which the tests then compare with expected messages or decoded pictures.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

// POSIX leaves this declaration to the program. It is passed on so that the tool runs with the
// test's own environment.
extern char** environ;

using tarn::Image;
using tarn::testing::TempFolder;

namespace {

const std::string kCharacterFile = std::string(TARN_SOURCE_DIR) + "/content/art/character/character.skeleton.json";

struct ToolRun {
    // Stays -1 when the tool could not start or was ended by a signal. A normal exit reports 0 to
    // 255, so -1 can't match an expected code.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Takes the arguments by value because posix_spawn wants pointers to mutable characters, and these
// copies stay alive until the call is done.
ToolRun RunPreview(const TempFolder& folder, std::vector<std::string> args) {
    const std::string tool = std::string(TARN_TOOLS_DIR) + "/tool_skeleton_preview";
    const std::string log = (folder / "tool.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating matters when one folder serves several runs: a message left by an earlier run
    // can't satisfy a later check.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so stderr is duplicated after stdout already
    // points at the log, and both streams end up there.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    // The argument array must end with a null pointer, which is how the new process finds its end.
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolRun run;
    int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << tool;
        return run;
    }
    int status = 0;
    // Blocks until the tool has ended, so the log is complete when it is read.
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = tarn::testing::ReadFileBytes(log);
    return run;
}

}  // namespace

TEST(SkeletonPreviewToolTest, WritesEvenlySpacedFramesAndASheetOfThem) {
    TempFolder folder;
    const std::string out = (folder / "frames").string();
    ToolRun run = RunPreview(folder, {kCharacterFile, "walk", "skin_b", out, "--frames", "4", "--size", "135x240",
                                  "--sheet"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A 0.8 s walk in four frames.
    EXPECT_NE(run.output.find("walk-skin_b-003.png  0.600 s"), std::string::npos) << run.output;
    std::vector<Image> frames;
    // Four frames over 0.8 s are 0.2 s apart, at 0, 0.2, 0.4 and 0.6 s; the end of the walk itself
    // is not sampled.
    for (int i = 0; i < 4; ++i) {
        std::optional<Image> frame = Image::Load(out + "/walk-skin_b-00" + std::to_string(i) + ".png");
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(frame->Size(), (tarn::PixelSize{135, 240}));
        frames.push_back(*frame);
    }
    std::optional<Image> sheet = Image::Load(out + "/walk-skin_b-sheet.png");
    ASSERT_TRUE(sheet);
    // The sheet sets the frames side by side: 4 x 135 = 540 wide and one frame high.
    EXPECT_EQ(sheet->Size(), (tarn::PixelSize{540, 240}));
    // Frame 2 starts at x = 270 on the sheet, so sheet pixel (330, 120) must equal that frame's
    // own pixel (60, 120).
    EXPECT_EQ(sheet->At(135 * 2 + 60, 120), frames[2].At(60, 120));
    // The legs swap between the first frame and the third.
    EXPECT_FALSE(tarn::test::CompareImages(frames[0], frames[2]).passed);
}

TEST(SkeletonPreviewToolTest, BadArgumentsSayWhatIsWrong) {
    TempFolder folder;
    const std::string out = (folder / "frames").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // Exit code 2 marks a malformed command line, such as no arguments or a zero frame count. Code
    // 1 marks well-formed arguments that name a file, animation or skin that can't be found.
    const std::vector<Case> cases = {
        {{}, 2, "usage: tool_skeleton_preview FILE ANIMATION SKIN OUTDIR"},
        {{kCharacterFile, "jump", "skin_a", out}, 1, "has no animation 'jump'; it has: idle, walk, talk,"},
        {{kCharacterFile, "walk", "skin_c", out}, 1, "has no skin 'skin_c'; it has: default, skin_a, skin_b"},
        {{(folder / "missing.json").string(), "walk", "skin_a", out}, 1, "missing.json:/: cannot read the file"},
        {{kCharacterFile, "walk", "skin_a", out, "--frames", "0"}, 2, "--frames wants a count from 1 to 1000"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunPreview(folder, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // Checked after all the cases, so none of the failed runs may have created the output folder.
    EXPECT_FALSE(std::filesystem::exists(out));
}
