#include <gtest/gtest.h>

#include <array>
#include <functional>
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

Reading Read(float v) { return {v, 0, 0, 0}; }
Reading Read(tarn::Vector2 v) { return {v.x, v.y, 0, 0}; }
Reading Read(tarn::Vector3 v) { return {v.x, v.y, v.z, 0}; }
Reading Read(tarn::Color c) { return {c.r, c.g, c.b, c.a}; }
// q and -q are the same rotation.
Reading Read(tarn::Quaternion q) {
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return {q.x, q.y, q.z, q.w};
}

void ExpectReading(const Reading& actual, const Reading& expected, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}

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

struct KindCase {
    const char* name;
    const char* type;
    json fields;
    std::function<Reading(const Tree&)> read;
    Reading start;
    Reading end;
    bool unscaled;
};

json At(const char* object, const char* component) { return {{"object", object}, {"component", component}}; }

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
        tarn::Log::ClearEntries();
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    // Builds the tree with the component of `type`, its fields plus the timing and the journal's
    // notes for both events.
    Tree Build(const char* type, json fields, float duration, float delay = 0, json extras = json::array()) {
        fields["animDuration"] = duration;
        fields["delayed"] = delay;
        fields["onFinishAnimationEvent"] = json::array({JournalCall("Note", "finish")});
        fields["onKillAnimationEvent"] = json::array({JournalCall("Note", "kill")});
        json rect = {{"type", "RectTransform"}};
        json root = {
            {"name", "Root"},
            {"transform", rect},
            {"components", [&] {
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
        const std::string path = "Prefab/Tween" + std::to_string(spawned++);
        Write(path + ".json", json{{"kind", "template"}, {"root", root}});
        tarn::ObjectTemplate* prefab = Library().LoadTemplate(path);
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
    static TarnTweenAnimation& Animation(const Tree& tree) { return *tree.root->GetComponent<TarnTweenAnimation>(); }
    static game_test::TestJournal& Journal(const Tree& tree) { return *tree.root->GetComponent<game_test::TestJournal>(); }
    // A code callback that notes itself in the journal.
    static std::function<void()> Callback(const Tree& tree, std::string text) {
        game_test::TestJournal* journal = &Journal(tree);
        return [journal, text] { journal->Note(text); };
    }

    using Texts = std::vector<std::string>;
};

class TarnTweenKindTest : public TarnTweenFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TarnTweenKindTest, NoTimeSetsTheEndAtOnceWithoutAnyEvent) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0, 0);
    Animation(tree).Play(Callback(tree, "callback"));
    ExpectReading(kind.read(tree), kind.end, "right after Play");
    Steps(30);
    EXPECT_EQ(Journal(tree).Texts(), Texts{});
    EXPECT_FALSE(Animation(tree).IsRunning());
}

TEST_P(TarnTweenKindTest, AnInactiveObjectGetsTheEndAtOnceWithoutAnyEvent) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0.5f);
    tree.root->SetActive(false);
    Animation(tree).Play(Callback(tree, "callback"));
    ExpectReading(kind.read(tree), kind.end, "right after Play");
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
    EXPECT_TRUE(Differs(halfway, kind.start) && Differs(halfway, kind.end)) << "moving half-way";
    Steps(14);
    EXPECT_EQ(Journal(tree).Texts(), Texts{}) << "not done before 0.5 s";
    Steps(1);
    ExpectReading(kind.read(tree), kind.end, "at completion");
    EXPECT_EQ(Journal(tree).Texts(), (Texts{"callback", "finish"}));
    EXPECT_FALSE(Animation(tree).IsRunning());
    Animation(tree).KillAnimation();
    EXPECT_EQ(Journal(tree).Texts(), (Texts{"callback", "finish"})) << "nothing left to kill";
}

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
    Animation(tree).KillAnimation();
    EXPECT_EQ(Journal(tree).Texts(), Texts{}) << "nothing was running";
    Animation(tree).Play(Callback(tree, "callback"));
    Steps(15);
    Animation(tree).KillAnimation();
    const Reading stopped = kind.read(tree);
    Steps(30);
    ExpectReading(kind.read(tree), stopped, "stays where the kill left it");
    EXPECT_EQ(Journal(tree).Texts(), Texts{"kill"});
    Animation(tree).KillAnimation();
    EXPECT_EQ(Journal(tree).Texts(), Texts{"kill"});
}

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

TEST_P(TarnTweenKindTest, AKillAllFromOutsideLeavesAStaleTweenThatTheNextPlayKills) {
    const KindCase& kind = GetParam();
    Tree tree = Build(kind.type, kind.fields, 0.5f);
    Animation(tree).Play(Callback(tree, "first"));
    Steps(5);
    tarn::TweenEngine::Of(runtime).KillAll();
    Steps(60);
    EXPECT_EQ(Journal(tree).Texts(), Texts{}) << "the completion never comes";
    Animation(tree).Play(Callback(tree, "second"));
    Steps(31);
    EXPECT_EQ(Journal(tree).Texts(), (Texts{"kill", "second", "finish"}));
}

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
    fields["isPlayStart"] = true;
    Tree tree = Build(kind.type, fields, 0.5f);
    ExpectReading(kind.read(tree), kind.start, "not before the first start");
    Steps(31);
    ExpectReading(kind.read(tree), kind.end, "after the first start");
    EXPECT_EQ(Journal(tree).Texts(), Texts{"finish"});
}

TEST_P(TarnTweenKindTest, AuthoredCallsStartIt) {
    const KindCase& kind = GetParam();
    json play = {{"target", {{"object", "Root"}, {"component", kind.type}}}, {"call", "In_TarnAnimation_PlayNoCallback"}};
    json invoker = {{"type", "InvokeCallbackList"}, {"fields", {{"_response", json::array({play})}}}};
    Tree tree = Build(kind.type, kind.fields, 0.5f, 0, json::array({invoker}));
    tree.root->GetComponent<Tarn_GameEvent::InvokeCallbackList>()->InvokeEvents();
    EXPECT_TRUE(Animation(tree).IsRunning());
    Steps(30);
    ExpectReading(kind.read(tree), kind.end, "played through the entry point");
    EXPECT_EQ(Journal(tree).Texts(), Texts{"finish"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, TarnTweenKindTest, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
