#include "engine/backend/SdlInput.h"
#include "engine/core/Engine.h"
#include "engine/display/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

TEST(InputPlaceholder, Builds) {
    SdlInputTranslator t;
    t.SetSizes(540, 960, 540, 960);
    EXPECT_EQ(t.ToScreen(0, 0), glm::vec2(0, 960));
}

} // namespace
} // namespace Engine::Testing
