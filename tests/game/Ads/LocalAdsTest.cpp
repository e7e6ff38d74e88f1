/*
 * Tests the game's own local ads: OpenLocalAds hides its placeholder sprite and spawns an ad
 * template under it, and LocalAdsObj places that ad, shows one variant and opens its link. A test
 * first writes a template with WriteLocalAd, then spawns the placeholder that refers to it, and
 * opens the ad through OnOpen or the start option. Replaced ads are destroyed at the end of a
 * frame, so counts after a second opening need a step first.
 */
#include <set>
#include <string>

#include "Ads/Local/LocalAdsObj.h"
#include "Ads/Local/OpenLocalAds.h"
#include "engine/device/Application.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/GameContentFixture.h"

namespace {

// A placeholder object "Root" with a sprite and OpenLocalAds, and a local-ad template "LocalAd"
// whose holder "LocalAd/Holder" carries the variants "Clip0".."ClipN".
class LocalAdsTest : public game_test::GameContentFixture {
protected:
    // Call this before SpawnPlaceholder, which reads templatePath. The variant count and the
    // "Bare" suffix are part of the path, for example "Prefab/LocalAd2Bare", so different
    // templates in one test do not overwrite each other.
    void WriteLocalAd(int variants, bool withLocalAdsObj = true) {
        templatePath = "Prefab/LocalAd" + std::to_string(variants) + (withLocalAdsObj ? "" : "Bare");
        json clips = json::array();
        json refs = json::array();
        for (int i = 0; i < variants; ++i) {
            const std::string name = "Clip" + std::to_string(i);
            clips.push_back({{"name", name}});
            // References name the full path from the template's root, so they must match the
            // hierarchy written below.
            refs.push_back({{"object", "LocalAd/Holder/" + name}});
        }
        json components = json::array();
        if (withLocalAdsObj) {
            components.push_back({{"type", "LocalAdsObj"},
                                  {"fields",
                                   {{"_adsLink", "https://example.com/our-other-game"},
                                    {"_localAdsHolder", {{"object", "LocalAd/Holder"}, {"component", "Transform"}}},
                                    {"_arrClip", refs}}}});
        }
        Write(templatePath + ".json",
              json{{"kind", "template"},
                   {"root", {{"name", "LocalAd"}, {"components", components}, {"children", json::array({{{"name", "Holder"}, {"children", clips}}})}}}});
    }
    tarn::GameObject* SpawnPlaceholder(bool openAtStart = false) {
        json opener = {{"type", "OpenLocalAds"},
                       {"fields",
                        {{"_isOpenStartMethod", openAtStart},
                         {"_target", {{"object", "Root"}, {"component", "SpriteRenderer"}}},
                         {"_localAdsPrefab", {{"template", templatePath}}}}}};
        tarn::GameObject* root = Spawn(json::array({{{"type", "SpriteRenderer"}}, opener}));
        // Away from the origin on every axis, so a placed ad can be told from one left at the
        // template's position, and a z of 5 from the 0 an ad gets.
        if (root) root->transform().SetPosition({3, -2, 5});
        return root;
    }
    std::string templatePath;

    // The placeholder starts without children, so its child count is the number of ads, including
    // one that is due for destruction but still attached.
    static int LocalAds(const tarn::GameObject& placeholder) { return placeholder.transform().childCount(); }
    static tarn::GameObject* LocalAd(const tarn::GameObject& placeholder) {
        tarn::Transform* found = placeholder.transform().Find("LocalAd");
        return found ? &found->gameObject() : nullptr;
    }
    // The indexes of the active variants.
    static std::set<int> ShownVariants(const tarn::GameObject& ad, int variants) {
        std::set<int> shown;
        for (int i = 0; i < variants; ++i) {
            // activeSelf reads the variant's own switch, whatever the state of its parents.
            if (ad.transform().Find("Holder/Clip" + std::to_string(i))->gameObject().activeSelf()) shown.insert(i);
        }
        return shown;
    }
};

}  // namespace

TEST_F(LocalAdsTest, OnOpenSpawnsOneAdAtThePlaceholderShowingOneVariant) {
    WriteLocalAd(3);
    tarn::GameObject* root = SpawnPlaceholder();
    ASSERT_NE(root, nullptr);
    // Already true before OnOpen: the sprite is hidden when the placeholder appears, not when an
    // ad replaces it.
    EXPECT_FALSE(root->GetComponent<tarn::SpriteRenderer>()->enabled()) << "the placeholder is never seen";
    EXPECT_EQ(LocalAds(*root), 0);
    root->GetComponent<OpenLocalAds>()->OnOpen();
    ASSERT_EQ(LocalAds(*root), 1);
    tarn::GameObject* ad = LocalAd(*root);
    ASSERT_NE(ad, nullptr);
    const tarn::Vector3 holder = ad->transform().Find("Holder")->position();
    EXPECT_FLOAT_EQ(holder.x, 3);
    EXPECT_FLOAT_EQ(holder.y, -2);
    // Only x and y follow the placeholder at (3, -2, 5); z is set to 0.
    EXPECT_FLOAT_EQ(holder.z, 0);
    EXPECT_EQ(ShownVariants(*ad, 3).size(), 1u);
}

