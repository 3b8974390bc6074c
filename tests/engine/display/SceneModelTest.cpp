/*
 * Checks the scene-side rendering state: materials, live renderer, light and camera lists, fog and
 * ambient settings, and shader globals. Apart from the material test, the tests run in a fixture
 * that owns a runtime, because they create game objects or touch static state that outlives a
 * single test. They change an object through its own setters or its game object, then read the
 * result back through static queries such as the live lists. Rejected input is expected to throw
 * std::invalid_argument.
 */
#include "engine/core/Engine.h"
#include "engine/display/Camera.h"
#include "engine/display/Light.h"
#include "engine/display/Material.h"
#include "engine/display/MeshRenderer.h"
#include "engine/display/RenderSettings.h"
#include "engine/display/RenderTexture.h"
#include "engine/display/Screen.h"
#include "engine/display/Shader.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Engine::Testing {
namespace {

// Compares addresses only and never dereferences r, so it can also be asked about a renderer that
// has already been destroyed.
bool Contains(const std::vector<MeshRenderer*>& list, const MeshRenderer* r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

TEST(MaterialTest, NamedValuesAreKeptInOrderAndReplaced) {
    Material m("steel");
    EXPECT_EQ(m.ShaderName(), "Lit");
    m.SetFloat("_Specular", 0.5f);
    m.SetVector("_Emission", {1, 0, 0, 0});
    m.SetFloat("_Shininess", 8);
    // Setting a name again overwrites its entry in place: the list stays at two entries and
    // _Specular keeps index 0, ahead of _Shininess.
    m.SetFloat("_Specular", 0.7f);
    ASSERT_EQ(m.Floats().size(), 2u);
    EXPECT_EQ(m.Floats()[0].first, "_Specular");
    EXPECT_FLOAT_EQ(m.GetFloat("_Specular"), 0.7f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 3.0f), 3.0f);
    EXPECT_TRUE(m.HasVector("_Emission"));
    // Floats and vectors are looked up separately, so a name set as a vector is not found as a
    // float.
    EXPECT_FALSE(m.HasFloat("_Emission"));
    EXPECT_EQ(m.GetVector("_Other", glm::vec4(2)), glm::vec4(2));
    const auto version = m.Version();
    m.SetUnlit(true);
    EXPECT_EQ(m.ShaderName(), "Unlit");
    EXPECT_GT(m.Version(), version);

    // Every ordered comparison with NaN is false, so a plain range check such as x < 0 would let
    // it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(m.SetFloat("", 1), std::invalid_argument);
    EXPECT_THROW(m.SetFloat("_X", nan), std::invalid_argument);
    EXPECT_THROW(m.SetVector("_X", {nan, 0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(m.SetColor({1, 1, nan, 1}), std::invalid_argument);
}

class SceneModelTest : public ::testing::Test {
protected:
    // The member rt is constructed before this body runs, so the resets happen with a runtime
    // already in place.
    SceneModelTest() {
        Screen::ResetToDefaults();
        RenderSettings::ResetToDefaults();
    }
    // This body runs before rt is destroyed, so the static state is cleared while the runtime
    // still exists. Globals or settings left behind would otherwise reach the next test in the
    // process.
    ~SceneModelTest() override {
        RenderSettings::ResetToDefaults();
        Shader::ClearGlobals();
        SceneManager::ClearBuild();
    }
    Runtime rt;
};

TEST_F(SceneModelTest, RenderersAndLightsAreListedWhileLive) {
    GameObject* a = GameObject::Create("a");
    auto* ra = a->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
    GameObject* b = GameObject::Create("b");
    auto* rb = b->AddComponent<MeshRenderer>();
    auto* light = b->AddComponent<Light>(glm::vec3(1, 0.5f, 0), 2.0f);
    EXPECT_TRUE(Contains(MeshRenderer::Live(), ra));
    EXPECT_TRUE(Contains(MeshRenderer::Live(), rb));
    EXPECT_TRUE(ra->IsDrawable());
    EXPECT_FALSE(rb->IsDrawable()) << "no mesh or material";
    ASSERT_EQ(Light::Live().size(), 1u);

    // The layer is set on the game object and read through the renderer.
    a->SetLayer(7);
    EXPECT_EQ(ra->Layer(), 7);
    ra->SetEnabled(false);
    EXPECT_FALSE(Contains(MeshRenderer::Live(), ra));
    ra->SetEnabled(true);
    // Deactivating the object takes both of its components, renderer and light, off their lists
    // without destroying them; reactivating brings the same light back.
    b->SetActive(false);
    EXPECT_FALSE(Contains(MeshRenderer::Live(), rb));
    EXPECT_TRUE(Light::Live().empty());
    b->SetActive(true);
    EXPECT_EQ(Light::Live().front(), light);

    GameObject::DestroyImmediate(a);
    EXPECT_FALSE(Contains(MeshRenderer::Live(), ra));
    // The one left is rb, which has no mesh or material: being listed depends on being live, not
    // on being drawable.
    EXPECT_EQ(MeshRenderer::Live().size(), 1u);
}

TEST_F(SceneModelTest, LightShinesAlongItsForwardAndChecksValues) {
    GameObject* sun = GameObject::Create("sun");
    auto* light = sun->AddComponent<Light>();
    sun->GetTransform().SetEulerAngles({90, 0, 0}); // pitched down
    const glm::vec3 d = light->Direction();
    EXPECT_NEAR(d.y, -1.0f, 1e-5f);
    EXPECT_THROW(light->SetIntensity(-1), std::invalid_argument);
    EXPECT_THROW(light->SetColor({-0.1f, 0, 0}), std::invalid_argument);
    // Infinity is not negative, so it has to be refused separately from the -1 case.
    EXPECT_THROW(light->SetIntensity(std::numeric_limits<float>::infinity()), std::invalid_argument);
}

TEST_F(SceneModelTest, RenderSettingsCheckFogRangeAndColours) {
    RenderSettings::SetFogRange(5, 10);
    EXPECT_FLOAT_EQ(RenderSettings::FogStart(), 5);
    // Start and end must differ: an empty range is refused just like a negative start.
    EXPECT_THROW(RenderSettings::SetFogRange(10, 10), std::invalid_argument);
    EXPECT_THROW(RenderSettings::SetFogRange(-1, 10), std::invalid_argument);
    EXPECT_THROW(RenderSettings::SetAmbientColor({0, -1, 0}), std::invalid_argument);
    EXPECT_FLOAT_EQ(RenderSettings::FogEnd(), 10) << "a rejected range changes nothing";
    RenderSettings::ResetToDefaults();
    EXPECT_FALSE(RenderSettings::FogEnabled());
    EXPECT_EQ(RenderSettings::AmbientColor(), glm::vec3(0.2f));
}

TEST_F(SceneModelTest, GlobalsForgetRenderTexturesThatGoAndReleaseHookSeesThem) {
    std::vector<const RenderTexture*> released;
    // The hook captures a local vector by reference, so it has to be replaced before this test
    // returns.
    RenderTexture::SetReleaseHook([&](RenderTexture& t) { released.push_back(&t); });
    auto view = std::make_unique<RenderTexture>(64, 64);
    // Kept because view is null after the reset; it is only compared, never dereferenced.
    const RenderTexture* address = view.get();
    Shader::SetGlobalTexture("_View", view.get());
    Shader::SetGlobalTexture("_Other", view.get());
    EXPECT_EQ(Shader::GetGlobalTexture("_View"), view.get());
    view->SetNativeHandle(42);
    // A copy describes the same target but owns nothing on the GPU.
    RenderTexture copy(*view);
    EXPECT_EQ(copy.NativeHandle(), 0u);
    EXPECT_EQ(copy.Width(), 64);
    // Destroyed while two global names still refer to it; both must then read as null rather than
    // dangle.
    view.reset();
    RenderTexture::SetReleaseHook({});
    EXPECT_EQ(Shader::GetGlobalTexture("_View"), nullptr);
    EXPECT_EQ(Shader::GetGlobalTexture("_Other"), nullptr);
    ASSERT_EQ(released.size(), 1u) << "only the texture with a handle is released";
    EXPECT_EQ(released[0], address);

    Shader::SetGlobalVector("_Time", {1, 2, 3, 4});
    EXPECT_EQ(Shader::GetGlobalVector("_Time"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(Shader::GetGlobalVector("_Unset"), glm::vec4(0));
    EXPECT_THROW(Shader::SetGlobalVector("", {}), std::invalid_argument);
    EXPECT_THROW(Shader::SetGlobalTexture("", nullptr), std::invalid_argument);
}

TEST_F(SceneModelTest, CameraSetVersionMovesWithLiveCamerasAndDepth) {
    // The tests compare versions only with each other, so the counter's starting value does not
    // matter.
    const auto v0 = Camera::LiveSetVersion();
    GameObject* go = GameObject::Create("cam");
    auto* camera = go->AddComponent<Camera>();
    const auto v1 = Camera::LiveSetVersion();
    EXPECT_GT(v1, v0);
    camera->SetDepth(0); // unchanged
    EXPECT_EQ(Camera::LiveSetVersion(), v1);
    camera->SetDepth(3);
    const auto v2 = Camera::LiveSetVersion();
    EXPECT_GT(v2, v1);
    go->SetActive(false);
    // The version rises even though the set shrinks: it counts changes, not cameras.
    EXPECT_GT(Camera::LiveSetVersion(), v2);
}

} // namespace
} // namespace Engine::Testing
