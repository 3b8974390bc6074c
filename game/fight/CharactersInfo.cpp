#include "game/fight/CharactersInfo.h"

namespace Vellum::HyperCasualTemplate::Infos {

void CharactersInfo::Victory() {
    if (Engine::Animator* animator = anim.Get()) {
        animator->StopPlayback();
        animator->CrossFade("Victory", 0.2);
    }
}

} // namespace Vellum::HyperCasualTemplate::Infos
