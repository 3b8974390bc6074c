#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "gui/ConnectingIcon.h"

#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::Gui {

// The connection line of the screen messages: a label and the animated radio icon.
class ConnectionElement : public Engine::Component {
public:
    void Show(bool show, const std::string& text);

    static void Describe(Engine::TypeBuilder<ConnectionElement>& t);

    // editor-set
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<ConnectingIcon> _connectingIcon;
};

} // namespace Vellum::Gui
