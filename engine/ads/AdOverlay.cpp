/*
 * Draws the simulated network's ads over the UI and takes the pointer events that belong to them.
 * The constructor hooks Draw into UiSystem and TakePointerEvent into Input; both look the network
 * up afresh on every call, so the only state kept between events is the current press. Drawing and
 * hit testing share the same rectangles and visibility tests, which keeps what is seen and what
 * can be pressed in step. Work is done in frame pixels with y running down from the top, while
 * Screen's safe area has y running up, hence the flips against the screen height.
 */
#include "engine/ads/AdOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

namespace {

constexpr float kPi = 3.14159265358979f;

// Takes 0xRRGGBB and scales each byte to 0..1; alpha is separate. For 0xFFC940 the result is
// 255/255 = 1, 201/255 = 0.79 and 64/255 = 0.25.
constexpr Color Rgb(int hex, float alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}

constexpr Color kBadge = Rgb(0xFFC940);
constexpr Color kBadgeText = Rgb(0x1B1B1F);
constexpr Color kCardText = Rgb(0x1B1F2A);
constexpr Color kCardSubtle = Rgb(0x6B7280);
constexpr Color kCardLine = Rgb(0xD9DCE3);
constexpr Color kDefaultBannerBackground = Rgb(0x20242E);

// Each demand network gets its own creative colours, so refreshes and networks look apart.
struct Palette {
    Color light;
    Color dark;
};

// Picks a palette by hashing the name, so a network keeps its colours from frame to frame without
// anything being stored. With four palettes, different names can share one. "A" hashes to 65, and
// 65 % 4 = 1 gives the second; an empty name hashes to 0 and gets the first.
Palette PaletteFor(const std::string& networkName) {
    static constexpr std::array<Palette, 4> palettes = {{
        {Rgb(0x4F8CFF), Rgb(0x2747B8)},
        {Rgb(0xFF7A59), Rgb(0xC2342E)},
        {Rgb(0x2EC4A0), Rgb(0x137A72)},
        {Rgb(0xB07CFF), Rgb(0x5B2DB5)},
    }};
    std::size_t hash = 0;
    // The cast keeps bytes above 127 positive, so the hash doesn't depend on whether char is
    // signed.
    for (char c : networkName) hash = hash * 31 + static_cast<unsigned char>(c);
    return palettes[hash % palettes.size()];
}

// The full-screen background: dark, tinted by the format.
Color BackdropFor(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return Rgb(0x170F2B);
        case AdFormat::AppOpen: return Rgb(0x0B2226);
        default: return Rgb(0x0E1626);
    }
}

const char* TitleFor(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "Rewarded video";
        case AdFormat::AppOpen: return "App open";
        default: return "Interstitial";
    }
}

// A rounded rectangle of width x height pixels (the top corners of topRadius, the bottom ones of
// bottomRadius), antialiased, from `top` to `bottom` down its height.
Image RoundedPicture(int width, int height, float topRadius, float bottomRadius, Color top, Color bottom) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // Pixels are sampled at their centres, half a pixel in, which keeps the left and right
        // edges symmetrical.
        const float cy = y + 0.5f;
        // Dividing by height - 1 makes the last row exactly `bottom`; a picture one pixel high
        // would divide by zero, so it takes `top`.
        const Color color = Color::Lerp(top, bottom, height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f);
        const Rgba8 rgba = ToRgba8(color);
        const bool upper = cy < height / 2.0f;
        const float radius = upper ? topRadius : bottomRadius;
        // The centre of the corner circle lies one radius in from the edge. FillRounded caps the
        // radii at half the shorter side, so circles on opposite sides don't overlap.
        const float centreY = upper ? radius : height - radius;
        for (int x = 0; x < width; ++x) {
            const float cx = x + 0.5f;
            float coverage = 1;
            const float centreX = cx < width / 2.0f ? radius : width - radius;
            // Only pixels beyond the circle's centre in both directions can be cut by the curve;
            // the rest keep full coverage.
            const bool inCorner = radius > 0 && (upper ? cy < centreY : cy > centreY) &&
                                  (cx < width / 2.0f ? cx < centreX : cx > centreX);
            if (inCorner) {
                const float dx = cx - centreX, dy = cy - centreY;
                // Fades over the one pixel around the arc. With radius 10, a distance of 9.5 or
                // less gives 1, 9.8 gives 0.7, and 10.5 or more gives 0.
                coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            }
            // Only alpha is scaled by the coverage; the colour stays whole, so the picture holds
            // straight, not premultiplied, alpha.
            image.Set(x, y, {rgba.r, rgba.g, rgba.b, static_cast<std::uint8_t>(std::lround(rgba.a * coverage))});
        }
    }
    return image;
}

