/*
 * Drives IntCondition and BoolCondition through prefabs and watches which of their two event lists
 * runs. The lists set a shared outcome variable, so a check zeroes that variable, triggers the
 * condition and reads the result back. The compared values live in assets or in a child component,
 * and the tests change them between checks. A source that cannot be read is told apart from a
 * false result by an outcome of 0 together with an entry in the log.
 */
#include <gtest/gtest.h>

#include "support/ContentSession.h"
#include "Utility/ConditionsInspector/BoolCondition.h"
#include "Utility/ConditionsInspector/IntCondition.h"
#include "Utility/DataAsset/Variable/BoolVariableSO.h"
#include "Utility/DataAsset/Variable/IntVariableSO.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"

using Tarn_Conditions_Inspector_Game::BoolCondition;
using Tarn_Conditions_Inspector_Game::ITypeCondition;
using tarn::testing::ContentSession;
using namespace tarn::testing::content;

namespace {

// A component source, like the popup stack: it can be destroyed while a condition still names it.
class FlagSource : public tarn::Component, public ITypeCondition<bool> {
    TARN_REFLECTABLE;

public:
    bool ValueCondition() const override { return _value; }
    bool _value = false;
};

}  // namespace

// The name given here is the one that content must use, as MakeBool does for its child node and
// ComponentRef does for the slot.
TARN_REFLECT(FlagSource, "TestFlagSource") { type.Field("_value", &FlagSource::_value); }

