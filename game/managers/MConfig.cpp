/*
 * Loads the config assets named by the component's path fields, logs what is wrong with them, and
 * hands them out as shared const objects. It all happens in one synchronous pass in OnEnable:
 * load, collect issues, log them, fill the CConfig contract, register it in App::Common().
 * Managers that await CConfig get it through that registration. OnDisable clears the bag that
 * holds the registration, and OnDestroy disposes the contract.
 */
#include "game/managers/MConfig.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "game/configs/ConfigChecks.h"
#include "messaging/VellumLog.h"

namespace Vellum::HyperCasualTemplate::Managers {

using Vellum::Utils::VellumLog;

void MConfig::OnEnable() {
    _contract = Quillon::Common::ContractExtension::Get<CConfig>(this, "");
    auto& contract = _contract;
    Engine::ResourceStore& store = Engine::Resources::Store();
    Engine::ContentIssues issues;
    auto core = std::make_shared<const Configs::CoreConfig>(
        Configs::LoadCheckedConfig<Configs::CoreConfig>(store, coreConfig, issues));
    auto color = std::make_shared<const Configs::ColorConfig>(
        Configs::LoadCheckedConfig<Configs::ColorConfig>(store, colorConfig, issues));
    // One page per path, in the order of collectionConfig. MData adds up the skins of these pages
    // to size the player's skin list, so adding or removing a page changes that count.
    auto pages = std::make_shared<CConfig::PageList>();
    for (const auto& path : collectionConfig)
        pages->push_back(std::make_shared<const Configs::CollectionConfig>(
            Configs::LoadCheckedConfig<Configs::CollectionConfig>(store, path, issues)));
    if (collectionConfig.empty())
        issues.push_back(
            {"MConfig", "collectionConfig", "no collection page: the game needs at least one skin"});
    auto upgrades = std::make_shared<const Configs::UpgradesConfig>(
        Configs::LoadCheckedConfig<Configs::UpgradesConfig>(store, upgradeConfig, issues));
    // When the quality asset does not load, Defaults() takes its place, so the contract gets a
    // non-null object either way.
    std::shared_ptr<const GameGraphics::QualityConfig> quality;
    if (auto loaded = GameGraphics::QualityConfig::Load(qualityConfig, issues))
        quality = std::make_shared<const GameGraphics::QualityConfig>(std::move(*loaded));
    else
        quality =
            std::make_shared<const GameGraphics::QualityConfig>(GameGraphics::QualityConfig::Defaults());
    // The executable refuses to start on these; here they are only reported, and every reader
    // of an indexed list checks its bounds.
    for (const auto& issue : issues)
        VellumLog::LogError("[MConfig] " + issue.ToString());

    // The values go in before Register, so whoever resolves CConfig finds all five already set.
    contract->CoreConfig.SetValue(core);
    contract->ColorConfig.SetValue(color);
    contract->CollectionPagesConfig.SetValue(pages);
    contract->UpgradeConfig.SetValue(upgrades);
    contract->QualityConfig.SetValue(quality);
    _lifetimeDisposables.Add(Quillon::Common::App::Common().Register(contract));
}

void MConfig::Describe(Engine::TypeBuilder<MConfig>& t) {
    t.Field("coreConfig", &MConfig::coreConfig)
        .Field("colorConfig", &MConfig::colorConfig)
        .Field("collectionConfig", &MConfig::collectionConfig)
        .Field("upgradeConfig", &MConfig::upgradeConfig)
        .Field("qualityConfig", &MConfig::qualityConfig);
}

} // namespace Vellum::HyperCasualTemplate::Managers
