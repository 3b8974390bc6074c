#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Gui {

// Shows a localisation term in the text on its object, in the current language, each time
// the object is enabled. Authored labels name their term instead of carrying the words.
class TermText : public Engine::Component {
public:
    void OnEnable() override { Refresh(); }
    void Refresh();

    static void Describe(Engine::TypeBuilder<TermText>& t);

    // Editor-set.
    std::string term;
};

// The text of `term` in the current language (its own name when it is missing).
std::string Term(const std::string& term);

} // namespace Vellum::HyperCasualTemplate::Gui
