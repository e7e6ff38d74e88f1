/*
 * Holds the schema, the content and the generated reference together. The game binary writes a
 * schema that must equal the checked-in one byte for byte; the shipped files and a set of broken
 * ones then go through an outside validator script, run in a shell with its output and exit code
 * captured. The last test has the binary write its reference pages and looks for a few headings
 * and links in them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"
#include "tests/app/GameRun.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using tarn::testing::ReadFileBytes;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

const fs::path kContent = TARN_SOURCE_DIR "/content";
const fs::path kSchema = kContent / "schema.json";

// Every content file editors check against the schema: all JSON of the folder but the schema
// itself and the skeleton exports (another tool's format). Picks up whatever level files exist.
std::vector<fs::path> SchemaCheckedFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        const std::string name = entry.path().filename().string();
        // Entries are built from kContent, as kSchema is, so the two paths can be compared
        // directly.
        if (entry.is_regular_file() && name.ends_with(".json") && !name.ends_with(".skeleton.json") &&
            entry.path() != kSchema)
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the validator's arguments, and so its
    // output, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

struct Validation {
    // Stays -1 when the command could not be started, and is also -1 when the shell did not exit
    // normally, so it matches neither 0 nor 1 in the tests.
    int exitCode = -1;
    std::string out;
};

// The content checked with a real JSON Schema validator (python3-jsonschema).
Validation Validate(const fs::path& schema, const std::vector<fs::path>& files) {
    std::string command =
        "python3 '" TARN_SOURCE_DIR "/scripts/validate-content.py' '" + schema.string() + "'";
    for (const auto& file : files)
        command += " '" + file.string() + "'";
    // Error output joins the normal output, so a missing Python module or a crash shows up in the
    // failure text and breaks the expectation of empty output.
    command += " 2>&1";
    Validation result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    // Reads until the pipe ends before closing it; a command with much to print would otherwise be
    // cut off while still writing.
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        result.out.append(buffer, read);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: an exit with 1 usually arrives as 256 and has
    // to be unpacked.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(ContentSchemaTest, TheCheckedInSchemaIsWhatTheGameWrites) {
    TempFolder folder;
    const auto run = RunGame(folder, {"--schema", (folder / "schema.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Registering a type or a field changes the schema: regenerate it with
    //   build/tarn-game --schema content/schema.json
    EXPECT_TRUE(ReadFileBytes(folder / "schema.json") == ReadFileBytes(kSchema))
        << "content/schema.json is out of date: run build/tarn-game --schema content/schema.json";
    EXPECT_EQ(json::parse(ReadFileBytes(kSchema))["$schema"], "https://json-schema.org/draft/2020-12/schema");
}

TEST(ContentSchemaTest, EveryShippedFileNamesTheSchemaAndPassesTheValidator) {
    const std::vector<fs::path> files = SchemaCheckedFiles();
    for (const auto& file : files) {
        const json document = json::parse(ReadFileBytes(file));
        // The reference is relative to each file's own folder: Levels/Level_01.json needs
        // ../schema.json and SceneList.json needs schema.json. A file without the key yields an
        // empty string and fails here.
        EXPECT_EQ(document.value("$schema", ""), fs::relative(kSchema, file.parent_path()).generic_string())
            << file << " (scripts/add-schema-ref.py adds it)";
    }
    const Validation validation = Validate(kSchema, files);
    EXPECT_EQ(validation.exitCode, 0) << validation.out;
    EXPECT_EQ(validation.out, "");
}

// A broken file of each kind, and the place the validator must point at.
struct BrokenFile {
    // Names the case in failures and also the broken file, so it must be unique or one case would
    // overwrite another.
    const char* name;
    const char* shipped;
    std::function<void(json&)> breakIt;
    // The start of the validator's message after the file path and a colon. Those that end at the
    // pointer's colon leave the validator's wording open.
    const char* fault;
};

TEST(ContentSchemaTest, BrokenFilesFailTheValidatorAtTheirFault) {
    const std::vector<BrokenFile> cases = {
        {"misspelt_answer_key", "Levels/Level_02.json",
         [](json& d) { d["stages"][0]["answers"][0]["rihgt"] = true; },
         "/stages/0/answers/0: Additional properties are not allowed ('rihgt' was unexpected)"},
        {"prop_place_as_text", "Levels/Level_02.json",
         [](json& d) { d["stages"][1]["props"][0]["at"] = "left"; },
         "/stages/1/props/0/at: 'left' is not of type 'array'"},
        {"one_stage", "Levels/Level_01.json", [](json& d) { d["stages"].erase(1); }, "/stages:"},
        {"unknown_ease", "Levels/Level_02.json",
         [](json& d) { d["stages"][0]["answers"][0]["outcome"][1]["ease"] = "Wobbly"; },
         "/stages/0/answers/0/outcome/1/ease:"},
        {"unknown_asset_type", "SceneList.json", [](json& d) { d["type"] = "SceneLsit"; }, "/type:"},
        {"asset_field_of_wrong_kind", "SceneList.json",
         [](json& d) { d["fields"]["asyncLoadSeconds"] = "soon"; },
         "/fields/asyncLoadSeconds: 'soon' is not of type 'number'"},
        {"unknown_component_field", "Prefab/ButtonAnswer.json",
         [](json& d) { d["root"]["components"][0]["fields"]["_bogus"] = 1; },
         "/root/components/0/fields: Additional properties are not allowed ('_bogus' was unexpected)"},
        {"call_of_no_operation", "Prefab/ButtonAnswer.json",
         [](json& d) {
             // The new button goes last, at an index that depends on the shipped file, so the
             // expected fault stops at /root/components/ without a number.
             d["root"]["components"].push_back(
                 {{"type", "Button"},
                  {"fields", {{"onClick", {{{"target", nullptr}, {"call", "Explode"}}}}}}});
         },
         "/root/components/"},
        {"unknown_kind", "SceneList.json", [](json& d) { d["kind"] = "assett"; }, "/kind:"},
    };
    TempFolder folder;
    std::vector<fs::path> files;
    for (const auto& broken : cases) {
        // Each case starts again from the shipped file, so the cases that share Level_02.json do
        // not see each other's edits.
        json document = json::parse(ReadFileBytes(kContent / broken.shipped));
        broken.breakIt(document);
        files.push_back(folder / (std::string(broken.name) + ".json"));
        WriteFileBytes(files.back(), document.dump(2));
    }
    // One validator run covers all the files, so its exit code only tells that something failed;
    // the loop below checks that each file was reported at its own fault.
    const Validation validation = Validate(kSchema, files);
    EXPECT_EQ(validation.exitCode, 1) << validation.out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NE(validation.out.find(files[i].string() + ":" + cases[i].fault), std::string::npos)
            << cases[i].name << " in:\n"
            << validation.out;
    }
}

// The pages are searched for single lines instead of compared whole, so new types and fields can
// be added without touching this test.
TEST(ContentSchemaTest, TheReferenceHasAnIndexAPagePerAreaAndOneForLevelFiles) {
    TempFolder folder;
    const auto run = RunGame(folder, {"--reference", (folder / "reference").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string index = ReadFileBytes(folder / "reference/index.md");
    EXPECT_NE(index.find("- [engine](engine.md)"), std::string::npos) << index;
    EXPECT_NE(index.find("- [game](game.md)"), std::string::npos) << index;
    EXPECT_EQ(index.find("other.md"), std::string::npos) << "only the game's own types";
    EXPECT_NE(ReadFileBytes(folder / "reference/game.md").find("## LevelComponent\n"), std::string::npos);
    EXPECT_NE(ReadFileBytes(folder / "reference/engine.md").find("## SpriteRenderer\n"), std::string::npos);
    // The level file's own form, from the keys its reader knows.
    EXPECT_NE(index.find("- [level files](level.md)"), std::string::npos) << index;
    const std::string level = ReadFileBytes(folder / "reference/level.md");
    EXPECT_NE(level.find("## level › stages\n"), std::string::npos) << level;
    // The text stops inside the table row, which leaves the rest of the description free to
    // change.
    EXPECT_NE(level.find("| `timeLimit` | number | seconds to answer"), std::string::npos) << level;
}

}  // namespace
