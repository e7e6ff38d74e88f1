/*
 * Forwards loads to the runtime's installed content library and logs why a typed load fails. The
 * typed Load in the header calls the untyped one, then casts, and comes to ReportWrongType only
 * when an object was loaded but the cast failed.
 */
#include "engine/content/Resources.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"

namespace tarn {

Object* Resources::Load(Runtime& runtime, std::string_view path) {
    ContentLibrary* library = ContentLibrary::Of(runtime);
    if (!library) {
        Log::Error("content '" + std::string(path) + "' cannot be loaded: no content library is installed");
        return nullptr;
    }
    // The library checks the path: one place decides what leaves the content folder.
    return library->Load(path);
}

void Resources::ReportWrongType(Runtime& runtime, std::string_view path, const Object& loaded, std::type_index wanted) {
    std::string found = "template";
    if (const auto* asset = dynamic_cast<const DataAsset*>(&loaded)) {
        const ContentLibrary* library = ContentLibrary::Of(runtime);
        const TypeInfo* type = library ? library->TypeOfAsset(*asset) : nullptr;
        // Prefers the name the library has recorded for the asset; without one, typeid on the
        // reference describes the object's dynamic type.
        found = (type ? type->name : DescribeType(typeid(loaded), "an")) + " asset";
    }
    Log::Error("content '" + std::string(path) + "' is a " + found + "; expected " + DescribeType(wanted, "another type"));
}

}  // namespace tarn
