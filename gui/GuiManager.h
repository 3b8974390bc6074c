/*
 * Keeps one ordered stack of open GUIs, each entry pairing a weak controller reference with its
 * display mode, and offers it to other code through IGuiManager. Callers show GUIs by type, close
 * them by controller, type or predicate, and can listen on two signals for changes of the top and
 * of the stack. Because reading the stack first sheds entries whose object is gone, even a const
 * call may change it. Subclasses adjust controller setup and the modal blocker through protected
 * virtual hooks.
 */
#pragma once

#include "common/ModulePublication.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/services/Tween.h"
#include "gui/CGUI.h"
#include "gui/GuiFactory.h"
#include "gui/IGuiManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
class TypeRegistry;
class SpawnPool;
} // namespace Engine

namespace Vellum::Gui {

namespace Canvases {
class StaticCanvas;
}
class BackButtonListener;
class GuiController;

// Opens, stacks, hides and closes every GUI; owns the fade cover, the modal blocker behind
// dialogs and the back-key dispatch. Reached through CGUI in the framework modules.
class GuiManager : public Engine::Component, public IGuiManager {
public:
    // One stack entry. The controller is held weakly: a GUI object destroyed by other code
    // leaves a dead entry, which is dropped the next time the stack is read.
    struct DisplayVO {
        Engine::Ref<GuiControllerBase> Controller;
        // Stored beside the reference so that HasDialogMode can classify an entry without touching
        // the controller, which may already be destroyed.
        DisplayMode Mode = DisplayMode::Persistent;
    };

    static constexpr std::size_t c_OpenedGuiLimit = 10;

    // ---- IGuiManager ----
    Engine::Subscription OnBackButton(std::function<void()> handler) override;
    Engine::Signal<GuiControllerBase*>& TopChanged() override { return _topChanged; }
    Engine::Signal<GuiStackChange>& OnGuiStackChanged() override { return _onGuiStackChanged; }
    void OnAndroidBackButtonPressed() override;
    void DisableBackButtonProcessing(bool value, int priority) override;
    void DisableBackButtonProcessing(bool disable) override;
    std::string LastOpenedGui() const override;
    // The pointer leads into the manager's own list, so copy it to keep a snapshot. A list that
    // exists but is empty still gives a non-null pointer.
    const std::vector<std::string>* OpenedGui() const override { return _openedGui ? &*_openedGui : nullptr; }
    std::vector<GuiControllerBase*> StackControllers() const override;
    GuiControllerBase* TryGet(const GuiType& type) const override;
    using IGuiManager::Close;
    using IGuiManager::Show;
    using IGuiManager::TryGet;
    // Declaring this overload hides the templates of the same name in IGuiManager; the using
    // declarations above bring them back, so Show<T>(mode) still compiles on a GuiManager.
    GuiControllerBase* Show(const std::type_info& guiType, DisplayMode mode) override;
    GuiControllerBase* ShowTyped(const std::type_info& guiType, DisplayMode mode,
                                 const InitMethod& initMethod) override;
    GuiControllerBase* GetStackLast() const override;
    GuiControllerBase* GetStackLast(DisplayMode mode) const override;
    std::vector<GuiControllerBase*> GetStack(DisplayMode mode) const override;
    bool HasOpenWindows() const override;
    bool ModalWindowOpened() const override;
    int GetCurrentMaxSortingOrder() const override;
    void ShowAlert(const std::string& message) override;
    void ShowWarning(const std::string& message, float delay) override;
    void ShowMessage(const std::string& message) override;
    void ShowConnection(bool connecting, const std::string& message) override;
    void Close(GuiControllerBase* controller, bool animate) override;
    void CloseAll() override;
    void CloseAll(const std::function<bool(GuiControllerBase&)>& predicate) override;
    void ImmediatelyCloseAllExcept(const std::vector<const std::type_info*>& except) override;
    void CloseAllExcept(const std::vector<const std::type_info*>& excepts) override;
    void CloseAllDialogs() override;
    void WaitForController(std::function<GuiControllerBase*()> find,
                           std::function<void(GuiControllerBase&)> onLoad) override;
    void Dispose() override;

    // ---- inspection ----
    const std::vector<DisplayVO>& Stack() const {
        // Must run before the reference is handed out. The caller gets the live vector, not a
        // copy, so showing or closing a GUI while looping over it can invalidate the iterators.
        DropDeadEntries();
        return _guiStack;
    }
    Engine::GameObject* ModalObject() const { return _modal.Get(); }
    std::shared_ptr<CGUI> Contract() const { return _contract; }
    Engine::Transform* Root() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<GuiManager>& t);

    Engine::Ref<Canvases::StaticCanvas> _staticCanvas; // editor-set

protected:
    virtual void SetEnvironment(GuiControllerBase& controller);
    virtual void InitModal(GuiControllerBase* dialog);
    virtual void UpdateModal();
    virtual void OnAndroidBackButtonPressedAndNobodyCares() {}

private:
    void InitController(GuiControllerBase& controller, DisplayMode mode);
    // Taken by reference: an element of _guiStack has to be copied out before it is erased, or
    // this would read a dangling entry.
    void AfterClose(const DisplayVO& closed);
    void Despawn(GuiControllerBase& controller);
    void CreateModal();
    void RemoveModal();
    void ResetPlacement(Engine::GameObject& object);
    void FadeIn(const FadeRequest& request);
    void FadeOut(const FadeRequest& request);
    Engine::CanvasGroup* FadeGroup() const;
    Engine::SpawnPool* GuiPool();
    static bool HasDialogMode(const DisplayVO& vo) { return IsDialog(vo.Mode); }
    // Forgets the entries whose GUI object has been destroyed.
    void DropDeadEntries() const;
    // Closes a batch of controllers animated, returning each to the pool at the end.
    void CloseWithoutFollowUp(const std::vector<Engine::Ref<GuiControllerBase>>& controllers);

    Engine::Ref<Engine::GameObject> _root;
    std::unique_ptr<GuiFactory> _factory;
    Engine::Ref<Engine::SpawnPool> _guiPool;
    // Indexes do not survive a read: with [A, destroyed, B], the next cleanup moves B from 2 to 1.
    // Const here does not mean that concurrent reads are possible.
    mutable std::vector<DisplayVO> _guiStack; // reading drops dead entries
    Engine::Ref<Engine::GameObject> _modal;
    Engine::Ref<BackButtonListener> _backButtonListener;
    Engine::Subscription _backButtonSubscription;
    Engine::Tween _fadeTweener;
    Engine::Signal<GuiControllerBase*> _topChanged;
    Engine::Signal<GuiStackChange> _onGuiStackChanged;
    // Declared after both signals, so it is destroyed before them and anything it releases can
    // still reach them.
    Engine::SubscriptionBag _lifetimeDisposables;
    Quillon::Common::ModulePublication _publication;
    std::shared_ptr<CGUI> _contract;
    std::optional<std::vector<std::string>> _openedGui;
    int _priorityOfDisableBackButtonProcessing = 0;
};

} // namespace Vellum::Gui
