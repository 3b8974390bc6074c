/*
 * Keeps the stack of shown GUIs and decides what each show or close does to the others: which are
 * hidden, closed, brought back or covered by the modal blocker. ShowTyped spawns an object through
 * the factory, InitController places it, sets it up and puts it on the stack, and Close takes it
 * off again, plays its closing and returns it to the pool. The stack runs from bottom to top and
 * holds weak references, so methods drop dead entries before reading it. OnEnable must run first,
 * as it finds the root that GUIs are placed under. Screen fades are handled here too.
 */
#include "gui/GuiManager.h"

#include "common/App.h"
#include "common/Container.h"
#include "common/extensions/RoutineRunner.h"
#include "engine/core/Debug.h"
#include "engine/core/Task.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gui/BackButtonListener.h"
#include "gui/Canvases.h"
#include "gui/GuiController.h"
#include "gui/GuiPlacement.h"
#include "gui/Modal.h"
#include "gui/ScreenMessage.h"
#include "messaging/VellumLog.h"

#include <algorithm>
#include <typeindex>

namespace Vellum::Gui {

using Quillon::Common::FullTypeName;
using Quillon::Common::ShortTypeName;
using Utils::VellumLog;

namespace {
// Through a reference to a polymorphic class typeid gives the actual class of the object, so logs
// and exception lists see the concrete controller rather than the base.
const std::type_info& ClassOf(const GuiControllerBase& controller) {
    return typeid(controller);
}

// Looks before it waits, so a GUI that is already there is reported without a frame's delay;
// otherwise it asks again every frame until `find` succeeds, with no time limit. Both functions
// are held by value because the routine outlives its caller.
Engine::Routine WaitRoutine(std::function<GuiControllerBase*()> find,
                            std::function<void(GuiControllerBase&)> onLoad) {
    while (true) {
        if (auto* found = find()) {
            if (onLoad) onLoad(*found);
            co_return;
        }
        co_await Engine::Wait::NextFrame{};
    }
}
} // namespace

Engine::Transform* GuiManager::Root() const {
    auto* root = _root.Get();
    return root ? &root->GetTransform() : nullptr;
}

// A controller destroyed without going through Close leaves an empty reference behind. Lookups
// that dereference entries, such as TryGet and AfterClose, depend on this having run. It is const
// because lookups are, so a const call can still shorten the stack.
void GuiManager::DropDeadEntries() const {
    std::erase_if(_guiStack, [](const DisplayVO& vo) { return !vo.Controller; });
}

// Looked up again whenever the reference is empty, so a pool that appears after OnEnable is still
// found.
Engine::SpawnPool* GuiManager::GuiPool() {
    if (!_guiPool) _guiPool = Engine::SpawnPool::Find(GuiFactory::c_PoolName);
    return _guiPool.Get();
}

// Can run many times, so the root's listener, the factory and the back-key subscription are made
// only when absent. The fade subscriptions are added every time, which matches OnDisable clearing
// them.
void GuiManager::OnEnable() {
    _contract = Quillon::Common::Contract<CGUI>::Get(this, "");
    _guiPool = Engine::SpawnPool::Find(GuiFactory::c_PoolName);
    if (!_staticCanvas) _staticCanvas = Canvases::StaticCanvas::Instance();
    if (auto* canvas = _staticCanvas.Get()) {
        _root = &canvas->GetGameObject();
    } else {
        Engine::Debug::LogError("[GuiManager] No static canvas: GUIs cannot be placed");
    }
    if (!_factory) _factory = std::make_unique<GuiFactory>();

    if (auto* root = _root.Get(); root && !_backButtonListener) {
        auto* listener = root->GetComponentInChildren<BackButtonListener>(true);
        if (!listener)
            listener =
                Engine::GameObject::Create("BackButtonListener", root)->AddComponent<BackButtonListener>();
        _backButtonListener = listener;
        _backButtonSubscription =
            listener->OnBackButton().Subscribe([this] { OnAndroidBackButtonPressed(); });
    }

    _lifetimeDisposables.Add(_contract->DoFadeIn.Subscribe([this](const FadeRequest& r) { FadeIn(r); }));
    _lifetimeDisposables.Add(_contract->DoFadeOut.Subscribe([this](const FadeRequest& r) { FadeOut(r); }));

    // Published for the rest of the run: it leaves only with the manager itself.
    _publication.Publish(Quillon::Common::Modules::All(), _contract, [this, contract = _contract](bool on) {
        contract->GuiManager.SetValue(on ? this : nullptr);
    });
}

void GuiManager::OnDisable() {
    _lifetimeDisposables.Clear();
}

// The publication is withdrawn before the contract is disposed, so that modules are not left
// holding a contract that has already ended.
void GuiManager::OnDestroy() {
    Dispose();
    _fadeTweener.Kill(false);
    _publication.Withdraw();
    if (_contract) {
        _contract->Dispose();
        _contract.reset();
    }
}

void GuiManager::Dispose() {
    _lifetimeDisposables.Clear();
    _backButtonSubscription.Dispose();
    _backButtonSubscription = Engine::Subscription();
}

// ---- back key ----

Engine::Subscription GuiManager::OnBackButton(std::function<void()> handler) {
    if (!handler) throw std::invalid_argument("handler");
    auto* listener = _backButtonListener.Get();
    if (!listener) throw std::logic_error("The GUI manager has no back-button listener before it is enabled");
    return listener->OnBackButton().Subscribe(std::move(handler));
}

// Offers the key from the top of the stack down until one GUI returns true. It walks a copy, since
// a GUI usually answers by closing itself, which erases its entry and would invalidate the
// iterators.
void GuiManager::OnAndroidBackButtonPressed() {
    DropDeadEntries();
    auto snapshot = _guiStack;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (auto* c = it->Controller.Get(); c && c->OnAndroidBackButton()) return;
    OnAndroidBackButtonPressedAndNobodyCares();
}

// A call below the stored priority is ignored; an equal or higher one applies and becomes the new
// bar. After a call with 5, one with 3 changes nothing, while another 5 can switch processing back
// on. The bar stays at 5 even then.
void GuiManager::DisableBackButtonProcessing(bool value, int priority) {
    if (priority < _priorityOfDisableBackButtonProcessing) return;
    if (auto* listener = _backButtonListener.Get()) listener->DisableProcessing = value;
    _priorityOfDisableBackButtonProcessing = priority;
}

// Bypasses the priority check and leaves the stored priority as it was.
void GuiManager::DisableBackButtonProcessing(bool disable) {
    if (auto* listener = _backButtonListener.Get()) listener->DisableProcessing = disable;
}

// ---- lookups ----

std::string GuiManager::LastOpenedGui() const {
    // New names are inserted at the front, so the front is the latest GUI shown, even if it has
    // closed since. Before the first show the result is an empty string.
    if (!_openedGui || _openedGui->empty()) return std::string();
    return _openedGui->front();
}

std::vector<GuiControllerBase*> GuiManager::StackControllers() const {
    DropDeadEntries();
    std::vector<GuiControllerBase*> out;
    out.reserve(_guiStack.size());
    for (const auto& vo : _guiStack)
        out.push_back(vo.Controller.Get());
    return out;
}

// Searches from the bottom, so of several matching GUIs the oldest entry wins, unlike
// GetStackLast, which takes the topmost.
GuiControllerBase* GuiManager::TryGet(const GuiType& type) const {
    DropDeadEntries();
    for (const auto& vo : _guiStack)
        if (type.Matches(*vo.Controller)) return vo.Controller.Get();
    return nullptr;
}

GuiControllerBase* GuiManager::GetStackLast() const {
    DropDeadEntries();
    return _guiStack.empty() ? nullptr : _guiStack.back().Controller.Get();
}

GuiControllerBase* GuiManager::GetStackLast(DisplayMode mode) const {
    DropDeadEntries();
    for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it)
        if (it->Mode == mode) return it->Controller.Get();
    return nullptr;
}

