#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/display/Camera.h"
#include "engine/reactive/Disposable.h"

#include <glm/glm.hpp>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate {

// The ring camera rig: moves the camera between a far and a near framing (field of view and
// tilt) on physics steps while `near` says which is wanted, and shakes the rig briefly when a
// fighter is thrown down.
class CameraController : public Engine::Component {
public:
    // The controller of the scene; the last one created wins.
    static inline Engine::Ref<CameraController> instance;

    // A shake still running puts the rig back while the fields are still there.
    ~CameraController() override { StopAllRoutines(); }

    Engine::Ref<Engine::Camera> _camera;
    // The rig object that is shaken.
    Engine::Ref<Engine::GameObject> cameras;
    float fieldOfViewDefault = 60.0f;
    // Near framing wanted; set by the rig's animation or level data.
    bool near = false;
    float _timer1 = 0.0f; // progress towards near
    float _timer2 = 0.0f; // progress towards far
    // A near transition has run; far transitions wait for it.
    bool afterFirstRotate = false;
    float _timer = 0.0f; // elapsed time of the current shake
    glm::vec3 _randomPos{0.0f};
    float _time = 0.2f;     // length of a shake, seconds
    float _distance = 0.1f; // radius of a shake
    float _delayBetweenShakes = 0.0f;

    // Shakes the rig for `_time` seconds and puts it back; start it on this component.
    Engine::Routine Shake();
    // One step of each transition.
    void ShowRingNear();
    void ShowRingFar();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _shakeRequests.Clear(); }
    void FixedUpdate() override;
    void OnDestroy() override { _lifetime.Clear(); }

    static void Describe(Engine::TypeBuilder<CameraController>& t);

private:
    void Frame(float fieldOfView, float tilt);

    Engine::SubscriptionBag _lifetime;
    // The fight's requests for a shake, answered by the scene's controller while it is enabled.
    Engine::SubscriptionBag _shakeRequests;
    // Where the rig rests while shakes run: a shake started during another one returns the rig
    // there too, not to the other's shaken position.
    glm::vec3 _restPos{0.0f};
    int _runningShakes = 0;
};

} // namespace Vellum::HyperCasualTemplate
