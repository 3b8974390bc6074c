#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace Engine {

// Keeps the Text on its object showing a term of the localisation tables in the current
// language: set when enabled and again after every change of language. A term without text
// shows its own name (the tables' fallback), so a missing text is visible to testers.
class LocalizedText : public Component {
public:
    const std::string& Term() const { return _term; }
    // Shows the new term at once when enabled.
    void SetTerm(std::string term);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    std::string _term;
    std::uint64_t _listener = 0;
};

} // namespace Engine
