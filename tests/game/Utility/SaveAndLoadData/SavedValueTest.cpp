/*
 * Tests saved numbers: assets that keep a value in memory and mirror it under a key in the
 * preference store. The fixture writes one int and one float asset into a content session; tests
 * call their operations, then look at the asset, the store and the log separately. Restarting the
 * session is how they tell a value that reached the store from one that lived in memory alone. The
 * last tests cover a session with no store and assets with no key.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/ContentSession.h"
#include "Utility/ConditionsInspector/BoolCondition.h"
#include "Utility/SaveAndLoadData/FloatSaveAndLoadSO.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"

using tarn::testing::ContentSession;
using namespace tarn::testing::content;

namespace {

// Copies the texts out, so a test can compare the whole log, order included.
std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const auto& entry : tarn::Log::Entries()) lines.push_back(entry.text);
    return lines;
}

class SavedValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The authored value 9 differs from the default 2, so a test expecting 2 would notice if
        // the asset started from the wrong field.
        session.Write("Saved/LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}, {"value", 9}, {"valueDefault", 2}}));
        session.Write("Saved/Volume", Asset("FloatSaveAndLoadSO", {{"keyPrefab", "volume"}, {"value", 0.1}, {"valueDefault", 0.75}}));
        // Drop whatever was logged earlier, since the log is shared between tests.
        tarn::Log::ClearEntries();
    }
    // Asks the session on each call, so after a Restart the tests work on the asset the session
    // then holds, not on an old pointer.
    IntSaveAndLoadSO& LastLevel() { return *session.Asset<IntSaveAndLoadSO>("Saved/LastLevel"); }
    FloatSaveAndLoadSO& Volume() { return *session.Asset<FloatSaveAndLoadSO>("Saved/Volume"); }

    ContentSession session;
};

}  // namespace

TEST_F(SavedValueTest, FirstRunReadsTheDefaultAndLeavesTheStoreWithoutAnEntry) {
    ASSERT_NE(session.Asset<IntSaveAndLoadSO>("Saved/LastLevel"), nullptr) << session.Errors();
    EXPECT_EQ(LastLevel().Variable(), 2);
    EXPECT_EQ(LastLevel().ValueCondition(), 2);
    EXPECT_FLOAT_EQ(Volume().Variable(), 0.75f);
    // Reading falls back to the default without storing it, so a default changed later in content
    // can still take effect for this player.
    EXPECT_FALSE(session.prefs()->HasKey("last_level"));
    EXPECT_FALSE(session.prefs()->HasKey("volume"));
    session.Restart();
    EXPECT_EQ(LastLevel().Variable(), 2);
    EXPECT_FALSE(session.prefs()->HasKey("last_level"));
}

TEST_F(SavedValueTest, EveryWriteReachesTheStoreAndSurvivesARestart) {
    // One operation sequence, run on an empty store, and the value it must leave both in memory
    // and in the store.
    struct Case {
        const char* name;
        std::function<void(IntSaveAndLoadSO&)> write;
        int expected;
    };
    const Case cases[] = {
        {"save", [](IntSaveAndLoadSO& v) { v.Save(5); }, 5},
        {"update below zero", [](IntSaveAndLoadSO& v) { v.Save(0); v.UpdateAmount(-1); }, -1},
        {"update after save", [](IntSaveAndLoadSO& v) { v.Save(5); v.UpdateAmount(3); }, 8},
        {"default without an entry", [](IntSaveAndLoadSO& v) { v.ReturnDefault(); }, 2},
        {"default over a saved value", [](IntSaveAndLoadSO& v) { v.Save(5); v.ReturnDefault(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the store and restarting keeps the previous case's value out of this one, both
        // on disk and in memory.
        session.prefs()->DeleteAll();
        session.Restart();
        c.write(LastLevel());
        EXPECT_EQ(LastLevel().Variable(), c.expected);
        // The fallback of -100 matches no expected value, so a missing entry cannot pass as a
        // correct one.
        EXPECT_EQ(session.prefs()->GetInt("last_level", -100), c.expected);
        session.Restart();
        // After the restart the value can come only from the store or the default, which shows
        // that the write was complete.
        EXPECT_EQ(LastLevel().Variable(), c.expected);
    }
}

TEST_F(SavedValueTest, LoadRereadsTheStoreWithoutWriting) {
    // Written before the asset is first used, so its initial load finds 4.
    session.prefs()->SetInt("last_level", 4);
    EXPECT_EQ(LastLevel().Variable(), 4);
    session.prefs()->SetInt("last_level", 6);
    // A change made directly in the store stays unseen until Load is called.
    EXPECT_EQ(LastLevel().Variable(), 4);
    LastLevel().Load();
    EXPECT_EQ(LastLevel().Variable(), 6);
    session.prefs()->DeleteKey("last_level");
    LastLevel().Load();
    // With the entry gone, Load goes back to the default instead of keeping 6, and does not write
    // it.
    EXPECT_EQ(LastLevel().Variable(), 2);
    EXPECT_FALSE(session.prefs()->HasKey("last_level"));
}

TEST_F(SavedValueTest, LogLinesFollowTheirSwitches) {
    session.Write("Saved/Quiet", Asset("IntSaveAndLoadSO", {{"keyPrefab", "quiet"}}));
    // The two switches are separate: loggerEnable reports the asset being enabled, loggerSave
    // reports writes.
    session.Write("Saved/Loud", Asset("IntSaveAndLoadSO", {{"keyPrefab", "K"}, {"loggerSave", true}, {"loggerEnable", true}, {"valueDefault", 1}}));
    session.Write("Saved/LoudFloat", Asset("FloatSaveAndLoadSO", {{"keyPrefab", "F"}, {"loggerSave", true}}));

    session.Asset<IntSaveAndLoadSO>("Saved/Quiet")->Save(3);
    EXPECT_TRUE(LogLines().empty());

    auto* loud = session.Asset<IntSaveAndLoadSO>("Saved/Loud");
    // Fetching the asset is what enables it, so its line appears before any operation.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"OnEnable  : Loud"});
    tarn::Log::ClearEntries();
    loud->Save(3);
    loud->UpdateAmount(-4);
    loud->ReturnDefault();
    loud->Load();
    // Three writes give three lines: 3, then 3 - 4 = -1, then the default 1. Load writes nothing
    // and logs nothing.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"[Save Int] K : 3", "[Save Int] K : -1", "[Save Int] K : 1"}));

    tarn::Log::ClearEntries();
    auto* loudFloat = session.Asset<FloatSaveAndLoadSO>("Saved/LoudFloat");
    loudFloat->Save(0.25f);
    loudFloat->Save(3);
    // There is no OnEnable line, as that switch is off, and a whole float prints without decimals.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"[Save Float] F : 0.25", "[Save Float] F : 3"}));
}

TEST_F(SavedValueTest, FloatInMemoryWritesLeaveTheStoreUntilTheNextSave) {
    Volume().Save(0.5f);
    // Changes the value in memory and leaves the stored 0.5 alone, so the Load below brings 0.5
    // back.
    Volume().SetVariableCustom(0.125f);
    EXPECT_FLOAT_EQ(Volume().Variable(), 0.125f);
    EXPECT_FLOAT_EQ(Volume().VariableCustom(), 0.125f);
    EXPECT_FLOAT_EQ(session.prefs()->GetFloat("volume"), 0.5f);
    Volume().Load();
    EXPECT_FLOAT_EQ(Volume().Variable(), 0.5f);

    // 0.5 - 0.25 = 0.25 goes to the store as well, unlike the custom setter.
    Volume().UpdateAmount(-0.25f);
    session.Restart();
    EXPECT_FLOAT_EQ(Volume().Variable(), 0.25f);
    Volume().ReturnDefault();
    session.Restart();
    EXPECT_FLOAT_EQ(Volume().Variable(), 0.75f);
    // Returning to the default stores it as an entry, whereas a first run leaves none.
    EXPECT_TRUE(session.prefs()->HasKey("volume"));
}

TEST_F(SavedValueTest, AuthoredCallsReachTheOperations) {
    // Order matters: Save sets 4, then UpdateAmount makes it 5. The other way round would end at
    // 4.
    json calls = json::array({Call(AssetRef("Saved/LastLevel"), "Save", 4), Call(AssetRef("Saved/LastLevel"), "UpdateAmount", 1),
                              Call(AssetRef("Saved/Volume"), "Save", 0.5)});
    // A condition that holds by default, so the check runs the list for the true branch.
    session.Write("Assets/Always", Asset("BoolVariableSO", {{"valueDefault", true}}));
    session.Write("Prefab/Advance", Template(Node("Advance", json::array({Component("BoolCondition",
        {{"condition", {{"boolCondition", AssetRef("Assets/Always")}, {"onTrueConditionEvent", calls}}}})}))));
    tarn::GameObject* advance = session.Instantiate("Prefab/Advance");
    ASSERT_NE(advance, nullptr) << session.Errors();
    advance->GetComponent<Tarn_Conditions_Inspector_Game::BoolCondition>()->In_Bool_Check_Condition();
    // Restarting shows that calls made from content write to the store just like calls from code.
    session.Restart();
    EXPECT_EQ(LastLevel().Variable(), 5);
    EXPECT_FLOAT_EQ(Volume().Variable(), 0.5f);
}

TEST(SavedValueWithoutStoreTest, KeepsTheValueInMemoryAndSaysSoOnce) {
    ContentSession session({.prefs = false, .analytics = false});
    session.Write("Saved/LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}, {"valueDefault", 2}}));
    tarn::Log::ClearEntries();
    auto* lastLevel = session.Asset<IntSaveAndLoadSO>("Saved/LastLevel");
    ASSERT_NE(lastLevel, nullptr) << session.Errors();
    EXPECT_EQ(lastLevel->Variable(), 2);
    lastLevel->Save(7);
    lastLevel->ReturnDefault();
    lastLevel->UpdateAmount(3);
    // The operations still build on each other in memory: 7, back to the default 2, then 2 + 3 =
    // 5.
    EXPECT_EQ(lastLevel->Variable(), 5);
    auto lines = LogLines();
    // Three writes without a store give a single line, which names the asset and the reason.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Saved/LastLevel"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("no PreferenceStore"), std::string::npos) << lines[0];
}

TEST_F(SavedValueTest, AnEmptyKeyIsNeverWrittenSoAssetsCannotShareIt) {
    session.Write("Saved/NoKeyA", Asset("IntSaveAndLoadSO", {{"valueDefault", 1}}));
    session.Write("Saved/NoKeyB", Asset("IntSaveAndLoadSO", {{"valueDefault", 2}}));
    auto* a = session.Asset<IntSaveAndLoadSO>("Saved/NoKeyA");
    auto* b = session.Asset<IntSaveAndLoadSO>("Saved/NoKeyB");
    a->Save(10);
    b->Save(20);
    // Had the empty key been used, the second save would have overwritten the first.
    EXPECT_FALSE(session.prefs()->HasKey(""));
    EXPECT_EQ(a->Variable(), 10);
    EXPECT_EQ(b->Variable(), 20);
    auto lines = LogLines();
    // One line for each asset, as each reports its own missing key.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("keyPrefab is empty"), std::string::npos) << lines[0];
}
