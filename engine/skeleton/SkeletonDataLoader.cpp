#include "engine/skeleton/SkeletonDataLoader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonText.h"
#include "engine/ui/ImageFileSize.h"

namespace tarn {

namespace {

// Ordered, so faults are reported in the order they appear in the file.
using Json = nlohmann::ordered_json;

const char* const kCurveMessage =
    "malformed curve: expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2] with cx1 and cx2 in 0..1";
// Shared by slot setup colours and colour keys, so both report a bad colour in the same words.
const char* const kColorMessage = "expected a colour \"rrggbb\" or \"rrggbbaa\"";

std::string Quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// "%g" drops trailing zeros, so a key time of 0.5 is reported as 0.5 and not as 0.500000. The
// longest result, such as -3.40282e+38, fits the buffer easily.
std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Names come from the file and may contain a slash, which would read as an extra step if it were
// put into the pointer unescaped.
std::string Child(const std::string& pointer, std::string_view key) {
    return pointer + "/" + EscapePointerToken(std::string(key));
}

std::string Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

// Reads as double first and checks the range before narrowing, since converting a double beyond
// float's range is undefined. 1e39 is refused, and so are strings and booleans.
std::optional<float> AsNumber(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
        return std::nullopt;
    return static_cast<float>(d);
}

// Returns nullopt for malformed text and leaves the report to the caller, who knows the pointer.
std::optional<Color> ParseColor(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    // Alpha starts at 1, so the six-digit form, which fills three channels, is opaque.
    float channels[4] = {1, 1, 1, 1};
    // Two digits make one channel, and the length check above ensures that i + 1 is in range.
    // "ff000080" gives 1, 0, 0 and 128 / 255, about 0.5.
    for (size_t i = 0; i < text.size(); i += 2) {
        int digits[2];
        for (int k = 0; k < 2; ++k) {
            char c = text[i + k];
            if (c >= '0' && c <= '9')
                digits[k] = c - '0';
            else if (c >= 'a' && c <= 'f')
                digits[k] = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digits[k] = c - 'A' + 10;
            else
                return std::nullopt;
        }
        channels[i / 2] = static_cast<float>(digits[0] * 16 + digits[1]) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Looks at the path text alone, without touching the disk. Root name and root directory are tested
// separately because on Windows "C:a.png" has only the first and "/a.png" only the second. A ".."
// step is refused wherever it stands, so "images/../a.png" fails too.
bool StaysInside(const std::filesystem::path& path) {
    if (path.empty() || path.has_root_name() || path.has_root_directory())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

}  // namespace

// Holds the state of a single load: the data being filled, the caller's fault list and a few
// helpers for later sections. Load is meant to run once per Reader, since it appends to the same
// SkeletonData.
class SkeletonDataLoader::Reader {
public:
    // Uses new instead of make_shared because the SkeletonData constructor is private and open
    // only to the loader, not to the library function that make_shared would call it from.
    Reader(const std::string& file, const std::filesystem::path& folder, ContentErrors& errors)
        : _file(file), _folder(folder), _errors(errors), _data(new SkeletonData()) {}

    std::shared_ptr<const SkeletonData> Load(std::string_view text) {
        // The caller's list may already hold faults from other files, so success is judged by
        // growth, not by emptiness.
        size_t before = _errors.size();
        Json root;
        try {
            root = Json::parse(text.begin(), text.end());
        } catch (const Json::parse_error& e) {
            // Broken syntax leaves nothing to walk through, so this is one of the few faults that
            // end the load at once.
            ReportSyntax(e.what());
            return nullptr;
        } catch (const Json::exception& e) {
            // Catches library errors that are not syntax errors, for example a number too large
            // for a double, such as 1e999. They carry no line or column to extract.
            Error("", std::string("invalid JSON: ") + e.what());
            return nullptr;
        }
        if (!root.is_object()) {
            Error("", "expected an object");
            return nullptr;
        }
        // Only the last extension is removed: "hero.skeleton.json" gives "hero.skeleton".
        _data->_name = std::filesystem::path(_file).stem().string();
        _data->_folder = _folder;
        CheckFields(root, "", {"bones", "slots", "skins", "animations"});
        // The order of these calls matters. Slots look up bones, skins are sized by the slot count
        // and look up slots, and both the setup check and the attachment keys of animations search
        // the finished skins.
        ReadBones(root);
        ReadSlots(root);
        ReadSkins(root);
        CheckSetupAttachments();
        ReadAnimations(root);
        if (_errors.size() != before)
            return nullptr;
        return _data;
    }

private:
    void Error(const std::string& pointer, std::string message) {
        ContentError error;
        error.file = _file;
        error.pointer = pointer;
        error.message = std::move(message);
        _errors.push_back(std::move(error));
    }

    void ReportSyntax(const std::string& what) {
        ContentError error;
        error.file = _file;
        error.message = "invalid JSON";
        // The library's message reads "... parse error at line L, column C: reason".
        size_t at = what.find("at line ");
        int line = 0, column = 0;
        // Both numbers have to be found; otherwise the whole library message is kept, so no detail
        // is lost.
        if (at != std::string::npos &&
            std::sscanf(what.c_str() + at, "at line %d, column %d", &line, &column) == 2) {
            error.line = line;
            error.column = column;
            size_t reason = what.find(": ", at);
            if (reason != std::string::npos)
                error.message += ": " + what.substr(reason + 2);
        } else {
            error.message += ": " + what;
        }
        // Line and column are raised to at least 1, also when the message gave no position.
        if (error.line <= 0)
            error.line = 1;
        if (error.column <= 0)
            error.column = 1;
        _errors.push_back(std::move(error));
    }

    // Reports unknown names without stopping, so the known fields of the same object are still
    // read and checked.
    void CheckFields(const Json& object, const std::string& pointer,
                     std::initializer_list<std::string_view> known) {
        for (const auto& item : object.items()) {
            if (std::find(known.begin(), known.end(), item.key()) == known.end())
                Error(Child(pointer, item.key()), "unknown field " + Quote(item.key()));
        }
    }

    // Null means the key is absent. A key written with the value null gives a pointer to that
    // null, which lets callers treat the two differently: "x": null is a fault, while a missing
    // "x" takes its default.
    const Json* Field(const Json& object, std::string_view key) {
        auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    // A missing field silently gives the fallback; a wrong one gives it too, after a report.
    float Number(const Json& object, const std::string& pointer, std::string_view key, float fallback) {
        const Json* value = Field(object, key);
        if (!value)
            return fallback;
        std::optional<float> number = AsNumber(*value);
        if (!number) {
            Error(Child(pointer, key), "expected a number");
            return fallback;
        }
        return *number;
    }

    std::optional<float> PositiveNumber(const Json& object, const std::string& pointer,
                                        std::string_view key) {
        const Json* value = Field(object, key);
        if (!value) {
            // The field has no place of its own in the file, so a missing one is reported at the
            // object that should contain it.
            Error(pointer, "missing field " + Quote(key));
            return std::nullopt;
        }
        std::optional<float> number = AsNumber(*value);
        // Tested after narrowing to float, so a tiny value such as 1e-50, which becomes 0, is
        // refused as well.
        if (!number || *number <= 0) {
            Error(Child(pointer, key), "expected a number above 0");
            return std::nullopt;
        }
        return number;
    }

    // For required names. Nullopt means the fault has already been reported, so callers just skip
    // or carry on.
    std::optional<std::string> Name(const Json& object, const std::string& pointer, std::string_view key) {
        const Json* value = Field(object, key);
        if (!value) {
            Error(pointer, "missing field " + Quote(key));
            return std::nullopt;
        }
        if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
            Error(Child(pointer, key), "expected a non-empty string");
            return std::nullopt;
        }
        return value->get<std::string>();
    }

    // An optional name that may also be null; nullopt means the value was faulty (and reported).
    std::optional<std::string> OptionalName(const Json& value, const std::string& pointer) {
        // Null succeeds with an empty string, which stands for "no attachment" from here on.
        if (value.is_null())
            return std::string();
        // An empty string in the file is refused, leaving null as the one written form for none.
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            Error(pointer, "expected a non-empty string or null");
            return std::nullopt;
        }
        return value.get<std::string>();
    }

    // Null covers both an absent list and one of the wrong type. The first is legal and silent, so
    // every section of the file is optional.
    const Json* List(const Json& root, std::string_view key) {
        const Json* value = Field(root, key);
        if (value && !value->is_array()) {
            Error(Child("", key), "expected an array");
            return nullptr;
        }
        return value;
    }

    void ReadBones(const Json& root) {
        const Json* bones = List(root, "bones");
        if (!bones)
            return;
        // All names are gathered before any bone is read, so that a parent listed too late can be
        // told from one that does not exist. Entries without a usable name add an empty string.
        std::vector<std::string> namesInFile;
        for (const Json& bone : *bones) {
            const Json* name = bone.is_object() ? Field(bone, "name") : nullptr;
            namesInFile.push_back(name && name->is_string() ? name->get<std::string>() : std::string());
        }
        for (size_t i = 0; i < bones->size(); ++i) {
            const Json& bone = (*bones)[i];
            std::string pointer = Child("/bones", i);
            if (!bone.is_object()) {
                Error(pointer, "expected an object");
                continue;
            }
            CheckFields(bone, pointer,
                        {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
            std::optional<std::string> name = Name(bone, pointer, "name");
            if (!name)
                continue;
            // The bones accepted so far serve as the set of used names; the first holder of a name
            // stays.
            if (_data->FindBoneIndex(*name) >= 0) {
                Error(Child(pointer, "name"), "duplicate bone name " + Quote(*name));
                continue;
            }
            BoneData data;
            data.name = *name;
            // Taken from the stored list and not from i, because skipped entries would make the
            // two differ. A bone's index is therefore its position in _bones.
            data.index = static_cast<int>(_data->_bones.size());
            if (const Json* parent = Field(bone, "parent"); parent && !parent->is_null()) {
                std::string parentPointer = Child(pointer, "parent");
                if (!parent->is_string()) {
                    Error(parentPointer, "expected a string");
                } else {
                    const std::string& parentName = parent->get_ref<const std::string&>();
                    // Finds only bones stored earlier, which is what keeps parents ahead of their
                    // children. With root, body and head in that order, body gets parent 0 and
                    // head gets parent 1.
                    data.parent = _data->FindBoneIndex(parentName);
                    // Must come first: the bone is not stored yet but is among the names in the
                    // file, so the next branch would otherwise tell the user to list it before
                    // itself.
                    if (parentName == *name)
                        Error(parentPointer, "bone " + Quote(*name) + " cannot be its own parent");
                    else if (data.parent < 0 && std::find(namesInFile.begin(), namesInFile.end(),
                                                          parentName) != namesInFile.end())
                        Error(parentPointer,
                              "parent bone " + Quote(parentName) + " must be listed before " + Quote(*name));
                    else if (data.parent < 0)
                        Error(parentPointer, "unknown parent bone " + Quote(parentName));
                }
            }
            // Reading goes on after a parent fault, and the bone is still stored, so its children
            // and slots do not report it as unknown.
            data.x = Number(bone, pointer, "x", 0);
            data.y = Number(bone, pointer, "y", 0);
            data.rotation = Number(bone, pointer, "rotation", 0);
            data.scaleX = Number(bone, pointer, "scaleX", 1);
            data.scaleY = Number(bone, pointer, "scaleY", 1);
            data.length = Number(bone, pointer, "length", 0);
            _data->_bones.push_back(std::move(data));
        }
    }

    void ReadSlots(const Json& root) {
        const Json* slots = List(root, "slots");
        if (!slots)
            return;
        for (size_t i = 0; i < slots->size(); ++i) {
            const Json& slot = (*slots)[i];
            std::string pointer = Child("/slots", i);
            if (!slot.is_object()) {
                Error(pointer, "expected an object");
                continue;
            }
            CheckFields(slot, pointer, {"name", "bone", "attachment", "color"});
            std::optional<std::string> name = Name(slot, pointer, "name");
            // Read before the name is tested, so an entry that lacks both reports both.
            std::optional<std::string> bone = Name(slot, pointer, "bone");
            if (!name)
                continue;
            if (_data->FindSlotIndex(*name) >= 0) {
                Error(Child(pointer, "name"), "duplicate slot name " + Quote(*name));
                continue;
            }
            SlotData data;
            data.name = *name;
            // Skips do not count here, as with bones; _slotPointers remembers where the slot stood
            // in the file.
            data.index = static_cast<int>(_data->_slots.size());
            if (bone) {
                data.bone = _data->FindBoneIndex(*bone);
                if (data.bone < 0) {
                    Error(Child(pointer, "bone"), "unknown bone " + Quote(*bone));
                    // Replaces -1 after the report so the stored slot holds no negative index. The
                    // load fails anyway.
                    data.bone = 0;
                }
            }
            if (const Json* attachment = Field(slot, "attachment")) {
                // A faulty name becomes empty, which CheckSetupAttachments passes over, so it is
                // reported once.
                data.attachment = OptionalName(*attachment, Child(pointer, "attachment")).value_or("");
            }
            if (const Json* color = Field(slot, "color")) {
                std::optional<Color> parsed = ParseColor(*color);
                if (parsed)
                    data.color = *parsed;
                else
                    Error(Child(pointer, "color"), kColorMessage);
            }
            _data->_slots.push_back(std::move(data));
            // Pushed together with the slot to keep both lists parallel. If entry 0 is skipped,
            // the slot from entry 1 has index 0 and pointer "/slots/1".
            _slotPointers.push_back(pointer);
        }
    }

    void ReadSkins(const Json& root) {
        int slotCount = static_cast<int>(_data->_slots.size());
        // Created before looking at the file, even when it has no skins, because
        // SkeletonData::DefaultSkin returns the front element without a check.
        _data->_skins.emplace_back("default", slotCount);
        const Json* skins = List(root, "skins");
        if (!skins)
            return;
        // FindSkin finds "default" from the start, so this flag is what tells its first entry in
        // the file from a repeated one.
        bool haveDefault = false;
        for (size_t i = 0; i < skins->size(); ++i) {
            const Json& skin = (*skins)[i];
            std::string pointer = Child("/skins", i);
            if (!skin.is_object()) {
                Error(pointer, "expected an object");
                continue;
            }
            CheckFields(skin, pointer, {"name", "attachments"});
            std::optional<std::string> name = Name(skin, pointer, "name");
            if (!name)
                continue;
            Skin* target = nullptr;
            if (*name == "default" && !haveDefault) {
                haveDefault = true;
                // The file's default skin fills the one created above, which keeps it at the front
                // wherever the file lists it.
                target = &_data->_skins.front();
            } else if (*name == "default" || _data->FindSkin(*name)) {
                Error(Child(pointer, "name"), "duplicate skin name " + Quote(*name));
                continue;
            } else {
                // Growing the vector may move the skins, so the pointer is taken after the
                // insertion and used only until the next entry.
                target = &_data->_skins.emplace_back(*name, slotCount);
            }
            const Json* attachments = Field(skin, "attachments");
            if (!attachments)
                continue;
            std::string attachmentsPointer = Child(pointer, "attachments");
            if (!attachments->is_object()) {
                Error(attachmentsPointer, "expected an object");
                continue;
            }
            for (const auto& slotItem : attachments->items()) {
                std::string slotPointer = Child(attachmentsPointer, slotItem.key());
                // Skins store attachments by slot index, so an attachment can be placed only for a
                // slot that was accepted.
                int slot = _data->FindSlotIndex(slotItem.key());
                if (slot < 0) {
                    Error(slotPointer, "unknown slot " + Quote(slotItem.key()));
                    continue;
                }
                if (!slotItem.value().is_object()) {
                    Error(slotPointer, "expected an object");
                    continue;
                }
                for (const auto& item : slotItem.value().items()) {
                    std::string regionPointer = Child(slotPointer, item.key());
                    // The empty name already means "show nothing" for a slot, so no region may use
                    // it.
                    if (item.key().empty()) {
                        Error(regionPointer, "attachment names must not be empty");
                        continue;
                    }
                    std::optional<RegionAttachment> region =
                        ReadRegion(item.key(), item.value(), regionPointer);
                    if (region)
                        target->SetAttachment(slot, std::move(*region));
                }
            }
        }
    }

    std::optional<RegionAttachment> ReadRegion(const std::string& name, const Json& json,
                                               const std::string& pointer) {
        if (!json.is_object()) {
            Error(pointer, "expected an object");
            return std::nullopt;
        }
        CheckFields(json, pointer,
                    {"image", "x", "y", "rotation", "width", "height", "scaleX", "scaleY", "uv"});
        // A faulty region is kept so slots that name it report nothing more.
        RegionAttachment region;
        region.name = name;
        if (std::optional<std::string> image = Name(json, pointer, "image")) {
            region.image = *image;
            std::filesystem::path relative(*image);
            std::string imagePointer = Child(pointer, "image");
            std::string reason;
            // The checks go from cheap to costly: path text, then the file's existence, then its
            // contents. The first failure ends the chain, so an image gets at most one fault.
            if (!StaysInside(relative)) {
                Error(imagePointer, "image path " + Quote(*image) +
                                        " must be relative and stay inside the skeleton's folder");
            } else if (std::filesystem::path file = ContentLibrary::ResolveFile(_folder, *image, &reason);
                       file.empty()) {
                // The comparison relies on the exact wording ResolveFile uses for a missing file;
                // any other reason is passed on as it is.
                Error(imagePointer, reason == "no such file" ? "image file " + Quote(*image) + " not found"
                                                             : "image file " + Quote(*image) + ": " + reason);
            } else if (!ReadImageFileSize(file.string(), reason)) {
                // Only whether a size can be read matters here. The region's width and height come
                // from the JSON, not from the image.
                Error(imagePointer, "image file " + Quote(*image) + ": " + reason);
            } else {
                // Normalising removes "." steps and doubled separators, so "images/./a.png" and
                // "images/a.png" give the same path.
                region.imageFile = file.lexically_normal();
            }
        }
        std::optional<float> width = PositiveNumber(json, pointer, "width");
        std::optional<float> height = PositiveNumber(json, pointer, "height");
        // Required sizes that were missing or faulty become 0 to complete the region; their faults
        // are already recorded.
        region.width = width.value_or(0);
        region.height = height.value_or(0);
        region.x = Number(json, pointer, "x", 0);
        region.y = Number(json, pointer, "y", 0);
        region.rotation = Number(json, pointer, "rotation", 0);
        region.scaleX = Number(json, pointer, "scaleX", 1);
        region.scaleY = Number(json, pointer, "scaleY", 1);
        if (const Json* uv = Field(json, "uv")) {
            float values[4] = {};
            // The loop below stops at the first bad number, and the region takes all four values
            // or none. [0, 0, 0.5, 1] selects the left half of the image.
            bool good = uv->is_array() && uv->size() == 4;
            for (size_t k = 0; good && k < 4; ++k) {
                std::optional<float> v = AsNumber((*uv)[k]);
                good = v && *v >= 0 && *v <= 1;
                values[k] = v.value_or(0);
            }
            if (good) {
                region.u0 = values[0];
                region.v0 = values[1];
                region.u1 = values[2];
                region.v1 = values[3];
            } else {
                Error(Child(pointer, "uv"), "expected [u0, v0, u1, v1] numbers in 0..1");
            }
        }
        // Takes no arguments and works from the region itself, so it has to follow the assignments
        // above.
        region.ComputeCorners();
        return region;
    }

    // Any skin will do, because which one will be current is decided at run time. An attachment
    // that exists in "gold" alone is accepted.
    bool InSomeSkin(int slot, std::string_view attachment) const {
        for (const Skin& skin : _data->_skins)
            if (skin.FindAttachment(slot, attachment))
                return true;
        return false;
    }

    // Runs as a separate pass because slots are read before skins. The fault is reported back at
    // the slot's place in the file.
    void CheckSetupAttachments() {
        for (const SlotData& slot : _data->_slots) {
            if (!slot.attachment.empty() && !InSomeSkin(slot.index, slot.attachment))
                Error(Child(_slotPointers[slot.index], "attachment"),
                      "attachment " + Quote(slot.attachment) + " is in no skin for slot " + Quote(slot.name));
        }
    }

    void ReadAnimations(const Json& root) {
        const Json* animations = List(root, "animations");
        if (!animations)
            return;
        for (size_t i = 0; i < animations->size(); ++i) {
            const Json& json = (*animations)[i];
            std::string pointer = Child("/animations", i);
            if (!json.is_object()) {
                Error(pointer, "expected an object");
                continue;
            }
            CheckFields(json, pointer, {"name", "bones", "slots", "events"});
            std::optional<std::string> name = Name(json, pointer, "name");
            if (!name)
                continue;
            // An animation is stored at the end of its turn, so this finds earlier ones only.
            if (_data->FindAnimation(*name)) {
                Error(Child(pointer, "name"), "duplicate animation name " + Quote(*name));
                continue;
            }
            Animation animation(*name);
            // Reset for each animation; ReadKeys and ReadEvents raise it as they go.
            _lastKeyTime = 0;
            if (const Json* bones = Field(json, "bones"))
                ReadBoneTimelines(*bones, Child(pointer, "bones"), animation);
            if (const Json* slots = Field(json, "slots"))
                ReadSlotTimelines(*slots, Child(pointer, "slots"), animation);
            if (const Json* events = Field(json, "events"))
                ReadEvents(*events, Child(pointer, "events"), animation);
            // The latest time of any key or event. Keys up to 1 and an event at 1.2 give a
            // duration of 1.2.
            animation._duration = _lastKeyTime;
            _data->_animations.push_back(std::move(animation));
        }
    }

    // Turns the timeline types of each bone into separate lists on the animation, each entry
    // carrying its bone index. A wrong bone or type is skipped after its report, and the others
    // are still read.
    void ReadBoneTimelines(const Json& bones, const std::string& pointer, Animation& animation) {
        if (!bones.is_object()) {
            Error(pointer, "expected an object");
            return;
        }
        for (const auto& boneItem : bones.items()) {
            std::string bonePointer = Child(pointer, boneItem.key());
            int bone = _data->FindBoneIndex(boneItem.key());
            if (bone < 0) {
                Error(bonePointer, "unknown bone " + Quote(boneItem.key()));
                continue;
            }
            if (!boneItem.value().is_object()) {
                Error(bonePointer, "expected an object");
                continue;
            }
            for (const auto& item : boneItem.value().items()) {
                std::string timelinePointer = Child(bonePointer, item.key());
                if (item.key() == "rotate") {
                    BoneRotateTimeline timeline{bone, {}};
                    // The lambda parses just the value; ReadKeys handles time, order and curve in
                    // the same way for all timeline types. On a fault the value keeps its default.
                    timeline.keys = ReadKeys<float>(item.value(), timelinePointer,
                                                    [&](const Json& v, const std::string& p, float& out) {
                                                        std::optional<float> number = AsNumber(v);
                                                        if (!number)
                                                            return Error(p, "expected a number");
                                                        out = *number;
                                                    });
                    if (!timeline.keys.empty())
                        animation._rotate.push_back(std::move(timeline));
                } else if (item.key() == "translate" || item.key() == "scale") {
                    BoneVectorTimeline timeline{bone, {}};
                    timeline.keys = ReadKeys<Vector2>(item.value(), timelinePointer,
                                                      [&](const Json& v, const std::string& p, Vector2& out) {
                                                          std::optional<float> x, y;
                                                          if (v.is_array() && v.size() == 2) {
                                                              x = AsNumber(v[0]);
                                                              y = AsNumber(v[1]);
                                                          }
                                                          // Also true when the value is not an array of two,
                                                          // since x and y then stay unset.
                                                          if (!x || !y)
                                                              return Error(p, "expected [x, y] numbers");
                                                          out = {*x, *y};
                                                      });
                    // Timelines without keys are not stored, so each one in an animation has at
                    // least one.
                    if (timeline.keys.empty())
                        continue;
                    if (item.key() == "translate")
                        animation._translate.push_back(std::move(timeline));
                    else
                        animation._scale.push_back(std::move(timeline));
                } else {
                    Error(timelinePointer, "unknown timeline type " + Quote(item.key()) +
                                               " (expected rotate, translate or scale)");
                }
            }
        }
    }

    // The slot counterpart of ReadBoneTimelines. It needs the finished skins, since attachment
    // keys are checked against them.
    void ReadSlotTimelines(const Json& slots, const std::string& pointer, Animation& animation) {
        if (!slots.is_object()) {
            Error(pointer, "expected an object");
            return;
        }
        for (const auto& slotItem : slots.items()) {
            std::string slotPointer = Child(pointer, slotItem.key());
            int slot = _data->FindSlotIndex(slotItem.key());
            if (slot < 0) {
                Error(slotPointer, "unknown slot " + Quote(slotItem.key()));
                continue;
            }
            if (!slotItem.value().is_object()) {
                Error(slotPointer, "expected an object");
                continue;
            }
            for (const auto& item : slotItem.value().items()) {
                std::string timelinePointer = Child(slotPointer, item.key());
                if (item.key() == "attachment") {
                    SlotAttachmentTimeline timeline{slot, {}};
                    timeline.keys = ReadKeys<std::string>(
                        item.value(), timelinePointer,
                        [&](const Json& v, const std::string& p, std::string& out) {
                            std::optional<std::string> name = OptionalName(v, p);
                            // OptionalName has already reported the fault.
                            if (!name)
                                return;
                            // An empty name comes from a null key, which hides the slot's image
                            // and so has nothing to look up.
                            if (!name->empty() && !InSomeSkin(slot, *name))
                                return Error(p, "attachment " + Quote(*name) + " is in no skin for slot " +
                                                    Quote(slotItem.key()));
                            out = *name;
                        });
                    if (!timeline.keys.empty())
                        animation._attachment.push_back(std::move(timeline));
                } else if (item.key() == "color") {
                    SlotColorTimeline timeline{slot, {}};
                    timeline.keys = ReadKeys<Color>(item.value(), timelinePointer,
                                                    [&](const Json& v, const std::string& p, Color& out) {
                                                        std::optional<Color> color = ParseColor(v);
                                                        if (!color)
                                                            return Error(p, kColorMessage);
                                                        out = *color;
                                                    });
                    if (!timeline.keys.empty())
                        animation._color.push_back(std::move(timeline));
                } else {
                    Error(timelinePointer,
                          "unknown timeline type " + Quote(item.key()) + " (expected attachment or color)");
                }
            }
        }
    }

    // Unlike keys, events may be listed in any order and may share a time or a name.
    void ReadEvents(const Json& events, const std::string& pointer, Animation& animation) {
        if (!events.is_array()) {
            Error(pointer, "expected an array");
            return;
        }
        for (size_t i = 0; i < events.size(); ++i) {
            const Json& json = events[i];
            std::string eventPointer = Child(pointer, i);
            if (!json.is_object()) {
                Error(eventPointer, "expected an object");
                continue;
            }
            CheckFields(json, eventPointer, {"name", "time"});
            std::optional<std::string> name = Name(json, eventPointer, "name");
            std::optional<float> time = Time(json, eventPointer);
            // Both fields are read before this test, so an event with two faults reports both.
            if (!name || !time)
                continue;
            // An event after the last key makes the animation longer.
            _lastKeyTime = std::max(_lastKeyTime, *time);
            animation._events.push_back({*name, *time});
        }
        // The stable sort keeps events with the same time in file order. Listed as a at 0.5, b at
        // 0.2 and c at 0.5, they end up as b, a, c.
        std::stable_sort(animation._events.begin(), animation._events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    // Used for keys and events alike. A missing time counts as 0, while a negative or non-numeric
    // one is reported and gives nullopt.
    std::optional<float> Time(const Json& object, const std::string& pointer) {
        const Json* value = Field(object, "time");
        if (!value)
            return 0.0f;
        std::optional<float> time = AsNumber(*value);
        if (!time || *time < 0) {
            Error(Child(pointer, "time"), "expected a number >= 0");
            return std::nullopt;
        }
        return time;
    }

    // Any form it does not recognise falls through to one shared fault and a linear curve, so the
    // key can still be completed.
    Curve ReadCurve(const Json& json, const std::string& pointer) {
        if (json.is_string()) {
            const std::string& name = json.get_ref<const std::string&>();
            if (name == "linear")
                return Curve::Linear();
            if (name == "stepped")
                return Curve::Stepped();
        } else if (json.is_array() && json.size() == 4) {
            std::optional<float> p[4];
            for (size_t k = 0; k < 4; ++k)
                p[k] = AsNumber(json[k]);
            // Only the two x values are limited. Keeping them in 0..1 means the curve does not run
            // back in time, while the y values may leave that range to overshoot: [0.4, -0.5, 0.6,
            // 1.5] is accepted. The presence tests come first because the later ones dereference
            // the values.
            if (p[0] && p[1] && p[2] && p[3] && *p[0] >= 0 && *p[0] <= 1 && *p[2] >= 0 && *p[2] <= 1)
                return Curve::Bezier(*p[0], *p[1], *p[2], *p[3]);
        }
        Error(pointer, kCurveMessage);
        return Curve::Linear();
    }

    // Reads a list of keys of any value type. parseValue receives the JSON value, its pointer and
    // the field to fill, and reports its own faults. An empty result means nothing usable was
    // found, and at least one fault has been reported by then.
    template <typename Value, typename ParseValue>
    std::vector<Keyframe<Value>> ReadKeys(const Json& json, const std::string& pointer,
                                          ParseValue parseValue) {
        std::vector<Keyframe<Value>> keys;
        if (!json.is_array()) {
            Error(pointer, "expected an array of keys");
            return keys;
        }
        if (json.empty()) {
            Error(pointer, "expected at least one key");
            return keys;
        }
        // Empty until a key with a valid time has been seen, so the first one is not compared with
        // anything.
        std::optional<float> previous;
        for (size_t i = 0; i < json.size(); ++i) {
            const Json& key = json[i];
            std::string keyPointer = Child(pointer, i);
            if (!key.is_object()) {
                Error(keyPointer, "expected an object");
                continue;
            }
            CheckFields(key, keyPointer, {"time", "value", "curve"});
            Keyframe<Value> frame;
            if (std::optional<float> time = Time(key, keyPointer)) {
                // Equal times are refused too. Since a missing time reads as 0, leaving it out
                // works for the first key only: a later one would have to come after a time that
                // is already 0 or more.
                if (previous && *time <= *previous)
                    Error(Child(keyPointer, "time"), "key time " + FormatNumber(*time) +
                                                         " is not after the previous key's time " +
                                                         FormatNumber(*previous));
                frame.time = *time;
                // Updated even after an ordering fault, so one step back is reported once. For
                // times 0, 0.5, 0.3 and 0.4, only 0.3 is refused, because 0.4 is compared with
                // 0.3.
                previous = time;
                _lastKeyTime = std::max(_lastKeyTime, *time);
            }
            if (const Json* value = Field(key, "value"))
                parseValue(*value, Child(keyPointer, "value"), frame.value);
            else
                Error(keyPointer, "missing field 'value'");
            // Without a "curve" field the key keeps the default that Keyframe gives it.
            if (const Json* curve = Field(key, "curve"))
                frame.curve = ReadCurve(*curve, Child(keyPointer, "curve"));
            // Added even with faulty parts, so the timeline does not look empty.
            keys.push_back(std::move(frame));
        }
        return keys;
    }

    // Goes into each fault as the file name and supplies the data's name; it is not opened here.
    std::string _file;
    // Where image paths are resolved from.
    std::filesystem::path _folder;
    // The caller's list, which must outlive the Reader.
    ContentErrors& _errors;
    // Returned as a pointer to const, after which callers can no longer change it.
    std::shared_ptr<SkeletonData> _data;
    // The JSON pointer of each stored slot, by slot index, for faults found after ReadSlots is
    // done.
    std::vector<std::string> _slotPointers;
    // The latest key or event time of the animation being read, in seconds.
    float _lastKeyTime = 0;
};

// For a skeleton given as a plain file path. The full path then names the file in faults, and its
// parent folder is the base for images.
std::shared_ptr<const SkeletonData> SkeletonDataLoader::LoadFile(const std::filesystem::path& file,
                                                                 ContentErrors& errors) {
    std::error_code ec;
    std::string text;
    std::ifstream in;
    // Keeps folders from being opened as streams, which some platforms allow. The error_code form
    // reports a missing path as false and does not throw.
    if (std::filesystem::is_regular_file(file, ec))
        in.open(file, std::ios::binary);
    if (in)
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A stream that was never opened still tests as good above and yields no text, so is_open is
    // what detects a missing file; bad catches a read that failed partway.
    if (!in.is_open() || in.bad()) {
        errors.push_back({file.string(), "", "cannot read the file"});
        return nullptr;
    }
    return LoadText(text, file.string(), file.parent_path(), errors);
}

// The file name is used for messages and for the data's name, while the folder is where images are
// looked up. They are separate so that SkeletonDataCache can pass a content path as the name along
// with the real folder on disk.
std::shared_ptr<const SkeletonData> SkeletonDataLoader::LoadText(std::string_view text,
                                                                 const std::string& fileName,
                                                                 const std::filesystem::path& folder,
                                                                 ContentErrors& errors) {
    return Reader(fileName, folder, errors).Load(text);
}

}  // namespace tarn
