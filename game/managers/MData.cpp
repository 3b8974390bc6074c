/*
 * Moves the player's progress and settings between the preference store and the CData contract.
 * StartUp waits for CConfig, because the upgrade and skin counts come from it, then loads the
 * stored values, and only then registers CData. Once CCollection has resolved, BindSaving ties
 * store writes to the values and events, and the first-run check hands out the starting stats. The
 * subscriptions share one bag, so clearing it in OnDisable ends the saving.
 */
#include "game/managers/MData.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/services/Preferences.h"
#include "game/managers/StoredData.h"

namespace Vellum::HyperCasualTemplate::Managers {

namespace Keys = StoredData;

namespace {
Engine::IPreferenceStore& Store() {
    return Engine::Preferences::Store();
}

// Counts over all pages together: pages of 6 and 4 skins give 10. A skin id indexes this joined
// list, not a single page.
std::size_t SkinCount(const CConfig& config) {
    std::size_t count = 0;
    for (const auto& page : config.CollectionPages())
        count += page->skinItemConfigs.size();
    return count;
}

// The lambda keeps the bare key pointer, so the key text must outlive the subscription; BindSaving
// passes the keys of StoredData.
Engine::Subscription SaveInt(const Engine::ObservableValue<int>& value, const char* key) {
    return value.Subscribe([key](int v) { Store().SetInt(key, v); });
}
Engine::Subscription SaveFlag(const Engine::ObservableValue<bool>& value, const char* key) {
    return value.Subscribe([key](bool v) { Store().SetInt(key, v ? 1 : 0); });
}
} // namespace

void MData::OnEnable() {
    StartUp().AddTo(_lifetimeDisposables);
}

void MData::Load() {
    auto& store = Store();
    // A number missing from the store becomes 0. On a first run StartUp later replaces attack and
    // health with the base values of CoreConfig.
    _data->CurrentLevelNumber.SetValue(Keys::ReadInt(store, Keys::CurrentLevelNumberKey).value_or(0));
    _data->Money.SetValue(Keys::ReadInt(store, Keys::MoneyKey).value_or(0));
    _data->Attack.SetValue(Keys::ReadInt(store, Keys::AttackKey).value_or(0));
    _data->Health.SetValue(Keys::ReadInt(store, Keys::HealthKey).value_or(0));
    _data->SelectedSkinId.SetValue(Keys::ReadInt(store, Keys::SelectedSkinIdKey).value_or(0));
    _data->VibrationEnabled.SetValue(Keys::ReadFlag(store, Keys::VibrationKey));
    _data->SoundEnabled.SetValue(Keys::ReadFlag(store, Keys::SoundKey));

    auto upgrades = std::make_shared<Engine::ObservableList<int>>();
    for (int level : Keys::ReadUpgradeLevels(store, _config->Upgrades().upgrades.size()))
        upgrades->Add(level);
    // The list object itself is replaced, so this must run before CData is registered: a reader
    // holding the earlier list would not see later changes.
    _data->UpgradeLevels = upgrades;
    auto skins = std::make_shared<Engine::ObservableList<SkinItemData>>();
    for (const auto& item : Keys::ReadSkinItems(store, SkinCount(*_config)))
        skins->Add(item);
    _data->SkinItemsData = skins;
}

Engine::Awaitable<> MData::StartUp() {
    _data = Quillon::Common::ContractExtension::Get<CData>(this, "");
    _config = co_await Quillon::Common::App::Common().ResolveAsync<CConfig>();
    Load();
    _lifetimeDisposables.Add(Quillon::Common::App::Common().Register(_data));
    _collection = co_await Quillon::Common::App::Common().ResolveAsync<CCollection>();
    BindSaving().AddTo(_lifetimeDisposables);
    // DeleteAll removes FirstRunKey as well, so a StartUp that finds it still absent treats the
    // player as new.
    _lifetimeDisposables.Add(_data->ResetData.Subscribe([] { Store().DeleteAll(); }));
    if (!Store().HasKey(Keys::FirstRunKey)) {
        _data->Money.SetValue(0);
        _data->Attack.SetValue(_config->Core().attackBase);
        _data->Health.SetValue(_config->Core().healthBase);
        Store().SetInt(Keys::FirstRunKey, 1);
    }
}

Engine::Awaitable<> MData::BindSaving() {
    _vibrations =
        co_await Quillon::Common::Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();
    auto& vibrations = _vibrations;
    // The loaded flag goes to the vibrations manager before its value is bound to the store. From
    // here on the manager's value, not _data->VibrationEnabled, is the one saved.
    vibrations->VibrationsEnabled.SetValue(_data->VibrationEnabled.Value());
    auto& bag = _lifetimeDisposables;
    bag.Add(SaveInt(_data->Money, Keys::MoneyKey));
    bag.Add(SaveInt(_data->Attack, Keys::AttackKey));
    bag.Add(SaveInt(_data->Health, Keys::HealthKey));
    bag.Add(SaveInt(_data->CurrentLevelNumber, Keys::CurrentLevelNumberKey));
    bag.Add(SaveFlag(vibrations->VibrationsEnabled, Keys::VibrationKey));
    bag.Add(SaveFlag(_data->SoundEnabled, Keys::SoundKey));
    bag.Add(SaveInt(_data->SelectedSkinId, Keys::SelectedSkinIdKey));
    // The whole list is written on each event, so UpgradeLevels must be changed before OnUpgrade
    // is raised.
    bag.Add(_data->OnUpgrade.Subscribe([this] {
        Store().SetString(Keys::UpgradeLevelsKey, Keys::UpgradeLevelsText(_data->UpgradeLevels->Items()));
    }));
    bag.Add(_collection->OnItemUnlocked.Subscribe([this](const CollectionItemPtr& item) {
        auto& list = *_data->SkinItemsData;
        // The id is used as an index, so null items and ids outside the list are ignored: with 10
        // skins only 0 to 9 pass.
        if (!item || item->Id < 0 || static_cast<std::size_t>(item->Id) >= list.Count()) return;
        list.Set(static_cast<std::size_t>(item->Id), SkinItemData{true});
        SaveSkinItems();
    }));
}

void MData::SaveSkinItems() {
    Store().SetString(Keys::SkinItemsDataKey, Keys::SkinItemsText(_data->SkinItemsData->Items()));
}

} // namespace Vellum::HyperCasualTemplate::Managers
