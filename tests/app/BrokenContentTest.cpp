/*
 * Breaks a fresh content copy in one way per case and runs the game binary on it twice: the
 * content check must print the expected line once and exit with 1, and a short headless run must
 * still end by itself. Each case function makes its fault and returns the whole expected line,
 * built from file, JSON pointer and message, because some lines hold temporary paths or values
 * read from the copy. A last test holds the shipped content to no output at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"
#include "tests/app/ContentCopy.h"
#include "tests/app/GameRun.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using tarn::testing::ContentCopy;
using tarn::testing::GameRun;
using tarn::testing::ReadFileBytes;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

namespace {

const std::string kIcon = "art/icons/icon_umbrella.svg";
const std::string kLevel = "Levels/Level_01.json";
// The first stage's right answer, whose button shows kIcon.
const std::string kRightAnswer = "/stages/0/answers/1";
// PATH is a placeholder that AddSpawner replaces with a template path before the text is parsed.
const std::string kSpawner = R"({"type": "TemplateSpawner", "fields": {"_template": {"template": "PATH"}}})";

// Faults inside the picture file are expected at the level's reference to it, not at the picture
// itself, so every case that damages kIcon shares this prefix.
std::string AtIcon(const std::string& message) {
    return kLevel + ":" + kRightAnswer + "/icon: picture '" + kIcon + "': " + message;
}

// Adds a spawner of `spawned` as the last component of a template's root; returns its pointer.
std::string AddSpawner(const ContentCopy& content, const std::string& file, const std::string& spawned) {
    // The pointer is built after the push, from the new size less one: a root that had 2
    // components gets /root/components/2/fields/_template.
    json document = content.Read(file);
    json& components = document["root"]["components"];
    std::string spawner = kSpawner;
    components.push_back(json::parse(spawner.replace(spawner.find("PATH"), 4, spawned)));
    content.Write(file, document);
    return "/root/components/" + std::to_string(components.size() - 1) + "/fields/_template";
}

// Reads four bytes from the highest down, so the bytes 10 02 00 00 (hex) give 0x210, which is 528.
// The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended. At least four
// bytes must follow `at`, as nothing here checks the length.
std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    // Breaks the copy and gives the line the checker must print for it.
    std::function<std::string(const ContentCopy&)> breakIt;
    // Whether a short run of the game meets the fault (and logs the same line).
    bool metWhilePlaying = true;
};

// One list serves the parameter range, the test names and the test body, so an index means the
// same case in all three. The case functions only run inside their test, on that test's own copy.
const std::vector<BrokenCase>& Cases() {
    static const std::vector<BrokenCase> cases = {
        {"MissingPicture",
         [](const ContentCopy& c) {
             c.Set(kLevel, kRightAnswer + "/icon", "art/icons/icon_nowhere.svg");
             return kLevel + ":" + kRightAnswer + "/icon: picture 'art/icons/icon_nowhere.svg': no such file";
         }},
        {"EmptyPicture",
         [](const ContentCopy& c) {
             WriteFileBytes(c.root() / kIcon, "");
             return AtIcon("the file is empty");
         }},
        {"TruncatedPicture",
         [](const ContentCopy& c) {
             std::string svg = ReadFileBytes(c.root() / kIcon);
             // Half of the file loses the closing tag, which is what the expected message is
             // about.
             WriteFileBytes(c.root() / kIcon, svg.substr(0, svg.size() / 2));
             return AtIcon("the SVG is cut short (it does not end with </svg>)");
         }},
        {"PictureThatIsNoPicture",
         [](const ContentCopy& c) {
             WriteFileBytes(c.root() / kIcon, "GIF89a, or any other bytes that are not a picture\n");
             return AtIcon("not a PNG or SVG picture");
         }},
        {"PictureOfAHugeDeclaredSize",
         [](const ContentCopy& c) {
             // The file itself is tiny; only its declared size is over the limit, so the refusal
             // has to come from the declared numbers.
             WriteFileBytes(
                 c.root() / kIcon,
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="200000" height="200000"><rect width="9" height="9"/></svg>)");
             return AtIcon("the picture declares 200000 x 200000 pixels; at most 4096 on a side");
         }},
        {"PicturePathThatLeavesTheFolder",
         [](const ContentCopy& c) {
             // One step up from art is the content root and the second leaves it. No such file is
             // put there, so the refusal must win over a message about a missing file.
             c.Set(kLevel, kRightAnswer + "/icon", "art/../../outside.svg");
             return kLevel + ":" + kRightAnswer +
                    "/icon: picture 'art/../../outside.svg': paths that leave the content folder are refused";
         }},
        {"AbsolutePicturePath",
         [](const ContentCopy& c) {
             // The path names a picture that exists inside the copy, which leaves its being
             // absolute as the only fault.
             c.Set(kLevel, kRightAnswer + "/icon", (c.root() / kIcon).string());
             return kLevel + ":" + kRightAnswer + "/icon: picture '" + (c.root() / kIcon).string() +
                    "': absolute paths are refused";
         }},
        {"PictureLinkedFromOutside",
         [](const ContentCopy& c) {
             // The picture is copied out before the original is removed, so the link leads to a
             // valid file and only its destination is wrong.
             fs::copy_file(c.root() / kIcon, c.outside() / "outside.svg");
             fs::remove(c.root() / kIcon);
             fs::create_symlink(c.outside() / "outside.svg", c.root() / kIcon);
             return AtIcon("it is a link that leads out of the content folder");
         }},
        {"SkeletonImageLinkedFromOutside",
         [](const ContentCopy& c) {
             const fs::path image = c.root() / "art/character/common/eyes_open.svg";
             fs::copy_file(image, c.outside() / "eyes_open.svg");
             fs::remove(image);
             fs::create_symlink(c.outside() / "eyes_open.svg", image);
             json skeleton = c.Read("art/character/character.skeleton.json");
             // The pointer is looked up instead of written out, so the case holds when skins or
             // slots are added. Images are named relative to the skeleton's folder, hence
             // common/eyes_open.svg without art/character.
             std::string pointer;
             for (std::size_t skin = 0; skin < skeleton["skins"].size(); ++skin) {
                 for (auto& [slot, attachments] : skeleton["skins"][skin]["attachments"].items()) {
                     for (auto& [name, region] : attachments.items()) {
                         // Several skins may use the same image; the first use in iteration order
                         // is the one expected in the message.
                         if (pointer.empty() && region["image"] == "common/eyes_open.svg") {
                             pointer = "/skins/" + std::to_string(skin) + "/attachments/" + slot + "/" +
                                       name + "/image";
                         }
                     }
                 }
             }
             return "art/character/character.skeleton.json:" + pointer +
                    ": image file 'common/eyes_open.svg': it is a link that leads out of the content folder";
         },
         false},
        {"LevelWithoutStages",
         [](const ContentCopy& c) {
             c.Set(kLevel, "/stages", json::array());
             return kLevel + ":/stages: a level has 2 to 4 stages, this one has 0";
         }},
        {"StageWithoutARightAnswer",
         [](const ContentCopy& c) {
             // The answer at index 1 must be the only right one of the stage, or the stage would
             // still have one after this.
             c.Set(kLevel, kRightAnswer + "/right", false);
             return kLevel + ":/stages/0/answers: no right answer: one answer needs \"right\": true";
         }},
        {"StageWithoutButtons",
         [](const ContentCopy& c) {
             c.Set(kLevel, "/stages/0/answers", json::array());
             return kLevel + ":/stages/0/answers: a stage has 2 to 4 answers, this one has 0";
         }},
        {"AnswerWithoutAnIcon",
         [](const ContentCopy& c) {
             json level = c.Read(kLevel);
             // Set can only assign a value, so removing a key takes a read, an erase and a write.
             level["stages"][0]["answers"][0].erase("icon");
             c.Write(kLevel, level);
             return kLevel + ":/stages/0/answers/0/icon: missing \"icon\": the button's picture";
         }},
        {"NoLevelFiles",
         [](const ContentCopy& c) {
             for (const auto& entry : fs::directory_iterator(c.root() / "Levels")) {
                 // The underscore matters: LevelsContainer.json does not start with Level_ and
                 // stays, and the expected line points into it.
                 if (entry.path().filename().string().starts_with("Level_")) fs::remove(entry.path());
             }
             return std::string(
                 "Levels/LevelsContainer.json:/fields/_levels: the level list needs at least one level");
         }},
        {"SceneListOfTheWrongType",
         [](const ContentCopy& c) {
             c.Write("SceneList.json", json{{"kind", "asset"}, {"type", "GameEventSO"}});
             return std::string(
                 "SceneList.json:/type: the scene list must be a SceneList asset, got a GameEventSO asset");
         }},
        {"SceneListNamingAMissingScene",
         [](const ContentCopy& c) {
             c.Set("SceneList.json", "/fields/scenes/1", "Homeward");
             return std::string(
                 "SceneList.json:/fields/scenes/1: no scene 'Homeward' (Scenes/Homeward.json)");
         }},
        {"DuplicateKey",
         [](const ContentCopy& c) {
             // Done on the text because a parsed JSON object cannot hold one key twice. The new
             // pair goes in front, so the shipped value is the second one.
             c.Replace("SceneList.json", "\"asyncLoadSeconds\"",
                       "\"asyncLoadSeconds\": 0, \"asyncLoadSeconds\"");
             return std::string(
                 "SceneList.json:/fields/asyncLoadSeconds: the key 'asyncLoadSeconds' is written twice in "
                 "one object; only the last would count");
         }},
        {"NumberBeyondAFloat",
         [](const ContentCopy& c) {
             // 1e308 still fits a double, so the file parses, but it is far above the largest
             // float, about 3.4e38.
             c.Set("SceneList.json", "/fields/asyncLoadSeconds", 1e308);
             return std::string(
                 "SceneList.json:/fields/asyncLoadSeconds: expected a finite number, got 1e+308, which is "
                 "beyond a float");
         }},
        {"SoundCutShort",
         [](const ContentCopy& c) {
             const fs::path wav = c.root() / "sounds/click.wav";
             std::string bytes = ReadFileBytes(wav);
             // In a WAV file the chunk name takes four bytes and its size the next four, and the
             // samples follow. With the name at 36, the size is read at 40 and the file is cut to
             // 36 + 8 + 100 = 144 bytes, while the header keeps its old claim.
             std::size_t data = bytes.find("data");
             std::uint32_t claimed = LittleEndian32(bytes, data + 4);
             WriteFileBytes(wav, bytes.substr(0, data + 8 + 100));
             return "Prefab/AudioManager.json:/root/components/0/fields/arrAudioClipData/0/audioClip: audio "
                    "clip 'sounds/click.wav': the data chunk claims " +
                    std::to_string(claimed) + " bytes but the file holds 100 (the file is cut short)";
         }},
        {"TemplateThatSpawnsItself",
         [](const ContentCopy& c) {
             // Makes the shortest loop, a template whose own root spawns it again.
             std::string at = AddSpawner(c, "Prefab/AnswerRow.json", "Prefab/AnswerRow");
             return "Prefab/AnswerRow.json:" + at +
                    ": the template spawns itself without end: Prefab/AnswerRow -> Prefab/AnswerRow";
         }},
        {"TemplatesThatSpawnEachOther",
         [](const ContentCopy& c) {
             // The expected line starts at AnswerRow's spawner, so only that pointer is kept; the
             // second call closes the loop.
             std::string at = AddSpawner(c, "Prefab/AnswerRow.json", "Prefab/ProgressItem");
             AddSpawner(c, "Prefab/ProgressItem.json", "Prefab/AnswerRow");
             return "Prefab/AnswerRow.json:" + at +
                    ": the template spawns itself without end: Prefab/AnswerRow -> Prefab/ProgressItem -> "
                    "Prefab/AnswerRow";
         }},
        {"EmptyContentFolder",
         [](const ContentCopy& c) {
             fs::remove_all(c.root());
             // The folder is made again so that it exists but is empty, which is a different fault
             // from a missing folder.
             fs::create_directories(c.root());
             return c.root().string() + ":/: the content folder holds no content files";
         },
         false},
    };
    return cases;
}

// How many lines of `text` are exactly `line`.
std::size_t CountLines(const std::string& text, const std::string& line) {
    // Whole lines are compared, so a message that merely contains the expected one does not count.
    // A last line without a line break counts too: its end is the text's size, and the next start
    // lies beyond it and ends the loop.
    std::size_t count = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, line) == 0 && end - start == line.size())
            ++count;
        start = end + 1;
    }
    return count;
}

// The parameter is an index into Cases().
class BrokenContentTest : public ::testing::TestWithParam<std::size_t> {};

}  // namespace

TEST_P(BrokenContentTest, TheCheckerNamesTheFaultAndTheGameRunsOnWithout) {
    const BrokenCase& brokenCase = Cases()[GetParam()];
    ContentCopy content;
    const std::string line = brokenCase.breakIt(content);

    GameRun check = RunGame(content.folder(), {"--check-content", content.root().string()});
    EXPECT_EQ(check.exitCode, 1);
    // Exactly one: a fault that is printed twice fails as well as one that is not printed. Other
    // lines in the output are not judged here.
    EXPECT_EQ(CountLines(check.out, line), 1u) << "expected: " << line << "\nprinted:\n" << check.out;

    // Long enough to load the home screen, tap play and build the first level.
    GameRun play = RunGame(content.folder(), {"--headless", "--content", content.root().string(),
                                              "--autoplay", "--seconds", "2.5"});
    // Any exit code from 0 up will do, since the point is that the game ends by itself in spite of
    // the fault.
    EXPECT_GE(play.exitCode, 0) << "the game did not exit by itself\n" << play.err;
    // For a case marked false the run must still end by itself, but its log is not searched for
    // the line.
    if (brokenCase.metWhilePlaying) {
        EXPECT_EQ(CountLines(play.err, "[error] " + line), 1u) << play.err;
    }
}

INSTANTIATE_TEST_SUITE_P(EachFault, BrokenContentTest, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return Cases()[info.param].name;
                         });

TEST(ShippedContentTest, PassesTheChecker) {
    TempFolder folder;
    // Reads the source tree's content directly, without a copy, because nothing is edited.
    GameRun check = RunGame(folder, {"--check-content", TARN_SOURCE_DIR "/content"});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "");
}
