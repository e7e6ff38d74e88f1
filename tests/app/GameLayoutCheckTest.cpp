/*
 * Checks the game's layout report from both sides: a popup damaged on purpose must be reported in
 * a precise line, and the shipped screens must give no output at all. Each case copies the
 * content, edits one node found by Child, writes the file back and runs the check on the copy. The
 * report is then split by Lines and searched for the expected fault.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tests/app/ContentCopy.h"
#include "tests/app/GameRun.h"

namespace fs = std::filesystem;
using nlohmann::json;
using tarn::testing::ContentCopy;
using tarn::testing::GameRun;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;

namespace {

// A line break at the end of the text adds no empty last line, so each entry is a line the game
// printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The object at a path of child names below a template's root.
json& Child(json& root, const std::vector<std::string>& names) {
    // Walks down by pointer and returns a reference into the document, so an edit made through it
    // changes what is written back.
    json* at = &root;
    for (const std::string& name : names) {
        json* next = nullptr;
        for (json& child : (*at)["children"]) {
            if (child["name"] == name)
                next = &child;
        }
        // A renamed or missing node stops the test here, rather than letting an edit miss its
        // target unnoticed.
        if (!next)
            throw std::runtime_error("no child " + name);
        at = next;
    }
    return *at;
}

}  // namespace

// The popups fit the phone today, so each fault below is the edit's.
TEST(GameLayoutCheckTest, AMovedPopupOrButtonGetsAPreciseLine) {
    // A line matches when it begins with `expectedStart` and holds `expectedPart` anywhere; an
    // empty part always matches. The gap between the two leaves out measured numbers, so the cases
    // do not depend on exact sizes.
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> edit;
        std::string expectedStart, expectedPart;
    };
    const std::string wrong = "phone wrong TarnPopupContainer/Wrong/Frame/Fit/Panel/";
    // The overlap message gives the second button by its path alone, so that case cuts the device
    // and popup names off this prefix.
    const std::string second = "phone second_chance TarnPopupContainer/SecondChance/Frame/Fit/Panel/";
    const Case cases[] = {
        {"popup moved off the top", "Prefab/Popup/WrongPopup.json",
         [](json& root) {
             Child(root, {"Frame", "Fit", "Panel"})["transform"]["fields"]["anchoredPosition"] = {0, 2300};
         },
         wrong + "Ribbon/Title: text off the screen (top edge at y -", ""},
        {"popup moved under the notch", "Prefab/Popup/WrongPopup.json",
         [](json& root) {
             // 300 leaves the title on the screen but above y 96, where the safe area starts; the
             // 2300 of the case before takes it past the top edge.
             Child(root, {"Frame", "Fit", "Panel"})["transform"]["fields"]["anchoredPosition"] = {0, 300};
         },
         wrong + "Ribbon/Title: text outside the safe area (top edge at y ",
         ", the safe area starts at y 96)"},
        {"button too thin to tap", "Prefab/Popup/WrongPopup.json",
         [](json& root) {
             Child(root, {"Frame", "Fit", "Panel", "ContinueButton"})["transform"]["fields"]["sizeDelta"] = {620,
                                                                                                      60};
         },
         wrong + "ContinueButton: button is ", "px at 400 dpi), smaller than 7 mm"},
        {"text in too small a box", "Prefab/Popup/WrongPopup.json",
         [](json& root) {
             Child(root, {"Frame", "Fit", "Panel", "Body"})["transform"]["fields"]["sizeDelta"] = {200, 40};
         },
         wrong + "Body: text \"", "\" overflows its rectangle at size "},
        {"buttons on top of each other", "Prefab/Popup/SecondChancePopup.json",
         [](json& root) {
             Child(root, {"Frame", "Fit", "Panel", "ReplayButton"})["transform"]["fields"]["anchoredPosition"] = {
                 0, 300};
         },
         second + "WatchButton: button overlaps button " + second.substr(second.find("TarnPopupContainer")) +
             "ReplayButton by ",
         " px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so that one edit cannot add faults to the next.
        ContentCopy content;
        json document = content.Read(c.file);
        c.edit(document["root"]);
        content.Write(c.file, document);
        GameRun run =
            RunGame(content.folder(), {"--check-layout", "--device", "phone", "--content", content.root().string()});
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        // One edit may bring several faults, as moving a panel moves what is in it, so other lines
        // are allowed beside the expected one.
        bool found = false;
        for (const std::string& line : Lines(run.out)) {
            if (line.rfind(c.expectedStart, 0) == 0 && line.find(c.expectedPart) != std::string::npos)
                found = true;
            // Checked for every line, whether or not it is the expected fault.
            EXPECT_EQ(line.rfind("phone ", 0), 0u) << "only the named device: " << line;
        }
        EXPECT_TRUE(found) << "no line starting '" << c.expectedStart << "'\n" << run.out;
    }
}

TEST(GameLayoutCheckTest, TheShippedScreensFitEveryProfile) {
    TempFolder folder;
    // No device and no content folder are named, so the run uses the game's defaults for both.
    GameRun run = RunGame(folder, {"--check-layout"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
}
