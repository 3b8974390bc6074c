// Opens the desktop window on the showcase scene with a UI overlay, runs for a while and
// saves the last frame: backend_showcase_shot OUT.png [SECONDS]
#include "engine/backend/Desktop.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/UiRenderer.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/display/ShowcaseScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// main sets this before any object is created, and Draw reads it; it names the PNG that MakeSprite
// writes next to the output image.
std::string g_spritePath;

// Exercises the UI primitives over the 3D view: a panel, a sprite, a health bar, a radial
// timer and text.
class Overlay : public Component {
public:
    void Start() override {
        // With no current UiRenderer the overlay adds no layer and only counts frames. The
        // callback captures this, so it must not outlive the component; keeping the subscription
        // as a member ties the two together.
        if (UiRenderer* ui = UiRenderer::Current()) _layer = ui->AddLayer([this](UiRenderer& r) { Draw(r); });
    }
    void Update() override { ++_frames; }

private:
    void Draw(UiRenderer& ui) {
        const float w = static_cast<float>(Screen::Width());
        const float h = static_cast<float>(Screen::Height());
        const float t = static_cast<float>(Time::UnscaledTime());
        // Rectangles are x, y, width, height. Positions are worked out from the current screen
        // size, so w - 40 leaves a margin of 20 on both sides at any width.
        ui.DrawQuad({20, h - 130, w - 40, 110}, {0.05f, 0.05f, 0.10f, 0.75f});
        ui.DrawSprite(g_spritePath, {32, h - 118, 86, 86}, {1, 1, 1, 1});
        ui.DrawText("Quiz Brawl", {134, h - 62}, 30, {1, 1, 1, 1});
        ui.DrawFilled({}, {134, h - 108, w - 180, 22}, {0.2f, 0.2f, 0.25f, 1}, FillMethod::Horizontal, 1.0f,
                      FillOrigin::Left);
        // Drawn after the full dark bar on the same rectangle, so the dark colour shows as the
        // unfilled part. The fill swings between 0.55 and 0.75.
        ui.DrawFilled({}, {134, h - 108, w - 180, 22}, {0.95f, 0.75f, 0.15f, 1}, FillMethod::Horizontal,
                      0.65f + 0.1f * std::sin(t), FillOrigin::Left);
        ui.DrawFilled({}, {w - 100, 30, 70, 70}, {0.2f, 0.8f, 0.4f, 0.9f}, FillMethod::Radial360, 0.7f,
                      FillOrigin::Top, true);
        ui.DrawText("Round 1 - frame " + std::to_string(_frames), {30, 50}, 22, {0.9f, 0.9f, 0.95f, 1});
    }

    long _frames = 0;
    Subscription _layer;
};

void MakeSprite(const std::string& path) {
    const int size = 32;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Cells are 8 pixels wide: pixel (9, 3) gives 1 + 0, odd, so the blue colour, and (9,
            // 10) gives 1 + 1, even, so the red one.
            const bool on = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
            p[0] = on ? 230 : 40;
            p[1] = on ? 60 : 40;
            p[2] = on ? 50 : 160;
            p[3] = 255;
        }
    SavePng(path, size, size, px);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [SECONDS]\n", argv[0]);
        return 2;
    }
    g_spritePath = std::string(argv[1]) + ".sprite.png";
    // The sprite file has to be on disk before the overlay's first draw asks for it by path.
    MakeSprite(g_spritePath);
    Runtime runtime;
    SceneManager::AddToBuild("showcase", BuildShowcaseScene);
    SceneManager::LoadScene("showcase");
    GameObject::Create("Overlay")->AddComponent<Overlay>();
    DesktopOptions options;
    // atof gives 0 for text that is not a number, so such an argument asks for zero seconds.
    options.seconds = argc > 2 ? std::atof(argv[2]) : 1.0;
    options.screenshotPath = argv[1];
    const int status = RunDesktop(runtime, options);
    std::printf("frames: %ld\n", runtime.FrameCount());
    return status;
}
