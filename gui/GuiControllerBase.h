#pragma once

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Signal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "gui/DisplayMode.h"
#include "ui_effects/UICanvasGroupBase.h"

#include <functional>

namespace Vellum::Gui {

// What every GUI shown by the GUI manager is: its display mode, its own canvas (dialogs),
// hiding, the back key, and the callbacks reporting the end of its opening and closing.
class GuiControllerBase : public Vellum::UI::UICanvasGroupBase, public Engine::IDisposable {
public:
    bool DontDestroyWhenClose() const { return _dontDestroyWhenClose; }
    DisplayMode GetDisplayMode() const { return _displayMode; }
    Engine::Canvas* GetCanvas() const { return _canvas.Get(); }
    bool IsHidden() const { return _isHidden; }
    Engine::Signal<bool>& HiddenStateChanged() { return _hiddenStateChanged; }

    // Never empty: replaced, not cleared.
    std::function<void()> OnOpen = [] {};
    std::function<void()> OnClose = [] {};

    virtual void Setup(DisplayMode displayMode);
    void Dispose() override {}
    virtual void AnimateOpen() {}
    virtual void AnimateClose() {}
    virtual void Hide(bool hidden);
    virtual void OnHide(bool /*hidden*/) {}
    virtual bool OnAndroidBackButton() { return true; }
    virtual bool InOwnCanvas() const { return IsDialog(_displayMode); }
    virtual void Close() = 0;
    // The button the Return key presses while this GUI is on top (play, continue, buy, close);
    // nullptr when it has none. Each controller names its own; see MainButtonListener.
    virtual Engine::Selectable* MainButton() const { return nullptr; }

    bool _dontDestroyWhenClose = false;  // editor-set
    Engine::Ref<Engine::Canvas> _canvas; // editor-set for non-dialogs; dialogs get theirs in Setup

protected:
    void InvokeOnOpen() {
        auto callback = OnOpen;
        if (callback) callback();
    }
    void InvokeOnClose() {
        auto callback = OnClose;
        if (callback) callback();
    }

    DisplayMode _displayMode = DisplayMode::Persistent;

private:
    bool _isHidden = false;
    Engine::Signal<bool> _hiddenStateChanged;
};

} // namespace Vellum::Gui
