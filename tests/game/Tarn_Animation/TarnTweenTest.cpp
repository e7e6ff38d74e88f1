/*
 * Runs tween components through play, delay, kill and completion, and checks both the animated
 * value and the order of the events. Build writes a template with a journal, one tween component
 * and objects to animate, then instantiates it; the component's events and the code callback all
 * note themselves in that journal. A table of kinds puts the same tests to seven component types,
 * each read through a function that turns its value into four floats. The remaining tests cover
 * behaviour that belongs to single kinds. The step counts matter: 30 steps make up the 0.5 s used
 * throughout.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Events/InvokeCallbackList.h"
#include "game/GameContentFixture.h"
#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

using Tarn_Animation::TarnAnimation;
using Tarn_Animation::TarnTweenAnimation;
using json = nlohmann::json;

namespace {

using Reading = std::array<float, 4>;

// The overloads fill unused channels with 0, so one comparison serves numbers, vectors, colours
// and rotations alike.
Reading Read(float v) { return {v, 0, 0, 0}; }
Reading Read(tarn::Vector2 v) { return {v.x, v.y, 0, 0}; }
Reading Read(tarn::Vector3 v) { return {v.x, v.y, v.z, 0}; }
Reading Read(tarn::Color c) { return {c.r, c.g, c.b, c.a}; }
// q and -q are the same rotation.
Reading Read(tarn::Quaternion q) {
    // Flipping all four signs when w is negative gives both forms of a rotation the same reading.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return {q.x, q.y, q.z, q.w};
}

void ExpectReading(const Reading& actual, const Reading& expected, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}

// Uses the same tolerance as ExpectReading, but one channel that is further off is enough.
bool Differs(const Reading& a, const Reading& b) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(a[i] - b[i]) > 1e-4f) return true;
    }
    return false;
}

// The objects a tween component works on: "Root" carries the journal and the component, "Root/Target"
// is a UI object with a canvas group, an image and a sprite, "Root/Mover" a plain object and
// "Root/Goal" the place MoveToTarget heads for.
struct Tree {
    tarn::GameObject* root = nullptr;
    tarn::GameObject* target = nullptr;
    tarn::GameObject* mover = nullptr;
    tarn::GameObject* goal = nullptr;
};

// One component type with the fields that aim it at the tree. `start` is the value on a freshly
// built tree, `end` the one its fields ask for, and `unscaled` says whether it should keep running
// at time scale 0.
struct KindCase {
    const char* name;
    const char* type;
    json fields;
    std::function<Reading(const Tree&)> read;
    Reading start;
    Reading end;
    bool unscaled;
};

// googletest finds this overload through the namespace and prints the name; without it, a failing
// case would be shown as raw bytes.
void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

// The authored form of a reference to a component: the object's path and the component's type
// name.
json At(const char* object, const char* component) { return {{"object", object}, {"component", component}}; }

// Build gives the animated objects no values of their own, so the starts are the engine's
// defaults: alpha 1, white, position zero, no rotation, scale one. The end for MoveToTarget must
// match the position Build gives to Goal, {3, 4, 5}.
std::vector<KindCase> Kinds() {
    return {
        {"CanvasGroup", "TarnTweenCanvasGroup",
         {{"alphaValue", 0.25}, {"target", At("Root/Target", "CanvasGroup")}},
         [](const Tree& t) { return Read(t.target->GetComponent<tarn::CanvasGroup>()->alpha()); }, Read(1.0f),
         Read(0.25f), true},
        {"GraphicColor", "TarnTweenGraphicColor",
         {{"graphic", At("Root/Target", "Image")}, {"colorValue", {0.2, 0.4, 0.6, 0.8}}},
         [](const Tree& t) { return Read(t.target->GetComponent<tarn::UiImage>()->color()); },
         Read(tarn::Color::White()), Read(tarn::Color{0.2f, 0.4f, 0.6f, 0.8f}), true},
        {"SpriteRendererColor", "TarnTweenSpriteRendererColor",
         {{"_spriteRenderer", At("Root/Target", "SpriteRenderer")}, {"_colorValue", {0.2, 0.4, 0.6, 0.8}}},
         [](const Tree& t) { return Read(t.target->GetComponent<tarn::SpriteRenderer>()->color()); },
         Read(tarn::Color::White()), Read(tarn::Color{0.2f, 0.4f, 0.6f, 0.8f}), true},
        {"MoveAnchoredPosition", "TarnTweenMoveAnchoredPosition",
         {{"rectMove", At("Root/Target", "RectTransform")}, {"targetPoint", {30, -40}}},
         [](const Tree& t) {
             return Read(static_cast<tarn::RectTransform&>(t.target->transform()).anchoredPosition());
         },
         Read(tarn::Vector2{}), Read(tarn::Vector2{30, -40}), true},
        {"MoveToTarget", "TarnTweenMoveToTarget",
         {{"move", At("Root/Mover", "Transform")}, {"target", At("Root/Goal", "Transform")}},
         [](const Tree& t) { return Read(t.mover->transform().position()); }, Read(tarn::Vector3{}),
         Read(tarn::Vector3{3, 4, 5}), false},
        {"Rotation", "TarnTweenRotation",
         {{"targetRotation", At("Root/Mover", "Transform")}, {"rotationValue", {0, 0, 90}}},
         [](const Tree& t) { return Read(t.mover->transform().rotation()); }, Read(tarn::Quaternion{}),
         Read(tarn::Quaternion::Euler(0, 0, 90)), false},
        {"Scale", "TarnTweenScale", {{"targetScale", At("Root/Mover", "Transform")}, {"valueScale", {2, 3, 4}}},
         [](const Tree& t) { return Read(t.mover->transform().localScale()); }, Read(tarn::Vector3::One()),
         Read(tarn::Vector3{2, 3, 4}), true},
    };
}

class TarnTweenFixture : public game_test::GameContentFixture {
protected:
    void SetUp() override {
        tarn::Log::SetStderrEnabled(false);
        // Clears entries left by earlier tests.
        tarn::Log::ClearEntries();
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    // Builds the tree with the component of `type`, its fields plus the timing and the journal's
    // notes for both events.
    Tree Build(const char* type, json fields, float duration, float delay = 0, json extras = json::array()) {
        // `fields` is a copy, so adding these keys leaves the shared case data as it was. The
        // finish and kill events get different texts, which lets the journal tell the two endings
        // apart.
        fields["animDuration"] = duration;
        fields["delayed"] = delay;
        fields["onFinishAnimationEvent"] = json::array({JournalCall("Note", "finish")});
        fields["onKillAnimationEvent"] = json::array({JournalCall("Note", "kill")});
        json rect = {{"type", "RectTransform"}};
        json root = {
            {"name", "Root"},
            {"transform", rect},
            {"components", [&] {
                 // The journal comes ahead of the tween that reports to it, and the extras follow
                 // both.
                 json all = json::array({{{"type", "TestJournal"}}, {{"type", type}, {"fields", fields}}});
                 for (const auto& extra : extras) all.push_back(extra);
                 return all;
             }()},
            {"children",
             json::array({{{"name", "Target"},
                           {"transform", rect},
                           {"components", json::array({{{"type", "CanvasGroup"}},
                                                       {{"type", "Image"}},
                                                       {{"type", "SpriteRenderer"}}})}},
                          {{"name", "Mover"}},
                          {{"name", "Goal"}, {"position", {3, 4, 5}}}})}};
        // The counter gives each tree its own file, so a test that builds several in a loop
        // doesn't load an earlier one by the same path.
        const std::string path = "Prefab/Tween" + std::to_string(spawned++);
        Write(path + ".json", json{{"kind", "template"}, {"root", root}});
        tarn::ObjectTemplate* prefab = Library().LoadTemplate(path);
        // The fatal ASSERT macros work only in functions that return void, so this records the
        // failure and the check below returns an empty tree.
        EXPECT_TRUE(prefab && Library().errors().empty())
            << (Library().errors().empty() ? "no template" : Library().errors().front().ToString());
        Tree tree;
        if (!prefab) return tree;
        tree.root = runtime.Instantiate(*prefab);
        tree.target = &tree.root->transform().Find("Target")->gameObject();
        tree.mover = &tree.root->transform().Find("Mover")->gameObject();
        tree.goal = &tree.root->transform().Find("Goal")->gameObject();
        return tree;
    }
    // Looks the component up by its base type, so the same helper serves whichever kind was built.
    static TarnTweenAnimation& Animation(const Tree& tree) { return *tree.root->GetComponent<TarnTweenAnimation>(); }
    static game_test::TestJournal& Journal(const Tree& tree) { return *tree.root->GetComponent<game_test::TestJournal>(); }
    // A code callback that notes itself in the journal.
    static std::function<void()> Callback(const Tree& tree, std::string text) {
        // The lambda keeps the journal's address and its own copy of the text, not the Tree
        // reference, so it may outlive the caller's Tree. The journal itself must still exist when
        // it runs.
        game_test::TestJournal* journal = &Journal(tree);
        return [journal, text] { journal->Note(text); };
    }

    using Texts = std::vector<std::string>;
};

// WithParamInterface adds the parameter to a fixture that already derives from another test class.
class TarnTweenKindTest : public TarnTweenFixture, public ::testing::WithParamInterface<KindCase> {};

// With neither duration nor delay, Play writes the end value itself. No tween runs, so even the
// callback passed in stays silent.
TEST_P(TarnTweenKindTest, NoTimeSetsTheEndAtOnceWithoutAnyEvent) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0, 0);
    Animation(tree).Play(Callback(tree, "callback"));
    ExpectReading(kind.read(tree), kind.end, "right after Play");
    // Stepping on shows that nothing was queued for later frames.
    Steps(30);
    EXPECT_EQ(Journal(tree).Texts(), Texts{});
    EXPECT_FALSE(Animation(tree).IsRunning());
}

// The duration is 0.5 s here, so it is the inactive root that makes Play jump to the end.
TEST_P(TarnTweenKindTest, AnInactiveObjectGetsTheEndAtOnceWithoutAnyEvent) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0.5f);
    tree.root->SetActive(false);
    Animation(tree).Play(Callback(tree, "callback"));
    ExpectReading(kind.read(tree), kind.end, "right after Play");
    // Waking the object and waiting longer than the duration shows that no tween was held back
    // while it slept.
    tree.root->SetActive(true);
    Steps(40);
    EXPECT_EQ(Journal(tree).Texts(), Texts{});
}

TEST_P(TarnTweenKindTest, RunsFromTheCurrentValueAndCompletesWithCallbackThenFinish) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0.5f);
    Animation(tree).Play(Callback(tree, "callback"));
    EXPECT_TRUE(Animation(tree).IsRunning());
    ExpectReading(kind.read(tree), kind.start, "before the first frame");
    Steps(15);
    const Reading halfway = kind.read(tree);
    // Asks only that the value has left the start and not reached the end, which leaves the
    // default ease open.
    EXPECT_TRUE(Differs(halfway, kind.start) && Differs(halfway, kind.end)) << "moving half-way";
    // 15 + 14 = 29 steps fall just short of 0.5 s, so the single step after them must bring the
    // end value and both notes together.
    Steps(14);
    EXPECT_EQ(Journal(tree).Texts(), Texts{}) << "not done before 0.5 s";
    Steps(1);
    ExpectReading(kind.read(tree), kind.end, "at completion");
    EXPECT_EQ(Journal(tree).Texts(), (Texts{"callback", "finish"}));
    EXPECT_FALSE(Animation(tree).IsRunning());
    // A finished tween counts as gone, so killing it adds no "kill" after "finish".
    Animation(tree).KillAnimation();
    EXPECT_EQ(Journal(tree).Texts(), (Texts{"callback", "finish"})) << "nothing left to kill";
}

// A delay alone is enough to take the tween path: unlike the case with no time at all, the value
// waits and both the callback and the finish event come.
TEST_P(TarnTweenKindTest, ADelayWithNoDurationJumpsToTheEndAfterTheDelay) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0, 0.5f);
    Animation(tree).Play(Callback(tree, "callback"));
    Steps(29);
    ExpectReading(kind.read(tree), kind.start, "still waiting");
    Steps(1);
    ExpectReading(kind.read(tree), kind.end, "after the delay");
    EXPECT_EQ(Journal(tree).Texts(), (Texts{"callback", "finish"}));
}

TEST_P(TarnTweenKindTest, KillStopsWhereItIsAndReportsTheKillOnce) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0.5f);
    // Killing before any Play is allowed and silent.
    Animation(tree).KillAnimation();
    EXPECT_EQ(Journal(tree).Texts(), Texts{}) << "nothing was running";
    Animation(tree).Play(Callback(tree, "callback"));
    Steps(15);
    Animation(tree).KillAnimation();
    // Read after the kill and compared 30 steps later, past the time the tween would have ended.
    // The kill neither jumps to the end nor goes back to the start.
    const Reading stopped = kind.read(tree);
    Steps(30);
    ExpectReading(kind.read(tree), stopped, "stays where the kill left it");
    EXPECT_EQ(Journal(tree).Texts(), Texts{"kill"});
    // The second kill finds nothing running, so the journal still has one entry. The callback
    // isn't in it either: a kill does not count as completion.
    Animation(tree).KillAnimation();
    EXPECT_EQ(Journal(tree).Texts(), Texts{"kill"});
}

// The second Play first kills the running tween, which notes "kill" and drops the "first"
// callback. The new tween then ends with its own callback and finish.
TEST_P(TarnTweenKindTest, ASecondPlayReplacesTheFirst) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0.5f);
    Animation(tree).Play(Callback(tree, "first"));
    Steps(5);
    Animation(tree).Play(Callback(tree, "second"));
    Steps(60);
    ExpectReading(kind.read(tree), kind.end, "at the end");
    EXPECT_EQ(Journal(tree).Texts(), (Texts{"kill", "second", "finish"}));
}

// Stopping tweens at the engine goes past the component: it gets neither a kill nor a completion
// and still holds its tween. The next Play therefore kills that one first, so "kill" comes late,
// ahead of "second".
TEST_P(TarnTweenKindTest, AKillAllFromOutsideLeavesAStaleTweenThatTheNextPlayKills) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0.5f);
    Animation(tree).Play(Callback(tree, "first"));
    Steps(5);
    tarn::TweenEngine::Of(runtime).KillAll();
    Steps(60);
    EXPECT_EQ(Journal(tree).Texts(), Texts{}) << "the completion never comes";
    Animation(tree).Play(Callback(tree, "second"));
    // One step more than the 30 the duration takes.
    Steps(31);
    EXPECT_EQ(Journal(tree).Texts(), (Texts{"kill", "second", "finish"}));
}

// 40 steps outlast the duration, so an unscaled kind is done by then. A scaled one must still be
// at its start and finish after the scale is back at 1, which shows it was held and not lost.
TEST_P(TarnTweenKindTest, AtTimeScaleZeroOnlyTheUnscaledKindsGoOn) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0.5f);
    runtime.SetTimeScale(0);
    Animation(tree).Play(Callback(tree, "callback"));
    Steps(40);
    if (kind.unscaled) {
        ExpectReading(kind.read(tree), kind.end, "unscaled: done");
        EXPECT_EQ(Journal(tree).Texts(), (Texts{"callback", "finish"}));
    } else {
        ExpectReading(kind.read(tree), kind.start, "scaled: waiting");
        EXPECT_EQ(Journal(tree).Texts(), Texts{});
        runtime.SetTimeScale(1);
        Steps(31);
        ExpectReading(kind.read(tree), kind.end, "scaled: done once time runs");
    }
}

TEST_P(TarnTweenKindTest, PlaysByItselfAtFirstStartWhenAsked) {
    const KindCase& kind = GetParam();
    json fields = kind.fields;
    // Added to a copy, since the case is shared by the other tests.
    fields["isPlayStart"] = true;
    Tree tree = Build(kind.type, fields, 0.5f);
    ExpectReading(kind.read(tree), kind.start, "not before the first start");
    // Instantiating leaves the value at its start and playing begins in the first step, so the
    // test allows one step beyond the 30. No callback is passed, which leaves "finish" as the sole
    // note.
    Steps(31);
    ExpectReading(kind.read(tree), kind.end, "after the first start");
    EXPECT_EQ(Journal(tree).Texts(), Texts{"finish"});
}

TEST_P(TarnTweenKindTest, AuthoredCallsStartIt) {
    const KindCase& kind = GetParam();
    // The call names the component by its type and the method by text, as content would, so this
    // goes through the registered entry point and not through a C++ call.
    json play = {{"target", {{"object", "Root"}, {"component", kind.type}}}, {"call", "In_TarnAnimation_PlayNoCallback"}};
    json invoker = {{"type", "InvokeCallbackList"}, {"fields", {{"_response", json::array({play})}}}};
    Tree tree = Build(kind.type, kind.fields, 0.5f, 0, json::array({invoker}));
    tree.root->GetComponent<Tarn_GameEvent::InvokeCallbackList>()->InvokeEvents();
    EXPECT_TRUE(Animation(tree).IsRunning());
    Steps(30);
    ExpectReading(kind.read(tree), kind.end, "played through the entry point");
    EXPECT_EQ(Journal(tree).Texts(), Texts{"finish"});
}

// The suffix of each test name comes from the case, so a failure says which kind it was.
INSTANTIATE_TEST_SUITE_P(Kinds, TarnTweenKindTest, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class TarnTweenSpecificTest : public TarnTweenFixture {};

// With keepFlags the two flags should stay as they were on the new group, where both are on;
// otherwise they follow from the final alpha.
struct BlockingCase {
    const char* name;
    float alpha;
    bool keepFlags;
    bool blocksAfter;
    bool interactableAfter;
};

// An end alpha of 0.99 counts as not shown, so only the full value 1 switches input on.
TEST_F(TarnTweenSpecificTest, ACanvasGroupBlocksInputOnlyWhenItEndsFullyShown) {
    const BlockingCase cases[] = {
        {"shown", 1, false, true, true},
        {"almost shown", 0.99f, false, false, false},
        {"hidden", 0, false, false, false},
        {"flags kept", 0, true, true, true},
    };
    for (const BlockingCase& c : cases) {
        // A duration of 0 sets the end inside Play, while 0.5 gets there by a tween. Both ways
        // must leave the same flags.
        for (float duration : {0.0f, 0.5f}) {
            SCOPED_TRACE(std::string(c.name) + (duration > 0 ? " faded" : " at once"));
            Tree tree = Build("TarnTweenCanvasGroup",
                              {{"alphaValue", c.alpha}, {"prevCanvasInteractable", c.keepFlags},
                               {"target", At("Root/Target", "CanvasGroup")}},
                              duration);
            auto* group = tree.target->GetComponent<tarn::CanvasGroup>();
            Animation(tree).Play(nullptr);
            Steps(31);
            EXPECT_EQ(group->blocksRaycasts(), c.blocksAfter);
            EXPECT_EQ(group->interactable(), c.interactableAfter);
        }
    }
}

TEST_F(TarnTweenSpecificTest, APanelFadingInStaysClickThroughUntilTheFadeCompletes) {
    Tree tree = Build("TarnTweenCanvasGroup", {{"alphaValue", 1}, {"target", At("Root/Target", "CanvasGroup")}}, 0.5f);
    auto* group = tree.target->GetComponent<tarn::CanvasGroup>();
    // A new group has alpha 1 and takes input, so the hidden state has to be set by hand before
    // Play.
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    Animation(tree).Play(nullptr);
    // At step 29 the group looks nearly solid but both flags are still off. They change with
    // completion at step 30, not when alpha passes some level.
    Steps(29);
    EXPECT_GT(group->alpha(), 0.9f);
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_FALSE(group->interactable());
    Steps(1);
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(group->interactable());
}

// Plays twice with no time, so each call takes effect at once. The first adds a group to the
// component's own object; the second must find that one, or there would be two.
TEST_F(TarnTweenSpecificTest, ACanvasGroupTweenWithoutTargetAddsOneGroupAndKeepsUsingIt) {
    Tree tree = Build("TarnTweenCanvasGroup", {{"alphaValue", 0.5}}, 0);
    EXPECT_EQ(tree.root->GetComponents<tarn::CanvasGroup>().size(), 0u);
    Animation(tree).Play(nullptr);
    Animation(tree).Play(nullptr);
    const auto groups = tree.root->GetComponents<tarn::CanvasGroup>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_FLOAT_EQ(groups[0]->alpha(), 0.5f);
    // The new group is stored in the `target` field, as encoding the component shows.
    EXPECT_EQ(Library().EncodeFields(Animation(tree))["target"], (json{{"object", "Root"}, {"component", "CanvasGroup"}}));
}

// `paint` and `read` reach the colour of the component that `targetField` points at, so one test
// body serves both colour kinds.
struct FollowCase {
    const char* type;
    const char* targetField;
    const char* colorField;
    std::function<void(const Tree&, tarn::Color)> paint;
    std::function<tarn::Color(const Tree&)> read;
};

TEST_F(TarnTweenSpecificTest, FollowingTheTargetColourChangesOnlyTheOpacity) {
    const FollowCase cases[] = {
        {"TarnTweenGraphicColor", "graphic", "colorValue",
         [](const Tree& t, tarn::Color c) { t.target->GetComponent<tarn::UiImage>()->SetColor(c); },
         [](const Tree& t) { return t.target->GetComponent<tarn::UiImage>()->color(); }},
        {"TarnTweenSpriteRendererColor", "_spriteRenderer", "_colorValue",
         [](const Tree& t, tarn::Color c) { t.target->GetComponent<tarn::SpriteRenderer>()->SetColor(c); },
         [](const Tree& t) { return t.target->GetComponent<tarn::SpriteRenderer>()->color(); }},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.type);
        const char* component = std::string(c.type) == "TarnTweenGraphicColor" ? "Image" : "SpriteRenderer";
        Tree tree = Build(c.type,
                          {{"_followColorGraphic", true}, {c.targetField, At("Root/Target", component)},
                           {c.colorField, {0, 0, 0, 0}}},
                          0.5f);
        // Painted before Play, so red is the target's colour when the tween begins.
        c.paint(tree, {1, 0, 0, 1});
        Animation(tree).Play(nullptr);
        Steps(15);
        const tarn::Color halfway = c.read(tree);
        EXPECT_FLOAT_EQ(halfway.r, 1);
        EXPECT_FLOAT_EQ(halfway.g, 0);
        EXPECT_GT(halfway.a, 0);
        EXPECT_LT(halfway.a, 1);
        Steps(15);
        EXPECT_EQ(c.read(tree), (tarn::Color{1, 0, 0, 0}));
        // The end colour field itself is rewritten: the red of the target joins the authored
        // alpha, giving {1, 0, 0, 0} where {0, 0, 0, 0} was.
        EXPECT_EQ(Library().EncodeFields(Animation(tree))[c.colorField], (json{1.0, 0.0, 0.0, 0.0}));
    }
}

// Differs from the case with no time, where the end is still set: without a target no tween
// starts, so neither the callback nor any event comes within the 40 steps.
TEST_F(TarnTweenSpecificTest, AColourTweenWithoutTargetDoesNothingAtAll) {
    for (const char* type : {"TarnTweenGraphicColor", "TarnTweenSpriteRendererColor"}) {
        SCOPED_TRACE(type);
        Tree tree = Build(type, json::object(), 0.5f);
        bool called = false;
        Animation(tree).Play([&] { called = true; });
        EXPECT_FALSE(Animation(tree).IsRunning());
        Steps(40);
        EXPECT_FALSE(called);
        EXPECT_EQ(Journal(tree).Texts(), Texts{});
    }
}

// On the way the mover heads for the goal's depth of 5, so half-way it is at 2.5. On landing z
// becomes 0, while x and y come from where the goal is at that moment.
TEST_F(TarnTweenSpecificTest, KillZMovesTowardsTheTargetDepthThenLandsOnZeroAndTheTargetsLatePosition) {
    Tree tree = Build("TarnTweenMoveToTarget",
                      {{"move", At("Root/Mover", "Transform")}, {"target", At("Root/Goal", "Transform")}, {"killZ", true}},
                      0.5f);
    Animation(tree).Play(nullptr);
    Steps(15);
    EXPECT_NEAR(tree.mover->transform().position().z, 2.5f, 1e-3f);
    // Moved half-way through, so landing on {7, 8} and not {3, 4} shows that the goal is read
    // again at the end.
    tree.goal->transform().SetPosition({7, 8, 9});
    Steps(15);
    const tarn::Vector3 landed = tree.mover->transform().position();
    EXPECT_NEAR(landed.x, 7, 1e-4f);
    EXPECT_NEAR(landed.y, 8, 1e-4f);
    EXPECT_NEAR(landed.z, 0, 1e-4f);
}

// 270 degrees is the same direction as -90, and the shorter turn goes that way: -45 half-way,
// where the long way round would read 135. DeltaAngle gives the signed angle, so the range of
// eulerAngles doesn't matter.
TEST_F(TarnTweenSpecificTest, ARotationToTwoHundredSeventyDegreesTurnsTheShortWay) {
    Tree tree = Build("TarnTweenRotation",
                      {{"targetRotation", At("Root/Mover", "Transform")}, {"rotationValue", {0, 0, 270}}}, 0.5f);
    Animation(tree).Play(nullptr);
    Steps(15);
    EXPECT_NEAR(tarn::DeltaAngle(0, tree.mover->transform().eulerAngles().z), -45, 0.1f);
    Steps(15);
    EXPECT_NEAR(tarn::DeltaAngle(0, tree.mover->transform().eulerAngles().z), -90, 0.01f);
}

TEST_F(TarnTweenSpecificTest, TheEaseIsAuthoredByName) {
    Tree tree = Build("TarnTweenScale",
                      {{"targetScale", At("Root/Mover", "Transform")}, {"valueScale", {3, 3, 3}}, {"ease", "InQuad"}},
                      0.5f);
    Animation(tree).Play(nullptr);
    Steps(15);
    // InQuad squares the progress: half the time gives 0.25 of the way from 1 to 3, so the scale
    // is 1.5.
    EXPECT_NEAR(tree.mover->transform().localScale().x, 1 + 2 * 0.25f, 1e-3f);
}

// Destroys just the component, not the object it scales. 40 steps go past the planned end, so a
// tween still tied to the callback would have set the flag by then.
TEST_F(TarnTweenSpecificTest, ADestroyedComponentNeverReportsItsTweensEnd) {
    Tree tree = Build("TarnTweenScale", {{"targetScale", At("Root/Mover", "Transform")}, {"valueScale", {2, 2, 2}}}, 0.5f);
    bool called = false;
    Animation(tree).Play([&] { called = true; });
    runtime.Destroy(&Animation(tree));
    Steps(40);
    EXPECT_FALSE(called);
}

}  // namespace
