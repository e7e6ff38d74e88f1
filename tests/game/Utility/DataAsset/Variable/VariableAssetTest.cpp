/*
 * Checks the variable assets that hold a working value beside a default, and the slots through
 * which components refer to them. Single variables take their default when enabled, while
 * containers copy their defaults over the front of the working list. The slot tests load a small
 * holder component from a prefab and show that a slot reaches the shared asset itself, and that a
 * variable of the wrong value type is reported when the content is loaded.
 */
#include <gtest/gtest.h>

#include "support/ContentSession.h"
#include "Utility/DataAsset/Variable/BoolContainerSO.h"
#include "Utility/DataAsset/Variable/BoolVariableSO.h"
#include "Utility/DataAsset/Variable/IntContainerSO.h"
#include "Utility/DataAsset/Variable/IntVariableSO.h"
#include "Utility/DataAsset/Variable/VariableSlotGroup.h"

using tarn::testing::ContentSession;
using namespace tarn::testing::content;

namespace {

// Holds variables the way a game component would: a list of slots and a single slot.
class VariableHolder : public tarn::Component {
    TARN_REFLECTABLE;

public:
    std::vector<VariableSlotGroup<int>> _lstCounters;
    VariableSlotGroup<std::vector<bool>> _flags;
};

}  // namespace

// Registers the holder under the name its prefabs use, and the field names here are the keys
// expected in the component's data.
TARN_REFLECT(VariableHolder, "TestVariableHolder") {
    type.Field("_lstCounters", &VariableHolder::_lstCounters).Field("_flags", &VariableHolder::_flags);
}

TEST(VariableAssetTest, IntVariableStartsFromItsDefaultOnEveryEnable) {
    ContentSession session;
    // The authored intValue of 7 differs from the default of 3 on purpose: reading 3 straight
    // after loading shows that enabling overwrites the authored value.
    session.Write("Vars/Stars", Asset("IntVariableSO", {{"intValue", 7}, {"valueDefault", 3}}));
    auto* stars = session.Asset<IntVariableSO>("Vars/Stars");
    ASSERT_NE(stars, nullptr) << session.Errors();
    EXPECT_EQ(stars->VariableCustom(), 3);
    stars->OnUpdateAmount(2);
    // The amounts add up from the default: 3 + 2 = 5, then 5 - 6 = -1, so negative results are
    // kept and not clamped to zero.
    EXPECT_EQ(stars->ValueCondition(), 5);
    stars->OnUpdateAmount(-6);
    EXPECT_EQ(stars->VariableCustom(), -1);
    stars->OnReturnDefault();
    EXPECT_EQ(stars->VariableCustom(), 3);
    stars->OnSetValue(9);
    stars->SetVariableCustom(stars->VariableCustom() + 1);
    EXPECT_EQ(stars->ValueCondition(), 10);

    // The value was 10 before the restart. The asset is fetched again afterwards instead of being
    // read through the old pointer, and it is back at its default.
    session.Restart();
    EXPECT_EQ(session.Asset<IntVariableSO>("Vars/Stars")->VariableCustom(), 3);
}

TEST(VariableAssetTest, BoolVariableDefaultChangesOnlyAtTheNextReset) {
    ContentSession session;
    // No default is authored, so enabling replaces the authored true with false.
    session.Write("Vars/RewardFilter", Asset("BoolVariableSO", {{"boolValue", true}}));
    auto* filter = session.Asset<BoolVariableSO>("Vars/RewardFilter");
    ASSERT_NE(filter, nullptr) << session.Errors();
    EXPECT_FALSE(filter->ValueCondition());
    // This changes the stored default and leaves the current value alone; In_ReturnDefault then
    // copies it over.
    filter->SetReturnDefault(true);
    EXPECT_FALSE(filter->VariableCustom());
    filter->In_ReturnDefault();
    EXPECT_TRUE(filter->VariableCustom());
    filter->In_SetValue(false);
    EXPECT_FALSE(filter->ValueCondition());
    filter->SetVariableCustom(true);
    EXPECT_TRUE(filter->ValueCondition());
}

