/*
 * Checks that skeleton JSON becomes bones, slots, skins and animations, or else errors that point
 * at the faulty value. Most tests take the BaseSkeleton document, edit it in memory and load it
 * through SkeletonFiles, whose folder holds the images; others hand the loader text or a path
 * directly. Single faults are covered by a table whose rows pair one edit with the pointer and
 * message expected, and one parameterised test runs them. The remaining tests cover several faults
 * at once, invalid JSON, unreadable paths, and cut or scrambled documents.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "engine/skeleton/SkeletonDataLoader.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"

using namespace tarn;
using tarn::testing::BaseSkeleton;
using tarn::testing::Json;
using tarn::testing::SkeletonFiles;

namespace {

// Wraps the keys as the bones object of an animation: {"arm": {"rotate": [...]}}. The arm is a
// bone of BaseSkeleton, so only the keys themselves can be at fault.
Json RotateKeys(Json keys) {
    return Json{{"arm", {{"rotate", std::move(keys)}}}};
}

// An empty slots object is left out, while bones is written even when empty, so a test can load an
// animation with no timelines at all.
Json AnimationJson(const std::string& name, Json bones, Json slots = Json::object()) {
    Json animation = {{"name", name}, {"bones", std::move(bones)}};
    if (!slots.empty())
        animation["slots"] = std::move(slots);
    return animation;
}

}  // namespace

TEST(SkeletonDataLoaderTest, ReadsBonesSlotsSkinsAndAnimationsInFileOrder) {
    SkeletonFiles files;
    Json document = BaseSkeleton();
    Json& animations = document["animations"];
    // The three animations get their lengths in different ways: wave from its last key at 1.5,
    // cheer from its latest event at 2, since it has no timelines, and alpha, with nothing in it,
    // is 0 long. The events are listed late before early, so the check on events[0] shows that the
    // loader sorts them by time.
    animations.push_back(AnimationJson(
        "wave", RotateKeys(Json::parse(R"([{"time": 0, "value": 0}, {"time": 1.5, "value": 30}])"))));
    animations.push_back(Json::parse(
        R"({"name": "cheer", "events": [{"name": "late", "time": 2}, {"name": "early", "time": 0.5}]})"));
    animations.push_back(AnimationJson("alpha", Json::object()));
    auto data = files.LoadValid(document);
    ASSERT_TRUE(data);

    EXPECT_EQ(data->Name(), "hero");
    ASSERT_EQ(data->Bones().size(), 3u);
    const BoneData& arm = data->Bones()[1];
    EXPECT_EQ(arm.parent, 0);
    EXPECT_FLOAT_EQ(arm.x, 10);
    EXPECT_FLOAT_EQ(arm.rotation, 10);
    EXPECT_FLOAT_EQ(arm.length, 20);
    EXPECT_FLOAT_EQ(arm.scaleX, 1);
    EXPECT_EQ(data->Bones()[0].parent, -1);

    ASSERT_EQ(data->Slots().size(), 2u);
    EXPECT_EQ(data->Slots()[1].bone, 2);
    EXPECT_EQ(data->Slots()[1].attachment, "fist");

    ASSERT_EQ(data->Skins().size(), 2u);
    EXPECT_EQ(data->DefaultSkin().Name(), "default");
    // FindAttachment takes the slot's index and the attachment's name. In the result, image keeps
    // the path as written in the document, while imageFile is that path joined to the skeleton's
    // folder.
    const RegionAttachment* gold = data->FindSkin("gold")->FindAttachment(1, "fist");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->image, "images/fist-gold.png");
    EXPECT_EQ(gold->imageFile, files.Folder().Path() / "images/fist-gold.png");

    // Animation order is the file's, not alphabetical: content picks animations by index.
    ASSERT_EQ(data->Animations().size(), 3u);
    EXPECT_EQ(data->Animations()[0].Name(), "wave");
    EXPECT_EQ(data->Animations()[1].Name(), "cheer");
    EXPECT_EQ(data->Animations()[2].Name(), "alpha");
    EXPECT_FLOAT_EQ(data->FindAnimation("wave")->Duration(), 1.5f);
    EXPECT_FLOAT_EQ(data->FindAnimation("cheer")->Duration(), 2.0f);
    EXPECT_FLOAT_EQ(data->FindAnimation("alpha")->Duration(), 0.0f);
    const auto& events = data->FindAnimation("cheer")->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "early");
    EXPECT_EQ(data->FindAnimation("missing"), nullptr);
}

TEST(SkeletonDataLoaderTest, ReadsAFileFromDiskWithImagesBesideIt) {
    SkeletonFiles files;
    files.Folder().Write("hero.json", BaseSkeleton().dump());
    ContentErrors errors;
    // LoadFile takes no folder, unlike LoadText: it uses the one the file is in, so the file has
    // to be written beside the images.
    auto data = SkeletonDataLoader::LoadFile(files.Folder().Path() / "hero.json", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Folder(), files.Folder().Path());
}

// Content authors copy the example at the top of SkeletonData.h, so it has to load.
TEST(SkeletonDataLoaderTest, TheDocumentedExampleLoads) {
    std::ifstream header(std::string(TARN_SOURCE_DIR) + "/engine/skeleton/SkeletonData.h");
    std::string line, example;
    bool inside = false;
    while (std::getline(header, line)) {
        // Start and end are found by comparing whole lines, so the outermost braces in the header
        // must keep exactly this indentation. Braces indented deeper do not match.
        if (line == "//   {")
            inside = true;
        // Drops the two slashes. The min keeps substr from throwing on a line shorter than two
        // characters, such as an empty one.
        if (inside)
            example += line.substr(std::min<size_t>(line.size(), 2)) + "\n";
        if (line == "//   }")
            break;
    }
    ASSERT_FALSE(example.empty());
    tarn::testing::TempFolder folder;
    // The loader refuses a region whose image file does not exist, so the pictures named in the
    // example need stubs here.
    for (const char* image : {"images/body.png", "images/head.png", "images/head-gold.png"})
        folder.Write(image, tarn::testing::kStubPicture);
    ContentErrors errors;
    auto data = SkeletonDataLoader::LoadText(example, "example.json", folder.Path(), errors);
    for (const ContentError& error : errors)
        ADD_FAILURE() << error.ToString();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Bones().size(), 3u);
    EXPECT_TRUE(data->FindSkin("gold"));
    EXPECT_FLOAT_EQ(data->FindAnimation("dance")->Duration(), 1);
}

// One row of the fault table: edit damages a fresh BaseSkeleton, and the loader must then give
// exactly this pointer and message. The name becomes the end of the test's name, so it must be
// unique and free of spaces and punctuation.
struct LoaderErrorCase {
    const char* name;
    std::function<void(Json&)> edit;
    const char* pointer;
    const char* message;
};

// GoogleTest finds this overload through the type's namespace and prints the name. Without it, a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const LoaderErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class SkeletonDataLoaderErrorTest : public ::testing::TestWithParam<LoaderErrorCase> {};

TEST_P(SkeletonDataLoaderErrorTest, ReportsTheFaultWhereItIs) {
    const LoaderErrorCase& c = GetParam();
    SkeletonFiles files;
    Json document = BaseSkeleton();
    c.edit(document);
    ContentErrors errors;
    auto data = files.Load(document, errors);
    EXPECT_FALSE(data);
    // Exactly one error is allowed, so a fault must not cause follow-on reports elsewhere in the
    // document. The message is built only on failure, when the list may be empty, hence the test
    // before errors[0] is used.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty()
                                         ? ""
                                         : errors[0].ToString() + " / " + errors.back().ToString());
    EXPECT_EQ(errors[0].file, "hero.json");
    EXPECT_EQ(errors[0].pointer, c.pointer);
    EXPECT_EQ(errors[0].message, c.message);
}

// Shared by the rows with a malformed curve, as the loader gives one text for a wrong name, a
// wrong count, a time out of range and a wrong type.
const char* const kCurveMessage =
    "malformed curve: expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2] with cx1 and cx2 in 0..1";

// BaseSkeleton has no animations, so the one added here is at index 0, which is why the expected
// pointers begin with /animations/0. A key may leave out its time, as many rows do, without
// causing an error of its own.
void SetArmRotate(Json& document, const char* keys) {
    document["animations"].push_back(AnimationJson("bad", RotateKeys(Json::parse(keys))));
}

// Does the same for a timeline of the hand slot, with the bones left empty. The type is a
// parameter so that a row can also name a timeline type that does not exist.
void SetHandSlotTimeline(Json& document, const char* type, const char* keys) {
    document["animations"].push_back(
        AnimationJson("bad", Json::object(), Json{{"hand", {{type, Json::parse(keys)}}}}));
}

// The numbers in the pointers follow BaseSkeleton: bone 1 is arm and 2 is hand, slot 0 is body and
// 1 is hand, skin 0 is default and 1 is gold. Reordering them there breaks these rows. A missing
// field is reported at the object that should hold it, a bad value at the value itself: compare
// /slots/0 with /slots/1/color. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Faults, SkeletonDataLoaderErrorTest,
    ::testing::Values(
        LoaderErrorCase{"RootNotObject", [](Json& d) { d = Json::array(); }, "", "expected an object"},
        LoaderErrorCase{"UnknownField", [](Json& d) { d["bones"][1]["rotaton"] = 5; }, "/bones/1/rotaton",
                        "unknown field 'rotaton'"},
        LoaderErrorCase{"UnknownParentBone", [](Json& d) { d["bones"][1]["parent"] = "torso"; },
                        "/bones/1/parent", "unknown parent bone 'torso'"},
        LoaderErrorCase{"ParentListedAfterChild", [](Json& d) { d["bones"][1]["parent"] = "hand"; },
                        "/bones/1/parent", "parent bone 'hand' must be listed before 'arm'"},
        LoaderErrorCase{"BoneIsItsOwnParent", [](Json& d) { d["bones"][1]["parent"] = "arm"; },
                        "/bones/1/parent", "bone 'arm' cannot be its own parent"},
        LoaderErrorCase{"DuplicateBone", [](Json& d) { d["bones"].push_back({{"name", "arm"}}); },
                        "/bones/3/name", "duplicate bone name 'arm'"},
        LoaderErrorCase{"BoneNumberOfWrongType", [](Json& d) { d["bones"][1]["x"] = "far"; }, "/bones/1/x",
                        "expected a number"},
        LoaderErrorCase{"SlotWithUnknownBone", [](Json& d) { d["slots"][0]["bone"] = "tail"; }, "/slots/0/bone",
                        "unknown bone 'tail'"},
        LoaderErrorCase{"SlotWithoutBone", [](Json& d) { d["slots"][0].erase("bone"); }, "/slots/0",
                        "missing field 'bone'"},
        LoaderErrorCase{"SlotColourMalformed", [](Json& d) { d["slots"][1]["color"] = "red"; }, "/slots/1/color",
                        "expected a colour \"rrggbb\" or \"rrggbbaa\""},
        LoaderErrorCase{"SetupAttachmentInNoSkin", [](Json& d) { d["slots"][1]["attachment"] = "claw"; },
                        "/slots/1/attachment", "attachment 'claw' is in no skin for slot 'hand'"},
        LoaderErrorCase{"SkinEntryForUnknownSlot",
                        [](Json& d) {
                            d["skins"][1]["attachments"]["tail"] = {
                                {"tip", {{"image", "images/body.png"}, {"width", 1}, {"height", 1}}}};
                        },
                        "/skins/1/attachments/tail", "unknown slot 'tail'"},
        LoaderErrorCase{"MissingImageFile",
                        [](Json& d) { d["skins"][0]["attachments"]["body"]["body"]["image"] = "images/torso.png"; },
                        "/skins/0/attachments/body/body/image", "image file 'images/torso.png' not found"},
        LoaderErrorCase{"ImageOutsideFolder",
                        [](Json& d) { d["skins"][0]["attachments"]["body"]["body"]["image"] = "../body.png"; },
                        "/skins/0/attachments/body/body/image",
                        "image path '../body.png' must be relative and stay inside the skeleton's folder"},
        LoaderErrorCase{"RegionWithoutSize",
                        [](Json& d) { d["skins"][0]["attachments"]["body"]["body"]["width"] = 0; },
                        "/skins/0/attachments/body/body/width", "expected a number above 0"},
        LoaderErrorCase{"RegionUvOutOfRange",
                        [](Json& d) { d["skins"][0]["attachments"]["body"]["body"]["uv"] = {0, 0, 2, 1}; },
                        "/skins/0/attachments/body/body/uv", "expected [u0, v0, u1, v1] numbers in 0..1"},
        LoaderErrorCase{"DuplicateSkin", [](Json& d) { d["skins"][1]["name"] = "default"; }, "/skins/1/name",
                        "duplicate skin name 'default'"},
        LoaderErrorCase{"AnimationWithoutName", [](Json& d) { d["animations"].push_back(Json::object()); },
                        "/animations/0", "missing field 'name'"},
        LoaderErrorCase{"AnimationOfUnknownBone",
                        [](Json& d) {
                            d["animations"].push_back(
                                AnimationJson("bad", Json::parse(R"({"tail": {"rotate": [{"value": 1}]}})")));
                        },
                        "/animations/0/bones/tail", "unknown bone 'tail'"},
        LoaderErrorCase{"UnknownBoneTimelineType",
                        [](Json& d) {
                            d["animations"].push_back(
                                AnimationJson("bad", Json::parse(R"({"arm": {"spin": [{"value": 1}]}})")));
                        },
                        "/animations/0/bones/arm/spin",
                        "unknown timeline type 'spin' (expected rotate, translate or scale)"},
        LoaderErrorCase{"UnknownSlotTimelineType",
                        [](Json& d) { SetHandSlotTimeline(d, "blink", R"([{"value": 1}])"); },
                        "/animations/0/slots/hand/blink",
                        "unknown timeline type 'blink' (expected attachment or color)"},
        LoaderErrorCase{"KeyTimesNotAscending",
                        [](Json& d) {
                            // Index 2 is the key at 0.5, which follows the one at 1. Times must
                            // rise strictly: the next row shows that an equal time is refused too.
                            SetArmRotate(d, R"([{"time": 0, "value": 0}, {"time": 1, "value": 5},
                                                {"time": 0.5, "value": 9}])");
                        },
                        "/animations/0/bones/arm/rotate/2/time",
                        "key time 0.5 is not after the previous key's time 1"},
        LoaderErrorCase{"KeyTimesEqual",
                        [](Json& d) { SetArmRotate(d, R"([{"time": 1, "value": 0}, {"time": 1, "value": 5}])"); },
                        "/animations/0/bones/arm/rotate/1/time", "key time 1 is not after the previous key's time 1"},
        LoaderErrorCase{"NegativeKeyTime", [](Json& d) { SetArmRotate(d, R"([{"time": -1, "value": 0}])"); },
                        "/animations/0/bones/arm/rotate/0/time", "expected a number >= 0"},
        LoaderErrorCase{"NoKeys", [](Json& d) { SetArmRotate(d, "[]"); }, "/animations/0/bones/arm/rotate",
                        "expected at least one key"},
        LoaderErrorCase{"KeyWithoutValue", [](Json& d) { SetArmRotate(d, R"([{"time": 0}])"); },
                        "/animations/0/bones/arm/rotate/0", "missing field 'value'"},
        LoaderErrorCase{"CurveOfUnknownName",
                        [](Json& d) { SetArmRotate(d, R"([{"value": 0, "curve": "bouncy"}])"); },
                        "/animations/0/bones/arm/rotate/0/curve", kCurveMessage},
        LoaderErrorCase{"CurveWithThreeNumbers",
                        [](Json& d) { SetArmRotate(d, R"([{"value": 0, "curve": [0.1, 0.2, 0.3]}])"); },
                        "/animations/0/bones/arm/rotate/0/curve", kCurveMessage},
        LoaderErrorCase{"CurveTimeOutOfRange",
                        [](Json& d) { SetArmRotate(d, R"([{"value": 0, "curve": [1.5, 0, 0.5, 1]}])"); },
                        "/animations/0/bones/arm/rotate/0/curve", kCurveMessage},
        LoaderErrorCase{"CurveOfWrongType", [](Json& d) { SetArmRotate(d, R"([{"value": 0, "curve": true}])"); },
                        "/animations/0/bones/arm/rotate/0/curve", kCurveMessage},
        LoaderErrorCase{"RotateValueNotNumber", [](Json& d) { SetArmRotate(d, R"([{"value": "ten"}])"); },
                        "/animations/0/bones/arm/rotate/0/value", "expected a number"},
        LoaderErrorCase{"TranslateValueNotPair",
                        [](Json& d) {
                            d["animations"].push_back(
                                AnimationJson("bad", Json::parse(R"({"arm": {"translate": [{"value": 5}]}})")));
                        },
                        "/animations/0/bones/arm/translate/0/value", "expected [x, y] numbers"},
        LoaderErrorCase{"ColourValueMalformed",
                        [](Json& d) { SetHandSlotTimeline(d, "color", R"([{"value": "#12345"}])"); },
                        "/animations/0/slots/hand/color/0/value", "expected a colour \"rrggbb\" or \"rrggbbaa\""},
        LoaderErrorCase{"AttachmentValueOfWrongType",
                        [](Json& d) { SetHandSlotTimeline(d, "attachment", R"([{"value": 3}])"); },
                        "/animations/0/slots/hand/attachment/0/value", "expected a non-empty string or null"},
        LoaderErrorCase{"AttachmentKeyInNoSkin",
                        [](Json& d) { SetHandSlotTimeline(d, "attachment", R"([{"value": "claw"}])"); },
                        "/animations/0/slots/hand/attachment/0/value",
                        "attachment 'claw' is in no skin for slot 'hand'"},
        LoaderErrorCase{"AnimationOfUnknownSlot",
                        [](Json& d) {
                            // The color list is empty, and an empty key list is an error for the
                            // rotate timeline above. Only the slot is reported here, so nothing
                            // inside an entry with an unknown slot may add a second error.
                            d["animations"].push_back(AnimationJson("bad", Json::object(),
                                                                Json::parse(R"({"tail": {"color": []}})")));
                        },
                        "/animations/0/slots/tail", "unknown slot 'tail'"},
        LoaderErrorCase{"DuplicateAnimation",
                        [](Json& d) {
                            d["animations"].push_back(AnimationJson("idle", Json::object()));
                            d["animations"].push_back(AnimationJson("idle", Json::object()));
                        },
                        "/animations/1/name", "duplicate animation name 'idle'"},
        LoaderErrorCase{"EventWithoutName",
                        [](Json& d) {
                            // The braces matter: the inner two levels make the object {"time": 1}
                            // and the outer one the array around it. With one level fewer, events
                            // would be an object.
                            d["animations"].push_back({{"name", "bad"}, {"events", {{{"time", 1}}}}});
                        },
                        "/animations/0/events/0", "missing field 'name'"}),
    [](const ::testing::TestParamInfo<LoaderErrorCase>& info) { return std::string(info.param.name); });

TEST(SkeletonDataLoaderTest, ReportsEveryFaultOfAFileInFileOrder) {
    SkeletonFiles files;
    Json document = BaseSkeleton();
    // The bad parent does not make bone 2 unknown: the hand slot, which hangs on it, still
    // resolves, and so the count below is three and not four.
    document["bones"][2]["parent"] = "elbow";
    document["slots"][0]["bone"] = "tail";
    document["animations"].push_back(
        AnimationJson("bad", RotateKeys(Json::parse(R"([{"value": 0, "curve": "wobbly"}])"))));
    ContentErrors errors;
    EXPECT_FALSE(files.Load(document, errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].ToString(), "hero.json:/bones/2/parent: unknown parent bone 'elbow'");
    EXPECT_EQ(errors[1].ToString(), "hero.json:/slots/0/bone: unknown bone 'tail'");
    EXPECT_EQ(errors[2].pointer, "/animations/0/bones/arm/rotate/0/curve");
}

TEST(SkeletonDataLoaderTest, ReportsSyntaxErrorsWithLineAndColumn) {
    ContentErrors errors;
    // The unquoted word root is the fault. It is on the third line, after four spaces, a brace,
    // the six characters of "name" with its quotes, a colon and a space: 4 + 1 + 6 + 1 + 1 = 13,
    // so it starts at column 14, counted from 1.
    auto data = SkeletonDataLoader::LoadText("{\n  \"bones\": [\n    {\"name\": root}\n  ]\n}", "hero.json",
                                             ".", errors);
    EXPECT_FALSE(data);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[0].column, 14);
    EXPECT_EQ(errors[0].message.rfind("invalid JSON", 0), 0u) << errors[0].message;
}

TEST(SkeletonDataLoaderTest, ReportsAFileThatCannotBeRead) {
    SkeletonFiles files;
    // The second path is a folder, not a file. On some platforms a stream opens on a folder and
    // fails only when read, so a check of the opening alone would not be enough.
    for (auto path : {files.Folder().Path() / "absent.json", files.Folder().Path() / "images"}) {
        ContentErrors errors;
        EXPECT_FALSE(SkeletonDataLoader::LoadFile(path, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ToString(), path.string() + ":/: cannot read the file");
    }
}

TEST(SkeletonDataLoaderTest, SurvivesTruncatedAndScrambledFiles) {
    SkeletonFiles files;
    Json document = BaseSkeleton();
    document["animations"].push_back(AnimationJson(
        "wave",
        RotateKeys(Json::parse(R"([{"value": 0, "curve": [0.2, 0, 0.8, 1]}, {"time": 1, "value": 9}])"))));
    std::string text = document.dump();
    // Every prefix is either valid or reported; none may crash the loader.
    for (size_t length = 0; length < text.size(); length += 7) {
        // The first round has length 0, so an empty text is covered too. Later ones cut after 7,
        // 14 and so on, and the whole text is not among them.
        ContentErrors errors;
        auto data =
            SkeletonDataLoader::LoadText(text.substr(0, length), "hero.json", files.Folder().Path(), errors);
        EXPECT_TRUE(data || !errors.empty());
    }
    // Values of every kind swapped into every field of a bone, slot, region and key.
    const Json junk[] = {nullptr, true, -3, 1e300, "x", Json::array(), Json::object(), Json::array({1, "a"})};
    std::vector<std::string> pointers = {"/bones/1", "/slots/1", "/skins/0/attachments/hand/fist",
                                         "/animations/0/bones/arm/rotate/0", "/animations/0"};
    for (const std::string& pointer : pointers) {
        for (const auto& item : document.at(Json::json_pointer(pointer)).items()) {
            for (const Json& value : junk) {
                // A fresh copy for each value keeps the damage to one field at a time, and lets
                // the loop go on walking the keys of the untouched original.
                Json broken = document;
                broken.at(Json::json_pointer(pointer))[item.key()] = value;
                ContentErrors errors;
                // The result is not checked, because some junk is valid where it lands, such as -3
                // for a bone's x. The load only has to return without crashing.
                files.Load(broken, errors);
            }
        }
    }
}
