// The one registration the executable and the checker share covers every kind of component
// the game's content uses, and registering again is harmless.

#include "app/ContentTypes.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

using Engine::TypeRegistry;

TEST(ContentTypes, EveryComponentTheGameAuthorsIsRegisteredWithItsFields) {
    // A registry of its own, so types that other tests put in the global one cannot hide a missing
    // registration.
    TypeRegistry registry;
    QuizBrawl::RegisterContentTypes(registry);
    // Test suites call this from their setup on the one global registry, so a repeated call must
    // not throw.
    EXPECT_NO_THROW(QuizBrawl::RegisterContentTypes(registry));
    struct Case {
        const char* Type;
        // Fields that must be present, not the full list; an empty list checks only that the type
        // is registered as a component.
        std::vector<const char*> Fields;
    };
    const Case cases[] = {
        {"Engine.UI.Button", {"interactable", "targetGraphic", "normalColor"}},
        {"Engine.UI.Text", {"text", "fontSize"}},
        {"Engine.SpawnPool", {"poolName", "templates"}},
        {"Engine.MeshRenderer", {"mesh", "material"}},
        {"Engine.Camera", {"fieldOfView", "clipPlanes", "clearFlags", "backgroundColor"}},
        {"Engine.Light", {"color", "intensity"}},
        {"Engine.Rigidbody", {"mass", "isKinematic", "useGravity"}},
        {"Engine.BoxCollider", {"center", "size"}},
        {"Engine.SphereCollider", {"center", "radius"}},
        {"Engine.CapsuleCollider", {"radius", "height", "direction"}},
        {"Engine.HingeJoint", {"connectedBody", "anchor", "axis", "limits", "useLimits"}},
        {"Engine.CharacterJoint", {"connectedBody", "swingAxis", "twistLimit", "swingLimits"}},
        {"Engine.FixedJoint", {"connectedBody"}},
        {"Engine.AudioSource", {"clip", "volume", "loop", "playOnAwake"}},
        {"Engine.AudioListener", {}},
        {"Engine.Animator", {"controller", "updateMode"}},
        {"Engine.Animation", {"playAutomatically"}},
        {"Vellum.Gui.GuiController", {}},
        {"Vellum.Gui.Canvases.StaticCanvas", {}},
        // The special button takes the standard button's settings.
        {"Vellum.UI.Tutorial.SpecialButton",
         {"interactable", "transition", "targetGraphic", "normalColor", "pressedColor", "disabledColor"}},
        {"Quillon.Common.UI.SafeArea", {}},
        {"Vellum.GameGraphics.QualityManager", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        const auto* entry = registry.Find(c.Type);
        // Stops the whole test, since entry is dereferenced below; rows after a missing type are
        // then not looked at. A missing field only records a failure and the loop goes on.
        ASSERT_NE(entry, nullptr);
        // A registry can hold types that are not components, such as configs, so finding the name
        // is not enough.
        EXPECT_TRUE(entry->IsComponent());
        for (const char* field : c.Fields)
            EXPECT_NE(entry->FindField(field), nullptr) << field;
    }
}

} // namespace