// Packs the colour as 0xRRGGBBAA for the texture key in FillRounded, where opaque white prints as
// ffffffff.
std::uint32_t Packed(Color c) {
    const Rgba8 b = ToRgba8(c);
    return (std::uint32_t{b.r} << 24) | (std::uint32_t{b.g} << 16) | (std::uint32_t{b.b} << 8) | b.a;
}

// A rectangle with rounded corners (the top two of topRadius, the bottom two of bottomRadius),
// filled with a vertical gradient from `top` to `bottom`: one quad of a picture made once for its
// size in target pixels. A plain colour is made white and tinted, so it serves every colour.
void FillRounded(RenderBackend& backend, const Rect& rect, float topRadius, float bottomRadius, Color top, Color bottom) {
    if (rect.IsEmpty()) return;
    const float scale = backend.TargetScale();
    // Sizes the picture in target pixels: 100.4 wide at scale 2 becomes 201. A sliver that would
    // round to 0 still gets one pixel, and beyond 4096 the picture is stretched over the quad
    // instead of growing.
    const int width = std::clamp(static_cast<int>(std::lround(rect.width * scale)), 1, 4096);
    const int height = std::clamp(static_cast<int>(std::lround(rect.height * scale)), 1, 4096);
    // A radius above half the shorter side is cut to it, so an oversized radius gives a pill or a
    // circle. Both sides are at least 1, so the clamp range is never inverted.
    const float limit = std::min(width, height) / 2.0f;
    const float rt = std::clamp(topRadius * scale, 0.0f, limit), rb = std::clamp(bottomRadius * scale, 0.0f, limit);
    const bool plain = top == bottom;
    const Color pictureTop = plain ? Color::White() : top, pictureBottom = plain ? Color::White() : bottom;
    // The key must hold everything that changes the picture, or a texture made for another shape
    // would be reused. The longest one, with sizes of 4096 and radii of 2048.00, takes 52
    // characters and fits.
    char key[96];
    std::snprintf(key, sizeof key, "ad shape %dx%d %.2f %.2f %08x %08x", width, height, rt, rb, Packed(pictureTop),
                  Packed(pictureBottom));
    // The lambda captures by value, so it doesn't depend on this call's locals.
    const TextureHandle texture = backend.MadeTexture(
        key, [=] { return RoundedPicture(width, height, rt, rb, pictureTop, pictureBottom); });
    // A plain shape gets its colour and alpha from the tint over a white picture. A gradient
    // already has its colours in the pixels, and the white tint leaves them as they are.
    backend.DrawQuad(RenderBackend::QuadFromRect(rect), texture, {0, 0, 1, 1}, plain ? top : Color::White());
}

void FillRounded(RenderBackend& backend, const Rect& rect, float radius, Color top, Color bottom) {
    FillRounded(backend, rect, radius, radius, top, bottom);
}
// Passing the same colour twice selects the plain path, so shapes of one size and radius share a
// texture whatever their colour.
void FillRounded(RenderBackend& backend, const Rect& rect, float radius, Color color) {
    FillRounded(backend, rect, radius, color, color);
}

// A square whose radius is half its side, which the corner rounding turns into a full circle.
void FillCircle(RenderBackend& backend, Vector2 centre, float radius, Color color) {
    FillRounded(backend, {centre.x - radius, centre.y - radius, radius * 2, radius * 2}, radius, color);
}

