#pragma once

#include "messaging/VellumLog.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Quillon::Common::Misc {

namespace Detail {
// "Ns::Outer<int>::CheatsConfig" -> "CheatsConfig".
std::string ShortTypeName(const std::type_info& type);
} // namespace Detail

// A config asset of which there is one instance, loaded on first use from the resources
// under its class's short name, or made with default values when there is no such asset.
//
//   class CheatsConfig : public ScriptableSingleton<CheatsConfig> { ... };
//   CheatsConfig& cheats = CheatsConfig::Instance();
//
// Loading goes through the loader installed for T (the resource system installs it); it
// returns nullptr when there is no asset at the path.
template <class T>
class ScriptableSingleton {
public:
    using Loader = std::function<std::shared_ptr<T>(const std::string& resourcePath)>;

    virtual ~ScriptableSingleton() = default;

    static T& Instance() {
        if (!cachedInstance) cachedInstance = Load();
        if (!cachedInstance) {
            Vellum::Utils::VellumLog::LogWarning("No instance of " + FileName() +
                                                 " found, using default values");
            auto created = std::make_shared<T>();
            static_cast<ScriptableSingleton&>(*created).OnCreate();
            cachedInstance = std::move(created);
        }
        return *cachedInstance;
    }

    static std::string FileName() { return Detail::ShortTypeName(typeid(T)); }
    static std::string ResourcePath() { return FileName(); }

    static void SetLoader(Loader loader) { s_loader = std::move(loader); }
    // Forgets the cached instance; the next Instance() loads again.
    static void ResetInstance() { cachedInstance.reset(); }

protected:
    ScriptableSingleton() = default;
    // Called on an instance made with default values.
    virtual void OnCreate() {}

private:
    static std::shared_ptr<T> Load() {
        if (!s_loader) return nullptr;
        try {
            return s_loader(ResourcePath());
        } catch (const std::exception& error) {
            // A faulty asset is reported and replaced by defaults; the game goes on.
            Vellum::Utils::VellumLog::LogException(error);
            return nullptr;
        }
    }

    static inline std::shared_ptr<T> cachedInstance;
    static inline Loader s_loader;
};

} // namespace Quillon::Common::Misc