std::vector<GuiControllerBase*> GuiManager::GetStack(DisplayMode mode) const {
    DropDeadEntries();
    std::vector<GuiControllerBase*> out;
    for (const auto& vo : _guiStack)
        if (vo.Mode == mode) out.push_back(vo.Controller.Get());
    return out;
}

// Goes by the controller's own answer about its canvas and counts GuiControllers only, whereas
// ModalWindowOpened goes by the mode stored in the entry, whatever the class.
bool GuiManager::HasOpenWindows() const {
    DropDeadEntries();
    return std::any_of(_guiStack.begin(), _guiStack.end(), [](const DisplayVO& vo) {
        auto* c = dynamic_cast<GuiController*>(vo.Controller.Get());
        return c && c->InOwnCanvas();
    });
}

bool GuiManager::ModalWindowOpened() const {
    DropDeadEntries();
    return std::any_of(_guiStack.begin(), _guiStack.end(), HasDialogMode);
}

// The orders are relative to the root canvas and never below 0. Setup asks for this before the new
// GUI is on the stack, so a GUI does not count its own earlier order.
int GuiManager::GetCurrentMaxSortingOrder() const {
    DropDeadEntries();
    int best = 0;
    for (const auto& vo : _guiStack)
        if (auto* c = dynamic_cast<GuiController*>(vo.Controller.Get()))
            best = std::max(best, c->SortingOrder());
    return best;
}

