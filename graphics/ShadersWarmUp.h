#pragma once

#include "common/Contract.h"
#include "common/ModulePublication.h"
#include "engine/core/Component.h"
#include "engine/display/ShaderVariantCollection.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::GameGraphics {

// Command to prepare the shader variants again.
class CShadersWarmUpHelper : public Quillon::Common::Contract<CShadersWarmUpHelper> {
public:
    CONTRACT_INPUT("Prepares the shader variants of the collection (nothing when already warm)")
    Engine::Signal<> WarmUp;
};

// Prepares a fixed set of shader variants while the game loads, so drawing never stalls on a
// first compile; registers CShadersWarmUpHelper in Modules::All().
class MShadersWarmUpHelper : public Engine::Component {
public:
    std::shared_ptr<Engine::ShaderVariantCollection> Shaders;

    void OnEnable() override;
    void OnDisable() override { _lifetimeDisposables.Clear(); }
    void OnDestroy() override;

    // Authored form of the collection: its name and "Shader|KEYWORD KEYWORD" entries.
    static void Describe(Engine::TypeBuilder<MShadersWarmUpHelper>& t);
    std::string _collectionName;
    std::vector<std::string> _variants;

private:
    void RunWarmUp();
    std::shared_ptr<CShadersWarmUpHelper> _contract;
    Engine::SubscriptionBag _lifetimeDisposables;
    Quillon::Common::ModulePublication _publication;
};

} // namespace Vellum::GameGraphics
