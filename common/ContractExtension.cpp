/*
 * Parks a subscription in a DestroyTrigger on the contract's target, so the scene object's
 * destruction ends it.
 */
#include "common/ContractExtension.h"

namespace Quillon::Common {

Engine::Subscription IDisposableExtension::AddTo(Engine::Subscription disposable,
                                                 const Contract<>* contract) {
    Engine::GameObject* target = contract ? contract->TargetObject() : nullptr;
    if (!target) {
        disposable.Dispose();
        return disposable;
    }
    // Reuses the trigger already there, so repeated calls fill one bag.
    auto* trigger = target->GetComponent<DestroyTrigger>();
    if (!trigger) trigger = target->AddComponent<DestroyTrigger>();
    trigger->Add(disposable);
    return disposable;
}

} // namespace Quillon::Common
