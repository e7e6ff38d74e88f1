#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/skeleton/SkeletonData.h"

namespace tarn {

// Reads skeleton files (format in SkeletonData.h). Every fault of a file is reported at once,
// each with the file, the JSON pointer of the faulty value and what was expected; a file with
// any fault yields no data.
class SkeletonDataLoader {
public:
    static std::shared_ptr<const SkeletonData> LoadFile(const std::filesystem::path& file,
                                                        ContentErrors& errors);
    // `fileName` names the text in errors; images are looked for in `folder`.
    static std::shared_ptr<const SkeletonData> LoadText(std::string_view text, const std::string& fileName,
                                                        const std::filesystem::path& folder,
                                                        ContentErrors& errors);

private:
    class Reader;
};

}  // namespace tarn