void GuiManager::WaitForController(std::function<GuiControllerBase*()> find,
                                   std::function<void(GuiControllerBase&)> onLoad) {
    auto* runner = Quillon::Common::Misc::RoutineRunner::Instance();
    if (!runner) throw std::logic_error("No routine runner: no engine is running");
    runner->Run(WaitRoutine(std::move(find), std::move(onLoad)));
}

// ---- showing ----

GuiControllerBase* GuiManager::Show(const std::type_info& guiType, DisplayMode mode) {
    // Screens hidden here stay on the stack; AfterClose brings the topmost one back once no dialog
    // is left. A new screen instead closes the previous ones. GetStack returns a separate vector,
    // so Close may change the stack during the loop.
    if (mode == DisplayMode::DialogHideScreen) {
        for (auto* c : GetStack(DisplayMode::Screen))
            c->Hide(true);
    } else if (mode == DisplayMode::Screen) {
        for (auto* c : GetStack(DisplayMode::Screen))
            Close(c, true);
    }
    if (!_factory) _factory = std::make_unique<GuiFactory>();
    Engine::GameObject* object = _factory->CreateObject(guiType);
    if (!object) return nullptr;
    GuiControllerBase* controller = nullptr;
    // The class must match exactly: a component of a derived class is passed over, and the object
    // then goes back to the pool.
    for (const auto& component : object->Components())
        if (auto* c = dynamic_cast<GuiControllerBase*>(component.get()); c && typeid(*c) == guiType) {
            controller = c;
            break;
        }
    if (!controller) {
        // A template registered under the class's name but without that controller.
        VellumLog::LogErrorFormat("GUI template {0} has no {1} component", object->Name(),
                                  FullTypeName(guiType));
        if (auto* pool = GuiPool()) pool->Despawn(object);
        return nullptr;
    }
    // The opening starts before InitController, so an AnimateOpen override cannot count on this
    // show's display mode, canvas or placement being in effect yet.
    controller->AnimateOpen();
    InitController(*controller, mode);
    return controller;
}

void GuiManager::ResetPlacement(Engine::GameObject& object) {
    // Closing moves a GUI under the pool object, so each show has to bring it back under the root
    // before its placement is set.
    if (auto* root = _root.Get()) object.SetParent(root, false);
    PlaceGuiRoot(object);
}

