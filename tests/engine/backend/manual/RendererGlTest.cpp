// Renderer tests that need a GL context; skipped when no display can be opened. Not part of
// the test run (see ../CMakeLists.txt for how to run them under a virtual display).
#include "app/showcase/ShowcaseScene.h"
#include "engine/backend/Desktop.h"
#include "engine/backend/DesktopDriver.h"
#include "engine/backend/DesktopWindow.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/UiRenderer.h"
#include "engine/core/Engine.h"
#include "engine/display/Camera.h"
#include "engine/display/Light.h"
#include "engine/display/MeshRenderer.h"
#include "engine/display/QualitySettings.h"
#include "engine/display/RenderSettings.h"
#include "engine/display/Screen.h"
#include "engine/display/Shader.h"
#include "engine/display/ShaderVariantCollection.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Counts heap allocations while a test asks for it.
namespace {
// Atomic because any thread may allocate while a test counts. Both are initialised at compile
// time, so allocations made before main can read them.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

// Replaces the global operator new for the whole program, so allocations inside the engine and the
// libraries that use it are counted too. Nothing in here may itself allocate with new, or it would
// call itself.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but new must return a real pointer for size zero, so at least one
    // byte is asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc in the replaced forms of new, so each replaced delete has to hand it to
// free, which ignores null.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this form when it knows the size; free doesn't need it.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// Forwards to the single-object form, which counts, so an array is counted once.
void* operator new[](std::size_t size) {
    return operator new(size);
}
// Returns null when memory runs out instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace Engine::Testing {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// All tests share one window, while each gets its own runtime and renderer. Engine settings are
// global, so SetUp and TearDown reset them to keep one test from affecting the next.
class RendererGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!DesktopAvailable()) return;
        try {
            window = new DesktopWindow(DesktopWindow::Settings{kWidth, kHeight, "renderer test", false, ""});
        } catch (const std::exception&) {
            window = nullptr;
        }
    }
    static void TearDownTestSuite() {
        // The window goes before SDL shuts down, since its SDL resources must still be valid when
        // it is destroyed.
        delete window;
        window = nullptr;
        SDL_Quit();
    }

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no display or GL context here";
        // Uses the window's real pixel size, which the system may make different from the size
        // asked for.
        Screen::SetResolution(window->PixelWidth(), window->PixelHeight());
        QualitySettings::ResetToDefaults();
        RenderSettings::ResetToDefaults();
        rt = std::make_unique<Runtime>();
        renderer = std::make_unique<Renderer>(window->PixelWidth(), window->PixelHeight());
        renderer->Attach(*rt);
    }
    void TearDown() override {
        // Torn down in reverse order of use: the UI renderer refers to the renderer, which is
        // attached to the runtime. After a skip all three are null and the resets do nothing.
        ui.reset();
        renderer.reset();
        rt.reset();
        Shader::ClearGlobals();
        SceneManager::ClearBuild();
    }

    // 0xRRGGBBAA of a screen pixel (origin bottom-left).
    std::uint32_t ScreenPixel(int x, int y) {
        // Reads the whole screen back on each call, so checking many pixels is slow. The buffer is
        // a member and is reused.
        renderer->ReadScreen(pixels, w, h);
        // Four bytes per pixel, row after row: (10, 10) on a screen 270 wide starts at byte (10 *
        // 270 + 10) * 4 = 10840. The caller must keep x and y on the screen.
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return (std::uint32_t{pixels[at]} << 24) | (std::uint32_t{pixels[at + 1]} << 16) |
               (std::uint32_t{pixels[at + 2]} << 8) | pixels[at + 3];
    }
    glm::vec3 ScreenColor(const glm::vec3& screenPoint) {
        // Takes a point as WorldToScreenPoint returns it, drops the fractions and ignores z.
        const std::uint32_t p = ScreenPixel(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
        return glm::vec3((p >> 24) & 0xFF, (p >> 16) & 0xFF, (p >> 8) & 0xFF) / 255.0f;
    }

    static inline DesktopWindow* window = nullptr;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(RendererGlTest, ShowcaseRingIsDrawnAndLitByTheSun) {
    SceneManager::AddToBuild("showcase", QuizBrawl::BuildShowcaseScene);
    SceneManager::LoadScene("showcase");
    // The renderer is attached to the runtime, so a step also draws the frame that is read below.
    rt->Step(1.0 / 60);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(renderer->LastFrame().drawCalls, 20);

    // The mat's top, in front of the fighters, and the empty sky above the horizon.
    const glm::vec3 mat = camera->WorldToScreenPoint({0.0f, 1.0f, -2.0f});
    const glm::vec3 lit = ScreenColor(mat);
    EXPECT_GT(lit.r, 0.45f) << "the mat should be a light canvas colour";
    EXPECT_GT(lit.r, lit.b);
    const glm::vec3 sky = ScreenColor({kWidth / 2.0f, kHeight - 2.0f, 0});
    EXPECT_NEAR(sky.r, 0.08f, 0.02f);
    EXPECT_NEAR(sky.b, 0.14f, 0.02f);

    // Without the sun only the ambient light remains.
    GameObject::FindInScenes("Sun")->SetActive(false);
    rt->Step(1.0 / 60);
    const glm::vec3 dark = ScreenColor(mat);
    // Upper and lower bounds together tell sunlight from ambient light: the spot must lose over
    // half its brightness without going black.
    EXPECT_LT(dark.r, lit.r * 0.5f);
    EXPECT_GT(dark.r, 0.05f) << "ambient light still reaches it";
}

TEST_F(RendererGlTest, CullingMaskAndAlphaDecideWhatIsDrawn) {
    GameObject* camObject = GameObject::Create("cam");
    camObject->GetTransform().SetPosition({0, 0, -5});
    auto* camera = camObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
    GameObject* box = GameObject::Create("box");
    auto material = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
    // Unlit, so the pixel shows the material's own colour and the scene needs no light.
    material->SetUnlit(true);
    box->AddComponent<MeshRenderer>(Mesh::Box(), material);
    box->SetLayer(5);
    const glm::vec3 center{kWidth / 2.0f, kHeight / 2.0f, 0};

    struct Case {
        std::uint32_t mask;
        float alpha;
        glm::vec3 expected;
    };
    // The box is on layer 5, so bit 5 of the mask decides whether it is drawn. Half alpha over the
    // black background gives 0.5 red.
    const Case cases[] = {
        {~0u, 1.0f, {1, 0, 0}},
        {~0u & ~(1u << 5), 1.0f, {0, 0, 0}},
        {1u << 5, 0.5f, {0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        camera->SetCullingMask(c.mask);
        // The box holds this same material, so the change shows in the next frame without
        // assigning it again.
        material->SetColor({1, 0, 0, c.alpha});
        rt->Step(1.0 / 60);
        const glm::vec3 got = ScreenColor(center);
        EXPECT_NEAR(got.r, c.expected.r, 0.03f) << "mask " << c.mask << " alpha " << c.alpha;
        EXPECT_NEAR(got.g, c.expected.g, 0.03f);
    }
}

TEST_F(RendererGlTest, CameraDrawsIntoMultisampledTextureThatBlitsToTheScreen) {
    auto target = std::make_shared<RenderTexture>(64, 32, 24, 4, "view");
    GameObject* camObject = GameObject::Create("cam");
    auto* camera = camObject->AddComponent<Camera>();
    camera->SetTargetTexture(target);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 1, 0, 1});
    rt->Step(1.0 / 60);
    // Nothing drew the screen: it is cleared black.
    EXPECT_EQ(ScreenPixel(10, 10), 0x000000FFu);
    // The texture has a GPU object once a camera has drawn into it.
    EXPECT_NE(target->NativeHandle(), 0u);

    // Copied up in a screen pass, where later modules do it.
    Shader::SetGlobalTexture("_View", target.get());
    bool copied = false;
    // The pass only runs inside the next step, so copied stays false until then; it must outlive
    // the pass, which captures it by reference.
    auto pass = renderer->AddScreenPass([&] { copied = renderer->BlitGlobal("_View", nullptr); });
    rt->Step(1.0 / 60);
    ASSERT_TRUE(copied);
    EXPECT_EQ(ScreenPixel(10, 10), 0x00FF00FFu);
    // The 64 x 32 texture is stretched over the whole screen, so the far corner is green as well.
    EXPECT_EQ(ScreenPixel(kWidth - 1, kHeight - 1), 0x00FF00FFu);

    // A texture that goes leaves the globals and frees its GPU objects through the hook.
    pass.Dispose();
    // The camera gives up the texture first, so that resetting the test's own pointer destroys it.
    // The global was set from a raw pointer and doesn't keep it alive.
    camera->SetTargetTexture(nullptr);
    target.reset();
    EXPECT_EQ(Shader::GetGlobalTexture("_View"), nullptr);
    EXPECT_FALSE(renderer->BlitGlobal("_View", nullptr));
}

TEST_F(RendererGlTest, WarmUpCompilesListedVariantsAndSkipsUnknownShaders) {
    ShaderVariantCollection collection("startup");
    collection.Add("Lit", "FOG TEXTURE");
    collection.Add("Unlit", "");
    collection.Add("UI", "");
    collection.Add("NoSuchShader", "");
    std::vector<std::string> warnings;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Warning) warnings.push_back(m.Text);
    });
    // Taken before the warm-up because the renderer may already have programs; only the growth is
    // compared.
    const std::size_t before = renderer->ProgramCount();
    collection.WarmUp();
    EXPECT_TRUE(collection.IsWarmedUp());
    // Three of the four entries compile. The unknown name costs one warning and doesn't keep the
    // collection from counting as warmed up.
    EXPECT_EQ(renderer->ProgramCount(), before + 3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NoSuchShader"), std::string::npos);
}

