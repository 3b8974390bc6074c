/*
 * Runs the frame loop and owns what it drives: clocks, per-frame callback lists, the start queue,
 * timers, scenes and deferred destruction. Step advances the clocks, catches up on fixed steps,
 * then goes through input, update, timers, routines, animation, late update, render and end of
 * frame, and destroys queued objects last. Components enter and leave the callback lists as they
 * go live or stop being live, and get per-frame callbacks only after RunStarts has marked them
 * started. Destruction has two stages: queued targets are torn down first, and their memory sits
 * in a graveyard until no frame or guarded call can still be using it.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {
Runtime* g_current = nullptr;
std::uint64_t g_generations = 0;
// Depth of nested guarded calls. While it is above zero, QueueDestroy only queues and Bury only
// stores, because code of the affected object may still be on the stack.
int g_callDepth = 0;

// A function-local static is built on first use, so hooks can be added during static
// initialization of other source files.
std::vector<std::function<void()>>& EndHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// Logs an exception like Lifecycle::Guard, but leaves the call depth alone and does not flush the
// graveyard.
template <class F>
void Protected(F&& f) {
    try {
        f();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}
} // namespace

// ---- callback guard ---------------------------------------------------------------------

void Lifecycle::Guard(void (*fn)(void*), void* context) {
    ++g_callDepth;
    try {
        fn(context);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    // Only the outermost call outside a frame frees memory here; inside a frame the flush at the
    // end of Step does it.
    if (--g_callDepth == 0 && g_current && !g_current->InFrame()) g_current->FlushGraveyard();
}

// ---- per-frame component lists ------------------------------------------------------------

// Components that take one per-frame callback, in the order they went live. Removal leaves a
// hole so a walk in progress is not disturbed; holes are closed between frames.
class Runtime::CallbackList {
public:
    explicit CallbackList(int slot) : _slot(slot) {}

    void Add(Component& c) {
        // A slot of -1 or less means not listed, so adding twice keeps the first position and the
        // component is not called twice per frame.
        if (c._slots[_slot] >= 0) return;
        c._slots[_slot] = static_cast<int>(_items.size());
        _items.push_back(&c);
    }
    void Remove(Component& c) {
        const int index = c._slots[_slot];
        if (index < 0) return;
        _items[static_cast<std::size_t>(index)] = nullptr;
        c._slots[_slot] = -1;
        _holes = true;
    }
    template <class F>
    void Run(F&& call) {
        // The count is taken up front and items are read by index: a callback may append
        // components and reallocate the vector, and those additions wait for the next walk.
        const std::size_t count = _items.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = _items[i];
            if (c && c->_started && c->_live) call(*c);
        }
    }
    // Closes holes while keeping order, and rewrites the stored slots to match: for A, hole, B,
    // the slot of B goes from 2 to 1 and the size becomes 2. It must not run during a walk, since
    // shifted items would be skipped.
    void Compact() {
        if (!_holes) return;
        _holes = false;
        std::size_t out = 0;
        for (Component* c : _items) {
            if (!c) continue;
            c->_slots[_slot] = static_cast<int>(out);
            _items[out++] = c;
        }
        _items.resize(out);
    }

private:
    int _slot;
    bool _holes = false;
    std::vector<Component*> _items;
};

class Runtime::TimerHandle final : public IDisposable {
public:
    explicit TimerHandle(std::weak_ptr<Timer> timer) : _timer(std::move(timer)) {}
    void Dispose() override {
        // Only marks the timer; the entry is erased after the next timer pass, so disposing from
        // inside a firing timer does not shift the list. Once the timer is gone this does nothing.
        if (auto t = _timer.lock()) t->alive = false;
    }

private:
    std::weak_ptr<Timer> _timer;
};

// ---- lifetime ---------------------------------------------------------------------------

Runtime::Runtime()
    : _update(std::make_unique<CallbackList>(0)), _fixedUpdate(std::make_unique<CallbackList>(1)),
      _lateUpdate(std::make_unique<CallbackList>(2)), _generation(++g_generations) {
    // Runtimes nest like a stack: the destructor makes the previous one current again, so they
    // must be destroyed in reverse order of creation.
    _previous = g_current;
    g_current = this;
    SetFrameScheduler(this);
}

Runtime::~Runtime() {
    Shutdown();
    // Services go from the back of the list while this runtime is still current, so their
    // destructors can reach it through Current().
    while (!_services.empty()) {
        auto last = std::move(_services.back()); // a service's destructor may still look up others
        _services.pop_back();
    }
    g_current = _previous;
    SetFrameScheduler(_previous);
    // Hooks stay registered and run at the end of each runtime, after the previous one has become
    // current again.
    for (const auto& hook : EndHooks())
        Protected(hook);
}

void Runtime::AddEndHook(std::function<void()> reset) {
    if (!reset) throw std::invalid_argument("reset");
    EndHooks().push_back(std::move(reset));
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("No engine runtime exists");
    return *g_current;
}

bool Runtime::Exists() {
    return g_current != nullptr;
}

void Runtime::Shutdown() {
    // The destructor calls this too, so an explicit earlier shutdown must not run the tear-down
    // twice.
    if (_shuttingDown) return;
    _shuttingDown = true;
    Protected([] { Application::Quitting().Execute(); });
    // Every live component that asked for it hears of the quit before anything is torn down.
    std::vector<Ref<Component>> quitters;
    auto collect = [&](auto& self, GameObject& go) -> void {
        for (auto& c : go.Components())
            if (c->IsAlive() && (c->TypeInfo().Implemented & CbOnApplicationQuit))
                quitters.emplace_back(c.get());
        for (GameObject* child : go.Children())
            self(self, *child);
    };
    for (auto& scene : _scenes)
        for (GameObject* root : scene->RootObjects())
            collect(collect, *root);
    if (_persistentScene)
        for (GameObject* root : _persistentScene->RootObjects())
            collect(collect, *root);
    // Weak references are needed because one component's quit handler may destroy another that is
    // still in the list.
    for (auto& ref : quitters)
        if (Component* c = ref.Get()) Lifecycle::Guarded([&] { c->OnApplicationQuit(); });

    ++g_callDepth; // keep memory until the whole tear-down is done
    while (!_scenes.empty())
        SceneManager::UnloadScene(*_scenes.back());
    if (_persistentScene) {
        for (GameObject* root : _persistentScene->RootObjects())
            GameObject::DestroyImmediate(root);
    }
    --g_callDepth;
    FlushGraveyard();
    _persistentScene = nullptr;
    _persistentOwner.reset();
    _sceneOps.clear();
    _startQueue.clear();
}

// ---- frame --------------------------------------------------------------------------------

void Runtime::Step(double unscaledDelta, double realtime) {
    if (_inFrame) throw std::logic_error("Runtime::Step called from inside a frame");
    if (unscaledDelta < 0) throw std::invalid_argument("unscaledDelta");
    // From here on, destruction requests and buried objects wait for the end of the frame.
    _inFrame = true;
    Clock& c = _clock;
    AdvanceClocks(unscaledDelta, realtime);

    Lifecycle::Guarded([&] { SceneManager::Advance(c.frameCount); });
    RunStarts();

    // Fixed steps catch the fixed clock up with game time (none while the time scale is 0).
    // The clock counts whole steps, so it never drifts from a multiple of the step.
    for (;;) {
        // When the step size changes, counting restarts from the current fixed time. After 10
        // steps of 0.02 the clock is at 0.2; switching to 0.05 makes the next step 0.25, whereas
        // keeping the old count would give 11 * 0.05 = 0.55.
        if (c.fixedDeltaTime != _countedStep) {
            c.fixedOrigin = c.fixedTime;
            c.fixedSteps = 0;
            _countedStep = c.fixedDeltaTime;
        }
        const double next = c.fixedOrigin + static_cast<double>(c.fixedSteps + 1) * c.fixedDeltaTime;
        // The tolerance keeps rounding from delaying a step that is due exactly now. With a 0.02
        // step and frames of 1/60 s, the first frame (0.0167) runs no step and the second (0.0333)
        // runs one, as 0.04 is still ahead.
        if (next > c.time + 1e-9) break;
        ++c.fixedSteps;
        ++c.fixedStepCount;
        c.fixedTime = next;
        c.inFixedStep = true;
        _fixedUpdate->Run([](Component& comp) { Lifecycle::Guarded([&] { comp.FixedUpdate(); }); });
        _phases[static_cast<int>(FramePhase::FixedUpdate)].Dispatch(Unit{});
        RunFixedTimers();
        _hooks[static_cast<int>(FrameHook::Physics)].Dispatch(Unit{});
        c.inFixedStep = false;
        // Components created in this step are started before the next one, so they can take part
        // in it.
        RunStarts();
    }

    _hooks[static_cast<int>(FrameHook::Input)].Dispatch(Unit{});
    RunStarts();
    _update->Run([](Component& comp) { Lifecycle::Guarded([&] { comp.Update(); }); });
    _phases[static_cast<int>(FramePhase::Update)].Dispatch(Unit{});

    RunTimers();
    _phases[static_cast<int>(FramePhase::Routines)].Dispatch(Unit{});

    _hooks[static_cast<int>(FrameHook::Animation)].Dispatch(Unit{});
    _lateUpdate->Run([](Component& comp) { Lifecycle::Guarded([&] { comp.LateUpdate(); }); });
    _phases[static_cast<int>(FramePhase::LateUpdate)].Dispatch(Unit{});

    _hooks[static_cast<int>(FrameHook::Render)].Dispatch(Unit{});
    _phases[static_cast<int>(FramePhase::EndOfFrame)].Dispatch(Unit{});

    // Still inside the frame, so objects torn down here keep their memory until the flush below.
    // The lists are compacted afterwards, which also closes the holes this destruction leaves.
    RunDestroyQueue();
    _update->Compact();
    _fixedUpdate->Compact();
    _lateUpdate->Compact();
    _inFrame = false;
    FlushGraveyard();
}

namespace {
// Adds with the rounding error carried to the next addition (Kahan): a sum of a million
// frame deltas stays within a rounding of the true sum.
void Accumulate(double& sum, double& carry, double value) {
    const double corrected = value - carry;
    const double next = sum + corrected;
    // What was really added minus what should have been; the next call subtracts it. Algebraically
    // this is zero, so it must not be simplified or compiled with relaxed floating-point rules.
    carry = (next - sum) - corrected;
    sum = next;
}
} // namespace

void Runtime::AdvanceClocks(double unscaledDelta, double realtime) {
    Clock& c = _clock;
    ++c.frameCount;
    c.unscaledDeltaTime = unscaledDelta;
    // The cap applies before the time scale: with a cap of 0.1 and a scale of 2, a 0.5 s frame
    // advances game time by 0.2. Unscaled time takes the full 0.5.
    c.deltaTime = std::min(unscaledDelta, c.maximumDeltaTime) * c.timeScale;
    Accumulate(c.unscaledTime, _unscaledCarry, unscaledDelta);
    Accumulate(c.time, _timeCarry, c.deltaTime);
    // A negative realtime means none was supplied, so the deltas are summed instead. A supplied
    // value replaces the sum, which makes its carried error meaningless.
    if (realtime >= 0) {
        c.realtime = realtime;
        _realCarry = 0;
    } else {
        Accumulate(c.realtime, _realCarry, unscaledDelta);
    }
    // Moves a fifth of the way to the new delta: from 0.010 with a delta of 0.020 it becomes
    // 0.012. The first frame takes the delta itself rather than climbing from zero.
    c.smoothDeltaTime =
        c.frameCount == 1 ? c.deltaTime : c.smoothDeltaTime + (c.deltaTime - c.smoothDeltaTime) * 0.2;
}

void Runtime::RunStarts() {
    // Components that go live during a Start wait for the next pass.
    while (!_startQueue.empty()) {
        auto batch = std::move(_startQueue);
        _startQueue.clear();
        for (auto& ref : batch) {
            Component* comp = ref.Get();
            if (!comp) continue;
            comp->_startQueued = false;
            // A component switched off before its Start is dropped here; with its queued flag
            // cleared, ComponentWentLive queues it again later.
            if (comp->_started || !comp->_live) continue;
            // Set before the call, so a Start that throws or toggles its own component is not run
            // again. It is set even without a Start method, because the callback lists require it.
            comp->_started = true;
            if (comp->TypeInfo().Implemented & CbStart) Lifecycle::Guarded([&] { comp->Start(); });
        }
    }
}

void Runtime::ComponentWentLive(Component& comp) {
    const auto mask = comp.TypeInfo().Implemented;
    if (mask & CbUpdate) _update->Add(comp);
    if (mask & CbFixedUpdate) _fixedUpdate->Add(comp);
    if (mask & CbLateUpdate) _lateUpdate->Add(comp);
    if (!comp._started && !comp._startQueued) {
        comp._startQueued = true;
        _startQueue.push_back(&comp);
    }
}

// The start queue is left alone, as RunStarts checks for components that are no longer live.
void Runtime::ComponentLeftLive(Component& comp) {
    _update->Remove(comp);
    _fixedUpdate->Remove(comp);
    _lateUpdate->Remove(comp);
}

void Runtime::QueueDestroy(Object& target) {
    _destroyQueue.emplace_back(&target);
    if (!_inFrame && g_callDepth == 0) RunDestroyQueue();
}

void Runtime::RunDestroyQueue() {
    while (!_destroyQueue.empty()) {
        // Taken out first, because tearing down an object may queue more targets; the loop then
        // handles those too. A target queued twice is destroyed once, since its second reference
        // is empty by then.
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : queue)
            if (Object* target = ref.Get()) GameObject::DestroyImmediate(target);
    }
}

void Runtime::Bury(std::unique_ptr<Object> object) {
    if (!object) return;
    _graveyard.push_back(std::move(object));
    if (!_inFrame && g_callDepth == 0) FlushGraveyard();
}

void Runtime::FlushGraveyard() {
    while (!_graveyard.empty()) {
        auto dead = std::move(_graveyard);
        _graveyard.clear();
        // Destructors may bury further objects, which land in the emptied member list and not in
        // the one being cleared; the loop repeats until none are left.
        dead.clear();
    }
}

// ---- scheduler ----------------------------------------------------------------------------

Subscription Runtime::EveryFrame(FramePhase phase, std::function<void()> tick) {
    return _phases[static_cast<int>(phase)].Add([tick = std::move(tick)](const Unit&) {
        // An exception leaving Step would skip the reset of the in-frame flag, and each later Step
        // would then throw.
        try {
            tick();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    });
}

Subscription Runtime::After(double seconds, bool unscaled, std::function<void()> done) {
    auto timer = std::make_shared<Timer>();
    timer->due = Now(unscaled) + std::max(0.0, seconds);
    timer->unscaled = unscaled;
    // Holds the timer back until a later frame even with a delay of zero: set in frame 10, it
    // fires in frame 11 at the earliest.
    timer->registeredFrame = _clock.frameCount;
    timer->done = std::move(done);
    _timers.push_back(timer);
    return Subscription(std::make_shared<TimerHandle>(timer));
}

void Runtime::RunTimers() {
    // In the order they were set; timers set while firing wait for the next frame.
    const std::size_t count = _timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the shared pointer, because the callback may add timers and reallocate the
        // list.
        auto timer = _timers[i];
        if (!timer->alive) continue;
        if (timer->registeredFrame >= _clock.frameCount) continue;
        if (Now(timer->unscaled) + 1e-7 < timer->due) continue;
        timer->alive = false;
        auto done = std::move(timer->done);
        Lifecycle::Guarded([&] { done(); });
    }
    std::erase_if(_timers, [](const std::shared_ptr<Timer>& t) { return !t->alive; });
}

Subscription Runtime::AfterFixedStep(double seconds, std::function<void()> done) {
    auto timer = std::make_shared<Timer>();
    timer->due = _clock.fixedTime + std::max(0.0, seconds);
    timer->unscaled = false;
    // Uses the running total of steps; fixedSteps restarts when the step size changes and could
    // not be compared later.
    timer->registeredFrame = _clock.fixedStepCount;
    timer->done = std::move(done);
    _fixedTimers.push_back(timer);
    return Subscription(std::make_shared<TimerHandle>(timer));
}

void Runtime::RunFixedTimers() {
    // As RunTimers, on the fixed clock: never in the step that set them.
    const std::size_t count = _fixedTimers.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto timer = _fixedTimers[i];
        if (!timer->alive) continue;
        if (timer->registeredFrame >= _clock.fixedStepCount) continue;
        if (_clock.fixedTime + 1e-7 < timer->due) continue;
        timer->alive = false;
        auto done = std::move(timer->done);
        Lifecycle::Guarded([&] { done(); });
    }
    std::erase_if(_fixedTimers, [](const std::shared_ptr<Timer>& t) { return !t->alive; });
}

Subscription Runtime::AddFrameHook(FrameHook hook, std::function<void()> callback) {
    return _hooks[static_cast<int>(hook)].Add([cb = std::move(callback)](const Unit&) {
        try {
            cb();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    });
}

// ---- scenes -------------------------------------------------------------------------------

Scene& Runtime::PersistentScene() {
    // Made on first use and kept outside the ordinary scene list, so Shutdown handles it
    // separately, after the other scenes are unloaded.
    if (!_persistentScene) {
        _persistentOwner = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        _persistentOwner->_persistent = true;
        _persistentOwner->_live = true;
        _persistentScene = _persistentOwner.get();
    }
    return *_persistentScene;
}

Scene& Runtime::DefaultScene() {
    if (_activeScene) return *_activeScene;
    return SceneManager::CreateScene("Untitled");
}

} // namespace Engine