void GuiManager::InitController(GuiControllerBase& controller, DisplayMode mode) {
    // Must precede Setup, which asks the manager for the highest order in use. Without a manager
    // it would assume 0, and a second dialog would land on the same order as the first.
    SetEnvironment(controller);
    ResetPlacement(controller.GetGameObject());
    DisplayVO vo{&controller, mode};
    controller.Setup(mode);
    DropDeadEntries();
    std::optional<std::size_t> persistent;
    for (std::size_t i = 0; i < _guiStack.size(); ++i)
        if (_guiStack[i].Mode == DisplayMode::Persistent) {
            persistent = i;
            break;
        }
    // Every dialog mode except plain Dialog hides the dialogs already shown. The new entry is not
    // on the stack yet, so it does not hide itself.
    if (IsDialog(mode) && mode != DisplayMode::Dialog)
        for (const auto& entry : _guiStack)
            if (HasDialogMode(entry)) entry.Controller->Hide(true);
    if (mode == DisplayMode::Screen && persistent) {
        auto* persistentController = _guiStack[*persistent].Controller.Get();
        // A screen goes just below the first persistent GUI, in the stack and among the siblings:
        // [P] becomes [S, P]. The last entry stays the same, which is why returning without
        // _topChanged is enough.
        _guiStack.insert(_guiStack.begin() + static_cast<std::ptrdiff_t>(*persistent), vo);
        controller.GetGameObject().SetSiblingIndex(persistentController->GetGameObject().SiblingIndex());
        return;
    }
    _guiStack.push_back(vo);
    _topChanged.Execute(GetStackLast());
    if (IsDialog(mode)) {
        CreateModal();
        UpdateModal();
        if (mode == DisplayMode::DialogCloseOthers) {
            // Gathered first because Close edits the stack, and held weakly because closing one
            // dialog can run callbacks that destroy another.
            std::vector<Engine::Ref<GuiControllerBase>> others;
            for (const auto& entry : _guiStack)
                if (HasDialogMode(entry) && entry.Controller.Get() != &controller)
                    others.push_back(entry.Controller);
            for (auto& other : others)
                if (auto* c = other.Get()) Close(c, true);
        }
    }
}

GuiControllerBase* GuiManager::ShowTyped(const std::type_info& guiType, DisplayMode mode,
                                         const InitMethod& initMethod) {
    VellumLog::LogFormat("Show GUI: {0} with mode {1}", ShortTypeName(guiType), DisplayModeName(mode));
    GuiControllerBase* controller = Show(guiType, mode);
    if (!controller) return nullptr;
    // Runs after the GUI is set up and on the stack, so the method may use its manager and canvas,
    // and may even close it.
    if (initMethod) initMethod(*controller);
    controller->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (mode == DisplayMode::DialogCloseOthers)
        if (auto* c = dynamic_cast<GuiController*>(controller)) {
            // The dialogs being replaced have been told to close, so this one moves down to the
            // first automatic order. The blocker was placed against the old order and has to be
            // updated after it.
            c->ResetSortingOrder();
            UpdateModal();
        }
    if (!_openedGui) _openedGui.emplace();
    // Newest first; the oldest name falls off the end once the limit is passed.
    _openedGui->insert(_openedGui->begin(), ShortTypeName(guiType));
    if (_openedGui->size() > c_OpenedGuiLimit) _openedGui->pop_back();
    _onGuiStackChanged.Execute(GuiStackChange{controller, true});
    return controller;
}

void GuiManager::SetEnvironment(GuiControllerBase& controller) {
    if (auto* c = dynamic_cast<GuiController*>(&controller)) c->SetEnvironment(this);
}

// ---- closing ----

void GuiManager::ShowAlert(const std::string& message) {
    if (auto* screen = TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent))
        screen->ShowAlert(message);
}

void GuiManager::ShowWarning(const std::string& message, float delay) {
    if (auto* screen = TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent))
        screen->ShowWarning(message, delay);
}

void GuiManager::ShowMessage(const std::string& message) {
    if (auto* screen = TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent))
        screen->ShowMessage(message);
}

void GuiManager::ShowConnection(bool connecting, const std::string& message) {
    if (auto* screen = TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent))
        screen->ShowConnection(connecting, message);
}

