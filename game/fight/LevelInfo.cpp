/*
 * Prepares a level's shared info when it is enabled: it resolves the game, hides both chairs,
 * clears the final-blow flag and limits the win and lose objects to developers. The scene
 * references are optional here, and a missing one is skipped.
 */
#include "game/fight/LevelInfo.h"

#include "common/App.h"
#include "engine/data/TypeRegistry.h"
#include "game/managers/CGame.h"

namespace Vellum::HyperCasualTemplate::Infos {

Engine::Awaitable<> LevelInfo::OnInfoEnable() {
    _game = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CGame>();
    if (auto* chair = chair1.Get()) chair->SetActive(false);
    if (auto* chair = chair2.Get()) chair->SetActive(false);
    // Cleared on each enable, so a final blow staged earlier does not carry over.
    afterFatallity = false;
    // The win and lose objects end a level at a click; players never get to use them.
    if (auto* win = winObj.Get()) win->devOnly = true;
    if (auto* lose = loseObj.Get()) lose->devOnly = true;
}

void LevelInfo::Describe(Engine::TypeBuilder<LevelInfo>& t) {
    // Only scene references and the tutorial flag are listed; names, health and round results are
    // fight state and stay out.
    t.Field("winObj", &LevelInfo::winObj)
        .Field("loseObj", &LevelInfo::loseObj)
        .Field("showTutorial", &LevelInfo::showTutorial)
        .Field("tutorFingerPos", &LevelInfo::tutorFingerPos)
        .Field("spawnPoint1", &LevelInfo::spawnPoint1)
        .Field("spawnPoint2", &LevelInfo::spawnPoint2)
        .Field("pointPosition1", &LevelInfo::pointPosition1)
        .Field("pointPosition2", &LevelInfo::pointPosition2)
        .Field("chair1", &LevelInfo::chair1)
        .Field("chair2", &LevelInfo::chair2)
        .Field("topPanel", &LevelInfo::topPanel)
        .Field("CanvasConfetti", &LevelInfo::CanvasConfetti);
}

} // namespace Vellum::HyperCasualTemplate::Infos