void DrawLine(RenderBackend& backend, Vector2 from, Vector2 to, float thickness, Color color) {
    const Vector2 along{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0) return;
    // Perpendicular to the line and half the thickness long. From (0, 0) to (10, 0) with thickness
    // 4 it is (0, 2), so the quad reaches from y = 2 to y = -2.
    const Vector2 normal{-along.y / length * thickness / 2, along.x / length * thickness / 2};
    backend.DrawQuad({Vector2{from.x + normal.x, from.y + normal.y}, Vector2{to.x + normal.x, to.y + normal.y},
                      Vector2{to.x - normal.x, to.y - normal.y}, Vector2{from.x - normal.x, from.y - normal.y}},
                     color);
}

// A ring from the top, clockwise over `share` of the turn.
void DrawRing(RenderBackend& backend, Vector2 centre, float outer, float inner, float share, Color color) {
    if (share <= 0) return;
    constexpr int kMostSegments = 64;
    // Segments follow the share, so an arc keeps much the same smoothness as it shrinks: half a
    // ring uses 32 of the 64, and a sliver still gets one.
    const int segments = std::max(1, static_cast<int>(std::ceil(kMostSegments * std::min(share, 1.0f))));
    std::array<Vertex, kMostSegments * 6> vertices;
    auto at = [&](float angle, float radius) {
        return Vertex{{centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius}, {}, color};
    };
    for (int i = 0; i < segments; ++i) {
        // With y running down, -kPi / 2 points to the top and growing angles turn clockwise.
        const float a = -kPi / 2 + 2 * kPi * share * i / segments;
        const float b = -kPi / 2 + 2 * kPi * share * (i + 1) / segments;
        // Two triangles make up one slice of the ring, between the angles a and b.
        const Vertex six[6] = {at(a, outer), at(b, outer), at(b, inner), at(a, outer), at(b, inner), at(a, inner)};
        std::copy(std::begin(six), std::end(six), vertices.begin() + i * 6);
    }
    // Only the first segments * 6 vertices have been filled in, so the span must stop there.
    backend.DrawTriangles(std::span<const Vertex>(vertices.data(), static_cast<std::size_t>(segments) * 6));
}

// A play symbol centred on `centre`, `size` tall.
void DrawPlay(RenderBackend& backend, Vector2 centre, float size, Color color) {
    const float half = size / 2;
    // The flat side lies 0.75 of a half size left of the centre and the tip a full half size right
    // of it. That puts the centre of mass size / 12 to the left, which is why callers nudge the
    // symbol right inside a circle.
    const Vertex triangle[3] = {{{centre.x - half * 0.75f, centre.y - half}, {}, color},
                                {{centre.x + half, centre.y}, {}, color},
                                {{centre.x - half * 0.75f, centre.y + half}, {}, color}};
    backend.DrawTriangles(triangle);
}

// Corner radius and font size are fractions of the height, so one function serves the small badges
// in ad views and the large one in the full-screen bar.
void DrawBadge(RenderBackend& backend, const Rect& rect) {
    FillRounded(backend, rect, rect.height * 0.25f, kBadge);
    TextStyle style;
    style.fontSize = rect.height * 0.62f;
    style.color = kBadgeText;
    style.bold = true;
    style.horizontal = HorizontalAlign::Center;
    style.vertical = VerticalAlign::Middle;
    backend.DrawText("Ad", style, rect);
}

// Text is centred vertically in `rect`, so callers place a line by giving it a box rather than a
// baseline.
void DrawLabel(RenderBackend& backend, std::string_view text, const Rect& rect, float size, Color color, bool bold = false,
               HorizontalAlign horizontal = HorizontalAlign::Left) {
    TextStyle style;
    style.fontSize = size;
    style.color = color;
    style.bold = bold;
    style.horizontal = horizontal;
    style.vertical = VerticalAlign::Middle;
    backend.DrawText(text, style, rect);
}

// The result may point into `networkName`, so that string has to outlive the view; passing a
// temporary would leave it dangling. It is never empty.
std::string_view NetworkOf(const std::string& networkName) {
    return networkName.empty() ? std::string_view("Simulated network") : std::string_view(networkName);
}

}  // namespace

// Can be called repeatedly: a second call returns the overlay already installed, so the hooks
// aren't registered twice.
AdOverlay& AdOverlay::Install(Runtime& runtime) {
    if (AdOverlay* existing = Of(runtime)) return *existing;
    return runtime.SetService(std::make_unique<AdOverlay>(runtime));
}

