/*
 * Fills a registry with the UI, audio and game types that content can name, and checks the game's
 * config assets for faults. RegisterGameTypes calls the engine's and the game's own registration
 * functions and adds the remaining types by full name; it also installs the rules for checking
 * configs. RefuseBrokenContent runs the checks and turns their result into printed lines and a
 * status code.
 */
#include "game/GameTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/configs/ConfigChecks.h"
#include "game/fight/ArenaTypes.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/ButtonArrows.h"
#include "game/fight/FighterTypes.h"
#include "game/fight/Informer.h"
#include "game/fight/LevelInfo.h"
#include "game/fight/LevelTypes.h"
#include "game/fight/QuestionInfo.h"
#include "game/fight/QuizTypes.h"
#include "game/managers/MCollection.h"
#include "game/managers/MConfig.h"
#include "game/managers/MData.h"
#include "game/managers/MGame.h"
#include "game/managers/MRateUs.h"
#include "game/managers/MSound.h"
#include "game/screens/MenuScreenTypes.h"
#include "game/screens/ScreenTypes.h"

namespace Vellum::HyperCasualTemplate {

namespace {
// Drops the builder, so it suits types that need nothing added at the call site. CollectionConfig,
// for one, lists its fields in its own Describe.
template <class T>
void Once(Engine::TypeRegistry& registry, const char* name) {
    registry.RegisterOnce<T>(name);
}
} // namespace

void RegisterGameTypes(Engine::TypeRegistry& registry) {
    using namespace Managers;
    Engine::RegisterUiTypes(registry);
    RegisterSoundType(registry);
    registry.RegisterOnce<MusicType>("Vellum.HyperCasualTemplate.Managers.MusicType",
                                     {{"Default", MusicType::Default}});

    // Content refers to types by these strings, so they must stay the same even if a C++ class is
    // renamed or moved.
    Once<Configs::CoreConfig>(registry, "Vellum.HyperCasualTemplate.Configs.CoreConfig");
    Once<Configs::ColorConfig>(registry, "Vellum.HyperCasualTemplate.Configs.ColorConfig");
    Once<Configs::CollectionConfig>(registry, "Vellum.HyperCasualTemplate.Configs.CollectionConfig");
    Once<Configs::UpgradesConfig>(registry, "Vellum.HyperCasualTemplate.Configs.UpgradesConfig");
    Once<Configs::SoundConfig>(registry, "Vellum.HyperCasualTemplate.Configs.SoundConfig");

    Once<MConfig>(registry, "Vellum.HyperCasualTemplate.Managers.MConfig");
    Once<MData>(registry, "Vellum.HyperCasualTemplate.Managers.MData");
    Once<MCollection>(registry, "Vellum.HyperCasualTemplate.Managers.MCollection");
    Once<MSound>(registry, "Vellum.HyperCasualTemplate.Managers.MSound");
    Once<MRateUs>(registry, "Vellum.HyperCasualTemplate.Managers.MRateUs");
    Once<MGame>(registry, "Vellum.HyperCasualTemplate.Managers.MGame");

    Once<Infos::LevelInfo>(registry, "Vellum.HyperCasualTemplate.Infos.LevelInfo");
    Once<Infos::QuestionInfo>(registry, "Vellum.HyperCasualTemplate.Infos.QuestionInfo");
    Once<Infos::BarPanelInfo>(registry, "Vellum.HyperCasualTemplate.Infos.BarPanelInfo");
    Once<Infos::ButtonArrows>(registry, "Vellum.HyperCasualTemplate.Infos.ButtonArrows");
    Once<Systems::Informer>(registry, "Vellum.HyperCasualTemplate.Systems.Informer");
    RegisterArenaTypes(registry);
    RegisterQuizTypes(registry);
    RegisterFighterTypes(registry);
    RegisterLevelTypes(registry);

    // The sound manager's three sources are authored with it; clips load by path.
    Engine::RegisterAudioTypes(registry);
    // Takes no registry: these rules are not tied to the one passed in.
    Configs::RegisterConfigChecks();
    Gui::RegisterScreenTypes(registry);
    Gui::RegisterMenuScreenTypes(registry);
}

int RefuseBrokenContent(std::ostream& err) {
    // Reported here, once, instead of through the log as well.
    auto& store = Engine::Resources::Store();
    // The store is shared, so logging is off only while the checks run.
    store.SetLogIssues(false);
    const auto issues = Configs::CheckGameConfigs(store);
    store.SetLogIssues(true);
    for (const auto& issue : issues)
        err << "quizbrawl: " << issue.ToString() << '\n';
    // The status does not count faults: one issue or ten both give 1, after all have been printed.
    return issues.empty() ? 0 : 1;
}

} // namespace Vellum::HyperCasualTemplate
