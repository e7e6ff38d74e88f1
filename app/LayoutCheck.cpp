/*
 * Plays the game without a window on a given device profile and lists what is badly laid out
 * there. For each profile a DeviceRun starts a fresh runtime on temporary stores, then brings up
 * the home screen, the popups and the levels in turn, stepping game time until each has settled.
 * CheckScreen reads the UI draw list of the moment and adds faults to the vector that Check
 * returns. Start has to succeed before the other checks, as they use its runtime and content
 * library.
 */
#include "LayoutCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "Ads/Core/AdvertisementsManagerInitializeOnLoad.h"
#include "Audio/AudioManagerInitializeOnLoad.h"
#include "Buttons_Answer/ButtonAnswer.h"
#include "Game/Levels/LevelsContainerSO.h"
#include "Game/Popup/Base/TarnPopup.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "Manager/GameManager.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/analytics/LocalEventStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HierarchyWalk.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace {

// Game time moves by this fixed step however long a step really takes, so the waits below count
// game seconds.
constexpr double kStep = 1.0 / 60.0;
constexpr float kMillimetresPerInch = 25.4f;

// A name shared with siblings gets its place among them, from 1: "AnswerRow/ButtonAnswer[2]".
std::string NameInParent(const tarn::GameObject& object) {
    // Of three children A, B, A, the last gives place 2 of 2 namesakes and becomes "A[2]", while B
    // keeps its plain name. A root has no parent to count in and keeps its name too.
    const tarn::GameObject* parent = object.parent();
    if (!parent)
        return object.name();
    int place = 0, namesakes = 0;
    for (const auto& sibling : parent->children()) {
        if (sibling->name() != object.name())
            continue;
        ++namesakes;
        if (sibling.get() == &object)
            place = namesakes;
    }
    return namesakes > 1 ? object.name() + "[" + std::to_string(place) + "]" : object.name();
}

std::string PathOf(const tarn::GameObject& object) {
    std::string path = NameInParent(object);
    for (const tarn::GameObject* at = object.parent(); at; at = at->parent())
        path = NameInParent(*at) + "/" + path;
    return path;
}

