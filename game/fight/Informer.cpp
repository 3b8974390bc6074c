/*
 * Counts the rounds of a level and announces each one with a timed banner. Callers raise or reset
 * the counter and then call ShowInfoRound, which hides the top label, shows the text and starts
 * the Banner routine; that routine plays the closing animation, hides the banner and brings the
 * top label back with the same round. Both contracts are resolved on enable and must have arrived
 * before a banner can be shown.
 */
#include "game/fight/Informer.h"

#include "common/App.h"
#include "engine/animation/Animator.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFieldTraits.h"
#include "game/managers/CConfig.h"
#include "game/managers/CGame.h"
#include "messaging/VellumLog.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Systems {

using Vellum::Utils::VellumLog;

namespace {
constexpr double c_BannerSeconds = 2.0;
constexpr double c_BannerFinishSeconds = 0.4;
} // namespace

Engine::Awaitable<> Informer::OnSystemEnable() {
    _game = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CGame>();
    _config = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CConfig>();
}

void Informer::OnInfoRegistered(Infos::LevelInfo*) {}

void Informer::UpRoundNumber() {
    ++roundNumber;
    VellumLog::Log("roundNumber " + std::to_string(roundNumber));
}

void Informer::ResetRoundNumber() {
    roundNumber = 0;
    VellumLog::Log("RESETLEVNUM");
}

// Without a loaded core config no round counts as final. The match is exact: with a roundCount of
// 3, round 2 reads "ROUND 2" and round 3 "FINAL ROUND".
bool Informer::IsFinalRound() const {
    return _config && _config->CoreConfig.Value() && roundNumber == _config->Core().roundCount;
}

void Informer::SwitchBanner(const char* state) {
    Engine::Text* label = textNum.Get();
    if (!label) return;
    if (auto* animator = label->GetGameObject().GetComponent<Engine::Animator>())
        animator->CrossFade(state, 0);
}

void Informer::ShowInfoRound() {
    if (!_game || !_config) {
        VellumLog::LogError("[Informer] The round banner was asked for before its contracts arrived");
        return;
    }
    if (Engine::Text* top = _game->RoundNumber.Value().Get()) top->GetGameObject().SetActive(false);
    if (auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>()) group->SetAlpha(1);
    if (Engine::Text* label = textNum.Get())
        label->SetText(IsFinalRound() ? std::string("FINAL ROUND") : "ROUND " + std::to_string(roundNumber));
    SwitchBanner("RoundNumber");
    // A banner still on screen gives way to the new one.
    _banner.Stop();
    // The handle is kept so that the next call can stop this routine before it hides the newer
    // banner.
    _banner = StartRoutine(Banner());
}

Engine::Routine Informer::Banner() {
    // The banner stays for 2.0 seconds and its closing animation gets 0.4 more, so the top label
    // returns after about 2.4 seconds.
    co_await Engine::Wait::Seconds(c_BannerSeconds);
    SwitchBanner("RoundNumberFinish");
    co_await Engine::Wait::Seconds(c_BannerFinishSeconds);
    HideInfoRound();
    if (Engine::Text* top = _game->RoundNumber.Value().Get()) {
        top->SetText(IsFinalRound() ? std::string("Final Round") : "Round " + std::to_string(roundNumber));
        top->GetGameObject().SetActive(true);
    }
}

void Informer::HideInfoRound() {
    // Only the alpha changes; the object stays active, so its routine is not cut off by
    // deactivation.
    if (auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>()) group->SetAlpha(0);
}

void Informer::Describe(Engine::TypeBuilder<Informer>& t) {
    t.Field("textNum", &Informer::textNum);
}

} // namespace Vellum::HyperCasualTemplate::Systems
