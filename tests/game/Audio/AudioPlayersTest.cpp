/*
 * Tests the two components that ask the audio manager for a sound by name: one when its method is
 * called, the other on a pointer click. Each test spawns a component from a freshly written
 * template and reads what the simulated device played. A manager has to be started first for
 * anything to be heard, and the last test leaves it out on purpose.
 */
#include <gtest/gtest.h>

#include "Audio/PlayAudio.h"
#include "Audio/SoundButton.h"
#include "AudioContentFixture.h"
#include "engine/core/PointerEventData.h"

using namespace audio_test;
using namespace tarn::testing::content;

namespace {

class AudioPlayersTest : public AudioContentFixture {
protected:
    // Each call writes and instantiates a template under a new number, so several components can
    // be spawned in one test without overwriting an earlier template. The number advances only
    // after both steps have used it.
    tarn::GameObject* Spawn(const json& component) {
        session.Write("Prefab/Control" + std::to_string(spawned), Template(Node("Control", {component})));
        tarn::GameObject* made = session.Instantiate("Prefab/Control" + std::to_string(spawned++));
        EXPECT_TRUE(session.library().errors().empty()) << session.Errors();
        return made;
    }
    int spawned = 0;
};

}  // namespace

TEST_F(AudioPlayersTest, PlayAudioPlaysItsNamedSoundWhenAsked) {
    ASSERT_NE(StartManager(), nullptr);
    struct Case {
        json name;
        std::vector<std::string> heard;
    };
    const Case cases[] = {{"b", {"b"}}, {"missing", {}}, {"", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.dump());
        device->ClearPlayedClips();
        auto* player = Spawn(Component("PlayAudio", {{"_nameAudio", c.name}}))->GetComponent<Tarn_Audio::PlayAudio>();
        // Gives the component time to start, proving that it stays quiet until it is asked.
        Steps(3);
        EXPECT_TRUE(Played().empty());
        player->OnPlaySound();
        EXPECT_EQ(Played(), c.heard);
    }
}

TEST_F(AudioPlayersTest, SoundButtonPlaysItsClickOnEveryPointerClick) {
    WriteManager({{"arrAudioClipData", {ClipRow("btn_click", "a"), ClipRow("tap", "b")}}});
    ASSERT_NE(StartManager(), nullptr);
    struct Case {
        const char* what;
        json fields;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"the default click", json::object(), {"a", "a"}},
        {"a chosen click", {{"nameSoundClicked", "tap"}}, {"b", "b"}},
        {"no click", {{"nameSoundClicked", ""}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->ClearPlayedClips();
        tarn::GameObject* button = Spawn(Component("SoundButton", c.fields));
        tarn::PointerEventData click;
        click.pressTarget = button;
        // The click goes to every component of the object, and two clicks without a frame between
        // them must give two sounds.
        for (const auto& component : button->components()) component->OnPointerClick(click);
        for (const auto& component : button->components()) component->OnPointerClick(click);
        EXPECT_EQ(Played(), c.heard);
    }
}

TEST_F(AudioPlayersTest, WithoutAnAudioManagerRequestsDoNothing) {
    auto* player = Spawn(Component("PlayAudio", {{"_nameAudio", "a"}}))->GetComponent<Tarn_Audio::PlayAudio>();
    tarn::GameObject* button = Spawn(Component("SoundButton"));
    player->OnPlaySound();
    button->GetComponent<Tarn_Audio::SoundButton>()->OnPointerClick({});
    EXPECT_TRUE(Played().empty());
}
