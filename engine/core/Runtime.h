#pragma once

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reactive/FrameScheduler.h"
#include "engine/reactive/SubscriberList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Object;

// Engine subsystems plug into the frame at these points.
enum class FrameHook { Physics, Input, Animation, Render };

// One engine instance: scenes, clocks, the per-frame lists and the frame loop. Constructing
// one makes it current (tests make one per test); destroying it tears every scene down.
//
// One frame, in order: pending scene loads; fixed steps as the accumulated game time asks
// (each: FixedUpdate callbacks and physics-step streams, then the physics hook); the input
// hook (values a Delay took from a physics-step stream come back inside a later step, just
// after its physics-step streams); Start of new components, then Update callbacks and per-frame streams;
// resumption of routines and awaitables waiting for a frame, a time or a condition; the animation hook;
// LateUpdate callbacks and late streams; the render hook; end-of-frame waits; deferred
// destruction.
class Runtime final : public IFrameScheduler {
public:
    Runtime();
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists();
    // A number that differs for every runtime made in this process: process-wide state tied
    // to "this run" (single instances, shutdown flags) compares it to notice a new run.
    std::uint64_t Generation() const { return _generation; }

    // Runs one frame that lasted `unscaledDelta` seconds; `realtime`, when given, is the
    // wall clock since start-up (otherwise real time advances by the delta).
    void Step(double unscaledDelta, double realtime = -1);
    bool InFrame() const { return _inFrame; }

    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }

    Subscription AddFrameHook(FrameHook hook, std::function<void()> callback);

    // Per-runtime services of engine subsystems (the physics world, the tween runner, ...):
    // one object per type, destroyed after every scene has been torn down, newest first.
    template <class T>
    T* FindService() const {
        for (auto& s : _services)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
        return nullptr;
    }
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        if (FindService<T>()) throw std::logic_error("A runtime service of this type exists already");
        T& ref = *service;
        _services.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service))});
        return ref;
    }

    // Process-wide state that must not outlive a run (caches, loaded tables) registers a reset
    // here once; every hook runs each time a runtime ends, after its services are gone.
    static void AddEndHook(std::function<void()> reset);

    // Starts shutdown: quit notification, OnApplicationQuit, then every scene is destroyed.
    void Shutdown();
    bool IsShuttingDown() const { return _shuttingDown; }
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    // IFrameScheduler
    Subscription EveryFrame(FramePhase phase, std::function<void()> tick) override;
    Subscription After(double seconds, bool unscaled, std::function<void()> done) override;
    bool InFixedStep() const override { return _clock.inFixedStep; }
    Subscription AfterFixedStep(double seconds, std::function<void()> done) override;
    double Now(bool unscaled) const override { return unscaled ? _clock.unscaledTime : _clock.time; }
    long FrameCount() const override { return _clock.frameCount; }

    // ---- used by scene objects and components ----
    void ComponentWentLive(Component& component);
    void ComponentLeftLive(Component& component);
    void QueueDestroy(Object& target);
    // Keeps a destroyed object's memory until no frame code can still be using it.
    void Bury(std::unique_ptr<Object> object);
    void FlushGraveyard();

    // Scenes (owned here; SceneManager is the public face).
    std::vector<std::unique_ptr<Scene>>& Scenes() { return _scenes; }
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    Scene& PersistentScene();
    Scene* FindPersistentScene() const { return _persistentScene; }
    Scene& DefaultScene();
    std::vector<std::shared_ptr<AsyncOperation>>& PendingSceneOps() { return _sceneOps; }

private:
    class CallbackList;
    struct Timer {
        double due;
        bool unscaled;
        long registeredFrame; // the frame, or for fixed-step timers the fixed step
        std::function<void()> done;
        bool alive = true;
    };
    class TimerHandle;

    void RunStarts();
    void RunDestroyQueue();
    void RunTimers();
    void RunFixedTimers();
    void AdvanceClocks(double unscaledDelta, double realtime);

    Clock _clock;
    bool _inFrame = false;
    bool _shuttingDown = false;
    bool _quitRequested = false;
    std::unique_ptr<CallbackList> _update, _fixedUpdate, _lateUpdate;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<std::unique_ptr<Object>> _graveyard;
    SubscriberList<Unit> _phases[5];
    SubscriberList<Unit> _hooks[4];
    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<Timer>> _fixedTimers;          // run inside physics steps, on the fixed clock
    double _countedStep = 0.02;                                // fixed step the clock's whole steps are of
    double _timeCarry = 0, _unscaledCarry = 0, _realCarry = 0; // compensation of the running sums
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _persistentScene = nullptr;
    std::unique_ptr<Scene> _persistentOwner;
    std::vector<std::shared_ptr<AsyncOperation>> _sceneOps;
    Runtime* _previous = nullptr;
    struct ServiceSlot {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::vector<ServiceSlot> _services;
    std::uint64_t _generation;
};

} // namespace Engine
