/*
 * Installs two callbacks in SceneObjectExtensions, one for cloning and one for copying rectangle
 * offsets, then registers the service types in the global registry.
 */
#include "common/FrameworkSetup.h"

#include "common/extensions/SceneObjectExtensions.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/RectTransform.h"

namespace Quillon::Common {

void InstallFrameworkSeams() {
    Extensions::SceneObjectExtensions::SetCloner(
        [](Engine::GameObject& original, Engine::GameObject* parent) {
            return Engine::Clone(original, parent);
        });
    Extensions::SceneObjectExtensions::SetRectOffsetCopier(
        [](const Engine::Transform& from, Engine::Transform& to) {
            const auto* source = dynamic_cast<const Engine::RectTransform*>(&from);
            auto* target = dynamic_cast<Engine::RectTransform*>(&to);
            // Offsets exist only on a RectTransform, so with another kind of transform on either
            // side the copy is skipped silently and the target keeps its values.
            if (!source || !target) return;
            target->SetOffsetMin(source->OffsetMin());
            target->SetOffsetMax(source->OffsetMax());
        });
    Engine::RegisterServiceTypes(Engine::TypeRegistry::Global());
}

} // namespace Quillon::Common
