/*
 * Looks both contracts up anew on each call and sends each its click command, so a missing one
 * skips its own effect and leaves the other working.
 */
#include "game/screens/ClickFeedback.h"

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "game/managers/CSound.h"

namespace Vellum::HyperCasualTemplate::Gui {

void RaiseClickFeedback() {
    if (auto vibrations = Quillon::Common::Modules::All().Resolve<Quillon::Common::CVibrationsManager>())
        vibrations->PlayVibration.Execute(0);
    if (auto sound = Quillon::Common::App::Common().Resolve<Managers::CSound>())
        sound->PlaySound.Execute(Managers::SoundType::ButtonClick);
}

} // namespace Vellum::HyperCasualTemplate::Gui
