#pragma once

#include "engine/core/Awaitable.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"

namespace Vellum::HyperCasualTemplate::Gui {

// Stays on screen for the whole game: the player's money, and the level the player is on.
class TopPanel : public Vellum::Gui::GuiController {
public:
    // "LEVEL " in English; the panel shows it followed by the level number counted from 1.
    static constexpr const char* LevelTerm = "STR_TOP_LEVEL";

    void Init() override;

    // Hidden while a fight runs (alpha 0, not interactable), shown again by the result screens.
    static void SetShown(bool shown);

    static void Describe(Engine::TypeBuilder<TopPanel>& t);

    // Editor-set.
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> moneyText;

private:
    static Engine::Awaitable<> Setup(TopPanel* self);
};

} // namespace Vellum::HyperCasualTemplate::Gui
