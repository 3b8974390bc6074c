/*
 * Shows the rating screen, either on request or after a level-number check. StartUp waits for the
 * player data, the config and the GUI, subscribes to both commands of CRateUs, and registers the
 * contract last, so a command sent by a resolver finds its handler. MGame sends the check when the
 * lobby appears after a won level.
 */
#include "game/managers/MRateUs.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "game/managers/GameScreens.h"

namespace Vellum::HyperCasualTemplate::Managers {

void MRateUs::OnEnable() {
    StartUp().AddTo(_lifetimeDisposables);
}

Engine::Awaitable<> MRateUs::StartUp() {
    _rateUs = Quillon::Common::ContractExtension::Get<CRateUs>(this, "");
    _data = co_await Quillon::Common::App::Common().ResolveAsync<CData>();
    _config = co_await Quillon::Common::App::Common().ResolveAsync<CConfig>();
    _gui = co_await Quillon::Common::Modules::All().ResolveAsync<::Vellum::Gui::CGUI>();
    _lifetimeDisposables.Add(_rateUs->RateUs.Subscribe([this] { RateUs(); }));
    _lifetimeDisposables.Add(_rateUs->RateUsCheck.Subscribe([this] { CheckForRateUs(); }));
    _lifetimeDisposables.Add(Quillon::Common::App::Common().Register(_rateUs));
}

void MRateUs::RateUs() {
    if (::Vellum::Gui::IGuiManager* gui = _gui->GuiManager.Value())
        GameScreens::Show(*gui, Screen::RateUsScreen, ::Vellum::Gui::DisplayMode::DialogHideScreen);
}

void MRateUs::CheckForRateUs() {
    const int level = _data->CurrentLevelNumber.Value();
    const int frequency = _config->Core().rateUsFrequency;
    // With a frequency of 3, levels 3 and 6 ask. Level 0 would also divide evenly, so it is
    // excluded, and a frequency of 0 turns the question off instead of dividing by zero.
    if (level > 0 && frequency != 0 && level % frequency == 0) RateUs();
}

} // namespace Vellum::HyperCasualTemplate::Managers
