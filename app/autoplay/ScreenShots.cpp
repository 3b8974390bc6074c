#include "app/autoplay/ScreenShots.h"

#include "app/autoplay/ScreenRules.h"
#include "common/App.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"

#include <algorithm>
#include <iostream>

namespace QuizBrawl::Autoplay {

ScreenShots::ScreenShots(std::filesystem::path folder, Saver save)
    : _folder(std::move(folder)), _save(std::move(save)) {}

void ScreenShots::Attach(Engine::Runtime& runtime) {
    _runtime = &runtime;
    _lookHook = runtime.AddFrameHook(Engine::FrameHook::Input, [this, &runtime] {
        // Joined here, once the renderer has hooked in, so saving runs after the drawing.
        if (!_drawHook) _drawHook = runtime.AddFrameHook(Engine::FrameHook::Render, [this] { AfterDraw(); });
        Look(runtime.GetClock().unscaledTime);
    });
}

namespace {
bool FullyOpen(const Vellum::Gui::GuiControllerBase& screen) {
    if (!IsShowing(screen)) return false;
    const Engine::CanvasGroup* group = screen.CanvasGroup();
    return !group || group->Alpha() >= 0.999f;
}
} // namespace

void ScreenShots::Look(double now) {
    Vellum::Gui::IGuiManager* gui = nullptr;
    if (auto contract = Quillon::Common::Modules::All().Resolve<Vellum::Gui::CGUI>())
        gui = contract->GuiManager.Value();
    if (!gui) return;
    const auto stack = gui->StackControllers();
    // A screen that left the stack is forgotten: its next opening is a new one.
    std::erase_if(_watched, [&](const Watched& w) {
        return std::find(stack.begin(), stack.end(), w.screen) == stack.end();
    });
    for (const Vellum::Gui::GuiControllerBase* screen : stack) {
        if (!screen) continue;
        auto it = std::find_if(_watched.begin(), _watched.end(),
                               [&](const Watched& w) { return w.screen == screen; });
        if (it == _watched.end()) it = _watched.insert(_watched.end(), Watched{screen});
        if (it->pictured) continue;
        if (!FullyOpen(*screen)) {
            it->openSince = -1;
            continue;
        }
        if (it->openSince < 0) it->openSince = now;
        if (now - it->openSince + 1e-9 >= SettleSeconds) {
            it->pictured = true;
            _due.push_back(ScreenName(*screen));
        }
    }
}

void ScreenShots::AfterDraw() {
    for (const std::string& name : _due) {
        const int n = static_cast<int>(_saved.size() + _failures.size()) + 1;
        const std::string path = (_folder / (std::to_string(n) + "-" + name + ".png")).string();
        std::string error;
        if (_save && _save(path, error)) {
            _saved.push_back(path);
        } else {
            _failures.push_back(path);
            std::cerr << "quizbrawl: option --shots: cannot save \"" << path << "\": " << error << '\n';
        }
    }
    _due.clear();
}

} // namespace QuizBrawl::Autoplay
