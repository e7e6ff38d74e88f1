/*
 * Checks how queued input becomes the state that a game reads. Events wait in a queue until a
 * frame begins, then all of them together form that frame's state: down, up and key presses last
 * one frame, while held lasts until the release. A reader component copies what it sees during
 * Update, and the tests compare those copies after each Step. Window events take the same path
 * once their positions are converted from window to screen pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/device/Input.h"

using namespace tarn;

namespace {

// Reads the input state in Update and queues a tap of its own once.
class InputReader : public Component {
public:
    void Update() override {
        Input& input = Input::Of(runtime());
        // The copies are overwritten each frame, so after a Step they show what Update saw in that
        // frame alone.
        seenDown = input.pointerDown();
        seenUp = input.pointerUp();
        seenHeld = input.pointerHeld();
        seenBack = input.backKeyDown();
        seenEvents = static_cast<int>(input.frameEvents().size());
        if (queueTap) {
            // Cleared before queuing, so that the tap is sent once and not again in every later
            // frame.
            queueTap = false;
            input.QueueTap({5, 5});
        }
    }
    bool seenDown = false, seenUp = false, seenHeld = false, seenBack = false, queueTap = false;
    int seenEvents = 0;
};

}  // namespace

TEST(InputTest, QueuedEventsBecomeTheNextFramesStateInOrder) {
    Runtime runtime;
    Input& input = Input::Of(runtime);
    auto* reader = runtime.CreateGameObject("Reader")->AddComponent<InputReader>();

    input.QueuePointerDown({10, 20});
    EXPECT_FALSE(input.pointerHeld()) << "nothing happens before the frame";
    runtime.Step(1 / 60.0);
    EXPECT_TRUE(reader->seenDown);
    EXPECT_TRUE(reader->seenHeld);
    EXPECT_FALSE(reader->seenUp);
    EXPECT_EQ(input.pointerPosition(), (Vector2{10, 20}));

    runtime.Step(1 / 60.0);
    EXPECT_FALSE(reader->seenDown) << "down is for one frame";
    EXPECT_TRUE(reader->seenHeld);

    // All three events land in one frame. The position comes from the last pointer event, so the
    // release at (35, 45) replaces the move to (30, 40).
    input.QueuePointerMove({30, 40});
    input.QueuePointerUp({35, 45});
    input.QueueKeyDown(Key::Back);
    runtime.Step(1 / 60.0);
    EXPECT_TRUE(reader->seenUp);
    EXPECT_FALSE(reader->seenHeld);
    EXPECT_TRUE(reader->seenBack);
    EXPECT_EQ(reader->seenEvents, 3);
    EXPECT_EQ(input.pointerPosition(), (Vector2{35, 45}));

    runtime.Step(1 / 60.0);
    EXPECT_FALSE(reader->seenBack);
    EXPECT_EQ(reader->seenEvents, 0);
}

TEST(InputTest, EventsQueuedDuringAFrameWaitForTheNextOne) {
    Runtime runtime;
    Input& input = Input::Of(runtime);
    auto* reader = runtime.CreateGameObject("Reader")->AddComponent<InputReader>();
    reader->queueTap = true;
    runtime.Step(1 / 60.0);
    // The tap was queued while this frame was already running, so the frame must not count it; it
    // waits in the queue as two events, a down and an up.
    EXPECT_EQ(reader->seenEvents, 0);
    EXPECT_EQ(input.queuedCount(), 2u);
    runtime.Step(1 / 60.0);
    EXPECT_EQ(reader->seenEvents, 2);
    EXPECT_TRUE(reader->seenDown);
    EXPECT_TRUE(reader->seenUp);
    // The down and up arrived together, so both flags are set but the pointer is no longer held
    // when the game looks.
    EXPECT_FALSE(reader->seenHeld);

    // Advancing twice in one frame does not drop what the first call took.
    input.QueueKeyDown(Key::Back);
    runtime.Step(1 / 60.0);
    input.Advance();
    EXPECT_TRUE(input.backKeyDown());
}

TEST(InputTest, WindowEventsArriveInScreenPixels) {
    Runtime runtime;
    Input& input = Input::Of(runtime);
    // A 1080 x 2400 frame in a 600 x 1200 window: half size, 30-pixel bars left and right.
    Letterbox box = Letterbox::Fit({1080, 2400}, {600, 1200});
    auto event = [](WindowEvent::Kind kind, Vector2 position, int button = 0, Key key = Key::Other) {
        WindowEvent made;
        made.kind = kind;
        made.position = position;
        made.button = button;
        made.key = key;
        return made;
    };
    // Button 1 drives the pointer. The press below with button 3 is turned away and not queued.
    WindowEvent down = event(WindowEvent::Kind::MouseDown, {30 + 270, 300}, 1);
    WindowEvent right = event(WindowEvent::Kind::MouseDown, {300, 300}, 3);
    WindowEvent back = event(WindowEvent::Kind::KeyDown, {}, 0, Key::Back);
    // A resize is not input for the game, so the call returns false and leaves the queue alone.
    WindowEvent resize = event(WindowEvent::Kind::Resized, {});
    EXPECT_TRUE(input.QueueWindowEvent(down, box));
    EXPECT_FALSE(input.QueueWindowEvent(right, box));
    EXPECT_TRUE(input.QueueWindowEvent(back, box));
    EXPECT_FALSE(input.QueueWindowEvent(resize, box));
    runtime.Step(1 / 60.0);
    // Of the four window events, only the left press and the back key were queued.
    ASSERT_EQ(input.frameEvents().size(), 2u);
    // In x, (300 - 30) / 0.5 gives 540. In y, 300 / 0.5 is 600 from the top, and screen pixels
    // count from the bottom, which gives 1800.
    EXPECT_EQ(input.pointerPosition(), (Vector2{540, 2400 - 600}));
    EXPECT_TRUE(input.backKeyDown());
}

TEST(InputWindowEventTest, NamedKeysReachTheGameAndOtherKeysDoNot) {
    Runtime runtime;
    Input& input = Input::Of(runtime);
    // Window and screen have the same size, so nothing is scaled; key events carry no position
    // that matters here.
    const Letterbox box = Letterbox::Fit({1080, 2400}, {1080, 2400});
    for (Key key : {Key::Back, Key::F3, Key::Other}) {
        WindowEvent event;
        event.kind = WindowEvent::Kind::KeyDown;
        event.key = key;
        // The result tells whether the event was queued, so a key without a name of its own
        // returns false and adds nothing to the frame, leaving two events.
        EXPECT_EQ(input.QueueWindowEvent(event, box), key != Key::Other);
    }
    runtime.Step(1 / 60.0);
    EXPECT_TRUE(input.GetKeyDown(Key::F3));
    EXPECT_TRUE(input.backKeyDown());
    EXPECT_EQ(input.frameEvents().size(), 2u);
}