AdOverlay* AdOverlay::Of(const Runtime& runtime) { return runtime.GetService<AdOverlay>(); }

// The callbacks hold a weak reference to _token instead of `this`. The token goes away with the
// overlay, after which lock() yields null and they stop reaching it. Locking keeps only the token
// alive, not the overlay.
AdOverlay::AdOverlay(Runtime& runtime) : _runtime(runtime), _token(std::make_shared<AdOverlay*>(this)) {
    // The hooks outlive a replaced overlay as no-ops, as the UI's own phase handlers do.
    std::weak_ptr<AdOverlay*> weak = _token;
    UiSystem::Of(runtime).AddOverlay([weak](RenderBackend& backend) {
        if (auto self = weak.lock()) (*self)->Draw(backend);
    });
    Input::Of(runtime).SetPointerInterceptor([weak](const InputEvent& event) {
        // Once the overlay is gone this returns false, so the event is left to the UI.
        auto self = weak.lock();
        return self && (*self)->TakePointerEvent(event);
    });
}

AdOverlay::~AdOverlay() = default;

// Null when the runtime has no simulated network, so each caller checks. The const overload gives
// drawing and hit testing a read-only network; TakePointerEvent gets the mutable one for clicks
// and closing.
const SimulatedAdNetwork* AdOverlay::Network() const { return SimulatedAdNetwork::Of(_runtime); }

SimulatedAdNetwork* AdOverlay::Network() { return SimulatedAdNetwork::Of(_runtime); }

Screen& AdOverlay::DeviceScreen() const { return Screen::Of(_runtime); }

// Used for both drawing and hit testing, so the two can't drift apart. On a 1080 x 1920 screen
// whose safe area spans the full width and ends at y = 1800, unit is 1 and safeTop is 120; the
// button is then 104 square at (940, 148).
Rect AdOverlay::CloseButtonFrameRect() const {
    const Screen& screen = DeviceScreen();
    const Rect safe = screen.safeArea();
    const float unit = std::min(screen.width() / 1080.0f, screen.height() / 1920.0f);
    const float size = 104 * unit;
    const float safeTop = screen.height() - safe.yMax();
    return {safe.xMax() - 36 * unit - size, safeTop + 28 * unit, size, size};
}

// Empty while the countdown still runs, not just when no ad is up, since the button can't be used
// yet.
std::optional<Rect> AdOverlay::CloseButtonPixelRect() const {
    const SimulatedAdNetwork* network = Network();
    const FullscreenAd* ad = network ? network->CurrentFullscreenAd() : nullptr;
    if (!ad || !ad->CanClose()) return std::nullopt;
    const Rect frame = CloseButtonFrameRect();
    // Flips to y running up. A button from 148 to 252 down a 1920 high screen gets y = 1920 - 252
    // = 1668.
    return Rect{frame.x, DeviceScreen().height() - frame.yMax(), frame.width, frame.height};
}

std::optional<Rect> AdOverlay::FullscreenPixelRect() const {
    const SimulatedAdNetwork* network = Network();
    if (!network || !network->CurrentFullscreenAd()) return std::nullopt;
    const Vector2 size = DeviceScreen().size();
    return Rect{0, 0, size.x, size.y};
}

const AdView* AdOverlay::ViewAt(Vector2 framePoint) const {
    const SimulatedAdNetwork* network = Network();
    if (!network) return nullptr;
    const std::vector<const AdView*> views = network->AdViews();
    // Walks backwards through the order Draw paints in, so where views overlap the topmost one is
    // found. Hidden or unloaded views are skipped, as they are in Draw.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const AdView& view = **it;
        if (view.showing && view.loaded && view.PixelRect(network->ScreenDensity()).Contains(framePoint)) return &view;
    }
    return nullptr;
}