namespace {

// Branches are observed through an outcome variable: 1 after the true list, 2 after the false list.
json Branches(bool withTrueList = true) {
    json outcome = AssetRef("Vars/Outcome");
    // Without the true list the key is still present but holds an empty array, so a condition that
    // holds leaves the outcome at 0.
    return {{"onConditionTrueEvent", withTrueList ? json::array({Call(outcome, "OnSetValue", 1)}) : json::array()},
            {"onConditionFalseEvent", json::array({Call(outcome, "OnSetValue", 2)})}};
}

// GoogleTest builds a new fixture, and with it a new session, for each test, so variable values
// and saved amounts set in one test do not reach the next.
class ConditionTest : public ::testing::Test {
protected:
    // These assets must be written before a prefab that refers to them is instantiated. No
    // starting values are given, and several tests rely on Vars/Tested reading 0 and Vars/Flag
    // reading false at first.
    void SetUp() override {
        session.Write("Vars/Outcome", Asset("IntVariableSO"));
        session.Write("Vars/Tested", Asset("IntVariableSO"));
        session.Write("Vars/Flag", Asset("BoolVariableSO"));
        session.Write("Saved/LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}}));
    }
    // The result is dereferenced without a null check, so the path must name an IntVariableSO.
    // Saved/LastLevel and Vars/Flag have other types and are fetched through session.Asset
    // directly.
    IntVariableSO& Var(const std::string& path) { return *session.Asset<IntVariableSO>(path); }
    // Runs the check and tells which branch ran (0: neither).
    int Check(IntCondition& condition) {
        // Without this reset, a check that runs neither list would report the 1 or 2 left by the
        // check before it.
        Var("Vars/Outcome").OnSetValue(0);
        condition.OnCheckCondition();
        return Var("Vars/Outcome").ValueCondition();
    }
    int Check(BoolCondition& condition) {
        Var("Vars/Outcome").OnSetValue(0);
        condition.In_Bool_Check_Condition();
        return Var("Vars/Outcome").ValueCondition();
    }
    // The name serves as both the prefab path and the root node's name, so calls within one test
    // pass different names. The returned reference belongs to the instantiated object.
    IntCondition& MakeInt(const std::string& name, json data) {
        session.Write("Prefab/" + name, Template(Node(name, json::array({Component("IntCondition", {{"condition", data}})}))));
        tarn::GameObject* made = session.Instantiate("Prefab/" + name);
        EXPECT_NE(made, nullptr) << session.Errors();
        // A mistake in the authored data is reported here; otherwise it might show up only later,
        // as a puzzling branch result.
        EXPECT_EQ(session.Errors(), "");
        return *made->GetComponent<IntCondition>();
    }
    // Extra components go on the root next to the BoolCondition, where a reference by root name
    // finds them. The Source child is added in every case, so a slot can point at "<name>/Source"
    // whether or not the test uses it.
    BoolCondition& MakeBool(const std::string& name, json data, json extraComponents = json::array()) {
        json components = json::array({Component("BoolCondition", {{"condition", data}})});
        for (auto& extra : extraComponents) components.push_back(extra);
        session.Write("Prefab/" + name, Template(Node(name, components, json::array({Node("Source", json::array({Component("TestFlagSource")}))}))));
        tarn::GameObject* made = session.Instantiate("Prefab/" + name);
        EXPECT_NE(made, nullptr) << session.Errors();
        EXPECT_EQ(session.Errors(), "");
        return *made->GetComponent<BoolCondition>();
    }

    ContentSession session;
};

}  // namespace

TEST_F(ConditionTest, EveryComparisonKindAgainstTheConstant) {
    struct Case {
        // Kept as json because compareType accepts a name as well as a number.
        json kind;
        int tested;
        int constant;
        bool holds;
    };
    // The last three rows give the kind as a number. 1 must load as a kind that holds for 4
    // against 3. 7 and -1 match no kind and count as false, even for 3 against 3, where an
    // equality test would have held.
    const Case cases[] = {
        {"Equal", 3, 3, true},
        {"Equal", 3, 4, false},
        {"Greater", 4, 3, true},
        {"Greater", 3, 3, false},
        {"Greater_Or_Equal", 3, 3, true},
        {"Greater_Or_Equal", 2, 3, false},
        {"Less", -5, -4, true},
        {"Less", 3, 3, false},
        {"Less_Or_Equal", 3, 3, true},
        {"Less_Or_Equal", 4, 3, false},
        {1, 4, 3, true},
        {7, 3, 3, false},
        {-1, 3, 3, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.kind.dump() + " " + std::to_string(c.tested) + " vs " + std::to_string(c.constant));
        json data = Branches();
        data["compareType"] = c.kind;
        data["valueComparative"] = AssetRef("Vars/Tested");
        data["valueComparedInside"] = c.constant;
        // With logging switched on, the branch taken must still be the expected one.
        data["logger"] = true;
        IntCondition& condition = MakeInt("Case" + std::to_string(i), data);
        Var("Vars/Tested").OnSetValue(c.tested);
        EXPECT_EQ(Check(condition), c.holds ? 1 : 2);
    }
}

TEST_F(ConditionTest, OutsideSourceIsReadFreshOnEveryCheck) {
    json data = Branches();
    data["compareType"] = "Greater_Or_Equal";
    data["usedValueComparedOutside"] = true;
    data["valueComparative"] = AssetRef("Saved/LastLevel");
    // Against -1000 all the checks below would hold, so the false result at 4 proves that the
    // outside value is the one compared.
    data["valueComparedInside"] = -1000;
    data["valueComparedOutside"] = AssetRef("Vars/Tested");
    IntCondition& condition = MakeInt("Outside", data);
    auto* lastLevel = session.Asset<IntSaveAndLoadSO>("Saved/LastLevel");
    lastLevel->Save(3);
    Var("Vars/Tested").OnSetValue(3);
    // Traced through: 3 >= 3 runs the true list, 3 >= 4 runs the false list, and once
    // UpdateAmount(1) has raised the saved level to 4, 4 >= 4 holds again. Nothing is
    // re-instantiated in between, so a value cached at load would fail here.
    EXPECT_EQ(Check(condition), 1);
    Var("Vars/Tested").OnSetValue(4);
    EXPECT_EQ(Check(condition), 2);
    lastLevel->UpdateAmount(1);
    EXPECT_EQ(Check(condition), 1);
}

TEST_F(ConditionTest, AnUnusedOutsideSourceIsNeitherReadNorRequired) {
    json data = Branches();
    data["valueComparative"] = AssetRef("Vars/Tested");
    data["valueComparedInside"] = 0;
    IntCondition& condition = MakeInt("InsideOnly", data);
    // The log is shared static state, so entries from the set-up are dropped before asserting that
    // the check itself logs nothing.
    tarn::Log::ClearEntries();
    // compareType is left out, and the default holds for the untouched 0 against the constant 0.
    EXPECT_EQ(Check(condition), 1);
    EXPECT_TRUE(tarn::Log::Entries().empty());
}

TEST_F(ConditionTest, AnEmptyTrueListRunsNothingRatherThanTheFalseList) {
    json data = Branches(/*withTrueList=*/false);
    data["valueComparative"] = AssetRef("Vars/Tested");
    IntCondition& condition = MakeInt("NoTrueList", data);
    // Neither the kind nor the constant is authored: 0 against 0 holds and picks the empty true
    // list, giving 0. After Vars/Tested becomes 1 the comparison fails and the false list gives 2,
    // which shows that the condition does work.
    EXPECT_EQ(Check(condition), 0);
    Var("Vars/Tested").OnSetValue(1);
    EXPECT_EQ(Check(condition), 2);
}

TEST_F(ConditionTest, BoolConditionFollowsItsSource) {
    // BoolCondition names its lists onTrueConditionEvent and onFalseConditionEvent, unlike
    // IntCondition, so the data from Branches cannot be reused here.
    json data = {{"description", "reward available"}, {"loggerCondition", true}, {"boolCondition", AssetRef("Vars/Flag")},
                 {"onTrueConditionEvent", json::array({Call(AssetRef("Vars/Outcome"), "OnSetValue", 1)})},
                 {"onFalseConditionEvent", json::array({Call(AssetRef("Vars/Outcome"), "OnSetValue", 2)})}};
    BoolCondition& condition = MakeBool("Reward", data);
    EXPECT_EQ(Check(condition), 2);
    session.Asset<BoolVariableSO>("Vars/Flag")->In_SetValue(true);
    EXPECT_EQ(Check(condition), 1);
}

TEST_F(ConditionTest, ABoolConditionCanChainIntoAnIntCondition) {
    json intData = Branches();
    intData["valueComparative"] = AssetRef("Saved/LastLevel");
    intData["valueComparedInside"] = 2;
    // The flag stays false, so both checks run this list, and its calls must run in order. The
    // first check raises the level from 0 to 1, and 1 against 2 gives outcome 2. The second raises
    // it to 2, which matches and gives 1. With the calls swapped, the second check would still
    // compare 1 and fail.
    json boolData = {{"boolCondition", AssetRef("Vars/Flag")},
                     {"onFalseConditionEvent", json::array({Call(AssetRef("Saved/LastLevel"), "UpdateAmount", 1),
                                                            Call(ComponentRef("Chain", "IntCondition"), "OnCheckCondition")})}};
    BoolCondition& condition = MakeBool("Chain", boolData, json::array({Component("IntCondition", {{"condition", intData}})}));
    EXPECT_EQ(Check(condition), 2);
    EXPECT_EQ(Check(condition), 1);
    // The saved amount is stored under the keyPrefab given in SetUp.
    EXPECT_EQ(session.prefs()->GetInt("last_level"), 2);
}

// What a condition reads through its slot: an empty slot, a destroyed component and an object of
// another type all read as none, and a check on such a source runs neither list.
TEST_F(ConditionTest, SlotsReadNoneWhenEmptyDestroyedOrOfAnotherType) {
    json outcome = AssetRef("Vars/Outcome");
    auto boolData = [&](json source) {
        return json{{"boolCondition", std::move(source)},
                    {"onTrueConditionEvent", json::array({Call(outcome, "OnSetValue", 1)})},
                    {"onFalseConditionEvent", json::array({Call(outcome, "OnSetValue", 2)})}};
    };
    BoolCondition& empty = MakeBool("Empty", boolData(nullptr));
    BoolCondition& onComponent = MakeBool("OnComponent", boolData(ComponentRef("OnComponent/Source", "TestFlagSource")));
    auto* source = onComponent.gameObject().transform().GetChild(0)->gameObject().GetComponent<FlagSource>();

    tarn::Log::ClearEntries();
    EXPECT_EQ(Check(empty), 0);
    ASSERT_EQ(tarn::Log::Entries().size(), 1u);
    // The entry must name the game object, so that an author can find the condition with the empty
    // slot.
    EXPECT_NE(tarn::Log::Entries()[0].text.find("on 'Empty'"), std::string::npos) << tarn::Log::Entries()[0].text;

    EXPECT_EQ(Check(onComponent), 2);
    source->_value = true;
    EXPECT_EQ(Check(onComponent), 1);
    session.runtime().Destroy(&source->gameObject());
    // Destroy is followed by a frame so that the destruction has been carried out before the slot
    // is read. The source pointer must not be used from here on.
    session.runtime().Step(1 / 60.0);
    tarn::Log::ClearEntries();
    EXPECT_EQ(Check(onComponent), 0);
    EXPECT_EQ(tarn::Log::Entries().size(), 1u);

    json intData = Branches();
    IntCondition& emptyInt = MakeInt("EmptyInt", intData);
    tarn::Log::ClearEntries();
    EXPECT_EQ(Check(emptyInt), 0);
    // One entry per failed check, and it names the slot that was empty.
    ASSERT_EQ(tarn::Log::Entries().size(), 1u);
    EXPECT_NE(tarn::Log::Entries()[0].text.find("valueComparative"), std::string::npos);

    json outsideData = Branches();
    outsideData["valueComparative"] = AssetRef("Vars/Tested");
    // Switching this on makes the outside slot required. The first source is valid here, so the
    // log entry has to come from the second one.
    outsideData["usedValueComparedOutside"] = true;
    IntCondition& emptyOutside = MakeInt("EmptyOutside", outsideData);
    tarn::Log::ClearEntries();
    EXPECT_EQ(Check(emptyOutside), 0);
    ASSERT_EQ(tarn::Log::Entries().size(), 1u);
    EXPECT_NE(tarn::Log::Entries()[0].text.find("valueComparedOutside"), std::string::npos);

    // Building the slot in code skips the content loader, which reports such a mismatch as an
    // error, and so tests the slot's own type check.
    tarn::InterfaceSlot<ITypeCondition<bool>> wrongType(session.Asset<IntVariableSO>("Vars/Tested"));
    EXPECT_FALSE(wrongType);
    EXPECT_EQ(wrongType.get(), nullptr);
}

TEST_F(ConditionTest, ASourceOfAnotherTypeIsAContentError) {
    json data = {{"boolCondition", AssetRef("Vars/Tested")}};
    // MakeBool expects an empty error list, so the prefab is written by hand here.
    session.Write("Prefab/Wrong", Template(Node("Wrong", json::array({Component("BoolCondition", {{"condition", data}})}))));
    session.Instantiate("Prefab/Wrong");
    std::string errors = session.Errors();
    EXPECT_NE(errors.find("Prefab/Wrong"), std::string::npos) << errors;
    // The message has to lead the author to the spot: the prefab, the path inside the component's
    // data, and the type that was found there.
    EXPECT_NE(errors.find("/condition/boolCondition/asset"), std::string::npos) << errors;
    EXPECT_NE(errors.find("IntVariableSO"), std::string::npos) << errors;
}
