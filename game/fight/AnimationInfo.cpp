/*
 * Carries out a fighter's animation events: attack and idle set the game's animation state, and
 * the ragdoll event switches the animator off and throws the body parts. Events and physics meet
 * in flags: getImpulse and isWalking are read on each fixed update by subscriptions made in
 * OnInfoEnable. CalmBodyParts puts the parts back into the poses recorded by OnCreate, so OnCreate
 * has to run before the first enable, while the parts are still as authored.
 */
#include "game/fight/AnimationInfo.h"

#include "common/App.h"
#include "engine/core/Methods.h"
#include "engine/core/Task.h"
#include "engine/data/TypeRegistry.h"
#include "engine/reactive/Stream.h"
#include "game/fight/CameraShake.h"
#include "game/fight/CharacterEffects.h"
#include "game/fight/CharactersInfo.h"
#include "game/fight/MigiChairController.h"
#include "game/fight/RagdollStarter.h"
#include "game/managers/CGame.h"

#include <algorithm>

namespace Vellum::HyperCasualTemplate::Infos {

void AnimationInfo::OnCreate() {
    for (const auto& ref : rb) {
        const Engine::Rigidbody* body = ref.Get();
        const Engine::Transform* t = body ? &body->GetTransform() : nullptr;
        // An empty reference still gets an entry, with the identity rotation, so that
        // _restPoses[i] keeps belonging to rb[i].
        _restPoses.push_back(t ? RestPose{t->LocalPosition(), t->LocalRotation()}
                               : RestPose{glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
    }
}

Engine::Awaitable<> AnimationInfo::OnInfoEnable() {
    // The steps below wait for the game to resolve, so the parts are calmed only after that.
    _game = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CGame>();
    // A throw cut short by a despawn must not carry over to the next spawn.
    getImpulse = false;
    isWalking = false;
    CalmBodyParts();
    // Cleared before subscribing, so that enabling again replaces the earlier subscription instead
    // of adding a second one.
    _isWalkingDisposable.Clear();
    // Replaces the authored animator with the one on this object, but only when there are body
    // parts.
    if (!rb.empty()) anim = GetGameObject().GetComponent<Engine::Animator>();
    _isWalkingDisposable.Add(Engine::Rx::EveryFixedUpdate().Subscribe([this](long) {
        if (isWalking) TPosYZero();
    }));
    _kik.Clear();
    _kik.Add(Engine::Rx::EveryFixedUpdate().Subscribe([this](long) {
        if (getImpulse) Throw();
    }));
}

void AnimationInfo::CalmBodyParts() {
    for (std::size_t i = 0; i < rb.size(); ++i) {
        Engine::Rigidbody* body = rb[i].Get();
        if (!body) continue;
        // Back in the authored pose, so the joints rebuilt at this spawn rest where they should.
        if (i < _restPoses.size()) {
            body->GetTransform().SetLocalPosition(_restPoses[i].position);
            body->GetTransform().SetLocalRotation(_restPoses[i].rotation);
        }
        // Drops the motion left over from an earlier throw.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->SetKinematic(false);
        body->SetDetectCollisions(true);
        // Asleep, the part follows the body until physics takes it over. Parts below this
        // object join the simulation after this step, in the same activation; they go to sleep
        // before the first physics step.
        if (body->InSimulation())
            body->Sleep();
        else
            _sleepPending = true;
    }
    // If every part was already in the simulation, all of them are asleep by now and no later step
    // is needed.
    if (!_sleepPending) return;
    _calm.Clear();
    _calm.Add(Engine::Rx::EveryFixedUpdate().Subscribe([this](long) {
        _sleepPending = false;
        // Goes over all parts again, not only the late ones.
        for (const auto& ref : rb)
            if (Engine::Rigidbody* body = ref.Get()) body->Sleep();
        // Ends the subscription from within its own callback, so it runs once. Keep it last, as
        // the callback should not use its captures after this.
        _calm.Clear();
    }));
}

void AnimationInfo::AttackEvent() {
    if (_game) _game->AnimationStay.SetValue("Attack");
}

void AnimationInfo::IdleEvent() {
    if (_game) _game->AnimationStay.SetValue("Idle");
}

void AnimationInfo::RagdollEvent() {
    // Stops the animator from posing the parts that physics is about to move.
    if (auto* animator = GetGameObject().GetComponent<Engine::Animator>()) animator->SetEnabled(false);
    getImpulse = true;
    const auto* fighter = GetGameObject().GetComponentInParent<CharactersInfo>();
    // The direction along x: -1 for the player, 1 for another fighter or when no fighter is found
    // above this object.
    delta = fighter && fighter->isPlayer ? -1 : 1;
    StartRoutine(ThrowRoutine());
}

Engine::Routine AnimationInfo::ThrowRoutine() {
    CameraShake::Request();
    if (auto* starter = GetGameObject().GetComponentInChildren<RagdollStarter>(true))
        starter->SetEnabled(false);
    // getImpulse stays set during this wait, so Throw runs on each fixed update until it ends.
    co_await Engine::Wait::Seconds(ThrowSeconds);
    getImpulse = false;
}

// Sets the velocity instead of adding to it, so the speed along x stays constant during the throw
// while y and z keep their own motion within limits. For the player, (0, 4, -5) becomes (-3, 1,
// -2), with an angular velocity of (-2, 1, -2).
void AnimationInfo::Throw() {
    const float d = static_cast<float>(delta);
    for (const auto& ref : rb) {
        Engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        const glm::vec3 v = body->Velocity();
        const glm::vec3 velocity(3.0f * d, std::clamp(v.y, -1.0f, 1.0f), std::clamp(v.z, -2.0f, 2.0f));
        body->SetVelocity(velocity);
        body->SetAngularVelocity(
            glm::vec3(2.0f * d, std::clamp(velocity.y, -1.0f, 1.0f), std::clamp(velocity.z, -2.0f, 2.0f)));
    }
}

void AnimationInfo::IsMirrored() {
    auto* animator = anim.Get();
    if (!animator || !animator->Controller()) return;
    const auto& parameters = animator->Controller()->Parameters();
    // Controllers without a bool parameter of this name are left alone.
    const bool hasMirror =
        std::any_of(parameters.begin(), parameters.end(), [](const Engine::AnimatorParameter& p) {
            return p.Name == "mirror" && p.Type == Engine::AnimatorParameterType::Bool;
        });
    if (!hasMirror) return;
    const auto* fighter = GetGameObject().GetComponentInParent<CharactersInfo>();
    // Mirrors the player only; with no fighter above this object the value is false.
    animator->SetBool("mirror", fighter && fighter->isPlayer);
}

// Puts the target back at local height 0 and keeps its x and z. It runs on each fixed update while
// walking and can also be called as an event.
void AnimationInfo::TPosYZero() {
    auto* target = tPos.Get();
    if (!target) return;
    glm::vec3 p = target->GetTransform().LocalPosition();
    p.y = 0.0f;
    target->GetTransform().SetLocalPosition(p);
}

void AnimationInfo::Describe(Engine::TypeBuilder<AnimationInfo>& t) {
    t.Field("rb", &AnimationInfo::rb)
        .Field("cameraMainAnimator", &AnimationInfo::cameraMainAnimator)
        .Field("anim", &AnimationInfo::anim)
        .Field("tPos", &AnimationInfo::tPos);
}

void AnimationInfo::RegisterEvents() {
    // Later calls return at once, so the handlers are registered once per process.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using Engine::Methods;
    // Handlers are registered under these strings, so whatever calls them by name must use the
    // same spelling.
    Methods::Register<AnimationInfo>("AttackEvent", &AnimationInfo::AttackEvent);
    Methods::Register<AnimationInfo>("IdleEvent", &AnimationInfo::IdleEvent);
    Methods::Register<AnimationInfo>("RagdollEvent", &AnimationInfo::RagdollEvent);
    Methods::Register<AnimationInfo>("IsWalkingTrue", &AnimationInfo::IsWalkingTrue);
    Methods::Register<AnimationInfo>("IsWalkingFalse", &AnimationInfo::IsWalkingFalse);
    Methods::Register<AnimationInfo>("IsMirrored", &AnimationInfo::IsMirrored);
    Methods::Register<AnimationInfo>("TPosYZero", &AnimationInfo::TPosYZero);
    // The handlers of the other fight classes are registered here too, so one call covers them
    // all.
    Methods::Register<MigiChairController>("ChairOnHand", &MigiChairController::ChairOnHand);
    Methods::Register<MigiChairController>("ChairHide", &MigiChairController::ChairHide);
    Methods::Register<MigiChairController>("HideColliderChairHand",
                                           &MigiChairController::HideColliderChairHand);
    Methods::Register<CharacterEffects>("ShowStars", &CharacterEffects::ShowStars);
    Methods::Register<CharacterEffects>("ShowSplashes", &CharacterEffects::ShowSplashes);
    Methods::Register<RagdollStarter>("RememberRagdollPosStarter",
                                      &RagdollStarter::RememberRagdollPosStarter);
}

} // namespace Vellum::HyperCasualTemplate::Infos