// The walk starts at the object itself, so an object counts as under itself and a popup's own root
// graphic is checked with its children.
bool IsUnder(const tarn::GameObject& object, const tarn::GameObject& ancestor) {
    for (const tarn::GameObject* at = &object; at; at = at->parent()) {
        if (at == &ancestor)
            return true;
    }
    return false;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Keeps one decimal, so that a side of 6.8 mm does not print as 7.
std::string Millimetres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

template <class T>
void Collect(tarn::GameObject& object, std::vector<T*>& out) {
    // An inactive object ends the walk for its whole subtree. The pointers collected do not keep
    // their objects alive.
    if (!object.activeInHierarchy())
        return;
    if (auto* found = object.GetComponent<T>())
        out.push_back(found);
    for (const auto& child : object.children())
        Collect(*child, out);
}

template <class T>
std::vector<T*> Everywhere(const tarn::Runtime& runtime) {
    std::vector<T*> found;
    tarn::ForEachRootObject(runtime, [&](tarn::GameObject& root) { Collect(root, found); });
    return found;
}

// One thing on screen worth checking, where it is drawn (frame pixels, y down).
struct Shown {
    // Plain pointers into the scene: CheckScreen builds the list and finishes with it without
    // stepping the runtime in between.
    tarn::GameObject* object = nullptr;
    tarn::Rect frame;
    // Before a scrolling list's clip: a tile half scrolled in is its full size once scrolled to.
    tarn::Rect whole;
    // Null unless the button can take a tap now. ShownItems leaves out an object for which both
    // this and the text are null.
    tarn::Button* button = nullptr;
    tarn::Text* text = nullptr;
};

// One device's run of the game, with its own runtime and its own folder of saved data, so that
// nothing saved on one profile reaches the next. Faults go to the caller's vector, which has to
// outlive the run.
class DeviceRun {
public:
    DeviceRun(const std::string& contentDir, const tarn::DeviceProfile& profile,
              std::vector<LayoutCheck::Fault>& faults)
        : _contentDir(contentDir), _profile(profile), _faults(faults) {}

    ~DeviceRun() {
        // The stores handed to the runtime have their files in the folder removed below. Members
        // are destroyed after this body, so without the reset the folder would go while the
        // runtime still exists.
        _runtime.reset();
        std::error_code ignored;
        if (!_stores.empty())
            std::filesystem::remove_all(_stores, ignored);
    }

    bool Start() {
        // The process id and profile name keep runs side by side from sharing saved data.
        _stores = std::filesystem::temp_directory_path() /
                  ("tarn-layout-" + std::to_string(::getpid()) + "-" + _profile.name);
        std::error_code ignored;
        // Process ids come round again, so a folder left by an earlier process could have this
        // name and bring its saved progress along.
        std::filesystem::remove_all(_stores, ignored);
        std::filesystem::create_directories(_stores, ignored);
        _runtime = std::make_unique<tarn::Runtime>(1);
        tarn::Runtime& runtime = *_runtime;
        // The profile is set before the scene loads, so the home screen comes up at this device's
        // size from its first frame.
        tarn::Screen::Of(runtime).SetProfile(_profile);
        tarn::Application::Of(runtime).SetLaunchUrls(false);
        runtime.SetService(tarn::PreferenceStore::Open(_stores / "prefs.sqlite"));
        runtime.SetService<tarn::AnalyticsSdk>(tarn::LocalEventStore::Open(_stores / "analytics.sqlite"));
        tarn::AudioSystem::InstallDefault(runtime, true);
        _library = &tarn::ContentLibrary::Install(runtime, _contentDir);
        tarn::SimulatedAdNetwork::InstallFromContent(runtime, *_library, "ads/simulated_network");
        tarn::AdOverlay::Install(runtime);
        AudioManagerInitializeOnLoad::RegisterAudioManagerInitializer(runtime);
        RegisterAdvertisementsManagerInitializer(runtime);
        // A failed load is recorded as a fault as well as returned, because Check passes on the
        // fault list and an empty one would read as a clean device.
        if (!runtime.LoadScene("Home")) {
            Report("home", "-", "the home screen did not load (Scenes/Home.json in " + _contentDir + ")");
            return false;
        }
        return true;
    }

    void CheckHome() {
        Wait(LayoutCheck::kSettleSeconds);
        CheckScreen("home", nullptr);
    }

    void CheckPopups() {
        auto* container = Tarn_Popup::TarnPopupContainer::Instance();
        if (!container) {
            Report("popups", "-", "no popup container in the home screen");
            return;
        }
        for (const std::string& id : PopupIds()) {
            container->Show(id);
            Tarn_Popup::TarnPopup* popup = container->LastPopup();
            // Asking for a popup does not prove it came up: the one on top is compared by id, so
            // that another popup is not checked under this name.
            if (!popup || popup->PopupId() != id) {
                Report(id, "-", "the popup did not open");
                continue;
            }
            // The wait runs many steps, in which the popup may close by itself, so the object is
            // held through a Ref and tested again before use.
            tarn::Ref<tarn::GameObject> object(&popup->gameObject());
            Wait(LayoutCheck::kSettleSeconds);
            if (object)
                CheckScreen(id, object.get());
            // Takes down whatever else opened meanwhile too, so the next popup comes up alone. No
            // step runs inside the loop, so it relies on HideLastPopup changing what LastPopup
            // gives at once.
            while (container->LastPopup())
                container->HideLastPopup();
            Wait(LayoutCheck::kSettleSeconds);
        }
    }

    void CheckLevels() {
        // The casts give null for a missing asset and for one of another type, so a single test
        // below covers both.
        auto* levels = dynamic_cast<LevelsContainerSO*>(_library->LoadAsset("Levels/LevelsContainer"));
        auto* lastLevel = dynamic_cast<IntSaveAndLoadSO*>(_library->LoadAsset("Saved/LastLevel"));
        std::vector<GameManager*> managers = Everywhere<GameManager>(*_runtime);
        if (!levels || !lastLevel || managers.empty()) {
            Report("levels", "-", "no level list, saved last level or game manager to play levels with");
            return;
        }
        for (int level = 0; level < levels->LevelsLength(); ++level) {
            // Indexes count from 0 and names from 1: index 8 gives "level_09" and index 9 gives
            // "level_10".
            const std::string screen = (level < 9 ? "level_0" : "level_") + std::to_string(level + 1);
            // The play call takes no level, so the choice goes through the saved last level and
            // has to be written first.
            lastLevel->Save(level);
            managers.front()->OnPlayGameToHomeScreen();
            if (!WaitForAnswerRow()) {
                Report(screen, "-",
                       "the answer row did not come up in " + Number(LayoutCheck::kLevelTimeoutSeconds) +
                           " s of game time");
                // A level that never gets to its answers costs one fault, and the levels after it
                // are still tried.
                continue;
            }
            CheckScreen(screen, nullptr);
        }
    }

private:
    void Report(const std::string& screen, const std::string& path, const std::string& what) {
        _faults.push_back({_profile.name, screen, path, what});
    }

    void Wait(double seconds) {
        // Adding 1/60 again and again rounds, and a sum a hair under the target would cost one
        // step more. With the slack, a wait of 1 s is 60 steps.
        for (double waited = 0; waited < seconds - 1e-9; waited += kStep)
            _runtime->Step(kStep);
    }

    // One armed answer whose button can be pressed is enough; the rest of the row may still be on
    // its way, which is why WaitForAnswerRow waits a little longer afterwards.
    bool AnswerRowUp() {
        for (ButtonAnswer* answer : Everywhere<ButtonAnswer>(*_runtime)) {
            auto* button = answer->gameObject().GetComponent<tarn::Button>();
            if (answer->IsAnswerArmed() && button && button->IsInteractable())
                return true;
        }
        return false;
    }

    bool WaitForAnswerRow() {
        for (double waited = 0; waited < LayoutCheck::kLevelTimeoutSeconds; waited += kStep) {
            _runtime->Step(kStep);
            // The row of the level checked before may still be up just after the play call.
            // Answers found within the settle time are therefore ignored, or the old level would
            // be checked under the new name.
            if (waited > LayoutCheck::kSettleSeconds && AnswerRowUp()) {
                Wait(LayoutCheck::kAnswerRowSeconds);
                return true;
            }
        }
        return false;
    }

    // Reads the ids from the popup templates in the content folder, so a popup added there is
    // checked without a list to keep up here.
    std::vector<std::string> PopupIds() {
        std::vector<std::string> ids;
        const std::filesystem::path folder = std::filesystem::path(_contentDir) / "Prefab" / "Popup";
        std::vector<std::filesystem::path> files;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        }
        // Directory order is unspecified; sorting gives the popups, and so the faults, the same
        // order on each run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            tarn::ObjectTemplate* popupTemplate =
                _library->LoadTemplate("Prefab/Popup/" + file.stem().string());
            std::string id;
            // Templates that give no popup id are passed over, and when two files carry the same
            // id it is shown once.
            if (popupTemplate && Tarn_Popup::TarnPopup::ReadTemplatePopupId(*popupTemplate, id) &&
                std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // What is drawn and visible on the screen, or under `only` when given.
    std::vector<Shown> ShownItems(const tarn::GameObject* only) {
        tarn::UiDrawList list;
        list.Build(*_runtime);
        std::vector<Shown> shown;
        // An object can have several draw items; the first that passes the tests below stands for
        // it, so its faults are not told twice.
        std::map<tarn::GameObject*, std::size_t> seen;
        for (const tarn::UiDrawItem& item : list.items()) {
            // A clear button still takes taps; a clear text shows nothing.
            if (!item.graphic || item.alpha <= 0.01f)
                continue;
            tarn::GameObject& object = item.graphic->gameObject();
            if (only && !IsUnder(object, *only))
                continue;
            auto* rectTransform = item.graphic->rectTransform();
            if (!rectTransform || seen.contains(&object))
                continue;
            auto* text = dynamic_cast<tarn::Text*>(item.graphic);
            if (text && (text->text().empty() || text->color().a <= 0.01f))
                text = nullptr;
            auto* button = object.GetComponent<tarn::Button>();
            // A button that is disabled or lets taps through is not held to the button rules,
            // though a text on the same object is still checked.
            if (button &&
                !(button->isActiveAndEnabled() && button->IsInteractable() && item.blocksRaycasts)) {
                button = nullptr;
            }
            if (!text && !button)
                continue;
            const tarn::Rect local = rectTransform->rect();
            // The far-out starting values let the first corner set all four edges.
            float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
            for (tarn::Vector2 corner :
                 {tarn::Vector2{local.x, local.y}, tarn::Vector2{local.xMax(), local.y},
                  tarn::Vector2{local.xMax(), local.yMax()}, tarn::Vector2{local.x, local.yMax()}}) {
                // Each corner goes through the matrix because the item may be scaled, turned or
                // flipped; the smallest and largest results give the upright box around it. A 100
                // x 100 square turned by 45 degrees gives a box about 141 wide and high.
                const tarn::Vector3 p = item.frameFromLocal.MultiplyPoint({corner.x, corner.y, 0});
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            tarn::Rect frame{left, top, right - left, bottom - top};
            const tarn::Rect whole = frame;
            // Scrolled out of its list's view: not on screen.
            if (item.clipped) {
                // Position and overlap are judged on the part left in view, while `whole` keeps
                // the full size for the button size rule.
                frame = tarn::Rect::Intersect(frame, item.clip);
                if (frame.IsEmpty())
                    continue;
            }
            seen.emplace(&object, shown.size());
            shown.push_back({&object, frame, whole, button, text});
        }
        return shown;
    }

    void CheckScreen(const std::string& screen, const tarn::GameObject* only) {
        const std::vector<Shown> shown = ShownItems(only);
        const float width = static_cast<float>(_profile.width), height = static_cast<float>(_profile.height);
        const tarn::Rect safe = _profile.SafeArea();
        // The safe area is measured from the bottom up and the frames from the top down, so its
        // edges are turned over. With height 2000, safe y 60 and safe height 1800, it runs from
        // 140 to 1940.
        const float safeTop = height - safe.y - safe.height, safeBottom = height - safe.y;
        const float slack = LayoutCheck::kSlackPixels;
        for (const Shown& item : shown) {
            const std::string path = PathOf(*item.object);
            const std::string kind = item.button ? "button" : "text";
            const tarn::Rect& r = item.frame;
            // Each edge is tested by itself, so an item too wide for the screen names both its
            // left and right edge in one fault.
            std::vector<std::string> off, unsafe;
            if (r.y < -slack)
                off.push_back("top edge at y " + Number(r.y));
            if (r.yMax() > height + slack)
                off.push_back("bottom edge at y " + Number(r.yMax()) + " of " + Number(height));
            if (r.x < -slack)
                off.push_back("left edge at x " + Number(r.x));
            if (r.xMax() > width + slack)
                off.push_back("right edge at x " + Number(r.xMax()) + " of " + Number(width));
            if (r.y < safeTop - slack)
                unsafe.push_back("top edge at y " + Number(r.y) + ", the safe area starts at y " +
                                 Number(safeTop));
            if (r.yMax() > safeBottom + slack)
                unsafe.push_back("bottom edge at y " + Number(r.yMax()) + ", the safe area ends at y " +
                                 Number(safeBottom));
            if (r.x < safe.x - slack)
                unsafe.push_back("left edge at x " + Number(r.x) + ", the safe area starts at x " +
                                 Number(safe.x));
            if (r.xMax() > safe.xMax() + slack)
                unsafe.push_back("right edge at x " + Number(r.xMax()) + ", the safe area ends at x " +
                                 Number(safe.xMax()));
            auto join = [](const std::vector<std::string>& parts) {
                std::string joined;
                for (const std::string& part : parts)
                    joined += (joined.empty() ? "" : "; ") + part;
                return joined;
            };
            // What is off the screen is normally outside the safe area as well, so just the graver
            // of the two is told.
            if (!off.empty()) {
                Report(screen, path, kind + " off the screen (" + join(off) + ")");
            } else if (!unsafe.empty()) {
                Report(screen, path, kind + " outside the safe area (" + join(unsafe) + ")");
            }
            if (item.text && item.text->Overflows()) {
                // The text's own local rectangle, in canvas units: the frame above is in pixels
                // and may be cut by a list's clip, so it cannot be compared with the measured
                // text.
                const tarn::Rect room = item.text->rectTransform()->rect();
                const int size = item.text->FittedFontSize();
                const tarn::Vector2 needs = item.text->MeasureAt(size, room.width);
                Report(screen, path,
                       "text \"" + item.text->text() + "\" overflows its rectangle at size " +
                           std::to_string(size) +
                           (item.text->resizeTextForBestFit() ? " (its best-fit minimum)" : "") + ": needs " +
                           Number(needs.x) + " x " + Number(needs.y) + ", has " + Number(room.width) + " x " +
                           Number(room.height) + " canvas units");
            }
            if (item.button) {
                const tarn::Rect& b = item.whole;
                // Pixels over dots per inch give inches: 120 px at 400 dpi is 0.3 inch, or 7.62
                // mm.
                const float wide = b.width / _profile.dpi * kMillimetresPerInch;
                const float tall = b.height / _profile.dpi * kMillimetresPerInch;
                // The shorter side decides, so a wide but flat button is reported too.
                if (std::min(wide, tall) < LayoutCheck::kMinButtonMillimetres) {
                    Report(screen, path,
                           "button is " + Millimetres(wide) + " x " + Millimetres(tall) + " mm (" +
                               Number(b.width) + " x " + Number(b.height) + " px at " + Number(_profile.dpi) +
                               " dpi), smaller than " + Number(LayoutCheck::kMinButtonMillimetres) + " mm");
                }
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!shown[i].button)
                continue;
            // Starting after i looks at each pair once and never at a button against itself; the
            // fault stands under the one that comes first in the draw list.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                if (!shown[j].button)
                    continue;
                const tarn::Rect both = tarn::Rect::Intersect(shown[i].frame, shown[j].frame);
                // Both sides of the shared area have to exceed the slack, so buttons that merely
                // touch along an edge or at a corner pass.
                if (both.width <= slack || both.height <= slack)
                    continue;
                Report(screen, PathOf(*shown[i].object),
                       "button overlaps button " + PathOf(*shown[j].object) + " by " + Number(both.width) +
                           " x " + Number(both.height) + " px");
            }
        }
    }

    std::string _contentDir;
    tarn::DeviceProfile _profile;
    std::vector<LayoutCheck::Fault>& _faults;
    std::filesystem::path _stores;
    std::unique_ptr<tarn::Runtime> _runtime;
    tarn::ContentLibrary* _library = nullptr;
};

}  // namespace

std::vector<LayoutCheck::Fault> LayoutCheck::Check(const tarn::DeviceProfile& profile) {
    std::vector<Fault> faults;
    // Declared after the vector it writes to, so it is destroyed first and its reference stays
    // valid throughout.
    DeviceRun run(_contentDir, profile, faults);
    if (!run.Start())
        return faults;
    run.CheckHome();
    run.CheckPopups();
    run.CheckLevels();
    return faults;
}

int LayoutCheck::Run(const std::string& contentDir, const std::string& device) {
    tarn::Log::SetStderrEnabled(false);
    std::vector<tarn::DeviceProfile> profiles;
    if (device.empty()) {
        profiles = tarn::DeviceProfile::All();
    } else if (auto profile = tarn::DeviceProfile::Find(device)) {
        profiles.push_back(*profile);
    }
    LayoutCheck check(contentDir);
    int faults = 0;
    for (const tarn::DeviceProfile& profile : profiles) {
        for (const Fault& fault : check.Check(profile)) {
            std::printf("%s\n", fault.ToString().c_str());
            ++faults;
        }
        // Flushed per device, so a long run over many profiles shows its faults as it goes.
        std::fflush(stdout);
    }
    // Usable as a process exit code: 0 when no fault was printed, 1 otherwise, however many there
    // were.
    return faults == 0 ? 0 : 1;
}
