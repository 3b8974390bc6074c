#pragma once

#include "engine/services/PreferenceStore.h"

#include <memory>

namespace Engine {

// The preference store the game reads and writes. The executable installs the SQLite store
// of the player's profile (or the file given with --prefs); until then, and in tests, it is an
// in-memory store.
class Preferences {
public:
    static IPreferenceStore& Store();
    static void SetStore(std::unique_ptr<IPreferenceStore> store);
};

} // namespace Engine
