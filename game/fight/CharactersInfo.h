#pragma once

#include "common/BaseInfo.h"
#include "engine/animation/Animator.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
}

namespace Vellum::HyperCasualTemplate::Infos {

// One fighter: its health, the damage of its strike, its display name and the animation
// commands the fight gives it. Pooled fighters are reused, so the enable step starts each
// one afresh.
class CharactersInfo : public Quillon::Common::BaseInfo<CharactersInfo> {
public:
    // Editor data points at the object carrying the state machine; the enable step takes the
    // state machine found there.
    Engine::Ref<Engine::Animator> anim;
    std::shared_ptr<Managers::CGame> _game;
    int hpBase = 0;
    int HP = 0;
    int power = 0;
    std::string nameCharacter;
    bool isLive = true;
    static const std::array<std::string_view, 31> names;
    bool isMigi = false;
    bool isPlayer = false;

    Engine::Awaitable<> OnInfoEnable() override;

    void Attack();
    void Idle();
    void Walk();
    void Die();
    void Damaged();
    void Victory();
    // Stops recorded playback and cross-fades to the state over a fraction of its length.
    void CrossFadeTo(std::string_view state, double normalizedDuration);

    static void Describe(Engine::TypeBuilder<CharactersInfo>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