// Returns true for events the overlay takes. What was pressed is recorded on pointer down and
// acted on only at pointer up, when the release has to match the press.
bool AdOverlay::TakePointerEvent(const InputEvent& event) {
    SimulatedAdNetwork* network = Network();
    FullscreenAd* ad = network ? network->CurrentFullscreenAd() : nullptr;
    const Vector2 frame = DeviceScreen().ScreenToFrame(event.position);
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            _pressedView.clear();
            if (ad) {
                // A full-screen ad takes every press, so nothing underneath it can be touched.
                _press = CloseButtonFrameRect().Contains(frame) ? Press::Close : Press::Fullscreen;
                return true;
            }
            if (const AdView* view = ViewAt(frame)) {
                _press = Press::View;
                // The id is kept rather than the pointer, so nothing refers to the view object
                // between press and release.
                _pressedView = view->adUnitId;
                return true;
            }
            _press = Press::None;
            return false;
        case InputEvent::Kind::PointerUp: {
            // The press is cleared before acting on it, so it is already over when Close or Click
            // runs.
            const Press press = _press;
            _press = Press::None;
            // The press began outside the ads. The release passes through unless a full-screen ad
            // has come up since.
            if (press == Press::None) return ad != nullptr;
            // A press on the close button released elsewhere does nothing, and neither does a
            // press on the ad released over the button. Sliding off is thus a way to cancel.
            const bool onClose = CloseButtonFrameRect().Contains(frame);
            if (press == Press::Close && ad && onClose) {
                // Does nothing while the countdown runs.
                ad->Close();
            } else if (press == Press::Fullscreen && ad && !onClose) {
                ad->Click();
            } else if (press == Press::View && network) {
                const AdView* view = ViewAt(frame);
                // The release has to land on the same ad unit as the press; ending over another
                // view or outside counts as no click.
                if (view && view->adUnitId == _pressedView) network->ClickAdView(_pressedView);
            }
            // Taken even when nothing was triggered, since the UI never saw the matching press.
            return true;
        }
        // A drag that began on an ad stays with the overlay even after it leaves the ad. Moves
        // without such a press reach the UI unless a full-screen ad is up.
        case InputEvent::Kind::PointerMove: return ad != nullptr || _press != Press::None;
        case InputEvent::Kind::KeyDown: return false;
    }
    return false;
}

void AdOverlay::Draw(RenderBackend& backend) const {
    const SimulatedAdNetwork* network = Network();
    // Drawing needs an open frame on the backend; outside one the overlay draws nothing.
    if (!network || !backend.InFrame()) return;
    const float density = network->ScreenDensity();
    for (const AdView* view : network->AdViews()) {
        if (view->showing && view->loaded) DrawView(backend, *view, density);
    }
    // Drawn last so that it covers the banners and MRECs.
    if (const FullscreenAd* ad = network->CurrentFullscreenAd()) DrawFullscreen(backend, *ad);
}

