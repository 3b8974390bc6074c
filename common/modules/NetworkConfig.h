#pragma once

#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Quillon::Common {

// The pages a connectivity check fetches: settings of each build.
struct NetworkConfig {
    std::string testUrl;
    std::string alternativeTestUrl; // for regions where the first page is blocked

    static void Describe(Engine::TypeBuilder<NetworkConfig>& t);
};

} // namespace Quillon::Common