// The entry leaves the stack before the animation starts, so lookups no longer return a GUI that
// is closing, and a second Close on it only logs a warning. A null controller throws.
void GuiManager::Close(GuiControllerBase* controller, bool animate) {
    if (!controller) throw std::invalid_argument("controller");
    VellumLog::LogFormat("Close GUI: {0}", ShortTypeName(ClassOf(*controller)));
    DropDeadEntries();
    auto it = std::find_if(_guiStack.begin(), _guiStack.end(),
                           [controller](const DisplayVO& vo) { return vo.Controller.Get() == controller; });
    if (it == _guiStack.end()) {
        VellumLog::LogWarningFormat("Cannot close screen {0}. It's not in the GUI stack",
                                    FullTypeName(ClassOf(*controller)));
        return;
    }
    // Copied before the erase, which invalidates the iterator; the follow-up still needs the
    // entry's mode after the animation.
    const DisplayVO closed = *it;
    _guiStack.erase(it);
    if (animate) {
        Engine::Ref<GuiManager> self(this);
        // Replaces whatever OnClose held, so the end of the animation leads back here. The manager
        // is captured weakly because the animation may outlast it. Despawn resets OnClose while
        // this callback is running; that works because InvokeOnClose calls a local copy.
        controller->OnClose = [self, closed] {
            GuiManager* manager = self.Get();
            if (!manager) return;
            if (auto* c = closed.Controller.Get()) manager->Despawn(*c);
            manager->AfterClose(closed);
        };
        controller->AnimateClose();
    } else {
        Despawn(*controller);
        AfterClose(closed);
    }
}

void GuiManager::AfterClose(const DisplayVO& closed) {
    DropDeadEntries();
    const bool wasDialog = HasDialogMode(closed);
    if (wasDialog) {
        // Only the topmost remaining dialog is considered. If a later dialog had hidden it, it is
        // shown and plays its opening again; if it is already visible nothing changes. Dialogs
        // further down stay hidden until their turn.
        for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it)
            if (HasDialogMode(*it)) {
                if (it->Controller->IsHidden()) {
                    it->Controller->Hide(false);
                    it->Controller->AnimateOpen();
                }
                break;
            }
    }
    _topChanged.Execute(GetStackLast());
    if (wasDialog) {
        // The blocker stays while any dialog remains and moves to the new top one. When the last
        // dialog goes, it is removed and a screen hidden by DialogHideScreen returns.
        if (ModalWindowOpened()) {
            UpdateModal();
        } else {
            RemoveModal();
            if (auto* screen = GetStackLast(DisplayMode::Screen); screen && screen->IsHidden()) {
                screen->Hide(false);
                screen->AnimateOpen();
            }
        }
    }
    _onGuiStackChanged.Execute(GuiStackChange{closed.Controller.Get(), false});
}

void GuiManager::Despawn(GuiControllerBase& controller) {
    // Comes first so that subscriptions and callbacks of this use are gone before the object is
    // switched off or can be handed out again.
    controller.Dispose();
    auto& object = controller.GetGameObject();
    // Such a GUI is only deactivated where it stands and never reaches the pool; its owner keeps
    // the object.
    if (controller.DontDestroyWhenClose()) {
        object.SetActive(false);
        return;
    }
    auto* pool = GuiPool();
    if (!pool) {
        object.SetActive(false);
        return;
    }
    object.SetParent(&pool->GetGameObject(), false);
    pool->Despawn(&object);
}

// Closes GUIs without AfterClose, so no hidden dialog or screen reappears halfway through a mass
// close. The caller has to take the entries off the stack and send any notifications itself.
void GuiManager::CloseWithoutFollowUp(const std::vector<Engine::Ref<GuiControllerBase>>& controllers) {
    Engine::Ref<GuiManager> self(this);
    for (const auto& ref : controllers) {
        auto* controller = ref.Get();
        if (!controller) continue;
        controller->OnClose = [self, ref] {
            auto* manager = self.Get();
            auto* c = ref.Get();
            if (manager && c) manager->Despawn(*c);
        };
        controller->AnimateClose();
    }
}

void GuiManager::CloseAll() {
    RemoveModal();
    DropDeadEntries();
    std::vector<Engine::Ref<GuiControllerBase>> closing;
    for (const auto& vo : _guiStack)
        closing.push_back(vo.Controller);
    // Emptied before the closings start, so a callback that runs at once already sees an empty
    // stack.
    _guiStack.clear();
    CloseWithoutFollowUp(closing);
}

