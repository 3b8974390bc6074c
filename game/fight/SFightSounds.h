#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"

#include <memory>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
class CSound;
struct HitRecord;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Systems {

// What a level sounds like, through the sound manager's cues (so the player's sound setting
// holds): the crowd's murmur loops from the level's start to its "Finish", every landed strike
// is a punch and the one that leaves no health a heavy hit, and the crowd cheers each time it
// jumps after a hit and when the level is decided.
class SFightSounds : public Engine::Component {
public:
    static constexpr const char* PunchCue = "punch";
    static constexpr const char* KnockoutCue = "knockout";
    static constexpr const char* CheerCue = "cheer";
    static constexpr const char* MurmurCue = "murmur";

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Engine::TypeBuilder<SFightSounds>& t);

private:
    Engine::Awaitable<> StartUp();
    void OnGameState(const std::string& state);
    void OnHit(const Managers::HitRecord& hit);
    void Cue(const char* name);

    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CSound> _sound;
    bool _murmuring = false;
    Engine::SubscriptionBag _lifetimeDisposables;
};

} // namespace Vellum::HyperCasualTemplate::Systems
