/*
 * Checks text measuring, best-fit sizing and a layout row that depends on text width, using labels
 * placed on the fixture's canvas. MeasureAt is the common yardstick: it is first matched against
 * the drawing backend, then used to judge fitted sizes and the widths the row hands out. Drawn
 * sizes are caught by a backend that notes each submitted line. The tests step the runtime before
 * they read the canvas scale or the rectangles set by the layout.
 */
#include <gtest/gtest.h>

#include "engine/render/FontMetrics.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeCanvas();
    }

    // Adds one more label at the canvas centre on each call. Earlier labels stay, so a test that
    // counts drawn lines must make just one.
    Text* MakeText(const std::string& content, Vector2 size, int fontSize = 40) {
        Text* text = MakeRect("Label", canvas->transform(), {0, 0}, size)->gameObject().AddComponent<Text>();
        text->SetText(content);
        text->SetFontSize(fontSize);
        return text;
    }
};

// Keeps the size each text line would be drawn at.
class SizeRecordingBackend : public NullRenderBackend {
public:
    std::vector<float> sizes;

protected:
    // One entry is added per submitted line, so the length of the list is also the number of lines
    // drawn.
    void SubmitTextLine(std::string_view, const TextStyle& style, Vector2) override {
        sizes.push_back(style.fontSize);
    }
};

// Wraps at the room's width before comparing, so a size can fail by being too tall as well as too
// wide. The same slack is allowed on both axes.
bool Fits(const Text& text, int size, Vector2 room) {
    Vector2 block = text.MeasureAt(size, room.x);
    return block.x <= room.x + Text::kOverflowSlack && block.y <= room.y + Text::kOverflowSlack;
}

}  // namespace