TEST_F(RendererGlTest, UiQuadsTextAndFillsLandWhereAsked) {
    ui = std::make_unique<UiRenderer>(*renderer);
    auto layer = ui->AddLayer([](UiRenderer& r) {
        r.DrawQuad({0, 0, 40, 40}, {0, 0, 1, 1});
        // Half of 100 pixels from the left covers x 100 to 150, so the samples at 120 and 180 fall
        // on either side of the edge.
        r.DrawFilled({}, {100, 0, 100, 20}, {1, 1, 0, 1}, QuadFill::Horizontal, 0.5f, QuadFillOrigin::Left);
        r.DrawText("Hi", {20, 200}, 40, {1, 1, 1, 1});
    });
    rt->Step(1.0 / 60);
    EXPECT_EQ(ScreenPixel(20, 20), 0x0000FFFFu);
    EXPECT_EQ(ScreenPixel(120, 10), 0xFFFF00FFu);
    EXPECT_EQ(ScreenPixel(180, 10), 0x000000FFu) << "past the fill amount";
    // Counts only fully white pixels in a box around the text; the blended edges of strokes are
    // left out, and the exact glyph shapes depend on the font.
    int white = 0;
    for (int y = 195; y < 240; ++y)
        for (int x = 20; x < 80; ++x)
            if (ScreenPixel(x, y) == 0xFFFFFFFFu) ++white;
    EXPECT_GT(white, 30) << "the text's strokes";
}

