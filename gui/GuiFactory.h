#pragma once

#include "engine/core/GameObject.h"

#include <typeinfo>

namespace Engine {
class SpawnPool;
}

namespace Vellum::Gui {

// Turns a controller class into a scene object: spawns the template of its short class name
// from the pool "GuiPool".
class GuiFactory {
public:
    static constexpr const char* c_PoolName = "GuiPool";

    GuiFactory();

    Engine::GameObject* CreateGuiObject(const std::type_info& guiType) { return CreateObject(guiType); }
    template <class T>
    Engine::GameObject* CreateGuiObject() {
        return CreateObject(typeid(T));
    }
    Engine::GameObject* CreateObject(const std::type_info& guiType);
    Engine::GameObject* CreateModalObject();

private:
    Engine::SpawnPool* Pool();
    Engine::Ref<Engine::SpawnPool> _pool;
};

} // namespace Vellum::Gui
