/*
 * Describes a payload in words for traces, from the object's own type or from the static
 * description behind its tag.
 */
#include "Events/GameEventPayload.h"

#include "engine/reflect/TypeInfo.h"

namespace Tarn_GameEvent {

std::string GameEventPayload::TypeName() const {
    switch (_kind) {
        case Kind::None: return "none";
        case Kind::Object: {
            if (const tarn::TypeInfo* type = tarn::TypeRegistry::Instance().TypeOf(*_owner)) return type->name;
            return tarn::DescribeType(typeid(*_owner), "object");
        }
        case Kind::Boxed:
            // Only a bool has its value printed; other boxed types go on to the description behind
            // the tag.
            if (const bool* flag = Get<bool>()) return *flag ? "bool:true" : "bool:false";
            break;
        case Kind::Reference: break;
    }
    const auto* description = static_cast<const TypeDescription*>(_tag);
    return tarn::DescribeType(*description->element, "record") + (description->array ? "[]" : "");
}

}  // namespace Tarn_GameEvent
