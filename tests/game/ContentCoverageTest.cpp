/*
 * Checks that the game's registered component and asset types and the shipped content stay in
 * step. GameTypes takes its names from the type registry, TypesInContent gathers the type names
 * found in the content files, and the test compares the two. A game type must be either used by
 * content or listed in kNotForContent with a reason, but not both. Each listed name must also
 * still be a registered game type, so a new, renamed or removed class can call for a change to the
 * list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"

namespace {

using json = nlohmann::json;

// Game classes that no shipped content names, each with the reason.
const std::map<std::string, std::string> kNotForContent = {
    {"TarnAnimation", "the base of the animation components; content uses its kinds"},
    {"TarnTweenAnimation", "the base of the tween kinds; content uses the kinds"},
    {"UIScrollItem", "the base of the scroll lists' item views; content uses LevelItem"},
    {"BoolContainerSO", "no component of the game reads a list of bools, so its values would reach no one"},
    {"IntContainerSO", "no component of the game reads a list of ints, so its values would reach no one"},
    {"FloatSaveAndLoadSO",
     "nothing the game keeps is a fraction: the levels reached, the free hints and the sound and music "
     "switches are whole numbers, kept by IntSaveAndLoadSO"},
    {"LocalAdsObj", "the game has no app of its own to advertise, so there is no house ad to show"},
    {"OpenLocalAds", "spawns the house ad (LocalAdsObj), which this game does not have"},
    {"ScrollerSimple",
     "the one scrolled list of the game, the level list, lays its tiles in rows (ScrollerGrid)"},
    {"ScrollerNewList",
     "the level list's grid takes its one list of levels when it starts; no screen swaps the list it shows"},
    {"SetBoneNameFromGOName",
     "it does nothing while the game runs: only an editor tool would read its references"},
};

// The game's own component and asset types: those of the type registry outside the engine.
std::set<std::string> GameTypes() {
    // The set holds short names, because those are what content files write under "type". The full
    // name serves only to tell namespaces apart.
    std::set<std::string> names;
    for (const tarn::TypeInfo* type : tarn::TypeRegistry::Instance().All()) {
        if (type->category != tarn::TypeCategory::Component && type->category != tarn::TypeCategory::Asset)
            continue;
        const std::string full = tarn::DescribeFullType(type->type);
        if (full.starts_with("tarn::") || full.find("anonymous") != std::string::npos)
            continue;
        // The test program registers types of its own.
        if (type->name.starts_with("Test") || full.find("_test::") != std::string::npos)
            continue;
        names.insert(type->name);
    }
    return names;
}

// Every type the shipped content names, in its files as they load (level files expanded), and in
// the files they refer to that follow from other files (the level list).
std::set<std::string> TypesInContent(tarn::ContentLibrary& library) {
    // visited lets each document be walked once and ends the recursion when documents refer to
    // each other in a circle.
    std::set<std::string> types, visited;
    // Declared ahead of walk because the two call each other. It is assigned further down, before
    // the first call.
    std::function<void(const std::string&)> visit;
    std::function<void(const json&)> walk = [&](const json& value) {
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                // Collects the key at any depth, so engine types get in as well. That does no
                // harm, since the test looks up game types alone.
                if (it.key() == "type" && it->is_string())
                    types.insert(it->get<std::string>());
                if ((it.key() == "asset" || it.key() == "template") && it->is_string())
                    visit(it->get<std::string>());
                walk(*it);
            }
        } else if (value.is_array()) {
            for (const auto& item : value)
                walk(item);
        }
    };
    visit = [&](const std::string& path) {
        if (!visited.insert(path).second)
            return;
        // A path that yields no document is passed over without a failure.
        if (const json* document = library.Document(path))
            walk(*document);
    };
    const std::filesystem::path root = library.root();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Brings file names into the form that references use, with forward slashes and no
        // extension, so that visited recognises both. Cutting the five characters of ".json" turns
        // "Prefab/AnswerRow.json" into "Prefab/AnswerRow".
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file() && relative.ends_with(".json") && !relative.ends_with(".skeleton.json"))
            visit(relative.substr(0, relative.size() - 5));
    }
    return types;
}

}  // namespace

TEST(ContentCoverageTest, EveryGameClassIsUsedByTheShippedContentOrListedWithItsReason) {
    tarn::Runtime runtime;
    auto& library = tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
    const std::set<std::string> used = TypesInContent(library);
    for (const std::string& type : GameTypes()) {
        const bool listed = kNotForContent.count(type);
        if (used.count(type)) {
            EXPECT_FALSE(listed) << type << " is used by the content now: take it off the list";
        } else {
            EXPECT_TRUE(listed) << type << " is used by no shipped content (scene, template, level or asset)";
        }
    }
    // Catches stale entries: a listed class that was renamed or removed would never come up in the
    // loop above.
    for (const auto& [type, reason] : kNotForContent)
        EXPECT_TRUE(GameTypes().count(type)) << type << " is no game class";
}
