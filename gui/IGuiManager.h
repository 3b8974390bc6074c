#pragma once

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Signal.h"
#include "gui/DisplayMode.h"
#include "gui/GuiControllerBase.h"
#include "gui/GuiType.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Vellum::Gui {

// A GUI that entered (true) or left (false) the stack.
struct GuiStackChange {
    GuiControllerBase* Controller = nullptr;
    bool Shown = false;
};

// The GUI manager as other code sees it. Typed operations are templates over the untyped ones.
class IGuiManager : public Engine::IDisposable {
public:
    using InitMethod = std::function<void(GuiControllerBase&)>;

    virtual Engine::Subscription OnBackButton(std::function<void()> handler) = 0;
    virtual Engine::Signal<GuiControllerBase*>& TopChanged() = 0;
    virtual Engine::Signal<GuiStackChange>& OnGuiStackChanged() = 0;
    virtual void OnAndroidBackButtonPressed() = 0;
    virtual void DisableBackButtonProcessing(bool value, int priority) = 0;
    virtual void DisableBackButtonProcessing(bool disable) = 0;
    virtual std::string LastOpenedGui() const = 0;
    // Newest first; nullptr before the first typed show.
    virtual const std::vector<std::string>* OpenedGui() const = 0;

    // Every controller in the stack, oldest first.
    virtual std::vector<GuiControllerBase*> StackControllers() const = 0;
    // The oldest controller whose class is `type`, derives from it or implements it.
    virtual GuiControllerBase* TryGet(const GuiType& type) const = 0;
    // Does not log, call an init method, record the name or raise OnGuiStackChanged.
    virtual GuiControllerBase* Show(const std::type_info& guiType, DisplayMode mode) = 0;
    // The typed show for a class known only at run time.
    virtual GuiControllerBase* ShowTyped(const std::type_info& guiType, DisplayMode mode,
                                         const InitMethod& initMethod) = 0;

    virtual GuiControllerBase* GetStackLast() const = 0;
    virtual GuiControllerBase* GetStackLast(DisplayMode mode) const = 0;
    virtual std::vector<GuiControllerBase*> GetStack(DisplayMode mode) const = 0;
    virtual bool HasOpenWindows() const = 0;
    virtual bool ModalWindowOpened() const = 0;
    virtual int GetCurrentMaxSortingOrder() const = 0;

    // Screen messages: a notice, a yellow warning (after `delay` seconds when positive), a white
    // message, and the start or end of a network wait.
    virtual void ShowAlert(const std::string& message) = 0;
    virtual void ShowWarning(const std::string& message, float delay) = 0;
    virtual void ShowMessage(const std::string& message) = 0;
    virtual void ShowConnection(bool connecting, const std::string& message) = 0;

    virtual void Close(GuiControllerBase* controller, bool animate) = 0;
    virtual void CloseAll() = 0;
    virtual void CloseAll(const std::function<bool(GuiControllerBase&)>& predicate) = 0;
    virtual void ImmediatelyCloseAllExcept(const std::vector<const std::type_info*>& except) = 0;
    virtual void CloseAllExcept(const std::vector<const std::type_info*>& excepts) = 0;
    virtual void CloseAllDialogs() = 0;

    // Waits frame by frame, without a limit, until a T is in the stack.
    virtual void WaitForController(std::function<GuiControllerBase*()> find,
                                   std::function<void(GuiControllerBase&)> onLoad) = 0;

    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto* c : StackControllers())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    template <class T>
    T* TryGet() const {
        for (auto* c : StackControllers())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void TryGet(std::function<void(T&)> callback, bool waitForController) {
        if (!waitForController) {
            if (auto* t = TryGet<T>(); t && callback) callback(*t);
            return;
        }
        WaitForController([this]() -> GuiControllerBase* { return TryGet<T>(); },
                          [callback](GuiControllerBase& c) {
                              if (callback) callback(static_cast<T&>(c));
                          });
    }
    template <class T>
    T* Show(DisplayMode mode, std::function<void(T&)> initMethod = nullptr) {
        InitMethod init;
        if (initMethod) init = [initMethod](GuiControllerBase& c) { initMethod(static_cast<T&>(c)); };
        return static_cast<T*>(ShowTyped(typeid(T), mode, init));
    }
    template <class T>
    T* TryGetOrCreate(DisplayMode mode, std::function<void(T&)> initMethod = nullptr) {
        if (auto* t = TryGet<T>()) return t;
        return Show<T>(mode, std::move(initMethod));
    }
    template <class T>
    void Close() {
        for (auto* t : GetAll<T>())
            Close(t, true);
    }
};

} // namespace Vellum::Gui
