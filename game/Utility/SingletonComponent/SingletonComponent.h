#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeInfo.h"
#include "Utility/Logger/GameLogger.h"

// The base of the managers reached from anywhere through Instance: one live instance per T,
// kept across scene changes; a later duplicate is destroyed with its whole scene object before
// any of it is enabled or started, so a second manager never repeats the first one's start-up.
template <class T>
class SingletonComponent : public tarn::Component {
public:
    // The live instance, or nullptr (reported to the framework logger). Never searches or creates.
    static T* Instance() {
        if (T* live = _instance.get()) return live;
        GameLogger::LogColor(TypeName() + " Not Found In Hierarchy", ColorLogger::Rede60000);
        return nullptr;
    }

    void Awake() override { Creation(); }

protected:
    // The creation step; a derived Awake that overrides this one must call it first.
    void Creation() {
        if (!_instance) {
            _instance = tarn::Ref<T>(static_cast<T*>(this));
            runtime().DontDestroyOnLoad(&gameObject());
        } else if (_instance.get() != this) {
            // Removal waits for the end of the frame; deactivated now, the duplicate's components
            // get no OnEnable or Start meanwhile (those enabled before this one are disabled).
            gameObject().SetActive(false);
            runtime().Destroy(&gameObject());
        }
    }

private:
    static std::string TypeName() { return tarn::DescribeFullType(typeid(T)); }
    static inline tarn::Ref<T> _instance;
};
