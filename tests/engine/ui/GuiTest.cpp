/*
 * Checks that labels issued during a component's OnGUI pass are drawn above the canvas graphics
 * and the overlays. Labeller issues the label, and RecordingBackend turns each draw call into a
 * string whose index gives its place in the drawing order. One test steps the runtime and then
 * draws by hand into a local backend. The other installs the backend as the render service, so
 * that the frame's own draw phase fills it and the one-frame delay shows.
 */
#include "engine/ui/Gui.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/render/NullRenderBackend.h"

namespace tarn::test {
namespace {

// Remembers the text lines and rectangles drawn, in order.
class RecordingBackend : public NullRenderBackend {
public:
    std::vector<std::string> draws;

protected:
    void SubmitRect(const Rect&, Color) override { draws.push_back("rect"); }
    void SubmitTriangles(TextureHandle, std::span<const Vertex>, std::span<const int>) override { draws.push_back("shape"); }
    void SubmitTextLine(std::string_view line, const TextStyle&, Vector2 topLeft) override {
        // The casts drop any fraction of a pixel, so the expected strings can use whole
        // coordinates.
        draws.push_back("text " + std::string(line) + " at " + std::to_string(static_cast<int>(topLeft.x)) + "," +
                        std::to_string(static_cast<int>(topLeft.y)));
    }
};

// Issues one label from its OnGUI pass.
class Labeller : public Component {
public:
    std::string text = "42";
    void OnGUI() override { Gui::Label(runtime(), Rect{100, 200, 60, 60}, text, GuiStyle{}); }
};

class GuiTest : public UiFixture {};

TEST_F(GuiTest, LabelsOfAPassAreDrawnOverTheUiAndItsOverlaysOfTheNextFrame) {
    GameObject* canvasObject = MakeCanvas();
    MakeImage("Panel", canvasObject->transform());
    auto* labeller = runtime.CreateGameObject("Overlay")->AddComponent<Labeller>();
    // An overlay such as a banner, over the same corner.
    UiSystem::Of(runtime).AddOverlay([](RenderBackend& target) { target.DrawRect(Rect{0, 150, 400, 200}, Color::Black()); });
    // This backend is not registered as a service, so the explicit Draw calls fill it and
    // FramesDrawn counts one after the first.
    RecordingBackend backend;
    runtime.Step(1 / 60.0);
    UiSystem::Of(runtime).Draw(backend);
    ASSERT_GE(backend.draws.size(), 2u);
    EXPECT_EQ(backend.draws[backend.draws.size() - 2], "rect");
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_EQ(backend.draws.back().rfind("text 42 at 100,200", 0), 0u) << backend.draws.back();
    EXPECT_EQ(backend.FramesDrawn(), 1);

    // A new pass replaces the old one; without a pass nothing is left over.
    labeller->text = "7";
    runtime.Step(1 / 60.0);
    backend.draws.clear();
    UiSystem::Of(runtime).Draw(backend);
    EXPECT_EQ(std::count_if(backend.draws.begin(), backend.draws.end(), [](const std::string& d) { return d.rfind("text", 0) == 0; }), 1);
    EXPECT_EQ(backend.draws.back().rfind("text 7 ", 0), 0u);
    labeller->SetEnabled(false);
    runtime.Step(1 / 60.0);
    runtime.Step(1 / 60.0);
    EXPECT_TRUE(Gui::Of(runtime).LabelsToDraw().empty());
}

TEST_F(GuiTest, InsideAFrameTheDrawPhaseShowsThePreviousFramesPass) {
    MakeCanvas();
    runtime.CreateGameObject("Overlay")->AddComponent<Labeller>();
    // The downcast is valid because the service just installed is a RecordingBackend. The runtime
    // owns it and the test keeps a reference.
    auto& backend = static_cast<RecordingBackend&>(runtime.SetService<RenderBackend>(std::make_unique<RecordingBackend>()));
    auto texts = [&] {
        return std::count_if(backend.draws.begin(), backend.draws.end(), [](const std::string& d) { return d.rfind("text", 0) == 0; });
    };
    runtime.Step(1 / 60.0);
    // The draws are never cleared here, so the counts are running totals: 0 after the first frame,
    // 1 after the second.
    EXPECT_EQ(texts(), 0);
    runtime.Step(1 / 60.0);
    EXPECT_EQ(texts(), 1);
    EXPECT_EQ(backend.FramesDrawn(), 2);
}

}  // namespace
}  // namespace tarn::test
