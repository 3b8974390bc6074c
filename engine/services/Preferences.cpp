/*
 * One process-wide slot holds the store and is filled on first use if empty.
 */
#include "engine/services/Preferences.h"

#include "engine/services/MemoryPreferenceStore.h"

namespace Engine {

namespace {
std::unique_ptr<IPreferenceStore>& Slot() {
    static std::unique_ptr<IPreferenceStore> store;
    return store;
}
} // namespace

IPreferenceStore& Preferences::Store() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<MemoryPreferenceStore>();
    return *slot;
}

// Destroys the previous store, so references obtained from Store() earlier must not be used
// afterwards.
void Preferences::SetStore(std::unique_ptr<IPreferenceStore> store) { Slot() = std::move(store); }

} // namespace Engine
