/*
 * Builds the template as one JSON tree, from the top down: Expand handles the level's own parts
 * and calls Stage for each stage, which in turn uses Props, Steps and Sequence. A StageBuild
 * carries what a stage gathers on the way, such as prop paths, calls for the outcomes and extra
 * nodes, so the order inside Stage matters. Mistakes are reported with a pointer into the authored
 * file and the work goes on, so one pass can report several. MapPointer ties generated nodes to
 * their source by child index, so the order of children is fixed.
 */
#include <algorithm>
#include <set>

#include "Game/Levels/LevelFile/LevelFileBuild.h"
#include "Game/Levels/LevelFile/LevelFileList.h"
#include "Game/Levels/LevelFile/LevelFileMechanics.h"
#include "Game/Levels/LevelFile/LevelFileSchema.h"
#include "engine/content/JsonText.h"
#include "engine/reflect/FieldCodec.h"

// Expands a level file ("kind": "level", docs/authoring.md) into the level template the game
// plays: the level and its stages, a situation sequence per stage that pauses at the buttons, an
// outcome sequence per answer inside the standard frame, the snapshot list and the sound players.
namespace LevelFile {

namespace {

// In seconds from the start of an outcome: when the stage is told to show the result of the
// choice.
constexpr float kResultDelay = 0.05f;
// Seconds left between the end of an outcome's last step and the end of the stage when the answer
// gives no "end" of its own.
constexpr float kOutcomeTail = 0.8f;
// The error texts and the expected-value descriptions below spell out "2 to 4" by hand, so they
// have to change along with these limits.
constexpr int kMinStages = 2, kMaxStages = 4;
constexpr int kMinAnswers = 2, kMaxAnswers = 4;

// These lists serve both CheckKeys and LevelFileKeys, so a key added here is accepted and
// published together.
const char* const kLevelKeys[] = {"kind", "title", "background", "picture", "kid", "stages"};
const char* const kStageKeys[] = {"title", "props", "situation", "answers", "timeLimit"};
const char* const kPropKeys[] = {"name", "art", "at", "order", "scale", "hidden", "anchor"};
const char* const kAnswerKeys[] = {"icon", "right", "video", "outcome", "end"};
const char* const kKidKeys[] = {"x", "skin"};

template <std::size_t N>
void CheckKeys(const Context& context, const json& object, const char* const (&keys)[N],
               const std::string& pointer, const char* what) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The file's pointer to the content schema, for editors.
        if (pointer.empty() && it.key() == "$schema")
            continue;
        if (std::none_of(std::begin(keys), std::end(keys),
                         [&](const char* key) { return it.key() == key; })) {
            std::string known;
            for (const char* key : keys)
                known += (known.empty() ? "" : ", ") + std::string(key);
            // A key may contain '/' or '~', which have a meaning of their own in a JSON pointer,
            // hence the escaping.
            context.Error(pointer + "/" + tarn::EscapePointerToken(it.key()),
                          "unknown key '" + it.key() + "' in " + what + " (known: " + known + ")");
        }
    }
}

// Looks up a key and checks its kind through a pointer to one of json's is_... methods. A missing
// key is an error only when required, but a value of the wrong kind is reported even for an
// optional key. Both cases return null, so callers need just one test. The result points into the
// object and is valid only as long as that is.
const json* Member(const Context& context, const json& object, const char* key, const std::string& pointer,
                   bool (json::*isKind)() const, const char* expected, bool required) {
    if (!object.contains(key)) {
        if (required)
            context.Error(pointer + "/" + key, std::string("missing \"") + key + "\": " + expected);
        return nullptr;
    }
    const json& value = object[key];
    if (!(value.*isKind)()) {
        context.Error(pointer + "/" + key,
                      std::string("expected ") + expected + ", got " + tarn::JsonKindName(value));
        return nullptr;
    }
    return &value;
}

// A missing flag reads as false, and so does one of the wrong kind, after its error.
bool ReadFlag(const Context& context, const json& object, const char* key, const std::string& pointer) {
    const json* value = Member(context, object, key, pointer, &json::is_boolean, "true or false", false);
    return value && value->get<bool>();
}

