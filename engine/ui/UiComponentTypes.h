#pragma once

#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <string>

namespace Engine {

// Registers (once) a component that lives on a UI object: an object authored with it gets a
// RectTransform before the component is added. Hands back the builder on the first call only.
template <class T>
std::optional<TypeBuilder<T>> RegisterUiComponent(TypeRegistry& registry, std::string fullName) {
    auto builder = registry.RegisterOnce<T>(std::move(fullName));
    if (builder) builder->PrepareObject([](GameObject& o) { RectTransformOf(o); });
    return builder;
}

} // namespace Engine
