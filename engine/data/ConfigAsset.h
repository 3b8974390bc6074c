#pragma once

#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

#include <stdexcept>
#include <string_view>

namespace Engine {

// Settings read from a JSON config file into a registered config type:
//   struct AudioConfig {
//       float musicVolume = 0.8f;
//       static void Describe(TypeBuilder<AudioConfig>& t) { t.Field("musicVolume",
//       &AudioConfig::musicVolume); }
//   };
//   registry.Register<AudioConfig>("Game.AudioConfig");
//   AudioConfig audio = ConfigAsset<AudioConfig>::Load("config/audio.json");
// The file is {"config": "Game.AudioConfig", "fields": {"musicVolume": 0.5}}; fields it does not
// set keep their C++ defaults. Faults are logged as errors (once, since configs are cached)
// and added to `issues`: a missing file gives the defaults with a "file not found" fault; a
// bad entry keeps its default and the other entries their values. Config types also load
// through Resources::Load<T>(path) (nullptr when missing or unreadable), so a component field
// AssetRef<T> can name a config asset and the check reads it with the file that names it.
template <class T>
class ConfigAsset {
public:
    static T Load(std::string_view path, ContentIssues* issues = nullptr) {
        return Load(Resources::Store(), path, issues);
    }
    static T Load(ResourceStore& store, std::string_view path, ContentIssues* issues = nullptr) {
        const TypeEntry* type = store.Registry().template Find<T>();
        if (!type || type->IsComponent())
            throw std::logic_error(TypeNameOf<T>() + " is not a registered config type");
        auto result = store.LoadConfig(*type, path);
        if (issues) AddUnique(*issues, result.Issues);
        if (!result.Value) return T{};
        return *static_cast<const T*>(result.Value.get());
    }
};

} // namespace Engine
