/*
 * The first enable stores the local position and later ones restore it; isSecondBorn tells the two
 * cases apart.
 */
#include "game/fight/RagdollStarter.h"

#include "engine/core/Transform.h"

namespace Vellum::HyperCasualTemplate::Infos {

void RagdollStarter::OnEnable() {
    if (!isSecondBorn) {
        RememberRagdollPosStarter();
        isSecondBorn = true;
        return;
    }
    GetTransform().SetLocalPosition(basePos);
}

void RagdollStarter::RememberRagdollPosStarter() {
    basePos = GetTransform().LocalPosition();
}

} // namespace Vellum::HyperCasualTemplate::Infos
