#pragma once

#include "common/BaseInfo.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reactive/Disposable.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
}

namespace Vellum::HyperCasualTemplate::Infos {

// On the object of a fighter that carries its state machine: receives the clips' events (the
// attack's impact, the death throw, walking) and owns the ragdoll's body parts. Every spawn
// puts the parts back in their authored pose, dynamic, still and asleep, carried by the
// animated body; the death event switches the animator off and throws them.
class AnimationInfo : public Quillon::Common::BaseInfo<AnimationInfo> {
public:
    std::shared_ptr<Managers::CGame> _game;
    std::vector<Engine::Ref<Engine::Rigidbody>> rb;
    bool getImpulse = false;
    Engine::SubscriptionBag _kik;
    Engine::SubscriptionBag _isWalkingDisposable;
    int delta = 1; // the throw's direction along x: -1 for the player, +1 for the opponent
    bool firstStart = true;
    Engine::Ref<Engine::Animator> cameraMainAnimator;
    Engine::Ref<Engine::Animator> anim;
    Engine::Ref<Engine::GameObject> tPos;
    bool isWalking = false;

    // How long the death throw drives the body parts.
    static constexpr double ThrowSeconds = 0.5;

    void OnCreate() override;
    Engine::Awaitable<> OnInfoEnable() override;

    // Animation events.
    void AttackEvent();
    void IdleEvent();
    void RagdollEvent();
    void IsWalkingTrue() { isWalking = true; }
    void IsWalkingFalse() { isWalking = false; }
    void IsMirrored();
    void TPosYZero();

    static void Describe(Engine::TypeBuilder<AnimationInfo>& t);
    // The clips' event names, bound to the operations above and to the fighter's props.
    static void RegisterEvents();

private:
    struct RestPose {
        glm::vec3 position;
        glm::quat rotation;
    };
    void CalmBodyParts();
    void Throw();
    Engine::Routine ThrowRoutine();

    std::vector<RestPose> _restPoses; // of each body part, as authored
    bool _sleepPending = false;
    Engine::SubscriptionBag _calm; // the one-shot that puts late-joining parts to sleep
};

} // namespace Vellum::HyperCasualTemplate::Infos
