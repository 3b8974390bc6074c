#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "gui/GuiController.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Gui {

// The address of the game's page in the store, set for each build (QB_STORE_PAGE_URL).
const std::string& StorePageUrl();

// Asks the player to rate the game: opens the store page, or goes back.
class RateUsScreen : public Vellum::Gui::GuiController {
public:
    void Init() override;
    Engine::Selectable* MainButton() const override { return rateUsButton.Get(); }

    // Opens `url` through the device's URL opener when it is an https address; anything else
    // is refused and logged. True when the opener took it.
    static bool OpenStorePage(const std::string& url);

    // The page the rate button opens; the build's by default.
    void SetStorePageUrl(std::string url) { _storePageUrl = std::move(url); }

    static void Describe(Engine::TypeBuilder<RateUsScreen>& t);

    // Editor-set.
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::Button> rateUsButton;

private:
    static Engine::Awaitable<> Setup(RateUsScreen* self);
    std::string _storePageUrl = StorePageUrl();
};

} // namespace Vellum::HyperCasualTemplate::Gui