json SpriteNode(const std::string& name, const std::string& art, float x, float y, int order) {
    return {{"name", name},
            {"position", json::array({x, y, 0})},
            {"components", json::array({{{"type", "SpriteRenderer"},
                                         {"fields", {{"_spritePath", art}, {"_sortingOrder", order}}}}})}};
}

// Writes a sequencer's events, earliest first, and where each came from.
json Sequence(Context& context, std::vector<TimedEvent> events, const std::string& eventsPointer) {
    // The sort must be stable: events at the same time keep the order in which they were added,
    // and the stage frame relies on that. Sorting also has to come before the pointers are mapped,
    // since they name the final positions.
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    json out = json::array();
    for (auto& timed : events) {
        // The size of the output before the push is the index this event will have. Events of the
        // standard frame carry an empty source and are not mapped.
        if (!timed.source.empty())
            context.expansion.MapPointer(eventsPointer + "/" + std::to_string(out.size()), timed.source);
        out.push_back(std::move(timed.event));
    }
    return out;
}

json SequencerNode(const std::string& name, const StageBuild& stage, json events) {
    return {{"name", name},
            {"components", json::array({{{"type", "Timeline.SituationSequencer"},
                                         {"fields",
                                          {{"_stage", RefObject(stage.path, "StageComponent")},
                                           {"_events", std::move(events)}}}}})}};
}

