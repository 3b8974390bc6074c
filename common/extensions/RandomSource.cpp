#include "common/extensions/RandomSource.h"

namespace Quillon::Common::Extensions {

IRandomSource& SharedRandomSource() {
    // Looks the shared generator up on every draw, so reseeding it is always seen.
    class Shared final : public IRandomSource {
    public:
        int Range(int min, int max) override { return Engine::Random::Range(min, max); }
        float Range(float min, float max) override { return Engine::Random::Range(min, max); }
    };
    static Shared shared;
    return shared;
}

} // namespace Quillon::Common::Extensions
