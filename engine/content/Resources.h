#pragma once

#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Object.h"

namespace tarn {

class Runtime;

// Loads authored content by path inside the content folder ("Prefab/AudioManager"), through the
// runtime's ContentLibrary. Every failure answers nullptr and logs why: no content library, a
// path that is refused or names no file, a file with faults, or (typed) content of another type.
class Resources {
public:
    // The asset or template at `path`.
    static Object* Load(Runtime& runtime, std::string_view path);

    template <class T>
    static T* Load(Runtime& runtime, std::string_view path) {
        Object* loaded = Load(runtime, path);
        if (!loaded) return nullptr;
        if (auto* typed = dynamic_cast<T*>(loaded)) return typed;
        ReportWrongType(runtime, path, *loaded, typeid(T));
        return nullptr;
    }

private:
    static void ReportWrongType(Runtime& runtime, std::string_view path, const Object& loaded, std::type_index wanted);
};

}  // namespace tarn
