/*
 * Loads a colour map from two fixture files, one valid and one with a misspelt field, and checks
 * the colours and the reported fault. The types are registered and the resource root is redirected
 * before the first load.
 */
#include "engine/core/Engine.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "ui_effects/ColorsMap.h"
#include "ui_effects/UiEffectsTypes.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(MapsContent, ColourMapReadsFromAConfigFileAndNamesFaults) {
    RegisterUiTypes(TypeRegistry::Global());
    Vellum::UI::RegisterUiEffectsTypes(TypeRegistry::Global());
    Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/ui_effects/fixtures");
    ContentIssues issues;
    Vellum::UI::ColorsMap map = ConfigAsset<Vellum::UI::ColorsMap>::Load("maps/Colors.json", &issues);
    EXPECT_TRUE(issues.empty()) << (issues.empty() ? "" : issues.front().ToString());
    ASSERT_EQ(map.Entries().size(), 2u);
    EXPECT_EQ(map.GetColor("red"), Color(1, 0, 0, 1));
    // The green byte 0xD2 is 210, so the channel is about 0.8235.
    EXPECT_NEAR(map.GetColor("gold").g, 0xD2 / 255.0f, 1e-6);
    // The check on front() below has to see a fault of the second load.
    issues.clear();
    Debug::SetOutputEnabled(false);
    (void)ConfigAsset<Vellum::UI::ColorsMap>::Load("maps/BrokenColors.json", &issues);
    // Output is restored before the assertion, which leaves the test at once if it fails.
    Debug::SetOutputEnabled(true);
    ASSERT_FALSE(issues.empty());
    EXPECT_NE(
        issues.front().ToString().find("BrokenColors.json: colorsMap[0].colour: unknown field \"colour\""),
        std::string::npos)
        << issues.front().ToString();
    Resources::SetRoot(Resources::DefaultRoot());
}
