#pragma once

namespace Vellum::HyperCasualTemplate::Managers {

// The game's background music pieces.
enum class MusicType {
    Default = 0,
};

} // namespace Vellum::HyperCasualTemplate::Managers