TEST_F(TextTest, MeasuresAsTheWindowDrawsInEveryBackendAndWithout) {
    auto window = SdlRenderBackend::CreateOffscreen(200, 200);
    ASSERT_TRUE(window);
    window->BeginFrame(200, 200, Color::Black());
    window->EndFrame();
    NullRenderBackend headless;
    for (bool bold : {false, true}) {
        TextStyle style;
        style.fontSize = 40;
        style.bold = bold;
        style.wrap = true;
        Text* text = MakeText("Second chance for you", {300, 200});
        text->SetBold(bold);
        text->SetWrap(true);
        EXPECT_EQ(text->MeasureAt(40, 300), window->MeasureText("Second chance for you", style, 300)) << bold;
        // A width of 0 must give the same block as leaving the width out of the backend call, even
        // though wrapping is switched on.
        EXPECT_EQ(text->MeasureAt(40, 0), window->MeasureText("Second chance for you", style)) << bold;
        EXPECT_EQ(headless.MeasureText("Second chance for you", style, 300),
                  window->MeasureText("Second chance for you", style, 300))
            << bold;
    }
    Text* text = MakeText("Play", {300, 200});
    // Two more letters must make the line wider, which a measure returning zero or a constant
    // would fail.
    EXPECT_GT(text->MeasureAt(40, 0).x, FontMetrics::Shared().LineWidth("Pl", 40, false))
        << "a real font, not nothing";
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFitsBetweenItsBounds) {
    struct Case {
        const char* name;
        const char* content;
        Vector2 size;
        bool bestFit;
        int minSize, maxSize;
        // -1: some size strictly between the bounds.
        int expected;
        bool overflows;
    };
    const Case cases[] = {
        {"short text takes the maximum", "OK", {400, 200}, true, 10, 60, 60, false},
        {"long label shrinks", "Watch a video to continue", {300, 120}, true, 10, 80, -1, false},
        {"nothing fits: the minimum, overflowing", "Incomprehensibilities", {60, 20}, true, 12, 40, 12, true},
        {"off: the font size, overflowing", "Watch a video to continue", {300, 60}, false, 10, 80, 40, true},
        {"off: the font size, fitting", "OK", {300, 60}, false, 10, 80, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = MakeText(c.content, c.size);
        text->SetResizeTextForBestFit(c.bestFit);
        text->SetResizeTextMinSize(c.minSize);
        text->SetResizeTextMaxSize(c.maxSize);
        Step();
        const int fitted = text->FittedFontSize();
        // The exact fitted size depends on the font, so -1 checks the property instead: the chosen
        // size fits and the next one does not. Being strictly inside the bounds shows that neither
        // limit decided it.
        if (c.expected >= 0) {
            EXPECT_EQ(fitted, c.expected);
        } else {
            EXPECT_GT(fitted, c.minSize);
            EXPECT_LT(fitted, c.maxSize);
            EXPECT_TRUE(Fits(*text, fitted, c.size));
            EXPECT_FALSE(Fits(*text, fitted + 1, c.size)) << "one size up no longer fits";
        }
        EXPECT_EQ(text->Overflows(), c.overflows);
        // With best fit off the smallest size is the label's own, here the default 40 from
        // MakeText, and the minimum of 10 is ignored.
        EXPECT_EQ(text->SmallestFontSize(), c.bestFit ? c.minSize : 40);
    }
}

TEST_F(TextTest, BestFitFollowsItsRectangleAndText) {
    Text* text = MakeText("Level complete!", {600, 100});
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMaxSize(90);
    // No Step runs between these changes and the reads, so the fitted size has to follow a new
    // rectangle or text at once.
    const int wide = text->FittedFontSize();
    text->rectTransform()->SetSizeDelta({300, 100});
    const int narrow = text->FittedFontSize();
    EXPECT_LT(narrow, wide);
    text->SetText("Done");
    EXPECT_GT(text->FittedFontSize(), narrow);

    // Drawn at the fitted size, on a canvas of one pixel per unit; without best fit at its own size.
    Step();
    // The drawn size can be compared directly with the font size only at scale 1.
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 1);
    for (bool bestFit : {true, false}) {
        text->SetResizeTextForBestFit(bestFit);
        SizeRecordingBackend backend;
        backend.BeginFrame(1242, 2208, Color::Black());
        UiSystem::Of(runtime).Draw(backend);
        backend.EndFrame();
        // Guards the index below, and shows that the label is drawn as a single line.
        ASSERT_EQ(backend.sizes.size(), 1u) << bestFit;
        EXPECT_FLOAT_EQ(backend.sizes[0], bestFit ? text->FittedFontSize() : 40) << bestFit;
    }
}

TEST_F(TextTest, ALayoutRowSizesTextChildrenToTheirMeasuredWidth) {
    RectTransform* holder = MakeRect("Row", canvas->transform(), {0, 0}, {1000, 200});
    auto* row = holder->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetChildControlWidth(true);
    // Without forced expansion the space left over in the 1000-unit row is not shared out, so each
    // child keeps its measured width.
    row->SetChildForceExpandWidth(false);
    row->SetSpacing(10);
    // Both children start 10 wide, so the widths checked below must come from the layout.
    RectTransform* first = MakeRect("Short", *holder, {0, 0}, {10, 100});
    RectTransform* second = MakeRect("Long", *holder, {0, 0}, {10, 100});
    Text* shortText = first->gameObject().AddComponent<Text>();
    shortText->SetText("Hi");
    Text* longText = second->gameObject().AddComponent<Text>();
    longText->SetText("Settings and sounds");
    Step();
    EXPECT_NEAR(first->rect().width, shortText->MeasureAt(shortText->fontSize(), 0).x, 1e-3f);
    EXPECT_NEAR(second->rect().width, longText->MeasureAt(longText->fontSize(), 0).x, 1e-3f);
    EXPECT_GT(second->rect().width, first->rect().width);
    // A rectangle just as wide as its text must not count as overflowing.
    EXPECT_FALSE(longText->Overflows());
}
