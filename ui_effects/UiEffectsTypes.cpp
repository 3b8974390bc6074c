#include "ui_effects/UiEffectsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/managers/CSound.h"
#include "gui/CustomHorizontalScroller.h"
#include "gui/DialogTab.h"
#include "gui/DialogTabsManager.h"
#include "ui_effects/DespawnAfterPlay.h"
#include "ui_effects/DestroyAfterPlay.h"
#include "ui_effects/Disabler.h"
#include "ui_effects/GuiEffect.h"
#include "ui_effects/LabelPopupFx.h"
#include "ui_effects/MapFieldTraits.h"
#include "ui_effects/PressAnimatedButton.h"
#include "ui_effects/SafeArea.h"
#include "ui_effects/SafeAreaFitter.h"
#include "ui_effects/SaturatedSprite.h"
#include "ui_effects/SkipDesaturate.h"
#include "ui_effects/UIWindowPopupFx.h"

namespace Vellum::UI {

void RegisterUiEffectsTypes(Engine::TypeRegistry& registry) {
    if (registry.Find<Tutorial::SpecialButton>()) return;
    // The special button is authored like the standard button it extends.
    Engine::RegisterUiTypes(registry);
    using Vellum::HyperCasualTemplate::Managers::SoundType;
    if (!registry.FindEnum(typeid(SoundType)))
        registry.RegisterEnum<SoundType>("Vellum.HyperCasualTemplate.Managers.SoundType",
                                         {{"LevelComplete", SoundType::LevelComplete},
                                          {"LevelFailed", SoundType::LevelFailed},
                                          {"ButtonClick", SoundType::ButtonClick},
                                          {"FlipperClick", SoundType::FlipperClick},
                                          {"CollisionSound", SoundType::CollisionSound}});
    registry.Register<Tutorial::SpecialButton>("Vellum.UI.Tutorial.SpecialButton").Inherit<Engine::Button>();
    // The maps are config assets: {"config": "Vellum.UI.ColorsMap", "fields": {"colorsMap": [...]}}.
    registry.Register<ColorsMap>("Vellum.UI.ColorsMap").Field("colorsMap", &ColorsMap::_colorsMap);
    registry.Register<SpritesMap>("Vellum.UI.SpritesMap").Field("spritesMap", &SpritesMap::_spritesMap);
    registry.Register<Vellum::Utils::GuiEffect::GuiEffect>("Vellum.Utils.GuiEffect.GuiEffect");
    registry.Register<Vellum::Utils::Desaturate::SkipDesaturate>("Vellum.Utils.Desaturate.SkipDesaturate");
    registry.Register<Vellum::Gui::Controllers::Elements::DialogTab>(
        "Vellum.Gui.Controllers.Elements.DialogTab");
    registry.Register<Vellum::Gui::DialogTabsManager>("Vellum.Gui.DialogTabsManager");
    registry.Register<Vellum::Gui::CustomHorizontalScroller>("Vellum.Gui.CustomHorizontalScroller");

    using namespace Quillon::Common::UI;
    registry.Register<LabelPopupFx>("Quillon.Common.UI.LabelPopupFx");
    registry.Register<UIWindowPopupFx>("Quillon.Common.UI.UIWindowPopupFx");
    registry.Register<SafeArea>("Quillon.Common.UI.SafeArea");
    registry.Register<DestroyAfterPlay>("Quillon.Common.UI.DestroyAfterPlay");
    if (!registry.FindEnum(typeid(SafeAreaFitter::TargetPlatforms)))
        registry.RegisterEnum<SafeAreaFitter::TargetPlatforms>(
            "SafeAreaFitter.TargetPlatforms", {{"All", SafeAreaFitter::TargetPlatforms::All},
                                               {"Android", SafeAreaFitter::TargetPlatforms::Android},
                                               {"IOS", SafeAreaFitter::TargetPlatforms::IOS}});
    registry.Register<SafeAreaFitter>("SafeAreaFitter");
    registry.Register<SaturatedSprite>("SaturatedSprite");
    registry.Register<Disabler>("Disabler");
    registry.Register<DespawnAfterPlay>("DespawnAfterPlay");
}

} // namespace Vellum::UI
