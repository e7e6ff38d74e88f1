#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"
#include "Utility/DataAsset/Variable/ContainerReset.h"
#include "Utility/DataAsset/Variable/IVariable.h"

// A shared run-time list of integers; its front returns to the defaults whenever the asset is enabled.
class IntContainerSO : public tarn::DataAsset, public IVariable<std::vector<int>> {
    TARN_REFLECTABLE;

public:
    // The working list itself: changing its elements changes the asset.
    std::vector<int>& VariableCustom() override { return container; }
    void SetVariableCustom(std::vector<int> value) override { container = std::move(value); }

    void ReturnDefault() { ResetContainerToDefaults(container, defaultContainer); }

    void OnEnable() override { ReturnDefault(); }

private:
    std::string description;
    std::vector<int> container;
    std::vector<int> defaultContainer;
};
