/*
 * Spawns GUI objects from the pool by class name, and logs an error and returns null when the pool
 * is missing or yields nothing.
 */
#include "gui/GuiFactory.h"

#include "common/Container.h"
#include "engine/services/ObjectPool.h"
#include "gui/Modal.h"
#include "messaging/VellumLog.h"

namespace Vellum::Gui {

using Utils::VellumLog;

GuiFactory::GuiFactory() : _pool(Engine::SpawnPool::Find(c_PoolName)) {}

Engine::SpawnPool* GuiFactory::Pool() {
    // The pool may come up after the manager; look again rather than fail for ever.
    if (!_pool) _pool = Engine::SpawnPool::Find(c_PoolName);
    return _pool.Get();
}

Engine::GameObject* GuiFactory::CreateObject(const std::type_info& guiType) {
    // The pool is searched by the short name, so two classes sharing a short name would get the
    // same template; the error reports the full name.
    const std::string name = Quillon::Common::ShortTypeName(guiType);
    auto* pool = Pool();
    Engine::GameObject* spawned = pool ? pool->Spawn(name) : nullptr;
    if (!spawned) {
        VellumLog::LogErrorFormat("No such gui in GuiPool: {0}", Quillon::Common::FullTypeName(guiType));
        return nullptr;
    }
    return spawned;
}

Engine::GameObject* GuiFactory::CreateModalObject() {
    return CreateObject(typeid(Modal));
}

} // namespace Vellum::Gui
