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
const std::type_info& ClassOf(const GuiControllerBase& controller) {
    return typeid(controller);
}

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

GuiManager::~GuiManager() {
    *_alive = false;
}

Engine::Transform* GuiManager::Root() const {
    return _root ? &_root->GetTransform() : nullptr;
}

Engine::SpawnPool* GuiManager::GuiPool() {
    if (!_guiPool) _guiPool = Engine::SpawnPool::Find(GuiFactory::c_PoolName);
    return _guiPool.Get();
}

void GuiManager::OnEnable() {
    _contract = Quillon::Common::Contract<CGUI>::Get(this, "");
    _guiPool = Engine::SpawnPool::Find(GuiFactory::c_PoolName);
    if (!_staticCanvas) _staticCanvas = Canvases::StaticCanvas::Instance();
    if (auto* canvas = _staticCanvas.Get()) {
        _root = &canvas->GetGameObject();
        _rootRef = _root;
    } else {
        Engine::Debug::LogError("[GuiManager] No static canvas: GUIs cannot be placed");
    }
    if (!_factory) _factory = std::make_unique<GuiFactory>();

    if (_root && !_backButtonListener) {
        auto* listener = _root->GetComponentInChildren<BackButtonListener>(true);
        if (!listener)
            listener =
                Engine::GameObject::Create("BackButtonListener", _root)->AddComponent<BackButtonListener>();
        _backButtonListener = listener;
        _backButtonSubscription =
            listener->OnBackButton().Subscribe([this] { OnAndroidBackButtonPressed(); });
    }

    _lifetimeDisposables.Add(_contract->DoFadeIn.Subscribe([this](const FadeRequest& r) { FadeIn(r); }));
    _lifetimeDisposables.Add(_contract->DoFadeOut.Subscribe([this](const FadeRequest& r) { FadeOut(r); }));

    _contract->GuiManager.SetValue(this);
    if (!_registration) _registration = Quillon::Common::Modules::All().Register(_contract);
}

void GuiManager::OnDisable() {
    _lifetimeDisposables.Clear();
}

void GuiManager::OnDestroy() {
    Dispose();
    _fadeTweener.Kill(false);
    _registration.Dispose();
    _registration = Engine::Subscription();
    if (_contract) {
        _contract->GuiManager.SetValue(nullptr);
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

void GuiManager::OnAndroidBackButtonPressed() {
    auto snapshot = _guiStack;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (it->Controller->OnAndroidBackButton()) return;
    OnAndroidBackButtonPressedAndNobodyCares();
}

void GuiManager::DisableBackButtonProcessing(bool value, int priority) {
    if (priority < _priorityOfDisableBackButtonProcessing) return;
    if (auto* listener = _backButtonListener.Get()) listener->DisableProcessing = value;
    _priorityOfDisableBackButtonProcessing = priority;
}

void GuiManager::DisableBackButtonProcessing(bool disable) {
    if (auto* listener = _backButtonListener.Get()) listener->DisableProcessing = disable;
}

// ---- lookups ----

std::string GuiManager::LastOpenedGui() const {
    if (!_openedGui || _openedGui->empty()) return std::string();
    return _openedGui->front();
}

std::vector<GuiControllerBase*> GuiManager::StackControllers() const {
    std::vector<GuiControllerBase*> out;
    out.reserve(_guiStack.size());
    for (const auto& vo : _guiStack)
        out.push_back(vo.Controller);
    return out;
}

GuiControllerBase* GuiManager::TryGet(const std::type_info& type) const {
    for (const auto& vo : _guiStack)
        if (ClassOf(*vo.Controller) == type) return vo.Controller;
    return nullptr;
}

GuiControllerBase* GuiManager::GetStackLast() const {
    return _guiStack.empty() ? nullptr : _guiStack.back().Controller;
}

GuiControllerBase* GuiManager::GetStackLast(DisplayMode mode) const {
    for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it)
        if (it->Mode == mode) return it->Controller;
    return nullptr;
}

std::vector<GuiControllerBase*> GuiManager::GetStack(DisplayMode mode) const {
    std::vector<GuiControllerBase*> out;
    for (const auto& vo : _guiStack)
        if (vo.Mode == mode) out.push_back(vo.Controller);
    return out;
}

bool GuiManager::HasOpenWindows() const {
    return std::any_of(_guiStack.begin(), _guiStack.end(), [](const DisplayVO& vo) {
        auto* c = dynamic_cast<GuiController*>(vo.Controller);
        return c && c->InOwnCanvas();
    });
}

bool GuiManager::ModalWindowOpened() const {
    return std::any_of(_guiStack.begin(), _guiStack.end(), HasDialogMode);
}

int GuiManager::GetCurrentMaxSortingOrder() const {
    int best = 0;
    for (const auto& vo : _guiStack)
        if (auto* c = dynamic_cast<GuiController*>(vo.Controller)) best = std::max(best, c->SortingOrder());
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
    controller->AnimateOpen();
    InitController(*controller, mode);
    return controller;
}

void GuiManager::ResetPlacement(Engine::GameObject& object) {
    if (_root) object.SetParent(_root, false);
    PlaceGuiRoot(object);
}

void GuiManager::InitController(GuiControllerBase& controller, DisplayMode mode) {
    SetEnvironment(controller);
    ResetPlacement(controller.GetGameObject());
    DisplayVO vo{&controller, mode};
    controller.Setup(mode);
    std::optional<std::size_t> persistent;
    for (std::size_t i = 0; i < _guiStack.size(); ++i)
        if (_guiStack[i].Mode == DisplayMode::Persistent) {
            persistent = i;
            break;
        }
    if (IsDialog(mode) && mode != DisplayMode::Dialog)
        for (const auto& entry : _guiStack)
            if (HasDialogMode(entry)) entry.Controller->Hide(true);
    if (mode == DisplayMode::Screen && persistent) {
        auto* persistentController = _guiStack[*persistent].Controller;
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
            std::vector<GuiControllerBase*> others;
            for (const auto& entry : _guiStack)
                if (HasDialogMode(entry) && entry.Controller != &controller)
                    others.push_back(entry.Controller);
            for (auto* other : others)
                Close(other, true);
        }
    }
}