void AdOverlay::DrawView(RenderBackend& backend, const AdView& view, float density) const {
    const Rect rect = view.PixelRect(density);
    if (rect.IsEmpty()) return;
    const Palette palette = PaletteFor(view.networkName);
    // Pixels per point, so a length written as 8 * pt is 8 points on any screen.
    const float pt = density;
    const std::string_view network = NetworkOf(view.networkName);

    if (view.format == AdFormat::Banner) {
        // A background with zero alpha counts as not set and falls back to the dark default.
        backend.DrawRect(rect, view.backgroundColor.a > 0 ? view.backgroundColor : kDefaultBannerBackground);
        // The creative keeps its standard width (320 or 728 points) in the middle of the strip.
        const float creativeWidth = std::min(rect.width, (view.size.y >= 90 ? 728 : 320) * pt);
        // Centres the creative. On a strip 1080 pixels wide at density 3, a 320 point creative is
        // 960 pixels and starts 60 in; on a narrower strip it shrinks to fit.
        const Rect creative{rect.x + (rect.width - creativeWidth) / 2, rect.y, creativeWidth, rect.height};
        backend.DrawRect(creative, Color::White());
        const float pad = 5 * pt;
        const float iconSize = creative.height - 2 * pad;
        const Rect icon{creative.x + pad, creative.y + pad, iconSize, iconSize};
        FillRounded(backend, icon, 8 * pt, palette.light, palette.dark);
        DrawPlay(backend, {icon.x + iconSize / 2 + pt, icon.y + iconSize / 2}, iconSize * 0.4f, Color::White());
        const Rect cta{creative.xMax() - pad - 64 * pt, creative.y + (creative.height - 26 * pt) / 2, 64 * pt, 26 * pt};
        FillRounded(backend, cta, 13 * pt, palette.dark);
        DrawLabel(backend, "Open", cta, 12 * pt, Color::White(), true, HorizontalAlign::Center);
        const float textX = icon.xMax() + 8 * pt;
        // What is left between icon and button. For a 320 x 50 creative, in points: the text
        // starts at 53, the button at 251, leaving 251 - 6 - 53 = 192. The floor at zero covers
        // creatives too narrow for both.
        const float textWidth = std::max(0.0f, cta.x - 6 * pt - textX);
        const Rect badge{textX, creative.y + creative.height / 2 - 15 * pt, 20 * pt, 12 * pt};
        DrawBadge(backend, badge);
        DrawLabel(backend, network, {badge.xMax() + 5 * pt, badge.y - 2 * pt, textWidth - badge.width - 5 * pt, 16 * pt}, 13 * pt,
                  kCardText, true);
        DrawLabel(backend, "Sponsored", {textX, creative.y + creative.height / 2 + 1 * pt, textWidth, 14 * pt}, 11 * pt,
                  kCardSubtle);
        // The line along the top edge comes last, because the white creative would cover it; it is
        // never thinner than a pixel.
        backend.DrawRect({rect.x, rect.y, rect.width, std::max(1.0f, 0.5f * pt)}, kCardLine);
        return;
    }

    // A medium rectangle: a picture over a line of text and a button, on a white card.
    const float border = std::max(1.0f, 0.5f * pt);
    // The outline is a full rectangle in the line colour with the card laid over it, inset by the
    // border on each side.
    backend.DrawRect(rect, kCardLine);
    const Rect card{rect.x + border, rect.y + border, rect.width - 2 * border, rect.height - 2 * border};
    backend.DrawRect(card, Color::White());
    const Rect hero{card.x, card.y, card.width, card.height * 0.6f};
    FillRounded(backend, hero, 0, palette.light, palette.dark);
    const Vector2 heroCentre{hero.x + hero.width / 2, hero.y + hero.height / 2};
    FillCircle(backend, heroCentre, 30 * pt, Color{1, 1, 1, 0.25f});
    FillCircle(backend, heroCentre, 24 * pt, Color::White());
    DrawPlay(backend, {heroCentre.x + 2 * pt, heroCentre.y}, 20 * pt, palette.dark);
    DrawBadge(backend, {card.x + 8 * pt, card.y + 8 * pt, 22 * pt, 14 * pt});
    const float pad = 12 * pt;
    // At density 1 the card is 248 high and the picture 148.8. The two text lines run from 158.8
    // to 194.8, clear of the button, whose top is at 206.
    const float bodyTop = hero.yMax() + 10 * pt;
    const Rect cta{card.xMax() - pad - 108 * pt, card.yMax() - pad - 30 * pt, 108 * pt, 30 * pt};
    DrawLabel(backend, network, {card.x + pad, bodyTop, card.width - 2 * pad, 20 * pt}, 16 * pt, kCardText, true);
    DrawLabel(backend, "Sponsored", {card.x + pad, bodyTop + 20 * pt, card.width - 2 * pad, 16 * pt}, 12 * pt, kCardSubtle);
    FillRounded(backend, cta, 15 * pt, palette.dark);
    DrawLabel(backend, "Learn more", cta, 13 * pt, Color::White(), true, HorizontalAlign::Center);
}

