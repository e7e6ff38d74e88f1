#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tarn {

class Component;
class GameObject;
class Runtime;
class Transform;
struct InstantiationContext;

// How one component of a template is made: `create` builds a fresh component, `configure` sets its
// fields once the whole tree exists, so references may point anywhere inside the new tree.
struct TemplateComponent {
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, InstantiationContext&)> configure;
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    // Builds the transform (a RectTransform for UI); empty means a plain Transform.
    std::function<std::unique_ptr<Transform>()> createTransform;
    std::function<void(Transform&, InstantiationContext&)> configureTransform;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

// The objects a template instantiation built, in the template's node order (depth-first, parents
// before children), for the configure step to resolve references into the new tree.
struct InstantiationContext {
    Runtime* runtime = nullptr;
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components;
};

// A description of an object tree from which Runtime::Instantiate builds fresh, independent trees.
class ObjectTemplate : public Object {
public:
    using Object::Object;
    TemplateNode root;
    // Content path it was loaded from ("Prefab/AudioManager"), empty for templates made in code.
    std::string path;

    int nodeCount() const;
};

}  // namespace tarn