TEST_F(RendererGlTest, SteadyFramesAllocateNothing) {
    SceneManager::AddToBuild("showcase", QuizBrawl::BuildShowcaseScene);
    SceneManager::LoadScene("showcase");
    ui = std::make_unique<UiRenderer>(*renderer);
    auto layer = ui->AddLayer([](UiRenderer& r) {
        r.DrawQuad({0, 0, 40, 40}, {0, 0, 1, 0.5f});
        r.DrawFilled({}, {50, 50, 60, 60}, {1, 1, 0, 1}, QuadFill::Radial360, 0.3f, QuadFillOrigin::Top);
        r.DrawText("Round 1", {20, 200}, 24, {1, 1, 1, 1});
    });
    // The first frames may allocate while scene, shaders, glyphs and buffers are set up; only the
    // frames after them have to be free of allocations.
    for (int i = 0; i < 5; ++i)
        rt->Step(1.0 / 60);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 30; ++i)
        renderer->RenderFrame();
    // Switched off before the checks, since the test macros may allocate.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Shows that the frames really drew the scene, so the zero above doesn't come from an empty
    // one.
    EXPECT_GT(renderer->LastFrame().drawCalls, 20);
}

TEST_F(RendererGlTest, DriverFollowsResizesPacesToTheTargetAndFlagsTheLastFrame) {
    DesktopDriver driver(*rt, *window, renderer.get());
    SDL_SetWindowSize(window->Handle(), 300, 500);
    std::vector<bool> lastFlags;
    // The second number limits the frames, and the callback learns whether the current one is the
    // last.
    driver.Run({std::nullopt, 3}, [&](bool last) { lastFlags.push_back(last); });
    EXPECT_EQ(lastFlags, (std::vector<bool>{false, false, true}));
    // The driver picks up the new window size while it runs and passes it on to Screen and the
    // renderer.
    EXPECT_EQ(Screen::Width(), window->PixelWidth());
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 500);
    EXPECT_EQ(renderer->ScreenWidth(), 300);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 300, 500}));

    // With vertical sync off, the frame rate target alone sets the pace.
    QualitySettings::SetVSyncCount(0);
    FrameRate::SetTarget(30);
    const auto start = std::chrono::steady_clock::now();
    const long frames = driver.Run({std::nullopt, 7});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // SetUp doesn't reset the target, so it is restored here for the tests that follow.
    FrameRate::SetTarget(FrameRate::kPlatformDefault);
    EXPECT_EQ(frames, 7);
    EXPECT_GT(seconds, 6.0 / 30.0 - 0.01) << "six sleeps to the 30 fps target";

    Application::Quit();
    EXPECT_EQ(driver.Run({std::nullopt, 5}), 0) << "a quit ends the loop";
    // The window is shared by the suite, and other tests rely on its original size for their pixel
    // positions.
    SDL_SetWindowSize(window->Handle(), kWidth, kHeight);
}

} // namespace
} // namespace Engine::Testing
