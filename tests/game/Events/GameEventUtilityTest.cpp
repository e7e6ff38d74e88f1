/*
 * Checks the helper that components use to join a channel, through a small component that
 * subscribes when enabled and marks its record when disabled. The helper writes the name of the
 * subscriber's object and its handler into the record, then lists the record on the channel. The
 * component keeps one record for its whole life, so switching it on and off reuses that record.
 * Without a channel the helper has to leave the record untouched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Events/GameEventUtility.h"
#include "engine/core/Engine.h"

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;
using Tarn_GameEvent::GameEventUtility;

namespace {

// The usual subscriber: subscribes when enabled, marks its record when disabled.
class Hearer : public tarn::Component {
public:
    explicit Hearer(tarn::Ref<GameEventSO> channel) : _onPlayLevelEvent(std::move(channel)) {}

    void OnEnable() override {
        // The bound handler refers to this component by address, so the record must be marked
        // before the component goes away; OnDisable does that.
        GameEventUtility::SubscribeEvent(*this, _onPlayLevelEvent, _playLevelEvent,
                                         GameEventData::Bind<&Hearer::PlayLevelListener>(this));
    }
    void OnDisable() override {
        // The channel may be absent, as in the last test, and there is then nothing to unsubscribe
        // from.
        if (_onPlayLevelEvent) _onPlayLevelEvent->Unsubscribe(_playLevelEvent);
    }
    void PlayLevelListener(const GameEventPayload& data) {
        heard.push_back(data.IsNone() ? "none" : "payload");
    }

    tarn::Ref<GameEventSO> _onPlayLevelEvent;
    std::shared_ptr<GameEventData> _playLevelEvent = std::make_shared<GameEventData>();
    std::vector<std::string> heard;
};

}  // namespace

TEST(GameEventUtility, SubscribesTheRecordUnderTheSubscribersName) {
    tarn::Runtime runtime;
    auto* channel = runtime.AddAsset(std::make_unique<GameEventSO>());
    tarn::GameObject* object = runtime.CreateGameObject("ProgressDisplay");
    auto* hearer = object->AddComponent<Hearer>(tarn::Ref<GameEventSO>(channel));

    // AddComponent has already run OnEnable by the time it returns, so the record is listed
    // without a frame being stepped.
    ASSERT_EQ(channel->ListGameEvent().size(), 1u);
    EXPECT_EQ(channel->ListGameEvent()[0], hearer->_playLevelEvent);
    EXPECT_EQ(hearer->_playLevelEvent->listener, "ProgressDisplay");
    channel->OnRaise();
    EXPECT_EQ(hearer->heard, (std::vector<std::string>{"none"}));

    // Disabled: marked but still listed until the next raise, which skips and drops it.
    hearer->SetEnabled(false);
    EXPECT_TRUE(hearer->_playLevelEvent->isRemovelistener);
    EXPECT_EQ(channel->ListGameEvent().size(), 1u);
    channel->OnRaise();
    EXPECT_EQ(hearer->heard.size(), 1u);
    EXPECT_TRUE(channel->ListGameEvent().empty());
    hearer->SetEnabled(true);
    channel->Raise(hearer);
    EXPECT_EQ(hearer->heard, (std::vector<std::string>{"none", "payload"}));
    EXPECT_EQ(channel->ListGameEvent().size(), 1u);

    // A re-enabled channel has forgotten it until the component is enabled again.
    channel->OnEnable();
    channel->OnRaise();
    EXPECT_EQ(hearer->heard.size(), 2u);
    // The component is still enabled at this point, so it is switched off first to make OnEnable
    // run again and put the record back on the emptied list.
    hearer->SetEnabled(false);
    hearer->SetEnabled(true);
    channel->OnRaise();
    EXPECT_EQ(hearer->heard.size(), 3u);
}

TEST(GameEventUtility, AMissingChannelLeavesTheRecordAsItWas) {
    // The log is shared by the whole process, so older entries are cleared before the message is
    // looked for.
    tarn::Log::ClearEntries();
    tarn::Runtime runtime;
    tarn::GameObject* object = runtime.CreateGameObject("Orphan");
    auto* hearer = object->AddComponent<Hearer>(nullptr);
    EXPECT_EQ(hearer->_playLevelEvent->listener, "");
    EXPECT_FALSE(hearer->_playLevelEvent->action);

    auto record = std::make_shared<GameEventData>("before", [](const GameEventPayload&) {});
    // A null handler is passed on purpose: if the helper wrote to the record before checking the
    // channel, both the name and the action set above would be lost.
    GameEventUtility::SubscribeEvent(*hearer, tarn::Ref<GameEventSO>(), record, nullptr);
    EXPECT_EQ(record->listener, "before");
    EXPECT_TRUE(record->action);
#if defined(TARN_DIAGNOSTICS)
    EXPECT_TRUE(tarn::Log::Contains("onGameEvent Not Found "));
#else
    EXPECT_FALSE(tarn::Log::Contains("onGameEvent Not Found ")) << "the framework logger is silent in release";
#endif
}
