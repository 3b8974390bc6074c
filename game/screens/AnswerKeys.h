#pragma once

#include "engine/core/Component.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Gui {

// The keys 1-4 press the four answer buttons of the live quiz panel, each as a tap on it
// would (nothing while a button is not interactable or something covers it). Sits on the
// game screen, so the keys work while a fight is on screen.
class AnswerKeys : public Engine::Component {
public:
    void Update() override;

    static void Describe(Engine::TypeBuilder<AnswerKeys>& t);
};

} // namespace Vellum::HyperCasualTemplate::Gui
