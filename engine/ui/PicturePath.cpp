/*
 * Checks picture paths while content loads, so that a bad one is reported at the field that names
 * it. Decode resolves the path through the LoadScope, has the file read by ReadImageFileSize, and
 * returns a function that later writes the path into the field. With a runtime at hand, results
 * are shared through its PictureReads service; without one, the file is read each time.
 */
#include "engine/ui/PicturePath.h"

#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/ImageFileSize.h"

namespace tarn {

namespace {

// What reading each picture file gave, per runtime: many fields name the same picture.
struct PictureReads {
    // Keyed by file path; an empty reason means the picture read well. Entries are not refreshed,
    // so a file changed on disk keeps its first result here.
    std::unordered_map<std::string, std::string> reasons;

    const std::string& Read(const std::filesystem::path& file) {
        auto found = reasons.find(file.string());
        if (found != reasons.end())
            return found->second;
        std::string reason;
        // The returned size is dropped: only the reason tells success from failure.
        ReadImageFileSize(file.string(), reason);
        return reasons.emplace(file.string(), reason).first->second;
    }
};

class PicturePathFieldCodec final : public FieldCodec {
public:
    std::string Expected() const override { return "the path of a PNG or SVG file in the content folder"; }
    nlohmann::json Schema() const override { return {{"type", nlohmann::json::array({"string", "null"})}}; }

    FieldApply Decode(const nlohmann::json& value, LoadScope& scope,
                      const std::string& pointer) const override {
        std::string path;
        if (value.is_string()) {
            path = value.get<std::string>();
        } else if (!value.is_null()) {
            scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
            return {};
        }
        if (!path.empty()) {
            std::string reason;
            // When no file comes back, both reads below are skipped and the reason set here is
            // what gets reported.
            std::filesystem::path file = scope.ContentFile(path, reason);
            if (Runtime* runtime = scope.runtime(); !file.empty() && runtime) {
                PictureReads* reads = runtime->GetService<PictureReads>();
                if (!reads)
                    reads = &runtime->SetService(std::make_unique<PictureReads>());
                reason = reads->Read(file);
            } else if (!file.empty()) {
                ReadImageFileSize(file.string(), reason);
            }
            if (!reason.empty()) {
                scope.Error(pointer, "picture '" + path + "': " + reason);
                return {};
            }
        }
        // The path is captured by copy because the function outlives this call. It is the path as
        // authored, not the resolved file; null writes an empty string.
        return [path](void* field, InstantiationContext&) { *static_cast<std::string*>(field) = path; };
    }

    nlohmann::json Encode(const void* field, const WriteScope&) const override {
        return *static_cast<const std::string*>(field);
    }
};

}  // namespace

const FieldCodec& PicturePathCodec() {
    static const PicturePathFieldCodec codec;
    return codec;
}

}  // namespace tarn