GuiControllerBase* GuiManager::ShowTyped(const std::type_info& guiType, DisplayMode mode,
                                         const InitMethod& initMethod) {
    VellumLog::LogFormat("Show GUI: {0} with mode {1}", ShortTypeName(guiType), DisplayModeName(mode));
    GuiControllerBase* controller = Show(guiType, mode);
    if (!controller) return nullptr;
    if (initMethod) initMethod(*controller);
    controller->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (mode == DisplayMode::DialogCloseOthers)
        if (auto* c = dynamic_cast<GuiController*>(controller)) {
            c->ResetSortingOrder();
            UpdateModal();
        }
    if (!_openedGui) _openedGui.emplace();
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

void GuiManager::Close(GuiControllerBase* controller, bool animate) {
    if (!controller) throw std::invalid_argument("controller");
    VellumLog::LogFormat("Close GUI: {0}", ShortTypeName(ClassOf(*controller)));
    auto it = std::find_if(_guiStack.begin(), _guiStack.end(),
                           [controller](const DisplayVO& vo) { return vo.Controller == controller; });
    if (it == _guiStack.end()) {
        VellumLog::LogWarningFormat("Cannot close screen {0}. It's not in the GUI stack",
                                    FullTypeName(ClassOf(*controller)));
        return;
    }
    const DisplayVO closed = *it;
    _guiStack.erase(it);
    if (animate) {
        std::weak_ptr<bool> alive = _alive;
        controller->OnClose = [this, alive, closed] {
            if (alive.expired()) return;
            Despawn(*closed.Controller);
            AfterClose(closed);
        };
        controller->AnimateClose();
    } else {
        Despawn(*controller);
        AfterClose(closed);
    }
}

void GuiManager::AfterClose(const DisplayVO& closed) {
    const bool wasDialog = HasDialogMode(closed);
    if (wasDialog) {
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
    _onGuiStackChanged.Execute(GuiStackChange{closed.Controller, false});
}

void GuiManager::Despawn(GuiControllerBase& controller) {
    controller.Dispose();
    auto& object = controller.GetGameObject();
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

void GuiManager::CloseAll() {
    RemoveModal();
    auto snapshot = _guiStack;
    _guiStack.clear();
    for (const auto& vo : snapshot) {
        auto* controller = vo.Controller;
        std::weak_ptr<bool> alive = _alive;
        controller->OnClose = [this, alive, controller] {
            if (!alive.expired()) Despawn(*controller);
        };
        controller->AnimateClose();
    }
}

void GuiManager::CloseAll(const std::function<bool(GuiControllerBase&)>& predicate) {
    if (!predicate) throw std::invalid_argument("predicate");
    RemoveModal();
    std::vector<GuiControllerBase*> closing;
    std::erase_if(_guiStack, [&](const DisplayVO& vo) {
        if (!predicate(*vo.Controller)) return false;
        closing.push_back(vo.Controller);
        return true;
    });
    for (auto* controller : closing) {
        std::weak_ptr<bool> alive = _alive;
        controller->OnClose = [this, alive, controller] {
            if (!alive.expired()) Despawn(*controller);
        };
        controller->AnimateClose();
    }
}

void GuiManager::ImmediatelyCloseAllExcept(const std::vector<const std::type_info*>& except) {
    for (const auto& vo : _guiStack)
        if (auto* c = dynamic_cast<GuiController*>(vo.Controller)) c->DisableAnimation();
    CloseAllExcept(except);
}

void GuiManager::CloseAllExcept(const std::vector<const std::type_info*>& excepts) {
    auto excepted = [&](const std::type_info& type) {
        return std::any_of(excepts.begin(), excepts.end(),
                           [&](const std::type_info* e) { return e && *e == type; });
    };
    if (!excepted(typeid(Modal))) RemoveModal();
    const auto snapshot = _guiStack;
    for (const auto& vo : snapshot) {
        auto* controller = vo.Controller;
        if (excepted(ClassOf(*controller))) continue;
        std::weak_ptr<bool> alive = _alive;
        controller->OnClose = [this, alive, controller] {
            if (!alive.expired()) Despawn(*controller);
        };
        controller->AnimateClose();
        std::erase_if(_guiStack, [controller](const DisplayVO& e) { return e.Controller == controller; });
        _onGuiStackChanged.Execute(GuiStackChange{controller, false});
    }
    _topChanged.Execute(GetStackLast());
}

void GuiManager::CloseAllDialogs() {
    std::vector<GuiControllerBase*> dialogs;
    for (const auto& vo : _guiStack)
        if (HasDialogMode(vo)) dialogs.push_back(vo.Controller);
    for (auto* dialog : dialogs)
        Close(dialog, true);
}

// ---- modal blocker ----

void GuiManager::CreateModal() {
    if (_modal) return;
    if (!_factory) _factory = std::make_unique<GuiFactory>();
    auto* object = _factory->CreateModalObject();
    if (!object) return;
    ResetPlacement(*object);
    _modal = object;
}

void GuiManager::RemoveModal() {
    auto* modal = _modal.Get();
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
    modal->SetAsLastSibling();
    int best = 0;
    GuiControllerBase* dialog = nullptr;
    for (const auto& vo : _guiStack) {
        if (!HasDialogMode(vo)) continue;
        const int index = vo.Controller->GetGameObject().SiblingIndex();
        if (index > best) {
            best = index;
            dialog = vo.Controller;
        }
    }
    modal->SetSiblingIndex(std::max(best, 0));
    InitModal(dialog);
    for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it) {
        auto* c = dynamic_cast<GuiController*>(it->Controller);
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

void GuiManager::FadeIn(const FadeRequest& request) {
    auto* group = FadeGroup();
    if (!group) {
        Engine::Debug::LogError("No fade canvas group attached");
        return;
    }
    group->GetGameObject().SetAsLastSibling();
    if (_contract && _contract->IsFadeEffectBlocking.Value()) group->SetBlocksRaycasts(true);
    _fadeTweener.Kill(false);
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
    _fadeTweener.SetUnscaled().OnComplete([ref, callback = request.Callback] {
        if (ref) ref->SetBlocksRaycasts(false);
        if (callback) callback();
    });
}

void GuiManager::Describe(Engine::TypeBuilder<GuiManager>& t) {
    t.Field("_staticCanvas", &GuiManager::_staticCanvas);
}

} // namespace Vellum::Gui
