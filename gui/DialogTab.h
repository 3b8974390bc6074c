#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::Gui::Controllers::Elements {

// One tab of a tab strip: a button and two looks, selected and deselected. A disabled tab is
// deselected, drawn desaturated (its deselected look, text darkened) and cannot be pressed.
class DialogTab : public Engine::Component {
public:
    DialogTab() = default;

    const std::string& Id() const { return _id; }
    Engine::Button* Button() const { return _button.Get(); }

    bool Selected() const { return _selected; }
    void SetSelected(bool selected);
    // Named apart from Component::Enabled, which switches the component itself.
    bool TabEnabled() const { return _enabled; }
    void SetTabEnabled(bool enabled);

    static void Describe(Engine::TypeBuilder<DialogTab>& t);

    // Editor-set.
    std::string _id;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::GameObject> _selectedView;
    Engine::Ref<Engine::GameObject> _deselectedView;

private:
    bool _selected = false;
    bool _enabled = true;
};

} // namespace Vellum::Gui::Controllers::Elements