void GuiManager::CloseAll(const std::function<bool(GuiControllerBase&)>& predicate) {
    if (!predicate) throw std::invalid_argument("predicate");
    RemoveModal();
    DropDeadEntries();
    std::vector<Engine::Ref<GuiControllerBase>> closing;
    // Iterates over a copy because the predicate is outside code and may show or close GUIs. The
    // erase below goes by the collected list, so entries added meanwhile are kept.
    for (const auto& vo : std::vector<DisplayVO>(_guiStack))
        if (vo.Controller && predicate(*vo.Controller)) closing.push_back(vo.Controller);
    std::erase_if(_guiStack, [&](const DisplayVO& vo) {
        return std::find(closing.begin(), closing.end(), vo.Controller) != closing.end() || !vo.Controller;
    });
    CloseWithoutFollowUp(closing);
}

void GuiManager::ImmediatelyCloseAllExcept(const std::vector<const std::type_info*>& except) {
    DropDeadEntries();
    // With animations disabled AnimateClose reports its end immediately, so the GUIs are despawned
    // before CloseAllExcept returns.
    for (const auto& vo : _guiStack)
        if (auto* c = dynamic_cast<GuiController*>(vo.Controller.Get())) c->DisableAnimation();
    CloseAllExcept(except);
}

// Listing Modal among the exceptions keeps the blocker. Stack changes are announced for each
// closed GUI, but the new top only once at the end, so listeners do not see every intermediate
// top.
void GuiManager::CloseAllExcept(const std::vector<const std::type_info*>& excepts) {
    auto excepted = [&](const std::type_info& type) {
        return std::any_of(excepts.begin(), excepts.end(),
                           [&](const std::type_info* e) { return e && *e == type; });
    };
    if (!excepted(typeid(Modal))) RemoveModal();
    DropDeadEntries();
    const auto snapshot = _guiStack;
    for (const auto& vo : snapshot) {
        auto* controller = vo.Controller.Get();
        if (!controller || excepted(ClassOf(*controller))) continue;
        CloseWithoutFollowUp({vo.Controller});
        std::erase_if(_guiStack, [&vo](const DisplayVO& e) { return e.Controller == vo.Controller; });
        _onGuiStackChanged.Execute(GuiStackChange{vo.Controller.Get(), false});
    }
    _topChanged.Execute(GetStackLast());
}

// Goes through Close, so each dialog gets the usual follow-up, and the blocker disappears after
// the last one has finished closing.
void GuiManager::CloseAllDialogs() {
    DropDeadEntries();
    std::vector<Engine::Ref<GuiControllerBase>> dialogs;
    for (const auto& vo : _guiStack)
        if (HasDialogMode(vo)) dialogs.push_back(vo.Controller);
    for (auto& dialog : dialogs)
        if (auto* c = dialog.Get()) Close(c, true);
}

// ---- modal blocker ----

void GuiManager::CreateModal() {
    // One blocker serves all dialogs; further dialogs only make UpdateModal move it.
    if (_modal) return;
    if (!_factory) _factory = std::make_unique<GuiFactory>();
    auto* object = _factory->CreateModalObject();
    if (!object) return;
    ResetPlacement(*object);
    _modal = object;
}

void GuiManager::RemoveModal() {
    auto* modal = _modal.Get();
    // The reference is dropped first, so the next CreateModal asks for a new blocker even if this
    // one could only be deactivated.
    _modal = nullptr;
    if (!modal) return;
    if (auto* pool = GuiPool()) {
        modal->SetParent(&pool->GetGameObject(), false);
        pool->Despawn(modal);
    } else {
        modal->SetActive(false);
    }
}

