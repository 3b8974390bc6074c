#include "app/autoplay/ScreenRules.h"

#include "common/App.h"
#include "common/Container.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "game/fight/PlayerUpgradeInfo.h"
#include "game/managers/GameScreens.h"
#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/screens/CollectionScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/ResultScreens.h"
#include "gui/GuiController.h"
#include "gui/IGuiManager.h"

#include <algorithm>
#include <typeindex>

namespace QuizBrawl::Autoplay {

using Vellum::Gui::DisplayMode;
using Vellum::Gui::GuiControllerBase;
using Vellum::HyperCasualTemplate::Managers::GameScreens;
using Vellum::HyperCasualTemplate::Managers::Screen;

const char* RoleName(ScreenRole role) {
    switch (role) {
    case ScreenRole::Lobby:
        return "lobby";
    case ScreenRole::Fight:
        return "fight";
    case ScreenRole::Win:
        return "win screen";
    case ScreenRole::Fail:
        return "fail screen";
    case ScreenRole::Dialog:
        return "dialog";
    case ScreenRole::Backdrop:
        return "backdrop";
    }
    return "screen";
}

const ScreenRule* ScreenRules::Find(const GuiControllerBase& screen) const {
    for (const auto& rule : _rules)
        if (rule.matches && rule.matches(screen)) return &rule;
    return nullptr;
}

ScreenRole ScreenRules::RoleOf(const GuiControllerBase& screen) const {
    if (const ScreenRule* rule = Find(screen)) return rule->role;
    return screen.GetDisplayMode() == DisplayMode::Persistent ? ScreenRole::Backdrop : ScreenRole::Dialog;
}

namespace {
namespace Managers = Vellum::HyperCasualTemplate::Managers;

// Whether the money shown pays for a skin still locked on some page, at the price the
// collection asks for it (the next unlock's price on that page).
bool SkinAffordable() {
    auto& common = Quillon::Common::App::Common();
    const auto collection = common.Resolve<Managers::CCollection>();
    const auto config = common.Resolve<Managers::CConfig>();
    const auto data = common.Resolve<Managers::CData>();
    if (!collection || !config || !data || !config->CollectionPagesConfig.Value()) return false;
    const auto& pages = config->CollectionPages();
    for (std::size_t page = 0; page < collection->Items.size() && page < pages.size(); ++page) {
        int unlocked = 0, locked = 0;
        for (const auto& item : *collection->Items[page])
            (item && item->IsUnlocked ? unlocked : locked) += 1;
        if (locked > 0 && pages[page] && pages[page]->GetSkinItemPrice(unlocked) <= data->Money.Value()) return true;
    }
    return false;
}

// Matches the class bound to a screen slot, whatever class the build binds there.
ScreenRule ForSlot(Screen slot, ScreenRole role) {
    ScreenRule rule;
    rule.role = role;
    rule.matches = [slot](const GuiControllerBase& c) {
        const std::type_info* type = GameScreens::TypeOf(slot);
        return type && typeid(c) == *type;
    };
    return rule;
}
} // namespace

ScreenRules ScreenRules::ForGame() {
    namespace Gui = Vellum::HyperCasualTemplate::Gui;
    ScreenRules rules;
    ScreenRule lobby = ForSlot(Screen::LobbyScreen, ScreenRole::Lobby);
    lobby.mainButton = [](GuiControllerBase& c) -> Engine::Selectable* {
        auto* screen = dynamic_cast<Gui::LobbyScreen*>(&c);
        return screen ? screen->playBtn.Get() : nullptr;
    };
    // The lobby's upgrade buttons, clickable while the player can pay, and the way to the
    // collection while a skin there is within the player's money.
    lobby.offers = [](GuiControllerBase& c) {
        auto buttons = OfferButtons("Vellum.HyperCasualTemplate.Gui.UpgradeButton");
        auto* screen = dynamic_cast<Gui::LobbyScreen*>(&c);
        if (screen && screen->collectionButton.Get() && SkinAffordable())
            buttons.push_back(screen->collectionButton.Get());
        return buttons;
    };
    rules.Add(lobby);
    ScreenRule fight = ForSlot(Screen::GameScreen, ScreenRole::Fight);
    // The fight's attack and health offers: their buy buttons sit on the views shown while the
    // player can pay.
    fight.offers = [](GuiControllerBase&) {
        std::vector<Engine::Selectable*> buttons;
        using Vellum::HyperCasualTemplate::Infos::PlayerUpgradeInfo;
        for (PlayerUpgradeInfo* offers : Engine::GameObject::FindObjectsOfType<PlayerUpgradeInfo>())
            for (Engine::Button* button :
                 {offers->ButtonUpgradeAttack().Get(), offers->ButtonUpgradeHealth().Get()})
                if (button) buttons.push_back(button);
        return buttons;
    };
    rules.Add(fight);
    const auto continueButton = [](GuiControllerBase& c) -> Engine::Selectable* {
        auto* screen = dynamic_cast<Gui::ResultScreen*>(&c);
        return screen ? screen->continueBtn.Get() : nullptr;
    };
    ScreenRule win = ForSlot(Screen::WinScreen, ScreenRole::Win);
    win.mainButton = continueButton;
    rules.Add(win);
    ScreenRule fail = ForSlot(Screen::FailScreen, ScreenRole::Fail);
    fail.mainButton = continueButton;
    rules.Add(fail);
    rules.Add(ForSlot(Screen::TopPanel, ScreenRole::Backdrop));
    // The rate-us question, the collection and the developer panel: the bot closes them with
    // the back key, as a player on a phone does.
    rules.Add(ForSlot(Screen::RateUsScreen, ScreenRole::Dialog));
    // The collection offers its buy button, shown while the page has a locked skin and
    // pressable while the player can pay for it; the bot closes it afterwards.
    ScreenRule collection = ForSlot(Screen::CollectionScreen, ScreenRole::Dialog);
    collection.offers = [](GuiControllerBase& c) {
        std::vector<Engine::Selectable*> buttons;
        auto* screen = dynamic_cast<Gui::CollectionScreen*>(&c);
        if (screen && screen->buyButton.Get() && screen->buyButton->GetGameObject().ActiveInHierarchy())
            buttons.push_back(screen->buyButton.Get());
        return buttons;
    };
    rules.Add(collection);
    rules.Add(ForSlot(Screen::CheatsScreen, ScreenRole::Dialog));
    return rules;
}

bool IsShowing(const GuiControllerBase& screen) {
    if (screen.IsHidden() || !screen.IsActiveAndEnabled()) return false;
    auto* controller = dynamic_cast<const Vellum::Gui::GuiController*>(&screen);
    return !controller || !controller->IsClosing();
}

GuiControllerBase* TopScreen(const Vellum::Gui::IGuiManager& gui) {
    const auto stack = gui.StackControllers();
    GuiControllerBase* persistent = nullptr;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        GuiControllerBase* c = *it;
        if (!c || !IsShowing(*c)) continue;
        if (c->GetDisplayMode() != DisplayMode::Persistent) return c;
        if (!persistent) persistent = c;
    }
    return persistent;
}

std::vector<Engine::Selectable*> OfferButtons(std::string_view typeName) {
    std::vector<Engine::Selectable*> buttons;
    const Engine::TypeEntry* entry = Engine::TypeRegistry::Global().Find(typeName);
    if (!entry || !entry->IsComponent()) return buttons;
    for (Engine::GameObject* root : Engine::GameObject::AllRoots())
        for (Engine::Component* widget : root->GetComponentsInChildren<Engine::Component>()) {
            if (std::type_index(typeid(*widget)) != entry->CppType()) continue;
            for (Engine::Button* button : widget->GetGameObject().GetComponentsInChildren<Engine::Button>())
                if (std::find(buttons.begin(), buttons.end(), button) == buttons.end())
                    buttons.push_back(button);
        }
    return buttons;
}

std::string ScreenName(const GuiControllerBase& screen) {
    return Quillon::Common::ShortTypeName(typeid(screen));
}

} // namespace QuizBrawl::Autoplay
