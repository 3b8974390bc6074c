/*
 * Holds the player's lasting state as observable values and two shared lists, with two signals
 * that ask for work on the store. The lists are created together with the contract, so their
 * pointers are valid before anything has been loaded.
 */
#pragma once

#include "common/Contract.h"
#include "engine/reactive/ObservableList.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Managers {

// The stored state of one skin.
struct SkinItemData {
    // Locked by default, so an entry created without a stored value does not give a skin away.
    bool IsUnlocked = false;
    friend bool operator==(const SkinItemData&, const SkinItemData&) = default;
};

// The player's lasting state; the data manager loads it before registering and stores every
// change.
class CData : public Quillon::Common::Contract<CData> {
public:
    CONTRACT_OUTPUT("The player's money")
    Engine::ObservableValue<int> Money{0};
    CONTRACT_OUTPUT("Attack stat of the player's fighter")
    Engine::ObservableValue<int> Attack{0};
    CONTRACT_OUTPUT("Health stat of the player's fighter")
    Engine::ObservableValue<int> Health{0};
    CONTRACT_OUTPUT("Levels won so far")
    Engine::ObservableValue<int> CurrentLevelNumber{0};
    // Ids run on across the pages: after a first page of 9 skins, id 9 is the first skin of the
    // second page.
    CONTRACT_OUTPUT("Global id of the selected skin")
    Engine::ObservableValue<int> SelectedSkinId{0};
    // MCollection::InitSkins checks the index against the count and takes a skin without an entry
    // as locked.
    CONTRACT_OUTPUT("One entry per skin by global id; may hold more entries than are configured")
    std::shared_ptr<Engine::ObservableList<SkinItemData>> SkinItemsData =
        std::make_shared<Engine::ObservableList<SkinItemData>>();
    CONTRACT_OUTPUT("The vibration setting as loaded at start")
    Engine::ObservableValue<bool> VibrationEnabled{false};
    CONTRACT_OUTPUT("Sound and music on or off")
    Engine::ObservableValue<bool> SoundEnabled{false};
    CONTRACT_OUTPUT("Bought level of each upgrade, in the upgrades' order")
    std::shared_ptr<Engine::ObservableList<int>> UpgradeLevels =
        std::make_shared<Engine::ObservableList<int>>();
    CONTRACT_INPUT("An entry of UpgradeLevels changed: store the list")
    Engine::Signal<> OnUpgrade;
    CONTRACT_INPUT("Erase the whole preference store")
    Engine::Signal<> ResetData;
};

} // namespace Vellum::HyperCasualTemplate::Managers
