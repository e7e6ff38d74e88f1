#pragma once

#include "engine/core/Component.h"

namespace Tarn_Auto_Inject_Components {

// The base of the ordinary game components. It adds nothing at run time: every reference field
// is filled by content when the component is created, and nothing is looked up while the game runs.
class AutoInjectComponents : public tarn::Component {};

}  // namespace Tarn_Auto_Inject_Components
