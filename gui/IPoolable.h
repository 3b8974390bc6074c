#pragma once

namespace Vellum::Gui::GuiPool {

// A component that wants to hear when its pooled object is handed out or taken back.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawn() = 0;
    virtual void OnUnspawn() = 0;
};

} // namespace Vellum::Gui::GuiPool
