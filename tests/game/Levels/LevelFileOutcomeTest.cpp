/*
 * Plays each wrong answer of each shipped level frame by frame and compares snapshots of the
 * stage's props. The situation runs until it stops at the buttons, where the reference snapshot is
 * taken; then the outcome runs, and at last the second chance must bring the snapshot back. Each
 * answer gets its own runtime, and each level file is a test of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Action/SituationSequencer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/ui/SpriteRenderer.h"
#include "support/ShippedLevels.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct PropState {
    bool active = false;
    tarn::Vector3 position, scale;
    tarn::Quaternion rotation;
    tarn::Color colour;
    // A turn and its copy through Euler angles may land on q or -q, the same rotation.
    bool operator==(const PropState& other) const {
        // The dot product of unit rotations is 1 for equal ones and -1 for q and -q, hence the
        // absolute value. The margin lets turns pass that differ by less than about half a degree.
        return active == other.active && position == other.position && scale == other.scale &&
               colour == other.colour &&
               std::abs(tarn::Quaternion::Dot(rotation, other.rotation)) > 1 - 1e-5f;
    }
};

// The snapshot holds direct children in their order, so two snapshots also differ when a prop is
// added, removed or reordered.
std::vector<PropState> PropStates(const tarn::GameObject& props) {
    std::vector<PropState> states;
    for (const auto& prop : props.children()) {
        const tarn::Transform& t = prop->transform();
        // A prop without a sprite counts as white in every snapshot, so its colour never makes a
        // difference.
        const auto* sprite = prop->GetComponent<tarn::SpriteRenderer>();
        states.push_back({prop->activeSelf(), t.localPosition(), t.localScale(), t.localRotation(),
                          sprite ? sprite->color() : tarn::Color::White()});
    }
    return states;
}

// Looks at direct children only and returns the first match, or null if there is none.
tarn::GameObject* Child(const tarn::GameObject& parent, const std::string& name) {
    for (const auto& child : parent.children()) {
        if (child->name() == name)
            return child.get();
    }
    return nullptr;
}

// Steps until `sequencer` stops playing (at the buttons, or at its end), at most `seconds`.
void PlayUntilStopped(tarn::Runtime& runtime, const Timeline::SituationSequencer& sequencer, double seconds,
                      const std::function<void()>& eachFrame = {}) {
    // A sequencer that has already stopped is not stepped at all. Running into the limit is not
    // reported; 20 seconds is about 1200 frames.
    for (double t = 0; t < seconds && sequencer.IsPlaying(); t += kFrame) {
        runtime.Step(kFrame);
        if (eachFrame)
            eachFrame();
    }
}

class ShippedLevelOutcomeTest : public ::testing::TestWithParam<std::filesystem::path> {};

}  // namespace

// Every wrong answer of the shipped levels makes something of the stage move or change (the player
// sees the wrong item fail), and a second chance puts the stage back as it was at the buttons.
TEST_P(ShippedLevelOutcomeTest, EveryWrongOutcomeShowsSomethingAndASecondChanceUndoesIt) {
    const std::string path = "Levels/" + GetParam().stem().string();
    const nlohmann::json file = tarn::testing::ReadLevelFile(GetParam());
    for (std::size_t s = 0; s < file["stages"].size(); ++s) {
        const auto& answers = file["stages"][s]["answers"];
        for (std::size_t a = 0; a < answers.size(); ++a) {
            // An answer without the "right" key counts as wrong.
            if (answers[a].value("right", false))
                continue;
            SCOPED_TRACE(path + ":/stages/" + std::to_string(s) + "/answers/" + std::to_string(a));
            // A fresh runtime keeps props moved by one outcome from spoiling the snapshot of the
            // next.
            tarn::Runtime runtime;
            auto& library = tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
            tarn::ObjectTemplate* level = library.LoadTemplate(path);
            ASSERT_NE(level, nullptr);
            tarn::GameObject* root = runtime.Instantiate(*level);
            // The file's lists count from 0 but the object names from 1: entry 0 is "Stage1", and
            // its first answer is "Answer1".
            tarn::GameObject* stage = Child(*Child(*root, "Stages"), "Stage" + std::to_string(s + 1));
            ASSERT_NE(stage, nullptr);
            auto* situation = Child(*stage, "Situation")->GetComponent<Timeline::SituationSequencer>();
            auto* outcome =
                Child(*stage, "Answer" + std::to_string(a + 1))->GetComponent<Timeline::SituationSequencer>();
            const tarn::GameObject& props = *Child(*stage, "Props");

            situation->OnPlay();
            PlayUntilStopped(runtime, *situation, 20);
            // Taken after the situation has played, because the second chance returns to this
            // moment, not to the start of the stage.
            const std::vector<PropState> atButtons = PropStates(props);

            bool changed = false;
            outcome->OnPlay();
            // Each frame is compared, since an outcome may move a prop and have it back in place
            // by the end.
            PlayUntilStopped(runtime, *outcome, 20,
                             [&] { changed = changed || PropStates(props) != atButtons; });
            EXPECT_TRUE(changed) << "the wrong outcome shows nothing of its item";

            situation->OnSecondChance();
            // One frame passes before the props are compared with the state at the buttons.
            runtime.Step(kFrame);
            EXPECT_TRUE(PropStates(props) == atButtons)
                << "the second chance leaves the stage as the outcome left it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelOutcomeTest, ::testing::ValuesIn(tarn::testing::LevelFiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                             // The file stem becomes part of the test name, so it may hold only
                             // letters, digits and underscores.
                             return info.param.stem().string();
                         });