TEST(VariableAssetTest, ContainerResetCopiesDefaultsOverTheFrontOnly) {
    struct Case {
        const char* name;
        std::vector<int> working;
        std::vector<int> defaults;
        std::vector<int> expected;
    };
    // Defaults are copied index by index. {0, 0} over {1, 2, 3, 4} replaces the first two and
    // keeps 3 and 4. When the working list is shorter it grows, so {1} becomes {7, 8, 9}. An empty
    // default list changes nothing.
    const Case cases[] = {
        {"longer working list", {1, 2, 3, 4}, {0, 0}, {0, 0, 3, 4}},
        {"no defaults", {1, 2, 3}, {}, {1, 2, 3}},
        {"same length", {1, 2}, {5, 6}, {5, 6}},
        {"shorter working list grows", {1}, {7, 8, 9}, {7, 8, 9}},
        {"both empty", {}, {}, {}},
    };
    ContentSession session;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A path of its own gives each case a newly loaded asset, so that its enabling is what
        // gets tested.
        std::string path = "Vars/Container" + std::to_string(i);
        session.Write(path, Asset("IntContainerSO", {{"container", c.working}, {"defaultContainer", c.defaults}}));
        auto* container = session.Asset<IntContainerSO>(path);
        ASSERT_NE(container, nullptr) << session.Errors();
        EXPECT_EQ(container->VariableCustom(), c.expected) << "on enable";

        // Loading has already applied the defaults once, so the working list is put back before
        // the explicit reset is tried.
        container->SetVariableCustom(c.working);
        container->ReturnDefault();
        EXPECT_EQ(container->VariableCustom(), c.expected) << "on ReturnDefault";
    }
}

TEST(VariableAssetTest, ContainerListIsSharedAndResetInPlace) {
    ContentSession session;
    session.Write("Vars/Flags", Asset("BoolContainerSO", {{"container", {true, true, false}}, {"defaultContainer", {false, true}}}));
    auto* flags = session.Asset<BoolContainerSO>("Vars/Flags");
    ASSERT_NE(flags, nullptr) << session.Errors();
    EXPECT_EQ(flags->VariableCustom(), (std::vector<bool>{false, true, false}));

    // This reference points at the container's own list, so writes through it are seen by anyone
    // else who reads the asset.
    std::vector<bool>& held = flags->VariableCustom();
    held[0] = true;
    held[2] = true;
    EXPECT_EQ(&flags->VariableCustom(), &held);
    EXPECT_EQ(flags->VariableCustom(), (std::vector<bool>{true, true, true}));
    flags->ReturnDefault();
    // The reset must write into the existing vector for the held reference to show it. From {true,
    // true, true}, the two defaults overwrite indexes 0 and 1, and index 2 keeps its true.
    EXPECT_EQ(held, (std::vector<bool>{false, true, true}));
}

TEST(VariableAssetTest, SlotsHoldAnyVariableOfTheirValueType) {
    ContentSession session;
    session.Write("Vars/Stars", Asset("IntVariableSO", {{"valueDefault", 4}}));
    session.Write("Vars/Flags", Asset("BoolContainerSO", {{"defaultContainer", {true}}}));
    // An empty slot is allowed and keeps its place in the list, which is why two entries are
    // expected below.
    session.Write("Prefab/Holder", Template(Node("Holder", json::array({Component("TestVariableHolder",
        {{"_lstCounters", json::array({{{"Element", AssetRef("Vars/Stars")}}, {{"Element", nullptr}}})},
         {"_flags", {{"Element", AssetRef("Vars/Flags")}}}})}))));
    tarn::GameObject* holderObject = session.Instantiate("Prefab/Holder");
    ASSERT_NE(holderObject, nullptr) << session.Errors();
    ASSERT_EQ(session.Errors(), "");
    auto* holder = holderObject->GetComponent<VariableHolder>();
    ASSERT_EQ(holder->_lstCounters.size(), 2u);
    ASSERT_TRUE(holder->_lstCounters[0].Element);
    // Writing through the slot changes the shared asset, as the separate lookup on the next line
    // confirms.
    holder->_lstCounters[0].Element->SetVariableCustom(11);
    EXPECT_EQ(session.Asset<IntVariableSO>("Vars/Stars")->ValueCondition(), 11);
    EXPECT_FALSE(holder->_lstCounters[1].Element);
    ASSERT_TRUE(holder->_flags.Element);
    // Only the defaults were authored for this container, so its list grew from empty to {true} on
    // enabling.
    EXPECT_EQ(holder->_flags.Element->VariableCustom(), std::vector<bool>{true});
}

TEST(VariableAssetTest, AVariableOfAnotherValueTypeInASlotIsAContentError) {
    ContentSession session;
    session.Write("Vars/Flag", Asset("BoolVariableSO"));
    session.Write("Prefab/Holder", Template(Node("Holder", json::array({Component("TestVariableHolder",
        {{"_lstCounters", json::array({{{"Element", AssetRef("Vars/Flag")}}})}})}))));
    session.Instantiate("Prefab/Holder");
    std::string errors = session.Errors();
    EXPECT_NE(errors.find("Prefab/Holder"), std::string::npos) << errors;
    // The path includes the list index, 0, so the faulty entry can be found in a longer list.
    EXPECT_NE(errors.find("/_lstCounters/0/Element/asset"), std::string::npos) << errors;
    EXPECT_NE(errors.find("BoolVariableSO"), std::string::npos) << errors;
}
