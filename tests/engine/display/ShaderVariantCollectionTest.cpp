/*
 * Checks a named set of shader and keyword pairs that can be warmed up through a hook installed
 * from outside. WarmUp hands the collection to the hook and marks it warmed when the hook returns;
 * adding a variant clears the mark, and a throwing hook leaves it unset. The hook is static and
 * shared by all collections.
 */
#include "engine/display/ShaderVariantCollection.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

class ShaderVariantCollectionTest : public ::testing::Test {
protected:
    // The hooks capture locals of the test body, which are gone by now, so none may stay installed
    // for the next test.
    ~ShaderVariantCollectionTest() override { ShaderVariantCollection::SetWarmUpHook({}); }
};

TEST_F(ShaderVariantCollectionTest, ListsShadersAndVariants) {
    ShaderVariantCollection c("Arena");
    // Empty keywords make a variant of their own, so Lit has two and the total is three over two
    // shaders.
    EXPECT_TRUE(c.Add("Lit", ""));
    EXPECT_TRUE(c.Add("Lit", "FOG"));
    EXPECT_TRUE(c.Add("Sprite", "ETC1"));
    EXPECT_FALSE(c.Add("Lit", "FOG"));
    EXPECT_EQ(c.Name(), "Arena");
    EXPECT_EQ(c.ShaderCount(), 2);
    EXPECT_EQ(c.VariantCount(), 3);
    EXPECT_EQ(c.ShaderNames(), (std::vector<std::string>{"Lit", "Sprite"}));
    EXPECT_TRUE(c.Contains("Lit", "FOG"));
    EXPECT_TRUE(c.Remove("Lit", "FOG"));
    EXPECT_FALSE(c.Contains("Lit", "FOG"));
    EXPECT_FALSE(c.Remove("Lit", "FOG"));
    EXPECT_THROW(c.Add("", "X"), std::invalid_argument);
}

TEST_F(ShaderVariantCollectionTest, WarmUpMarksWarmedAndCallsTheHookOnce) {
    std::vector<std::vector<ShaderVariant>> compiled;
    // Stores its own copy of the variants at each call, so adding to the collection later does not
    // alter what was recorded.
    ShaderVariantCollection::SetWarmUpHook(
        [&](ShaderVariantCollection& c) { compiled.push_back(c.Variants()); });
    ShaderVariantCollection c("Arena");
    c.Add("Lit", "FOG");
    EXPECT_FALSE(c.IsWarmedUp());

    c.WarmUp();
    // Already warm, so this returns without calling the hook.
    c.WarmUp();
    EXPECT_TRUE(c.IsWarmedUp());
    ASSERT_EQ(compiled.size(), 1u);
    EXPECT_EQ(compiled[0], (std::vector<ShaderVariant>{{"Lit", "FOG"}}));

    c.Add("Lit", "SHADOWS");
    EXPECT_FALSE(c.IsWarmedUp()) << "a new variant still needs compiling";
    c.WarmUp();
    EXPECT_EQ(compiled.size(), 2u);
}

TEST_F(ShaderVariantCollectionTest, WithoutAHookWarmUpOnlyMarks) {
    ShaderVariantCollection c;
    c.Add("Unlit", "");
    c.WarmUp();
    // Having no hook counts as success, unlike a hook that throws.
    EXPECT_TRUE(c.IsWarmedUp());
}

TEST_F(ShaderVariantCollectionTest, FailingHookIsLoggedAndLeavesTheCollectionCold) {
    int calls = 0;
    ShaderVariantCollection::SetWarmUpHook([&](ShaderVariantCollection&) {
        // Throws on the first call only, so the second WarmUp can show that a failure may be
        // retried.
        if (++calls == 1) throw std::runtime_error("link failed: Lit/FOG");
    });
    std::vector<LogMessage> logged;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { logged.push_back(m); });
    ShaderVariantCollection c("Arena");
    c.Add("Lit", "FOG");

    // The exception is caught inside WarmUp and turned into one log message that carries its text.
    EXPECT_NO_THROW(c.WarmUp());
    EXPECT_FALSE(c.IsWarmedUp());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].Type, LogType::Exception);
    EXPECT_NE(logged[0].Text.find("link failed"), std::string::npos);

    c.WarmUp();
    EXPECT_TRUE(c.IsWarmedUp());
    EXPECT_EQ(calls, 2);
    sub.Dispose();
}

} // namespace
} // namespace Engine::Testing