// Everything is laid out for a 1080 x 1920 screen and scaled by `u`, the same unit
// CloseButtonFrameRect uses. Painting goes from back to front: backdrop, top bar, card, then the
// playback bar.
void AdOverlay::DrawFullscreen(RenderBackend& backend, const FullscreenAd& ad) const {
    const Screen& screen = DeviceScreen();
    const float width = static_cast<float>(screen.width());
    const float height = static_cast<float>(screen.height());
    const Rect safeScreen = screen.safeArea();
    const Rect safe{safeScreen.x, height - safeScreen.yMax(), safeScreen.width, safeScreen.height};
    // The tighter of the two ratios wins, so the layout fits both ways: 1080 x 2400 gives min(1,
    // 1.25) = 1.
    const float u = std::min(width / 1080.0f, height / 1920.0f);
    const Palette palette = PaletteFor(ad.info().networkName);
    const std::string_view network = NetworkOf(ad.info().networkName);

    backend.DrawRect({0, 0, width, height}, BackdropFor(ad.format()));

    // Top bar: the badge and the network on the left, the countdown or the close button on the right.
    const Rect close = CloseButtonFrameRect();
    // Centred on the close button's row: 56 high beside 104 puts it 24 units below the button's
    // top.
    const Rect badge{safe.x + 40 * u, close.y + (close.height - 56 * u) / 2, 92 * u, 56 * u};
    DrawBadge(backend, badge);
    DrawLabel(backend, network, {badge.xMax() + 24 * u, badge.y, close.x - badge.xMax() - 48 * u, badge.height}, 36 * u,
              Color{1, 1, 1, 0.75f});
    const Vector2 closeCentre{close.x + close.width / 2, close.y + close.height / 2};
    const float closeRadius = close.width / 2;
    if (ad.CanClose()) {
        FillCircle(backend, closeCentre, closeRadius, Color{1, 1, 1, 0.95f});
        const float arm = closeRadius * 0.38f;
        // The cross has the backdrop's colour, so it reads as cut out of the white disc.
        const Color cross = BackdropFor(ad.format());
        DrawLine(backend, {closeCentre.x - arm, closeCentre.y - arm}, {closeCentre.x + arm, closeCentre.y + arm}, 9 * u, cross);
        DrawLine(backend, {closeCentre.x - arm, closeCentre.y + arm}, {closeCentre.x + arm, closeCentre.y - arm}, 9 * u, cross);
    } else {
        // A ring that empties as the countdown runs, around the seconds left.
        FillCircle(backend, closeCentre, closeRadius, Color{1, 1, 1, 0.12f});
        // The countdown's full length is rebuilt from its two parts. With 3 seconds remaining and
        // 2 elapsed the share is 3 / 5 = 0.6; a zero total gives 0 and no ring.
        const double total = ad.RemainingCountdown() + ad.Elapsed();
        const float share = total > 0 ? static_cast<float>(ad.RemainingCountdown() / total) : 0;
        DrawRing(backend, closeCentre, closeRadius, closeRadius - 8 * u, share, palette.light);
        // Rounds up, so 2.3 shows as 3. The small subtraction stops a value a hair above 2 from
        // showing as 3, and the floor of 1 keeps a zero from appearing while the ad still can't be
        // closed.
        const int seconds = static_cast<int>(std::ceil(ad.RemainingCountdown() - 1e-6));
        DrawLabel(backend, std::to_string(std::max(1, seconds)), close, 44 * u, Color::White(), true, HorizontalAlign::Center);
    }

    // The card in the middle of the safe area.
    const float cardWidth = std::min(safe.width - 2 * 72 * u, 900 * u);
    const float heroHeight = 540 * u;
    const float bodyHeight = 420 * u;
    const float cardHeight = heroHeight + bodyHeight;
    const float progressBlock = 120 * u;
    // Centres the card together with the room for the playback block: in a 1920 high safe area,
    // (1920 - 960 - 120) / 2 = 420. The minimum of 200 keeps it below the close button, which ends
    // 132 units under the safe top.
    const float top = safe.y + std::max(200 * u, (safe.height - cardHeight - progressBlock) / 2);
    const Rect card{(width - cardWidth) / 2, top, cardWidth, cardHeight};
    const float radius = 36 * u;
    // The shadow is the card's own shape 12 units lower; it has to come before the card, which
    // then covers all but its lower edge.
    FillRounded(backend, {card.x, card.y + 12 * u, card.width, card.height}, radius, Color{0, 0, 0, 0.35f});
    FillRounded(backend, card, radius, Color::White());
    const Rect hero{card.x, card.y, card.width, heroHeight};
    // The top corners use the card's radius so that the two outlines coincide; the bottom ones are
    // square where the picture meets the card's body.
    FillRounded(backend, hero, radius, 0, palette.light, palette.dark);
    const Vector2 heroCentre{hero.x + hero.width / 2, hero.y + hero.height / 2};
    if (ad.format() == AdFormat::AppOpen) {
        const float tile = 200 * u;
        FillRounded(backend, {heroCentre.x - tile / 2, heroCentre.y - tile / 2, tile, tile}, 48 * u, Color::White());
        DrawLabel(backend, network.substr(0, 1), {heroCentre.x - tile / 2, heroCentre.y - tile / 2, tile, tile}, 120 * u,
                  palette.dark, true, HorizontalAlign::Center);
    } else {
        FillCircle(backend, heroCentre, 120 * u, Color{1, 1, 1, 0.25f});
        FillCircle(backend, heroCentre, 96 * u, Color::White());
        DrawPlay(backend, {heroCentre.x + 8 * u, heroCentre.y}, 80 * u, palette.dark);
    }

    const float pad = 48 * u;
    // Runs down the card's body from here. The steps 44 + 86 + 48 + 50 put the button 228 units
    // below the picture, and its 108 end at 336 of the body's 420.
    float y = hero.yMax() + 44 * u;
    DrawLabel(backend, TitleFor(ad.format()), {card.x + pad, y, card.width - 2 * pad, 76 * u}, 60 * u, kCardText, true,
              HorizontalAlign::Center);
    y += 86 * u;
    DrawLabel(backend, "Sponsored by " + std::string(network), {card.x + pad, y, card.width - 2 * pad, 48 * u}, 34 * u, kCardSubtle, false,
              HorizontalAlign::Center);
    y += 48 * u + 50 * u;
    const Rect cta{card.x + (card.width - 520 * u) / 2, y, 520 * u, 108 * u};
    FillRounded(backend, cta, cta.height / 2, palette.light, palette.dark);
    DrawLabel(backend, ad.format() == AdFormat::AppOpen ? "Open" : "Learn more", cta, 42 * u, Color::White(), true,
              HorizontalAlign::Center);

    // Playback under the card.
    const float duration = static_cast<float>(ad.duration());
    // An ad without a duration counts as fully played, which also avoids dividing by zero.
    const float played = duration > 0 ? std::clamp(static_cast<float>(ad.Elapsed()) / duration, 0.0f, 1.0f) : 1.0f;
    const Rect track{card.x, card.yMax() + 64 * u, card.width, 14 * u};
    FillRounded(backend, track, track.height / 2, Color{1, 1, 1, 0.18f});
    if (played > 0) {
        // The played part grows every frame: the whole bar cut to it, and its round end over the cut,
        // rather than a picture for every width.
        const float end = track.x + track.width * played;
        // `cap` is both the radius of the rounded end and how far before `end` the cut is made.
        const float cap = track.height / 2;
        // While the played part is narrower than the bar is high there is no room for a whole cap,
        // so it gets a shape of its own width, with FillRounded reducing the radius to fit.
        if (end - track.x < track.height) {
            FillRounded(backend, {track.x, track.y, end - track.x, track.height}, cap, palette.light);
        } else {
            // In units, a 900 wide bar half played has `end` at 450: the bar is cut at 443, and a
            // circle of radius 7 centred there reaches 450.
            backend.PushClip({track.x, track.y, end - cap - track.x, track.height});
            FillRounded(backend, track, cap, palette.light);
            // The clip must go before the circle is drawn, or the half of it beyond the cut would
            // be lost.
            backend.PopClip();
            FillCircle(backend, {end - cap, track.y + cap}, cap, palette.light);
        }
    }
    // Whole seconds rounded up like the countdown, but allowed to reach 0, which the captions
    // below use as the end of the ad.
    const int left = static_cast<int>(std::ceil(std::max(0.0, ad.duration() - ad.Elapsed()) - 1e-6));
    std::string caption;
    if (ad.format() == AdFormat::Rewarded) {
        // The granted reward is checked as well as the time, so the caption changes as soon as the
        // reward is given even if seconds remain.
        caption = ad.rewardGranted() || left <= 0 ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
    } else {
        caption = left <= 0 ? "Ad finished" : "Ad ends in " + std::to_string(left) + " s";
    }
    DrawLabel(backend, caption, {track.x, track.yMax() + 20 * u, track.width, 44 * u}, 32 * u, Color{1, 1, 1, 0.7f});
}

}  // namespace tarn
