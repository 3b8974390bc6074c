/*
 * Publishes the tuning assets as observable shared pointers to const objects, so readers share one
 * copy and cannot change it through the contract. The short accessors dereference the pointer held
 * at the moment of the call. They make no null check, so an asset must be set before its accessor
 * is used.
 */
#pragma once

#include "common/Contract.h"
#include "engine/reactive/ObservableValue.h"
#include "game/configs/CollectionConfig.h"
#include "game/configs/ColorConfig.h"
#include "game/configs/CoreConfig.h"
#include "game/configs/UpgradesConfig.h"
#include "graphics/QualityConfig.h"

#include <memory>
#include <vector>

namespace Vellum::HyperCasualTemplate::Managers {

// The config contract: the game's tuning assets, set once before it is registered.
class CConfig : public Quillon::Common::Contract<CConfig> {
public:
    using PageList = std::vector<std::shared_ptr<const Configs::CollectionConfig>>;

    CONTRACT_OUTPUT("The core tuning values")
    Engine::ObservableValue<std::shared_ptr<const Configs::CoreConfig>> CoreConfig;
    CONTRACT_OUTPUT("The colour schemes of the levels")
    Engine::ObservableValue<std::shared_ptr<const Configs::ColorConfig>> ColorConfig;
    CONTRACT_OUTPUT("One asset per collection page, in page order")
    Engine::ObservableValue<std::shared_ptr<const PageList>> CollectionPagesConfig;
    CONTRACT_OUTPUT("The upgrades and their prices")
    Engine::ObservableValue<std::shared_ptr<const Configs::UpgradesConfig>> UpgradeConfig;
    CONTRACT_OUTPUT("The quality table")
    Engine::ObservableValue<std::shared_ptr<const GameGraphics::QualityConfig>> QualityConfig;

    // The reference does not keep the asset alive: if another asset is set, the old one may be
    // destroyed. Fetch it again after a co_await instead of holding on to it.
    const Configs::CoreConfig& Core() const { return *CoreConfig.Value(); }
    const Configs::ColorConfig& Color() const { return *ColorConfig.Value(); }
    const PageList& CollectionPages() const { return *CollectionPagesConfig.Value(); }
    const Configs::UpgradesConfig& Upgrades() const { return *UpgradeConfig.Value(); }
    const GameGraphics::QualityConfig& Quality() const { return *QualityConfig.Value(); }
};

} // namespace Vellum::HyperCasualTemplate::Managers
