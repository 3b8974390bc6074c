#pragma once

#include "engine/core/Awaitable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"
#include "ui_effects/PressAnimatedButton.h"

namespace Vellum::HyperCasualTemplate::Gui {

// What the win and fail screens share: the result sound, and a continue button that appears
// after the configured delay and takes one click per opening.
class ResultScreen : public Vellum::Gui::GuiController {
public:
    void Init() override;
    Engine::Selectable* MainButton() const override { return continueBtn.Get(); }

    bool ContinueArmed() const { return _armed; }

    // Editor-set.
    Engine::Ref<Vellum::UI::Tutorial::SpecialButton> continueBtn;
    Engine::Ref<Engine::CanvasGroup> continueBtnCanvasGroup;

protected:
    virtual bool IsWin() const = 0;
    // Runs once the contracts are resolved, before the button appears.
    virtual void Show() {}

private:
    static Engine::Awaitable<> Setup(ResultScreen* self);
    bool _armed = false;
};

// Opens when a level is won: the reward, then continue to the next level.
class WinScreen : public ResultScreen {
public:
    static void Describe(Engine::TypeBuilder<WinScreen>& t);
    Engine::Ref<Engine::Text> rewardText;

protected:
    bool IsWin() const override { return true; }
    void Show() override;
};

// Opens when a level is lost: continue to the same level again.
class FailScreen : public ResultScreen {
public:
    static void Describe(Engine::TypeBuilder<FailScreen>& t);

protected:
    bool IsWin() const override { return false; }
};

} // namespace Vellum::HyperCasualTemplate::Gui