// Reads the props of a stage into nodes; the names go to `stage`.
json Props(Context& context, StageBuild& stage, const json& props, const std::string& pointer,
           const std::string& nodesPointer) {
    json nodes = json::array();
    for (std::size_t k = 0; k < props.size(); ++k) {
        const json& prop = props[k];
        const std::string at = pointer + "/" + std::to_string(k);
        if (!prop.is_object()) {
            context.Error(at, "expected a prop object, got " + tarn::JsonKindName(prop));
            continue;
        }
        CheckKeys(context, prop, kPropKeys, at, "a prop");
        const json* name = Member(context, prop, "name", at, &json::is_string, "the prop's name", true);
        // Member has already reported the problem, and without a name the prop can have no path.
        if (!name)
            continue;
        const std::string propName = name->get<std::string>();
        // The name becomes the last segment of the prop's path, where a '/' would split it into
        // two levels.
        if (propName.empty() || propName.find('/') != std::string::npos || propName == "Kid") {
            context.Error(at + "/name",
                          "'" + propName + "' cannot name a prop (no '/', not empty, not \"Kid\")");
            continue;
        }
        // Props are keyed by name and addressed by path, so a second one would replace the first
        // in the map and share its path.
        if (stage.props.count(propName)) {
            context.Error(at + "/name", "a second prop named '" + propName + "' in this stage");
            continue;
        }
        std::string art;
        float height = 0;
        if (!prop.contains("art")) {
            context.Error(at + "/art", "missing \"art\": the prop's picture");
        } else {
            CheckPicture(context, prop["art"], at + "/art", art, &height);
        }
        float x = 0, y = 0;
        if (!prop.contains("at")) {
            context.Error(at + "/at", "missing \"at\": [x, y]");
        } else {
            ReadPoint(context, prop["at"], at + "/at", x, y);
        }
        // Read as a number and cut to an integer further down, so 2.7 gives 2.
        float order = 0;
        if (prop.contains("order"))
            ReadNumber(context, prop["order"], at + "/order", order);
        float scaleX = 1, scaleY = 1;
        if (prop.contains("scale")) {
            const json& scale = prop["scale"];
            // A single number scales both axes alike; anything else is read as an [x, y] pair.
            if (scale.is_number()) {
                ReadNumber(context, scale, at + "/scale", scaleX);
                scaleY = scaleX;
            } else {
                ReadPoint(context, scale, at + "/scale", scaleX, scaleY);
            }
        }
        bool centred = false;
        if (prop.contains("anchor")) {
            // A value that is not a string compares unequal to both words and ends in the error.
            // Without the key the prop stands on its feet.
            if (prop["anchor"] == "center") {
                centred = true;
            } else if (prop["anchor"] != "feet") {
                context.Error(at + "/anchor", "expected \"center\" or \"feet\"");
            }
        }
        // A prop that waits at scale 0 stands where it will stand at full size.
        const float standingScale = scaleY == 0 ? 1 : scaleY;
        // Lifts the node by half the picture's height so that "at" marks the feet. A picture 2
        // high at scale 1.5 and y -3 gets an offset of 1.5 and its node at y -1.5; at scale 0 the
        // offset is 1, as for full size.
        const float offset = centred ? 0 : height * standingScale / 2;
        json node = SpriteNode(propName, art, x, y + offset, static_cast<int>(order));
        // A prop whose picture was rejected keeps its node, without a renderer, and is still
        // entered in stage.props, so steps that name it can find it.
        if (art.empty())
            node["components"] = json::array();
        if (scaleX != 1 || scaleY != 1)
            node["scale"] = json::array({scaleX, scaleY, 1});
        if (ReadFlag(context, prop, "hidden", at))
            node["active"] = false;
        // Rejected props get no node, so the index among the nodes can be lower than the index in
        // the file. The mapping needs both.
        context.expansion.MapPointer(nodesPointer + "/" + std::to_string(nodes.size()), at);
        stage.props[propName] = Prop{propName, stage.path + "/Props/" + propName, offset};
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Adds the events of a list of steps to `events` and passes `finish` through from step to step.
// Outcomes pass null for `buttons`, since only the situation counts the steps that bring them up.
void Steps(Context& context, StageBuild& stage, const json& steps, const std::string& pointer, bool situation,
           std::vector<TimedEvent>& events, float& finish, int* buttons) {
    for (std::size_t j = 0; j < steps.size(); ++j) {
        const std::string at = pointer + "/" + std::to_string(j);
        if (AddStep(context, stage, steps[j], at, situation, events, finish) && buttons &&
            steps[j].contains("buttons"))
            ++*buttons;
    }
}

// Builds the node of one stage. Its children are the situation at 0, one outcome per answer from
// 1, then the props, then any extra nodes. The props are read before any steps because steps refer
// to them by name, and the situation comes before the answers because what it leaves in the
// StageBuild goes into every outcome.
json Stage(Context& context, StageBuild& stage, const json& document, const json* kidSkin) {
    const std::string& src = stage.pointer;
    CheckKeys(context, document, kStageKeys, src, "a stage");
    Member(context, document, "title", src, &json::is_string, "a name for people reading the file", false);
    // Worked out ahead of the answers because the props' pointers already need it: 3 answers take
    // children 1 to 3 and put the props at 4.
    const int propsIndex = [&] {
        const json* answers =
            document.contains("answers") && document["answers"].is_array() ? &document["answers"] : nullptr;
        return 1 + (answers ? static_cast<int>(answers->size()) : 0);
    }();
    const std::string propsPointer = stage.nodePointer + "/children/" + std::to_string(propsIndex);
    json props = json::array();
    if (const json* list = Member(context, document, "props", src, &json::is_array, "a list of props", false))
        props = Props(context, stage, *list, src + "/props", propsPointer + "/children");
    if (document.contains("timeLimit"))
        AddTimeLimit(context, stage, document["timeLimit"], src + "/timeLimit");

    // The situation: the props come in, the authored steps, a pause at the buttons.
    std::vector<TimedEvent> situation;
    // The props node is created inactive and switched on here. Being added first, this event stays
    // ahead of authored steps that also start at 0.
    situation.push_back({0, CallbackStep(0, Call(RefObject(stage.path + "/Props"), "SetActive", true)), ""});
    float finish = 0;
    int buttons = 0;
    if (const json* steps =
            Member(context, document, "situation", src, &json::is_array, "a list of steps", true)) {
        Steps(context, stage, *steps, src + "/situation", true, situation, finish, &buttons);
        // The count is of steps that AddStep accepted, so a rejected buttons step does not count.
        if (buttons != 1)
            context.Error(
                src + "/situation",
                "exactly one step brings up the buttons ({\"at\": 3, \"buttons\": true}); " +
                    std::string(buttons == 0 ? "there is none" : "there are " + std::to_string(buttons)));
    }
    (void)kidSkin;

    json answersData = json::array();
    json outcomeNodes = json::array();
    const json* answers =
        Member(context, document, "answers", src, &json::is_array, "a list of 2 to 4 answers", true);
    int rights = 0;
    if (answers) {
        if (answers->size() < kMinAnswers || answers->size() > kMaxAnswers)
            context.Error(src + "/answers",
                          "a stage has 2 to 4 answers, this one has " + std::to_string(answers->size()));
        for (std::size_t a = 0; a < answers->size(); ++a) {
            const json& answer = (*answers)[a];
            const std::string at = src + "/answers/" + std::to_string(a);
            // Goes by the number of accepted answers, while the outcome's pointer goes by the
            // position in the file. If the first answer is not an object, the second has data
            // entry 0 but outcome child 2.
            const std::string dataPointer = stage.nodePointer +
                                            "/components/0/fields/_arrButtonsChoiceData/" +
                                            std::to_string(answersData.size());
            const std::string name = "Answer" + std::to_string(a + 1);
            const std::string outcomePointer =
                stage.nodePointer + "/children/" + std::to_string(1 + a) + "/components/0/fields/_events";
            if (!answer.is_object()) {
                context.Error(at, "expected an answer object, got " + tarn::JsonKindName(answer));
                // An empty outcome holds the place, so that later outcomes and the props stay at
                // the child index their pointers name.
                outcomeNodes.push_back(SequencerNode(name, stage, json::array()));
                continue;
            }
            CheckKeys(context, answer, kAnswerKeys, at, "an answer");
            const bool right = ReadFlag(context, answer, "right", at);
            // Adds 1 for a right answer and 0 for a wrong one.
            rights += right;
            json data = {{"IsCorrectAnswer", right},
                         // The situation plays on from its pause at the buttons, so that what was
                         // in flight then (a falling raindrop) lands and goes instead of hanging.
                         {"Response",
                          json::array({Call(RefObject(stage.path + "/Situation", "Timeline.SituationSequencer"),
                                            "OnResume"),
                                       Call(RefObject(stage.path + "/" + name, "Timeline.SituationSequencer"),
                                            "OnPlay")})}};
            if (ReadFlag(context, answer, "video", at))
                data["IsWatchRewardAds"] = true;
            std::string icon;
            if (!answer.contains("icon")) {
                context.Error(at + "/icon", "missing \"icon\": the button's picture");
            } else if (CheckPicture(context, answer["icon"], at + "/icon", icon)) {
                // Set only when the picture passes its check; a rejected icon leaves the field out
                // of the answer's data.
                data["ChoiceIcon"] = RefAsset(kPicturePrefix + icon);
            }
            context.expansion.MapPointer(dataPointer, at);
            answersData.push_back(std::move(data));

            // The standard frame around the authored outcome.
            std::vector<TimedEvent> events;
            // The frame's events are added out of time order and Sequence sorts them later. Only
            // among events with the same time does the order of adding decide.
            events.push_back({kResultDelay,
                              CallbackStep(kResultDelay, Call(RefObject(stage.path, "StageComponent"),
                                                              "OnResultButtonsChoice")),
                              ""});
            // Every outcome repeats these calls, so whatever adds to onOutcome has to run before
            // this loop over the answers.
            for (const json& call : stage.onOutcome)
                events.push_back({0, CallbackStep(0, call), ""});
            events.push_back(
                {0,
                 CallbackStep(
                     0, Call(RefObject("Level/Sfx/" + std::string(right ? "right" : "wrong"), "PlayAudio"),
                             "OnPlaySound")),
                 ""});
            // Seconds into the outcome at which the kid's reaction starts to loop. The animation
            // is chosen by index, so the order of animations in the skeleton asset matters to the
            // numbers used here.
            const float moodAt = right ? 0.2f : 0.15f;
            events.push_back({moodAt,
                              {{"time", moodAt},
                               {"kind", "Animation"},
                               {"animation",
                                {{"skeletonAnimation", RefObject(kKidPath, "SkeletonAnimation")},
                                 {"animationIndex", right ? 3 : 4},
                                 {"loop", true}}}},
                              ""});
            // Starts at the reaction, so an outcome without steps still has a length: 0.2 + 0.8
            // gives 1 second for a right answer and 0.15 + 0.8 gives 0.95 for a wrong one. Steps
            // that finish at 2.5 move the end to 3.3.
            float outcomeFinish = moodAt;
            if (const json* steps =
                    Member(context, answer, "outcome", at, &json::is_array, "a list of steps", false))
                Steps(context, stage, *steps, at + "/outcome", false, events, outcomeFinish, nullptr);
            float end = outcomeFinish + kOutcomeTail;
            if (answer.contains("end")) {
                float given = 0;
                if (ReadNumber(context, answer["end"], at + "/end", given)) {
                    // A right answer's closing events come 0.2 seconds before the end and must not
                    // precede the reaction at 0.2. At an end of 0.4 they fall on the same moment
                    // and, being added later, run after it. A rejected value leaves the computed
                    // end in force.
                    if (given < moodAt + 0.2f)
                        context.Error(at + "/end", "an outcome lasts at least 0.4 s");
                    else
                        end = given;
                }
            }
            // Only a right answer clears the props away and changes the kid's animation before the
            // end. After a wrong one the scene stays, as a second chance may return to it.
            if (right) {
                events.push_back(
                    {end - 0.2f,
                     CallbackStep(end - 0.2f, Call(RefObject(stage.path + "/Props"), "SetActive", false)),
                     ""});
                events.push_back({end - 0.2f,
                                  {{"time", end - 0.2f},
                                   {"kind", "Animation"},
                                   {"animation",
                                    {{"skeletonAnimation", RefObject(kKidPath, "SkeletonAnimation")},
                                     {"animationIndex", 0},
                                     {"loop", true}}}},
                                  ""});
            }
            // Added last, so it runs after any other event that falls on the same moment.
            events.push_back(
                {end, CallbackStep(end, Call(RefObject(stage.path, "StageComponent"), "OnEndStage")), ""});
            context.expansion.MapPointer(stage.nodePointer + "/children/" + std::to_string(1 + a), at);
            outcomeNodes.push_back(
                SequencerNode(name, stage, Sequence(context, std::move(events), outcomePointer)));
        }
        // An empty list has already been reported for its size, so the missing right answer is not
        // reported as well.
        if (rights != 1 && !answers->empty())
            context.Error(src + "/answers",
                          rights == 0 ? "no right answer: one answer needs \"right\": true"
                                      : "more than one right answer (" + std::to_string(rights) + ")");
    }

    json situationNode =
        SequencerNode("Situation", stage,
                      Sequence(context, std::move(situation),
                               stage.nodePointer + "/children/0/components/0/fields/_events"));
    // Lists what the situation has to put back: the kid's place and animation, the place of each
    // prop and the colours that steps change. It is put together after the answers because their
    // steps receive the same StageBuild and may add to colouredProps.
    json restore = {
        {"restoreTransformInfors", json::array({{{"saveInfoTransform", RefObject(kKidPath, "Transform")}}})},
        {"restoreSkeletonAnimInfors",
         json::array({{{"skeletonAnimation", RefObject(kKidPath, "SkeletonAnimation")}}})}};
    for (const auto& prop : props)
        restore["restoreTransformInfors"].push_back(
            {{"saveInfoTransform",
              RefObject(stage.path + "/Props/" + prop["name"].get<std::string>(), "Transform")}});
    for (const auto& path : stage.colouredProps)
        restore["restoreSpriteColorInfors"].push_back(
            {{"spriteRenderer", RefObject(path, "SpriteRenderer")}});
    // Relies on SequencerNode giving its node a single component, the sequencer.
    situationNode["components"][0]["fields"]["_restoreSituation"] = std::move(restore);

    const json situationRef = RefObject(stage.path + "/Situation", "Timeline.SituationSequencer");
    // Ties the stage to its sequencers: setup plays the situation, and a second chance calls the
    // situation's OnSecondChance instead of playing it as new.
    json component = {{"type", "StageComponent"},
                      {"fields",
                       {{"_arrButtonsChoiceData", std::move(answersData)},
                        {"_onShowButtonsChoiceEvent", RefAsset("Events/OnShowButtonsChoice")},
                        {"_onResultAnswerEvent", RefAsset("Events/OnResultAnswer")},
                        {"_onSetupEvent", json::array({Call(situationRef, "OnPlay")})},
                        {"_onSecondChanceEvent", json::array({Call(situationRef, "OnSecondChance")})}}}};
    if (stage.timeLimit > 0)
        component["fields"]["_timeLimit"] = stage.timeLimit;
    json children = json::array({std::move(situationNode)});
    for (auto& node : outcomeNodes)
        children.push_back(std::move(node));
    // Outcome slots of answers that were not objects keep the props at their place.
    while (static_cast<int>(children.size()) < propsIndex)
        children.push_back({{"name", "Unused" + std::to_string(children.size())}});
    children.push_back({{"name", "Props"}, {"active", false}, {"children", std::move(props)}});
    // Extra nodes go behind the props, so their number does not shift the children whose pointers
    // were fixed earlier.
    for (auto& [node, source] : stage.extraNodes) {
        context.expansion.MapPointer(stage.nodePointer + "/children/" + std::to_string(children.size()),
                                     source);
        children.push_back(std::move(node));
    }
    return {{"name", "Stage" + std::to_string(stage.index + 1)},
            {"components", json::array({std::move(component)})},
            {"children", std::move(children)}};
}

// The number is the file's position in the list of level files, counted from 1, so adding or
// removing a file can renumber others. The third of 5 files is level 3, and a file not in the list
// gets 6.
int LevelNumber(const tarn::ContentExpansion& expansion) {
    const auto paths = LevelFilePaths(expansion.root());
    auto found = std::find(paths.begin(), paths.end(), expansion.path());
    return found == paths.end() ? static_cast<int>(paths.size()) + 1
                                : static_cast<int>(found - paths.begin()) + 1;
}

// Builds the root with four children in a fixed order: background, kid, sounds, stages. The
// pointers written below name them by index, so a new child must go at the end or those pointers
// have to change.
void Expand(const json& document, json& expanded, tarn::ContentExpansion& expansion) {
    Context context{expansion};
    CheckKeys(context, document, kLevelKeys, "", "a level file");
    Member(context, document, "title", "", &json::is_string, "a name for people reading the file", false);
    std::string picture;
    if (!document.contains("picture"))
        context.Error("/picture", "missing \"picture\": the level list's tile");
    else
        CheckPicture(context, document["picture"], "/picture", picture);

    json children = json::array();
    std::string background;
    if (!document.contains("background"))
        context.Error("/background", "missing \"background\": the picture behind the level");
    // The view's own width is the starting value, which centres the background at x 0 when no
    // width is read. One 10 units wider than the view is shifted right by 5, and a narrower one
    // stays centred because the shift is never negative.
    float backgroundWidth = kViewWidth;
    if (document.contains("background"))
        CheckPicture(context, document["background"], "/background", background, nullptr, &backgroundWidth);
    // A background wider than the view (a scene the camera follows along) starts at the view's
    // left edge and reaches to the right.
    const float backgroundX = std::max(0.0f, (backgroundWidth - kViewWidth) / 2);
    json backgroundNode = SpriteNode("Background", background, backgroundX, 0, -100);
    if (background.empty())
        backgroundNode["components"] = json::array();
    expansion.MapPointer("/root/children/0", "/background");
    children.push_back(std::move(backgroundNode));

    // Stands when the file has no "kid" or gives it no "x".
    float kidX = -7.5f;
    json kidFields = {{"_skeletonDataAsset", RefAsset("Skeleton/Character")},
                      {"_animationName", "idle"},
                      {"_loop", true},
                      {"_sortingOrder", 10}};
    const json* kidSkin = nullptr;
    if (const json* kid = Member(context, document, "kid", "", &json::is_object,
                                 "{\"x\": -7.5, \"skin\": \"skin_a\"}", false)) {
        CheckKeys(context, *kid, kKidKeys, "/kid", "the kid");
        if (kid->contains("x"))
            ReadNumber(context, (*kid)["x"], "/kid/x", kidX);
        if (const json* skin =
                Member(context, *kid, "skin", "/kid", &json::is_string, "the name of a skin", false)) {
            // The skin field is written only for a skin that passes the check; otherwise the
            // skeleton is left without an initial skin name.
            if (CheckSkin(context, *skin, "/kid/skin")) {
                kidFields["_initialSkinName"] = *skin;
                kidSkin = skin;
            }
        }
    }
    expansion.MapPointer("/root/children/1", "/kid");
    // The controller needs no fields, as it finds the SkeletonAnimation on its own object when
    // first used.
    children.push_back(
        {{"name", "Kid"},
         {"position", json::array({kidX, kKidY, 0})},
         {"components", json::array({{{"type", "SkeletonAnimation"}, {"fields", std::move(kidFields)}},
                                     {{"type", "SkeletonAnimationController"}}})}});

    // Every outcome plays one of these two, so each level has their players. Stages add further
    // names through stage.sounds, and the set keeps one player per name.
    std::set<std::string> sounds = {"right", "wrong"};
    json stageNodes = json::array();
    json stageRefs = json::array();
    if (const json* stages =
            Member(context, document, "stages", "", &json::is_array, "a list of 2 to 4 stages", true)) {
        if (stages->size() < kMinStages || stages->size() > kMaxStages)
            context.Error("/stages",
                          "a level has 2 to 4 stages, this one has " + std::to_string(stages->size()));
        for (std::size_t i = 0; i < stages->size(); ++i) {
            const std::string src = "/stages/" + std::to_string(i);
            if (!(*stages)[i].is_object()) {
                context.Error(src, "expected a stage object, got " + tarn::JsonKindName((*stages)[i]));
                continue;
            }
            StageBuild stage;
            // Counts accepted stages, not places in the file: if the second of three entries is
            // not an object, the third becomes Stage2. Names, paths and pointers follow this
            // index, while `src` keeps the file's own.
            stage.index = static_cast<int>(stageNodes.size());
            stage.path = "Level/Stages/Stage" + std::to_string(stage.index + 1);
            stage.pointer = src;
            stage.nodePointer = "/root/children/3/children/" + std::to_string(stage.index);
            stage.sounds = &sounds;
            expansion.MapPointer(stage.nodePointer, src);
            stageNodes.push_back(Stage(context, stage, (*stages)[i], kidSkin));
            stageRefs.push_back(RefObject(stage.path, "StageComponent"));
        }
    }
    // The players are made after the stages, when all sound names are known, although their node
    // comes before the stages in the tree.
    json sfx = json::array();
    for (const auto& sound : sounds)
        sfx.push_back(
            {{"name", sound},
             {"components", json::array({{{"type", "PlayAudio"}, {"fields", {{"_nameAudio", sound}}}}})}});
    children.push_back({{"name", "Sfx"}, {"children", std::move(sfx)}});
    // Has to be child 3, the index written into each stage's nodePointer above.
    children.push_back({{"name", "Stages"}, {"children", std::move(stageNodes)}});

    json level = {{"type", "LevelComponent"},
                  {"fields",
                   {{"_levelIndex", LevelNumber(expansion)},
                    {"_arrStages", std::move(stageRefs)},
                    {"_stageChoiceData", RefAsset("Levels/StageChoiceData")},
                    {"_onButtonAnswerClickedEvent", RefAsset("Events/OnButtonAnswerClicked")},
                    {"_onSecondChanceClickedEvent", RefAsset("Events/OnSecondChanceClicked")},
                    {"_onStageStartEvent", RefAsset("Events/OnStageStart")},
                    {"_onGameResultEvent", RefAsset("Events/OnGameResult")}}}};
    expanded = {{"kind", "template"},
                {"root",
                 {{"name", "Level"},
                  {"components", json::array({std::move(level)})},
                  {"children", std::move(children)}}}};
}

// The constant exists for its initialiser, which registers Expand and WriteSchema for the kind
// "level" during static initialisation.
const bool kRegistered =
    tarn::ContentDocumentKinds::Register(tarn::ContentDocumentKind{"level", Expand, WriteSchema});

}  // namespace

// Copies the same arrays that CheckKeys tests against, plus the step keys, so a reader of this
// list sees what the expansion accepts. The order here must match the members of KnownKeys.
KnownKeys LevelFileKeys() {
    auto list = [](const auto& keys) { return std::vector<std::string>(std::begin(keys), std::end(keys)); };
    return {list(kLevelKeys),  list(kStageKeys), list(kPropKeys),
            list(kAnswerKeys), list(kKidKeys),   StepKeys()};
}

}  // namespace LevelFile
