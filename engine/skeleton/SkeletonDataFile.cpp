/*
 * Translates between a content string and a SkeletonDataFile field. Decode does its work in two
 * stages: it checks the path and fetches the data through SkeletonDataCache while content loads,
 * then returns a function that writes the finished value into a field. Encode writes back the path
 * alone, since the data can be fetched again from it.
 */
#include "engine/skeleton/SkeletonDataFile.h"

#include <nlohmann/json.hpp>

#include "engine/skeleton/SkeletonDataCache.h"

namespace tarn {

namespace {

class SkeletonDataFileCodec final : public FieldCodec {
public:
    std::string Expected() const override { return "a skeleton file path (\"...\" ending in .skeleton.json)"; }
    // Null is allowed beside a string because it stands for no file.
    nlohmann::json Schema() const override { return {{"type", nlohmann::json::array({"string", "null"})}}; }

    // An empty function is returned after a fault has been reported at the pointer.
    FieldApply Decode(const nlohmann::json& value, LoadScope& scope, const std::string& pointer) const override {
        // Null and "" both reset the field, which also clears a value it held before.
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
            return [](void* field, InstantiationContext&) { *static_cast<SkeletonDataFile*>(field) = {}; };
        }
        if (!value.is_string()) {
            scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
            return {};
        }
        std::string path = value.get<std::string>();
        if (!path.ends_with(SkeletonDataFile::kFileEnding)) {
            scope.Error(pointer, "skeleton file \"" + path + "\" does not end in " +
                                     std::string(SkeletonDataFile::kFileEnding));
            return {};
        }
        // The cache belongs to a runtime, so a scope without one has nothing to read the file
        // with.
        Runtime* runtime = scope.runtime();
        if (!runtime) {
            scope.Error(pointer, "skeleton file \"" + path + "\" cannot be read here (no runtime)");
            return {};
        }
        ContentErrors errors;
        std::shared_ptr<const SkeletonData> data = SkeletonDataCache::Of(*runtime).Load(path, errors);
        if (!data) {
            // Guarantees at least one fault at the field when there is no data.
            if (errors.empty()) scope.Error(pointer, "skeleton file \"" + path + "\" cannot be read");
            for (const ContentError& error : errors) {
                scope.Error(pointer, "skeleton file \"" + path + "\" cannot be used: " + error.ToString());
            }
            return {};
        }
        // The captured shared pointer keeps the data alive, and every field this function fills
        // shares it.
        return [path, data](void* field, InstantiationContext&) {
            *static_cast<SkeletonDataFile*>(field) = SkeletonDataFile(path, data);
        };
    }

    nlohmann::json Encode(const void* field, const WriteScope&) const override {
        const auto& file = *static_cast<const SkeletonDataFile*>(field);
        // Decode turns null back into an empty field, so the round trip holds.
        if (file.path().empty()) return nullptr;
        return file.path();
    }
};

}  // namespace

template <>
const FieldCodec& CodecFor<SkeletonDataFile>() {
    // Built on first use and shared by later callers, who receive a reference; the codec holds no
    // state.
    static const SkeletonDataFileCodec codec;
    return codec;
}

}  // namespace tarn
