#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "game/configs/ConfigPaths.h"
#include "game/managers/CConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {

// Publishes the game's config assets through CConfig in App::Common().
class MConfig : public Engine::Component {
public:
    void OnEnable() override;
    // The contract goes with its manager: a later object never finds it.
    void OnDestroy() override {
        if (_contract) _contract->Dispose();
    }
    void OnDisable() override { _lifetimeDisposables.Clear(); }

    static void Describe(Engine::TypeBuilder<MConfig>& t);

    // Editor-set: resource paths of the config assets.
    std::string coreConfig = Configs::DefaultCoreConfigPath;
    std::string colorConfig = Configs::DefaultColorConfigPath;
    std::vector<std::string> collectionConfig = {Configs::DefaultCollectionPagePath};
    std::string upgradeConfig = Configs::DefaultUpgradesConfigPath;
    std::string qualityConfig = Configs::DefaultQualityConfigPath;

private:
    std::shared_ptr<CConfig> _contract;
    Engine::SubscriptionBag _lifetimeDisposables;
};

} // namespace Vellum::HyperCasualTemplate::Managers
