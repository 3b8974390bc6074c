#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;

namespace {
class OnceProbe : public Component {
public:
    float speed = 0;
};
enum class OnceMode { A, B };
} // namespace

// Registration functions run more than once (executable, checker, tests): the second call
// through RegisterOnce changes nothing and throws nothing.
TEST(TypeRegistry, RegisterOnceRegistersTheFirstCallOnly) {
    TypeRegistry registry;
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        auto builder = registry.RegisterOnce<OnceProbe>("Test.OnceProbe");
        EXPECT_EQ(builder.has_value(), call == 0);
        if (builder) builder->Field("speed", &OnceProbe::speed);
        registry.RegisterOnce<OnceMode>("Test.OnceMode", {{"A", OnceMode::A}, {"B", OnceMode::B}});
        registry.RegisterOnce(TransformKind{
            "onceKind",
            [](const Json&, ParseContext&, const std::string&) { return std::optional<std::any>(); },
            [](GameObject&, const std::any&) {}, [](const GameObject&, GameObject&) {}});
        ASSERT_NE(registry.Find<OnceProbe>(), nullptr);
        EXPECT_EQ(registry.Find<OnceProbe>()->Fields().size(), 1u);
        EXPECT_EQ(registry.Entries().size(), 1u);
        ASSERT_NE(registry.FindEnum(typeid(OnceMode)), nullptr);
        EXPECT_EQ(registry.FindEnum(typeid(OnceMode))->Values.size(), 2u);
        EXPECT_EQ(registry.TransformKinds().size(), 1u);
    }
}

// Loading the localisation folder a second time in one process replaces the tables instead
// of reporting every term as a duplicate; a runtime's end forgets them for the next run.
TEST(LocalizationService, ReloadReplacesAndARuntimeEndForgets) {
    const auto folder = std::filesystem::path(QB_SOURCE_DIR) / "assets/localization";
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        const auto issues = LocalizationService::LoadFolder(folder);
        EXPECT_TRUE(issues.empty()) << (issues.empty() ? "" : issues.front().ToString());
        EXPECT_TRUE(LocalizationService::Main().HasTerm("STR_LOADING_DEFAULT"));
    }
    { Runtime run; }
    EXPECT_FALSE(LocalizationService::Main().HasTerm("STR_LOADING_DEFAULT"));
}
