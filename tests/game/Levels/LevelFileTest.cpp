/*
 * Checks how level files are loaded, starting from the worked example in the authoring guide. The
 * example must load without faults; each fault case then changes one thing in a fresh copy and
 * expects exactly one error line that points to the place. One further test adds a tint and a fade
 * to the example and plays them through a second chance. Because the expected lines quote
 * positions and names from the example, a change to the guide can break cases here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game/Action/SituationSequencer.h"
#include "Game/Levels/LevelComponent.h"
#include "Game/Levels/StageComponent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/ui/SpriteRenderer.h"
#include "support/ShippedLevels.h"

namespace {

using json = nlohmann::json;

// A level file loaded as if it were Levels/Level_99.json of the shipped content; the faults it
// gives, one "FILE:POINTER: message" a line.
struct LoadedLevel {
    // The library and the template are reached through plain pointers into this runtime's content,
    // so they are for use only while this object lives.
    tarn::Runtime runtime;
    tarn::ContentLibrary* library = nullptr;
    tarn::ObjectTemplate* level = nullptr;

    explicit LoadedLevel(const json& document) {
        library = &tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
        // The text has to be stored under the path before the template of that path is asked for;
        // no file is written.
        library->LoadFromText("Levels/Level_99", document.dump());
        level = library->LoadTemplate("Levels/Level_99");
    }
    std::vector<std::string> Faults() const {
        std::vector<std::string> lines;
        // Collects all the library's errors, including any from other content the level pulls in.
        for (const auto& error : library->errors())
            lines.push_back(error.ToString());
        return lines;
    }
};

// One way to spoil the example: the name ends up in the test name and must be unique there, the
// function edits the document in place, and the line is compared word for word.
struct FaultCase {
    std::string name;
    std::function<void(json&)> breakIt;
    std::string line;  // after "Levels/Level_99.json:"
};

// Returns a reference, so edits through it land in the caller's document.
json& FirstStage(json& level) {
    return level["stages"][0];
}

// The list is built on the first call and then shared, so the number of tests, their names and
// their contents come from the same cases.
const std::vector<FaultCase>& FaultCases() {
    static const std::vector<FaultCase> cases = {
        {"UnknownLevelKey", [](json& l) { l["colour"] = "blue"; },
         "/colour: unknown key 'colour' in a level file (known: kind, title, background, picture, kid, "
         "stages)"},
        {"OneStage", [](json& l) { l["stages"].erase(1); },
         "/stages: a level has 2 to 4 stages, this one has 1"},
        {"FiveStages",
         [](json& l) {
             // The example has two stages, and three copies of the first make five. The copies are
             // valid in themselves, so the count is the only fault.
             for (int i = 0; i < 3; ++i)
                 l["stages"].push_back(l["stages"][0]);
         },
         "/stages: a level has 2 to 4 stages, this one has 5"},
        {"UnknownKeyInAStep", [](json& l) { FirstStage(l)["situation"][2]["speed"] = 2; },
         "/stages/0/situation/2/speed: unknown key 'speed' in this \"move\" step"},
        {"StepNamingNoProp", [](json& l) { FirstStage(l)["situation"][3]["show"] = "Puddel"; },
         "/stages/0/situation/3/show: no prop 'Puddel' in this stage (its props: Cloud, Fan, Puddle, "
         "Umbrella)"},
        {"StepWithoutAnAction", [](json& l) { FirstStage(l)["situation"][1].erase("sound"); },
         "/stages/0/situation/1: a step needs one action: walk, anim, move, scale, turn, fade, tint, show, "
         "hide, pop, sound, sounds, skin, follow, buttons"},
        {"UnknownAnimation", [](json& l) { FirstStage(l)["situation"][4]["anim"] = "cry"; },
         "/stages/0/situation/4/anim: unknown animation 'cry': idle, walk, talk, happy, sad, dance_1, "
         "dance_2, wave"},
        {"UnknownEase", [](json& l) { FirstStage(l)["situation"][2]["ease"] = "OutWobble"; },
         "/stages/0/situation/2/ease: unknown ease 'OutWobble': Linear, or In, Out or InOut with Sine, Quad, "
         "Cubic, "
         "Quart, Quint, Expo, Circ, Back, Elastic or Bounce (OutBounce)"},
        {"UnknownSound", [](json& l) { FirstStage(l)["situation"][1]["sound"] = "thunder"; },
         "/stages/0/situation/1/sound: no sound 'thunder': sounds/thunder.wav: no such file"},
        {"NoButtons", [](json& l) { FirstStage(l)["situation"].erase(5); },
         "/stages/0/situation: exactly one step brings up the buttons ({\"at\": 3, \"buttons\": true}); "
         "there is none"},
        {"TwoButtons",
         [](json& l) {
             // The example already has its one buttons step, at index 5, so this makes two.
             FirstStage(l)["situation"].push_back({{"at", 4}, {"buttons", true}});
         },
         "/stages/0/situation: exactly one step brings up the buttons ({\"at\": 3, \"buttons\": true}); "
         "there are 2"},
        {"ButtonsInAnOutcome",
         [](json& l) {
             // The outcome has three steps, 0 to 2, so the added one is reported as step 3.
             FirstStage(l)["answers"][0]["outcome"].push_back({{"at", 1}, {"buttons", true}});
         },
         "/stages/0/answers/0/outcome/3/buttons: the buttons come up in the situation, not in an outcome"},
        {"OneAnswer", [](json& l) { FirstStage(l)["answers"].erase(0); },
         "/stages/0/answers: a stage has 2 to 4 answers, this one has 1"},
        {"FiveAnswers",
         [](json& l) {
             // Answer 0 is a wrong one, so its three copies bring the count from two to five
             // without adding a second right answer.
             for (int i = 0; i < 3; ++i)
                 FirstStage(l)["answers"].push_back(FirstStage(l)["answers"][0]);
         },
         "/stages/0/answers: a stage has 2 to 4 answers, this one has 5"},
        {"NoRightAnswer", [](json& l) { FirstStage(l)["answers"][1].erase("right"); },
         "/stages/0/answers: no right answer: one answer needs \"right\": true"},
        {"TwoRightAnswers", [](json& l) { FirstStage(l)["answers"][0]["right"] = true; },
         "/stages/0/answers: more than one right answer (2)"},
        {"MissingPropPicture", [](json& l) { FirstStage(l)["props"][0]["art"] = "art/props/cloud_big.svg"; },
         "/stages/0/props/0/art: picture 'art/props/cloud_big.svg': no such file"},
        {"PicturePathLeavingTheFolder", [](json& l) { l["picture"] = "../../etc/passwd"; },
         "/picture: picture '../../etc/passwd': paths that leave the content folder are refused"},
        {"TwoPropsOfOneName", [](json& l) { FirstStage(l)["props"].push_back(FirstStage(l)["props"][0]); },
         "/stages/0/props/4/name: a second prop named 'Cloud' in this stage"},
        {"NegativeTime", [](json& l) { FirstStage(l)["situation"][1]["at"] = -1; },
         "/stages/0/situation/1/at: a step's time cannot be negative"},
        {"TimeBeyondAFloat", [](json& l) { FirstStage(l)["situation"][1]["at"] = 1e300; },
         "/stages/0/situation/1/at: expected a number that fits a float, got 1e+300"},
        {"PointWithOneNumber", [](json& l) { FirstStage(l)["props"][0]["at"] = json::array({9}); },
         "/stages/0/props/0/at: expected [x, y], got [9]"},
        {"ZeroTimeLimit", [](json& l) { FirstStage(l)["timeLimit"] = 0; },
         "/stages/0/timeLimit: a time limit is a number of seconds above 0"},
        {"FollowingNoProp",
         [](json& l) {
             // The situation has six steps, so an appended one gets index 6 and the earlier
             // indexes stay as they are. The cases below that add a step rely on this too.
             FirstStage(l)["situation"].push_back({{"at", 1}, {"follow", "Ball"}});
         },
         "/stages/0/situation/6/follow: no prop 'Ball' in this stage (\"Kid\" is the kid)"},
        {"SkinTheKidDoesNotHave",
         [](json& l) {
             // The message lists the skins the kid does have, so adding or renaming a skin changes
             // this line.
             FirstStage(l)["situation"].push_back({{"at", 1}, {"skin", "cape"}});
         },
         "/stages/0/situation/6/skin: the kid has no skin 'cape' (its skins: coat, default, skin_a, skin_b)"},
        {"CueOutsideItsAnimation",
         [](json& l) {
             // The step's own time is in seconds, but a cue's is a share of the animation, so 1.5
             // lies past its end.
             FirstStage(l)["situation"].push_back(
                 {{"at", 1}, {"anim", "wave"}, {"cues", json::array({{{"at", 1.5}, {"sound", "whoosh"}}})}});
         },
         "/stages/0/situation/6/cues/0/at: a cue's \"at\" is a fraction of the animation, from 0 to 1"},
        {"CueOfNoSound",
         [](json& l) {
             // A cue without a sound is reported at the cue as a whole, not at the absent key.
             FirstStage(l)["situation"].push_back(
                 {{"at", 1}, {"anim", "wave"}, {"cues", json::array({{{"at", 0.5}}})}});
         },
         "/stages/0/situation/6/cues/0: a cue is {\"at\": fraction of the animation from 0 to 1, \"sound\": "
         "name}"},
        {"FadingNoProp",
         [](json& l) {
             // The message lists the stage's props, so a prop added to the example's first stage
             // changes this line and that of StepNamingNoProp.
             FirstStage(l)["situation"].push_back({{"at", 1}, {"fade", "Ghost"}, {"to", 0}});
         },
         "/stages/0/situation/6/fade: no prop 'Ghost' in this stage (its props: Cloud, Fan, Puddle, "
         "Umbrella)"},
        {"FadeBeyondSolid",
         [](json& l) {
             // The prop exists, which leaves the opacity as the only fault.
             FirstStage(l)["situation"].push_back({{"at", 1}, {"fade", "Cloud"}, {"to", 2}});
         },
         "/stages/0/situation/6/to: an opacity runs from 0 (gone) to 1 (solid), got 2"},
        {"TintOfNoColour",
         [](json& l) {
             // Five hex digits fit neither the six-digit form nor the eight-digit one with
             // opacity.
             FirstStage(l)["situation"].push_back({{"at", 1}, {"tint", "Cloud"}, {"to", "#6CC55"}});
         },
         "/stages/0/situation/6/to: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\" (\"#6CC551\"), got "
         "'#6CC55'"},
        {"TintWithoutAColour",
         [](json& l) {
             // Here the pointer does name the absent key, unlike the one for a cue without a
             // sound.
             FirstStage(l)["situation"].push_back({{"at", 1}, {"tint", "Cloud"}});
         },
         "/stages/0/situation/6/to: a \"tint\" step needs \"to\""},
    };
    return cases;
}

// The parameter is an index into FaultCases, not the case itself.
class LevelFileFaultTest : public ::testing::TestWithParam<std::size_t> {};

}  // namespace

TEST(LevelFileTest, TheWorkedExampleOfTheGuideLoadsWithoutFaults) {
    const json example = tarn::testing::AuthoringExample();
    ASSERT_TRUE(example.is_object()) << "docs/authoring.md has no worked example";
    LoadedLevel loaded(example);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(loaded.Faults().empty()) << loaded.Faults().front();
    ASSERT_NE(loaded.level, nullptr);
    tarn::GameObject* level = loaded.runtime.Instantiate(*loaded.level);
    ASSERT_NE(level, nullptr);
    auto* component = level->GetComponent<LevelComponent>();
    ASSERT_NE(component, nullptr);
    // Ties the guide to the shipped content: with 10 level files the example must carry index 11,
    // so adding a level means raising the number in the guide.
    EXPECT_EQ(component->LevelIndex(), static_cast<int>(tarn::testing::LevelFiles().size()) + 1)
        << "the level after the shipped ones";
}

namespace {

// Searches direct children only and gives null when no name matches; the test below dereferences
// the result unchecked, so its names must exist.
tarn::GameObject* Child(const tarn::GameObject& parent, const std::string& name) {
    for (const auto& child : parent.children()) {
        if (child->name() == name)
            return child.get();
    }
    return nullptr;
}

// Runs for a fixed time whether or not anything is playing, so a test can stop in the middle of a
// step; 3.5 seconds is about 210 frames.
void PlayFor(tarn::Runtime& runtime, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60)
        runtime.Step(1.0 / 60);
}

}  // namespace

// A tint in the situation stays through a second chance; a fade in a wrong outcome is undone by it.
TEST(LevelFileTest, FadesAndTintsColourTheirPropAndASecondChanceBringsBackTheColourAtTheButtons) {
    json file = tarn::testing::AuthoringExample();
    // The tint runs from 1.0 to 1.5 seconds, so it is finished by the time the test looks at the
    // buttons.
    FirstStage(file)["situation"].push_back(
        {{"at", 1.0}, {"tint", "Puddle"}, {"to", "#6CC551"}, {"for", 0.5}});
    // The fade runs from 0.2 to 0.5 seconds after the outcome starts; the checks below are timed
    // around that.
    FirstStage(file)["answers"][0]["outcome"].push_back(
        {{"at", 0.2}, {"fade", "Cloud"}, {"to", 0}, {"for", 0.3}});
    LoadedLevel loaded(file);
    ASSERT_TRUE(loaded.Faults().empty()) << loaded.Faults().front();
    tarn::GameObject* level = loaded.runtime.Instantiate(*loaded.level);
    tarn::GameObject* stage = Child(*Child(*level, "Stages"), "Stage1");
    auto* situation = Child(*stage, "Situation")->GetComponent<Timeline::SituationSequencer>();
    auto* fanOutcome = Child(*stage, "Answer1")->GetComponent<Timeline::SituationSequencer>();
    const tarn::GameObject& props = *Child(*stage, "Props");
    // Returns a copy of the colour, so the values kept below do not change with the prop.
    auto colour = [&](const char* prop) {
        return Child(props, prop)->GetComponent<tarn::SpriteRenderer>()->color();
    };

    situation->OnPlay();
    PlayFor(loaded.runtime, 3.5);
    ASSERT_FALSE(situation->IsPlaying()) << "the situation waits at the buttons";
    const tarn::Color green = colour("Puddle");
    // Each pair of hex digits is divided by 255: 6C is 108, about 0.424, and C5 is 197, about
    // 0.773. With no opacity digits the colour is solid.
    EXPECT_NEAR(green.r, 0x6C / 255.0f, 1e-3f);
    EXPECT_NEAR(green.g, 0xC5 / 255.0f, 1e-3f);
    EXPECT_NEAR(green.a, 1, 1e-3f);
    const tarn::Color cloud = colour("Cloud");

    fanOutcome->OnPlay();
    // At 0.35 seconds the fade is halfway, (0.35 - 0.2) / 0.3 = 0.5. The wide bounds leave room
    // for easing and for a frame more or less.
    PlayFor(loaded.runtime, 0.35);
    EXPECT_GT(colour("Cloud").a, 0.05f) << "the fade is on its way";
    EXPECT_LT(colour("Cloud").a, 0.95f);
    // This brings the outcome to 0.85 seconds, well past the end of the fade at 0.5.
    PlayFor(loaded.runtime, 0.5);
    const tarn::Color faded = colour("Cloud");
    EXPECT_EQ(faded.a, 0);
    EXPECT_EQ(faded.r, cloud.r) << "a fade keeps the prop's own colour";

    situation->OnSecondChance();
    loaded.runtime.Step(1.0 / 60);
    // The cloud returns to its colour from before the outcome, while the puddle stays green,
    // because its tint belongs to the situation before the buttons.
    EXPECT_EQ(colour("Cloud"), cloud);
    EXPECT_EQ(colour("Puddle"), green);
}

TEST_P(LevelFileFaultTest, EachFaultIsOneLinePointingIntoTheLevelFile) {
    const FaultCase& fault = FaultCases()[GetParam()];
    // Each case spoils a fresh copy, so the edits never add up.
    json level = tarn::testing::AuthoringExample();
    fault.breakIt(level);
    LoadedLevel loaded(level);
    // The whole list is compared, so a case also fails when its fault sets off further errors.
    EXPECT_EQ(loaded.Faults(), std::vector<std::string>{"Levels/Level_99.json:" + fault.line});
}

// The range covers all indexes from 0 up to the size, exclusive, so a case added to the list
// becomes a test without any change here.
INSTANTIATE_TEST_SUITE_P(EachFault, LevelFileFaultTest, ::testing::Range<std::size_t>(0, FaultCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // Names the test after its case, so a failure reads "OneStage" and
                             // not a bare index that shifts when cases are inserted.
                             return FaultCases()[info.param].name;
                         });