void GuiManager::UpdateModal() {
    auto* modal = _modal.Get();
    if (!modal) return;
    // Moved to the end first, so the blocker itself does not shift the sibling indices about to be
    // compared.
    modal->SetAsLastSibling();
    DropDeadEntries();
    int best = 0;
    GuiControllerBase* dialog = nullptr;
    for (const auto& vo : _guiStack) {
        if (!HasDialogMode(vo)) continue;
        const int index = vo.Controller->GetGameObject().SiblingIndex();
        if (index > best) {
            best = index;
            dialog = vo.Controller.Get();
        }
    }
    modal->SetSiblingIndex(std::max(best, 0));
    InitModal(dialog);
    // Sibling order does not decide between canvases that override sorting, so the blocker gets
    // its own canvas one below the topmost GUI that has one. With dialogs at 12 and 14 it gets 13:
    // above the lower dialog, below the upper.
    for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it) {
        auto* c = dynamic_cast<GuiController*>(it->Controller.Get());
        if (!c || !c->InOwnCanvas()) continue;
        if (auto* dialogCanvas = c->GetComponent<Engine::Canvas>()) {
            auto* canvas = modal->GetComponent<Engine::Canvas>();
            if (!canvas) {
                canvas = modal->AddComponent<Engine::Canvas>();
                if (!modal->GetComponent<Engine::GraphicRaycaster>())
                    modal->AddComponent<Engine::GraphicRaycaster>();
            }
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(dialogCanvas->SortingOrder() - 1);
        }
        break;
    }
}

// The dialog may be null when UpdateModal found none to attach the blocker to. The component is
// initialised on every update, as the dialog it belongs to can change.
void GuiManager::InitModal(GuiControllerBase* dialog) {
    auto* modal = _modal.Get();
    if (!modal) return;
    modal->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* component = modal->GetComponent<Modal>()) component->Init(this, dialog);
}

// ---- fades ----

Engine::CanvasGroup* GuiManager::FadeGroup() const {
    auto* canvas = _staticCanvas.Get();
    return canvas ? canvas->FadeCanvasGroup() : nullptr;
}

// Starts from the group's current alpha, so interrupting a fade-out at 0.4 continues from 0.4 to 1
// without a jump. If there is no fade group, an error is logged and the callback is not called.
void GuiManager::FadeIn(const FadeRequest& request) {
    VellumLog::LogFormat("[GuiManager] Fade in over {0} s", request.Duration);
    auto* group = FadeGroup();
    if (!group) {
        Engine::Debug::LogError("No fade canvas group attached");
        return;
    }
    group->GetGameObject().SetAsLastSibling();
    // Set before the tween, so that input is blocked for the whole fade and not just once the
    // screen is covered. It stays set until a FadeOut completes.
    if (_contract && _contract->IsFadeEffectBlocking.Value()) group->SetBlocksRaycasts(true);
    _fadeTweener.Kill(false);
    // The tween's functions can run after the group is destroyed, so they hold it weakly and test
    // it each time.
    Engine::Ref<Engine::CanvasGroup> ref(group);
    _fadeTweener = Engine::Tween::Float([ref] { return ref ? ref->Alpha() : 1.0f; },
                                        [ref](float a) {
                                            if (ref) ref->SetAlpha(a);
                                        },
                                        1.0f, request.Duration, group);
    _fadeTweener.SetUnscaled().OnComplete([callback = request.Callback] {
        if (callback) callback();
    });
}

void GuiManager::FadeOut(const FadeRequest& request) {
    VellumLog::LogFormat("[GuiManager] Fade out over {0} s", request.Duration);
    auto* group = FadeGroup();
    if (!group) {
        Engine::Debug::LogError("No fade canvas group attached");
        return;
    }
    _fadeTweener.Kill(false);
    Engine::Ref<Engine::CanvasGroup> ref(group);
    _fadeTweener = Engine::Tween::Float([ref] { return ref ? ref->Alpha() : 0.0f; },
                                        [ref](float a) {
                                            if (ref) ref->SetAlpha(a);
                                        },
                                        0.0f, request.Duration, group);
    // Input is released only when the fade has finished, and before the callback, so the callback
    // already finds the screen usable. The callback is copied, as the request is only a reference.
    _fadeTweener.SetUnscaled().OnComplete([ref, callback = request.Callback] {
        if (ref) ref->SetBlocksRaycasts(false);
        if (callback) callback();
    });
}

void GuiManager::Describe(Engine::TypeBuilder<GuiManager>& t) {
    t.Field("_staticCanvas", &GuiManager::_staticCanvas);
}

} // namespace Vellum::Gui
