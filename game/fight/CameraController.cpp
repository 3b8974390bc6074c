/*
 * Blends the ring camera between two framings and shakes its rig on request. Each physics step
 * advances the transition chosen by `near`, and a watcher set up in Start rewinds the progress
 * counters when that flag flips. Shakes run as routines beside this: they move the rig object,
 * while the framing writes to the camera itself. Overlapping shakes share one timer, one rest
 * position and a count of how many are running.
 */
#include "game/fight/CameraController.h"

#include "common/extensions/RandomSource.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/reactive/Stream.h"
#include "game/fight/CameraShake.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Vellum::HyperCasualTemplate {

namespace {
constexpr float c_NearFieldOfView = 65.0f;
constexpr float c_FarFieldOfView = 90.0f;
constexpr float c_FarTilt = 26.5f;
constexpr float c_NearTilt = 20.0f;
// A transition takes 1 / 0.3 seconds.
constexpr float c_TransitionRate = 0.3f;

// The clamp lets the progress timers run past 1 without overshooting: at 1.4 the result is still
// `to`.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// Draws points in the enclosing cube until one falls inside the unit sphere, which keeps the
// distribution uniform over the volume. About half the draws are accepted (pi/6), so the loop
// normally ends after a couple of rounds.
glm::vec3 InsideUnitSphere() {
    auto& random = Quillon::Common::Extensions::SharedRandomSource();
    for (;;) {
        const glm::vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
} // namespace

void CameraController::Awake() {
    instance = this;
}

void CameraController::Start() {
    // The near transition starts from this value. Without a camera the field keeps its initial 60.
    if (auto* camera = _camera.Get()) fieldOfViewDefault = camera->FieldOfView();
    // Each transition starts from its beginning when `near` flips.
    _lifetime.Add(Engine::Rx::EveryValueChanged([this] { return near; }).Subscribe([this](bool nowNear) {
        // The flip rewinds the transition being left, not the one beginning. Turning near clears
        // the far progress, so the next far run begins at 0; turning far does the same for the
        // near progress.
        if (nowNear)
            _timer2 = 0.0f;
        else
            _timer1 = 0.0f;
    }));
}

void CameraController::OnEnable() {
    // The fighters' throw asks for a shake; only the scene's shared controller answers.
    _shakeRequests.Add(Infos::CameraShake::Requested().Subscribe([this] {
        // Several enabled controllers may hear the same request; this test keeps all but the
        // shared one still.
        if (instance.Get() == this) StartRoutine(Shake());
    }));
}

void CameraController::FixedUpdate() {
    if (near)
        ShowRingNear();
    else
        ShowRingFar();
}

void CameraController::ShowRingNear() {
    // The framing is set before the timer advances, so the first step shows the exact starting
    // values. With a default field of view of 60 and progress 0.5, the camera gets 62.5 degrees
    // and a tilt of 23.25.
    Frame(Lerp(fieldOfViewDefault, c_NearFieldOfView, _timer1), Lerp(c_FarTilt, c_NearTilt, _timer1));
    afterFirstRotate = true;
    _timer1 += c_TransitionRate * static_cast<float>(Engine::Time::DeltaTime());
}

void CameraController::ShowRingFar() {
    // Until a near step has run, the camera keeps the framing it was authored with, even though
    // `near` starts out false.
    if (!afterFirstRotate) return;
    Frame(Lerp(c_NearFieldOfView, c_FarFieldOfView, _timer2), Lerp(c_NearTilt, c_FarTilt, _timer2));
    _timer2 += c_TransitionRate * static_cast<float>(Engine::Time::DeltaTime());
}

void CameraController::Frame(float fieldOfView, float tilt) {
    auto* camera = _camera.Get();
    if (!camera) return;
    camera->SetFieldOfView(fieldOfView);
    // A tilt down about x only: no yaw, no roll.
    camera->GetTransform().SetRotation(glm::quat(glm::vec3(glm::radians(tilt), 0.0f, 0.0f)));
}

Engine::Routine CameraController::Shake() {
    // The timer is shared, so a new shake also rewinds the clock of one still running.
    _timer = 0.0f;
    if (!cameras) co_return;
    // Only the first of overlapping shakes records the rest position; a later one would read an
    // already displaced rig.
    if (_runningShakes == 0) _restPos = cameras->GetTransform().LocalPosition();
    // Also when the routine is stopped half-way: the rig goes back to rest with the last shake.
    struct Running {
        CameraController* owner;
        explicit Running(CameraController* c) : owner(c) { ++owner->_runningShakes; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        ~Running() {
            // The count falls to zero with the last shake to end, and only then is the rig moved
            // back. The rig is looked up again because it may have gone in the meantime.
            if (--owner->_runningShakes == 0)
                if (auto* rig = owner->cameras.Get()) rig->GetTransform().SetLocalPosition(owner->_restPos);
        }
    } running(this);
    while (_timer < _time) {
        _timer += static_cast<float>(Engine::Time::DeltaTime());
        // Offsets are taken from the rest position, not the current one, so they do not add up and
        // the rig stays within `_distance` of rest.
        _randomPos = _restPos + InsideUnitSphere() * _distance;
        if (auto* rig = cameras.Get()) rig->GetTransform().SetLocalPosition(_randomPos);
        // Both branches suspend the routine. Without a wait for the zero delay, the whole loop
        // would run within a single frame and no movement would be seen.
        if (_delayBetweenShakes > 0.0f)
            co_await Engine::Wait::Seconds(_delayBetweenShakes);
        else
            co_await Engine::Wait::NextFrame();
    }
}

void CameraController::Describe(Engine::TypeBuilder<CameraController>& t) {
    t.Field("_camera", &CameraController::_camera)
        .Field("cameras", &CameraController::cameras)
        .Field("near", &CameraController::near)
        .Field("_time", &CameraController::_time)
        .Field("_distance", &CameraController::_distance)
        .Field("_delayBetweenShakes", &CameraController::_delayBetweenShakes);
}

} // namespace Vellum::HyperCasualTemplate
