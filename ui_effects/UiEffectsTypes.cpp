/*
 * Puts UI components, two map assets and an enum into a type registry under fixed string names,
 * the names by which content refers to them. A single function does it all and keeps no state of
 * its own; everything goes into the registry it is given. Shared engine and sound types go in
 * first, then the widgets and effects. A string here is separate from the C++ name, so renaming a
 * class leaves content working, while changing its string does not.
 */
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
    // The special button is authored like the standard button it extends.
    Engine::RegisterUiTypes(registry);
    // SpecialButton has a field of this type, ClickSound.
    Vellum::HyperCasualTemplate::Managers::RegisterSoundType(registry);
    // The result is tested because a repeated call must not extend an existing entry again.
    if (auto t = registry.RegisterOnce<Tutorial::SpecialButton>("Vellum.UI.Tutorial.SpecialButton"))
        t->Inherit<Engine::Button>();
    // The maps are config assets: {"config": "Vellum.UI.ColorsMap", "fields": {"colorsMap": [...]}}.
    if (auto t = registry.RegisterOnce<ColorsMap>("Vellum.UI.ColorsMap"))
        t->Field("colorsMap", &ColorsMap::_colorsMap);
    // Entries are read by the SpriteData parser declared in MapFieldTraits.h. If two share an id,
    // GetSprite returns the earlier one, so their order matters.
    if (auto t = registry.RegisterOnce<SpritesMap>("Vellum.UI.SpritesMap"))
        t->Field("spritesMap", &SpritesMap::_spritesMap);
    registry.RegisterOnce<Vellum::Utils::GuiEffect::GuiEffect>("Vellum.Utils.GuiEffect.GuiEffect");
    registry.RegisterOnce<Vellum::Utils::Desaturate::SkipDesaturate>(
        "Vellum.Utils.Desaturate.SkipDesaturate");
    registry.RegisterOnce<Vellum::Gui::Controllers::Elements::DialogTab>(
        "Vellum.Gui.Controllers.Elements.DialogTab");
    registry.RegisterOnce<Vellum::Gui::DialogTabsManager>("Vellum.Gui.DialogTabsManager");
    registry.RegisterOnce<Vellum::Gui::CustomHorizontalScroller>("Vellum.Gui.CustomHorizontalScroller");

    using namespace Quillon::Common::UI;
    registry.RegisterOnce<LabelPopupFx>("Quillon.Common.UI.LabelPopupFx");
    registry.RegisterOnce<UIWindowPopupFx>("Quillon.Common.UI.UIWindowPopupFx");
    registry.RegisterOnce<SafeArea>("Quillon.Common.UI.SafeArea");
    registry.RegisterOnce<DestroyAfterPlay>("Quillon.Common.UI.DestroyAfterPlay");
    // SafeAreaFitter's platforms field uses this enum; a new enumerator needs its own pair here.
    registry.RegisterOnce<SafeAreaFitter::TargetPlatforms>(
        "SafeAreaFitter.TargetPlatforms", {{"All", SafeAreaFitter::TargetPlatforms::All},
                                           {"Android", SafeAreaFitter::TargetPlatforms::Android},
                                           {"IOS", SafeAreaFitter::TargetPlatforms::IOS}});
    registry.RegisterOnce<SafeAreaFitter>("SafeAreaFitter");
    registry.RegisterOnce<SaturatedSprite>("SaturatedSprite");
    registry.RegisterOnce<Disabler>("Disabler");
    registry.RegisterOnce<DespawnAfterPlay>("DespawnAfterPlay");
}

} // namespace Vellum::UI
