/*
 * Offers the store page and closes itself on either button. The address comes from the build's
 * define unless another is set, and it must pass two checks before it reaches the device's URL
 * opener.
 */
#include "game/screens/RateUsScreen.h"

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/platform/Devices.h"
#include "game/managers/CSound.h"
#include "game/screens/ClickFeedback.h"
#include "messaging/VellumLog.h"

#ifndef QB_STORE_PAGE_URL
#error "QB_STORE_PAGE_URL (the store page of this build) must be defined"
#endif

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;

const std::string& StorePageUrl() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::string url = QB_STORE_PAGE_URL;
    return url;
}

bool RateUsScreen::OpenStorePage(const std::string& url) {
    std::string why;
    // Only a secure web address leaves the game; a build with any other is misconfigured.
    if (url.rfind("https://", 0) != 0 || !Engine::IUrlOpener::IsAcceptable(url, &why)) {
        Vellum::Utils::VellumLog::LogErrorFormat("[RateUsScreen] Refused to open the store page \"{0}\": {1}",
                                                 url,
                                                 why.empty() ? std::string("not an https address") : why);
        return false;
    }
    return Engine::Devices::UrlOpener().Open(url);
}

void RateUsScreen::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> RateUsScreen::Setup(RateUsScreen* self) {
    co_await App::Common().ResolveAsync<Managers::CSound>();
    co_await Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();
    if (auto* button = self->backButton.Get())
        self->ButtonBindings().Add(button->OnClick().Subscribe([self] {
            RaiseClickFeedback();
            self->Close();
        }));
    if (auto* button = self->rateUsButton.Get())
        self->ButtonBindings().Add(button->OnClick().Subscribe([self] {
            RaiseClickFeedback();
            // The result is not used: the screen closes whether or not the page opened.
            OpenStorePage(self->_storePageUrl);
            self->Close();
        }));
}

} // namespace Vellum::HyperCasualTemplate::Gui
