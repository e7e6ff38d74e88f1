#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/Codecs.h"
#include "engine/skeleton/SkeletonData.h"

namespace tarn {

// A field naming a skeleton file by content path. Content writes the path as a string (null or
// "" for none); the file is read when the content is loaded, once per path and runtime
// (SkeletonDataCache), and its faults are content faults at the field.
class SkeletonDataFile {
public:
    // How the name of a skeleton file ends.
    static constexpr std::string_view kFileEnding = ".skeleton.json";

    SkeletonDataFile() = default;
    SkeletonDataFile(std::string path, std::shared_ptr<const SkeletonData> data)
        : _path(std::move(path)), _data(std::move(data)) {}

    const std::string& path() const { return _path; }
    // Null when no file is named or it has faults.
    const std::shared_ptr<const SkeletonData>& data() const { return _data; }

private:
    std::string _path;
    std::shared_ptr<const SkeletonData> _data;
};

template <>
const FieldCodec& CodecFor<SkeletonDataFile>();

}  // namespace tarn