TEST_F(LocalAdsTest, EveryVariantCanBeShownAndASingleOneAlwaysIs) {
    struct Case {
        int variants;
    };
    for (const Case c : {Case{1}, Case{2}, Case{3}}) {
        SCOPED_TRACE(c.variants);
        WriteLocalAd(c.variants);
        tarn::GameObject* root = SpawnPlaceholder();
        ASSERT_NE(root, nullptr);
        std::set<int> seen;
        // The variant is picked at random, so it takes many openings to see them all. With evenly
        // spread picks, the chance that 60 openings miss one of three variants is below one in a
        // billion.
        for (int open = 0; open < 60; ++open) {
            root->GetComponent<OpenLocalAds>()->OnOpen();
            // Ends the frame, so the ad from the previous opening is gone before the count.
            Steps(1);
            ASSERT_EQ(LocalAds(*root), 1);
            const std::set<int> shown = ShownVariants(*LocalAd(*root), c.variants);
            ASSERT_EQ(shown.size(), 1u);
            seen.insert(*shown.begin());
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.variants));
        // Clears this case's "Root" before the next case spawns another with the same name.
        runtime.Destroy(root);
        Steps(1);
    }
}

TEST_F(LocalAdsTest, OpeningTwiceOrReenablingLeavesAtMostOneAd) {
    WriteLocalAd(2);
    tarn::GameObject* root = SpawnPlaceholder();
    ASSERT_NE(root, nullptr);
    auto* opener = root->GetComponent<OpenLocalAds>();
    opener->OnOpen();
    opener->OnOpen();
    Steps(1);
    EXPECT_EQ(LocalAds(*root), 1) << "the first one is gone once the frame has ended";
    // Switching the component off and on again must remove the ad without opening a new one.
    opener->SetEnabled(false);
    opener->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(LocalAds(*root), 0) << "re-enabling removes the spawned ad";
}

TEST_F(LocalAdsTest, OpenAtStartWaitsAFifthOfASecond) {
    struct Case {
        bool openAtStart;
        int adsAfter;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.openAtStart);
        WriteLocalAd(1);
        tarn::GameObject* root = SpawnPlaceholder(c.openAtStart);
        ASSERT_NE(root, nullptr);
        Steps(11);  // 0.183 s
        EXPECT_EQ(LocalAds(*root), 0);
        // Now 13 frames, or 0.217 s, have passed, so the 0.2 s delay lies between the two checks.
        Steps(2);
        EXPECT_EQ(LocalAds(*root), c.adsAfter);
        // One more second shows that the delayed opening happens once and that the other case
        // never opens.
        Steps(60);
        EXPECT_EQ(LocalAds(*root), c.adsAfter);
        runtime.Destroy(root);
        Steps(1);
    }
}

TEST_F(LocalAdsTest, ATemplateWithoutLocalAdsObjIsSpawnedButNotPlaced) {
    // Without LocalAdsObj nothing moves the holder or chooses a variant, so x stays 0 instead of 3
    // and both clips remain active.
    WriteLocalAd(2, false);
    tarn::GameObject* root = SpawnPlaceholder();
    ASSERT_NE(root, nullptr);
    root->GetComponent<OpenLocalAds>()->OnOpen();
    ASSERT_EQ(LocalAds(*root), 1);
    tarn::GameObject* ad = LocalAd(*root);
    EXPECT_FLOAT_EQ(ad->transform().Find("Holder")->position().x, 0) << "keeps the template's world placement";
    EXPECT_EQ(ShownVariants(*ad, 2).size(), 2u) << "variants left as the template has them";
}

TEST_F(LocalAdsTest, OpenLinkAsksTheApplicationForTheAdsLink) {
    WriteLocalAd(1);
    tarn::GameObject* root = SpawnPlaceholder();
    ASSERT_NE(root, nullptr);
    root->GetComponent<OpenLocalAds>()->OnOpen();
    // The link comes from the spawned ad, not from the placeholder, so the ad has to be opened
    // first.
    LocalAd(*root)->GetComponent<LocalAdsObj>()->OpenLink();
    const auto& requests = tarn::Application::Of(runtime).urlRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "https://example.com/our-other-game");
    EXPECT_TRUE(requests[0].accepted);
}
