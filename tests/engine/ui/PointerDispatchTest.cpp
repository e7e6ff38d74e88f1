/*
 * Checks how queued pointer input becomes hits, presses, clicks and drags. The helpers turn canvas
 * coordinates, measured from the canvas centre, into screen points and queue events on Input; a
 * later Step dispatches them in order. Recorder components write the hooks they receive into one
 * shared journal, so a test can check both the receiver and the order across objects. Direct
 * raycasts need no Step, since HitAt asks the UiSystem at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PointerEventData.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

// Writes "<object>.<hook>" for every pointer hook it receives.
class PointerRecorder : public Component {
public:
    // The journal is borrowed, not owned, and has to outlive the component's last hook.
    explicit PointerRecorder(std::vector<std::string>* journal) : _journal(journal) {}
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData& event) override {
        Note("Click");
        lastPress = event.pressPosition;
    }
    Vector2 lastPress;

private:
    void Note(const char* hook) { _journal->push_back(gameObject().name() + "." + hook); }
    std::vector<std::string>* _journal;
};

class PointerDispatchTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeCanvas();
        // Taken after the base SetUp, because the helpers below queue into the input of the
        // fixture's runtime.
        input = &Input::Of(runtime);
    }

    // Returns the object of the topmost graphic, which need not be the one that receives the
    // event; ReceiverAt answers that.
    GameObject* HitAt(Vector2 canvasPosition) { return UiSystem::Of(runtime).Raycast(ScreenPointOf(canvasPosition)); }
    void Down(Vector2 at) { input->QueuePointerDown(ScreenPointOf(at)); }
    void Up(Vector2 at) { input->QueuePointerUp(ScreenPointOf(at)); }
    void Move(Vector2 at) { input->QueuePointerMove(ScreenPointOf(at)); }
    void Tap(Vector2 at) { input->QueueTap(ScreenPointOf(at)); }
    // A button with a click counter and a recorder on its object.
    Button* CountingButton(const std::string& name, Transform& parent, Vector2 position, int* clicks) {
        Button* button = MakeButton(name, parent, position, {100, 100});
        // The listener keeps the pointer, so the counter has to live as long as the button can
        // still be clicked.
        button->onClick().AddListener([clicks] { ++*clicks; });
        // The recorder sits beside the Button, so the journal shows pointer hooks even when
        // onClick does not fire.
        button->gameObject().AddComponent<PointerRecorder>(&journal);
        return button;
    }

    Input* input = nullptr;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(PointerDispatchTest, TheLastDrawnTargetUnderThePointerIsHit) {
    UiImage* back = MakeImage("Back", canvas->transform(), {0, 0}, {200, 200});
    UiImage* front = MakeImage("Front", canvas->transform(), {50, 0}, {200, 200});
    UiImage* child = MakeImage("Child", back->transform(), {-60, 0}, {40, 40});
    // Back spans x from -100 to 100 and Front from -50 to 150, so 60 lies in both, while -90 lies
    // in Back alone, left of Child, which starts at -80.
    EXPECT_EQ(HitAt({60, 0}), &front->gameObject()) << "the later sibling is drawn on top";
    EXPECT_EQ(HitAt({-90, 0}), &back->gameObject());
    EXPECT_EQ(HitAt({-60, 0}), &child->gameObject()) << "children are drawn after their parent";
    EXPECT_EQ(HitAt({400, 0}), nullptr);

    // Being no raycast target, being disabled, being inactive and being drawn earlier each let the
    // point fall through to Back. Each state is undone before the next is tried, so that one cause
    // is tested at a time.
    front->SetRaycastTarget(false);
    EXPECT_EQ(HitAt({60, 0}), &back->gameObject());
    front->SetRaycastTarget(true);
    front->SetEnabled(false);
    EXPECT_EQ(HitAt({60, 0}), &back->gameObject());
    front->SetEnabled(true);
    front->gameObject().SetActive(false);
    EXPECT_EQ(HitAt({60, 0}), &back->gameObject());
    front->gameObject().SetActive(true);
    front->transform().SetAsFirstSibling();
    EXPECT_EQ(HitAt({60, 0}), &back->gameObject()) << "moved below the back image";

    // A turned rectangle is hit by its own shape, not its bounding box.
    RectTransform* turned = MakeRect("Turned", canvas->transform(), {0, 400}, {100, 100});
    auto* diamond = turned->gameObject().AddComponent<UiImage>();
    turned->SetLocalEulerAngles({0, 0, 45});
    // Half the diagonal of a 100 square is about 70.7. A point 65 above the centre is therefore
    // inside the diamond, though outside the unturned square. The point (45, 45) has 45 + 45 = 90
    // > 70.7 and lies outside, though the unturned square would contain it.
    EXPECT_EQ(HitAt({0, 400 + 65}), &diamond->gameObject());
    EXPECT_EQ(HitAt({45, 400 + 45}), nullptr) << "the corner of the box, outside the diamond";
}

TEST_F(PointerDispatchTest, AMaskKeepsThePointerFromWhatItClipsAway) {
    UiImage* back = MakeImage("Back", canvas->transform(), {0, 0}, {600, 600});
    RectTransform* window = MakeRect("Window", canvas->transform(), {0, 0}, {100, 100});
    window->gameObject().AddComponent<RectMask>();
    UiImage* content = MakeImage("Content", *window, {0, 0}, {400, 400});
    EXPECT_EQ(HitAt({40, 0}), &content->gameObject());
    // x = 120 is within Content, which reaches 200, but beyond the window's edge at 50, so the hit
    // passes on to Back.
    EXPECT_EQ(HitAt({120, 0}), &back->gameObject());
}

TEST_F(PointerDispatchTest, CanvasesAreHitInSortingOrderThenHierarchyOrder) {
    // Kept now, because MakeCanvas points the fixture's canvas at the new one.
    GameObject* first = &canvas->gameObject();
    UiImage* lower = MakeImage("Lower", first->transform(), {0, 0}, {100, 100});
    MakeCanvas("Second");
    UiImage* upper = MakeImage("Upper", canvas->transform(), {0, 0}, {100, 100});
    // Both canvases still have the same sorting order, so the later one in the hierarchy wins.
    // Raising the first to 5 then overrides that.
    EXPECT_EQ(HitAt({0, 0}), &upper->gameObject());
    first->GetComponent<Canvas>()->SetSortingOrder(5);
    EXPECT_EQ(HitAt({0, 0}), &lower->gameObject());
}

TEST_F(PointerDispatchTest, AClickIsADownAndAnUpOnTheSameButton) {
    int clicks = 0, otherClicks = 0;
    CountingButton("Button", canvas->transform(), {0, 0}, &clicks);
    CountingButton("Other", canvas->transform(), {300, 0}, &otherClicks);

    Tap({10, 10});
    Step();
    // Both events were queued before the Step, so a press shorter than a frame is not lost.
    EXPECT_EQ(clicks, 1) << "down and up in one frame";
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.Down", "Button.Up", "Button.Click"}));

    journal.clear();
    Down({10, 10});
    Step();
    // This point hits nothing. The release is still delivered to the object that took the press,
    // but the click is withheld.
    Up({400, 400});
    Step();
    EXPECT_EQ(clicks, 1) << "released off the button";
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.Down", "Button.Up"})) << "the up still goes to the pressed object";

    journal.clear();
    Down({400, 400});
    Up({10, 10});
    Step();
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";
    // A release without a press on the button sends it nothing, not even an Up.
    EXPECT_TRUE(journal.empty());

    Down({10, 10});
    // Other spans x from 250 to 350, so the release is on a button, just not the pressed one;
    // neither gets a click.
    Up({300, 0});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0) << "released over another button";

    Down({10, 10});
    // What counts is where the pointer is at release. No drag handler sits above this button, so
    // the long way there and back does not turn the press into a drag.
    Move({400, 400});
    Move({20, 20});
    Up({20, 20});
    Step();
    EXPECT_EQ(clicks, 2) << "dragged off and back";
}

TEST_F(PointerDispatchTest, APressOnAButtonsIconOrLabelPressesTheButton) {
    int clicks = 0;
    Button* button = CountingButton("Button", canvas->transform(), {0, 0}, &clicks);
    UiImage* icon = MakeImage("Icon", button->transform(), {0, 0}, {60, 60});
    // This recorder has to stay silent: an Icon entry in the journal would mean that the press
    // stopped at the icon.
    icon->gameObject().AddComponent<PointerRecorder>(&journal);
    RectTransform* labelRect = MakeRect("Label", button->transform(), {0, -40}, {100, 20});
    labelRect->gameObject().AddComponent<Text>()->SetText("Play");

    EXPECT_EQ(HitAt({0, 0}), &icon->gameObject());
    // Raycast names the graphic that was hit, while ReceiverAt climbs from it to the Button above.
    // The dispatcher's events follow the latter.
    EXPECT_EQ(UiSystem::Of(runtime).ReceiverAt(ScreenPointOf({0, 0})), &button->gameObject());
    Tap({0, 0});
    // The label covers y from -50 to -30, below the icon's edge at -30, so this tap lands on the
    // text.
    Tap({0, -40});
    Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.Down", "Button.Up", "Button.Click", "Button.Down", "Button.Up",
                                                 "Button.Click"}));
}

TEST_F(PointerDispatchTest, WithoutAButtonTheHitObjectItselfReceives) {
    UiImage* panel = MakeImage("Panel", canvas->transform(), {0, 0}, {300, 300});
    panel->gameObject().AddComponent<PointerRecorder>(&journal);
    UiImage* child = MakeImage("Child", panel->transform(), {0, 0}, {50, 50});
    child->gameObject().AddComponent<PointerRecorder>(&journal);
    Tap({100, 100});
    Tap({0, 0});
    Step();
    // With no Button above the hit, events do not climb: the tap on Child leaves no entry for
    // Panel, although Panel has a recorder too.
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel.Down", "Panel.Up", "Panel.Click", "Child.Down", "Child.Up",
                                                 "Child.Click"}));
}

TEST_F(PointerDispatchTest, ANonInteractableButtonIgnoresClicksButItsObjectStillHearsThePointer) {
    int clicks = 0;
    Button* button = CountingButton("Button", canvas->transform(), {0, 0}, &clicks);
    button->SetInteractable(false);
    Tap({0, 0});
    Step();
    EXPECT_EQ(clicks, 0);
    // Interactability gates onClick alone; the OnPointerClick hook is still sent to the object's
    // components.
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.Down", "Button.Up", "Button.Click"}));

    button->SetInteractable(true);
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // interactable() is the button's own flag and stays true, while IsInteractable() also takes
    // the canvas groups above into account. Code that decides whether a click counts needs the
    // second.
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(button->IsInteractable());
    Tap({0, 0});
    Step();
    EXPECT_EQ(clicks, 0) << "a canvas group above turns interaction off";

    group->SetInteractable(true);
    Tap({0, 0});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatchTest, AButtonHiddenBetweenDownAndUpIsNotClicked) {
    int clicks = 0;
    Button* button = CountingButton("Button", canvas->transform(), {0, 0}, &clicks);
    Down({0, 0});
    Step();
    // Hidden after the press was delivered, so the pressed object is inactive by the time of the
    // release. It then gets neither Up nor Click.
    button->gameObject().SetActive(false);
    Up({0, 0});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.Down"}));
}

TEST_F(PointerDispatchTest, ClickRunsAuthoredCallsFirstAndRemovingListenersKeepsThem) {
    int clicks = 0;
    Button* button = CountingButton("Button", canvas->transform(), {0, 0}, &clicks);
    std::vector<std::string> order;
    button->onClick().AddAuthoredCall([&] { order.push_back("authored"); });
    button->onClick().AddListener([&] { order.push_back("listener"); });
    Tap({0, 0});
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"authored", "listener"}));
    EXPECT_EQ(clicks, 1);

    // Drops the counter added by CountingButton as well, which is why clicks stays at 1 below
    // while the authored call still runs.
    button->onClick().RemoveAllListeners();
    order.clear();
    Tap({0, 0});
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"authored"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatchTest, TheTargetGraphicIsTintedWhilePressedAndWhenDisabled) {
    int clicks = 0;
    Button* button = CountingButton("Button", canvas->transform(), {0, 0}, &clicks);
    Graphic* face = button->GetComponent<Graphic>();
    // A frame is run before each look at the tint, so that the state reached by the events has
    // been applied to the graphic.
    Step();
    EXPECT_EQ(face->tint(), button->normalColor());
    Down({0, 0});
    Step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(face->tint(), button->pressedColor());
    // The button is still held here. The tint follows whether the pointer is over the button and
    // returns to the pressed colour when it comes back, without a new press.
    Move({400, 0});
    Step();
    EXPECT_EQ(face->tint(), button->normalColor()) << "the pointer left the button";
    Move({0, 0});
    Step();
    EXPECT_EQ(face->tint(), button->pressedColor());
    Up({0, 0});
    Step();
    EXPECT_EQ(face->tint(), button->normalColor());

    // The group sits on the canvas, so the button is disabled from above while its own flag is
    // untouched.
    canvas->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    Step();
    EXPECT_EQ(face->tint(), button->disabledColor());
    Down({0, 0});
    Step();
    EXPECT_FALSE(button->isPressed());
}

TEST_F(PointerDispatchTest, AThrowingHandlerIsReportedAndTheFrameGoesOn) {
    int clicks = 0;
    Button* button = CountingButton("Button", canvas->transform(), {0, 0}, &clicks);
    // Added after the counter, which therefore has already run when this one throws; that is why
    // clicks can reach 1.
    button->onClick().AddListener([] { throw std::runtime_error("broken handler"); });
    Tap({0, 0});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Log::Contains("broken handler"));
    // The throwing listener is still attached, so a second tap shows that one failure leaves
    // dispatching and the button working.
    Tap({0, 0});
    Step();
    EXPECT_EQ(clicks, 2);
}

namespace {

// Writes "<object>.<hook>" for drag hooks and adds up the drag deltas.
class DragRecorder : public Component, public DragHandler {
public:
    // Borrows the journal that the PointerRecorders use, so press and drag hooks are recorded in
    // their common order.
    explicit DragRecorder(std::vector<std::string>* journal) : _journal(journal) {}
    void OnInitializePotentialDrag(const PointerEventData&) override { Note("Potential"); }
    void OnBeginDrag(const PointerEventData&) override { Note("Begin"); }
    void OnDrag(const PointerEventData& event) override {
        Note("Drag");
        // Sums the per-event deltas. The total equals the whole way only if no movement is
        // skipped, including the part before the drag began.
        moved = moved + event.delta;
    }
    void OnEndDrag(const PointerEventData&) override { Note("End"); }
    Vector2 moved;

private:
    void Note(const char* hook) { _journal->push_back(gameObject().name() + "." + hook); }
    std::vector<std::string>* _journal;
};

}  // namespace

TEST_F(PointerDispatchTest, ADragPastTheThresholdGoesToTheNearestDragHandlerAboveAndIsNoClick) {
    UiImage* list = MakeImage("List", canvas->transform(), {0, 0}, {600, 600});
    auto* drags = list->gameObject().AddComponent<DragRecorder>(&journal);
    int clicks = 0;
    CountingButton("Item", list->transform(), {0, 0}, &clicks);
    // Held in screen points, because kDragThreshold is added to it directly and the events are
    // queued without the helpers.
    const Vector2 start = ScreenPointOf({0, 0});

    // Moves that stay inside the threshold keep it a press, and it clicks.
    input->QueuePointerDown(start);
    input->QueuePointerMove(start + Vector2{0, PointerDispatcher::kDragThreshold - 1});
    input->QueuePointerUp(start + Vector2{0, PointerDispatcher::kDragThreshold - 1});
    Step();
    EXPECT_EQ(clicks, 1);
    // Potential is sent with every press below a drag handler, before it is known whether a drag
    // follows. Begin is absent, as the threshold was not passed.
    EXPECT_EQ(journal, (std::vector<std::string>{"Item.Down", "List.Potential", "Item.Up", "Item.Click"}));

    journal.clear();
    input->QueuePointerDown(start);
    Step();
    input->QueuePointerMove(start + Vector2{0, 30});
    Step();
    // Once the drag begins the button gives up its pressed state, although the pointer is still
    // down and has not been released.
    EXPECT_FALSE(list->transform().GetChild(0)->GetComponent<Button>()->isPressed()) << "a drag shows no press";
    input->QueuePointerMove(start + Vector2{5, 70});
    input->QueuePointerUp(start + Vector2{5, 90});
    Step();
    EXPECT_EQ(clicks, 1) << "a drag is no click";
    // The release itself moved 20 further, so it causes a last Drag before End. Item still gets
    // its Up, ahead of both, but no Click.
    EXPECT_EQ(journal, (std::vector<std::string>{"Item.Down", "List.Potential", "List.Begin", "List.Drag", "List.Drag",
                                                 "Item.Up", "List.Drag", "List.End"}));
    // (0, 30) + (5, 40) + (0, 20) = (5, 90). The first delta holds all 30 units from the press,
    // not just those beyond the threshold.
    ExpectNear(drags->moved, {5, 90});  // the deltas add up to the whole way from the press

    // A press that hits nothing below a drag handler drags nothing.
    journal.clear();
    // List ends 300 above the centre, so a press at 800 is outside it, and the move that follows
    // has no handler to go to.
    input->QueuePointerDown(ScreenPointOf({0, 800}));
    input->QueuePointerMove(ScreenPointOf({0, 900}));
    input->QueuePointerUp(ScreenPointOf({0, 900}));
    Step();
    EXPECT_TRUE(journal.empty());
}
