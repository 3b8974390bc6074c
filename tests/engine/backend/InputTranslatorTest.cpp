/*
 * Feeds hand-built SDL events straight to the input translator and checks what arrives in the
 * engine: pointer calls, key states, back presses, resizes and the quit request. No window or
 * event queue is involved, and the result of Handle tells whether an event was used. Pointer calls
 * land in a recording sink, while keys are read from the global Input state. That state is shared
 * by all tests in the process, so the fixture resets it before and after each one.
 */
#include "engine/backend/SdlInput.h"
#include "engine/core/Engine.h"
#include "engine/display/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// Keeps each call as a letter (d, m or u) with its position, in order of arrival, so a test can
// compare a whole gesture at once.
struct Sink : IPointerSink {
    std::vector<std::pair<char, glm::vec2>> calls;
    void PointerDown(glm::vec2 p) override { calls.emplace_back('d', p); }
    void PointerMove(glm::vec2 p) override { calls.emplace_back('m', p); }
    void PointerUp(glm::vec2 p) override { calls.emplace_back('u', p); }
};

// SDL_Event is a union, so each of these helpers fills only the member that belongs to its type. A
// which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// Finger positions are fractions of the window from 0 to 1, unlike the whole-number window
// coordinates of the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A non-zero repeat marks a key-down produced by holding the key.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    InputTranslatorTest() {
        // The reset comes before the sink is set, so leftovers of an earlier test are gone first.
        // Window and pixel sizes are then equal, a scale of 1.
        Input::Reset();
        Input::SetPointerSink(&sink);
        translator.SetSizes(540, 960, 540, 960);
    }
    // The destructor body runs before the members are destroyed, so the sink that Input was given
    // still exists during the reset.
    ~InputTranslatorTest() override { Input::Reset(); }

    Runtime rt;
    Sink sink;
    SdlInputTranslator translator;
};

TEST_F(InputTranslatorTest, MouseBecomesPointerWithYFlippedAndScaledToPixels) {
    struct Case {
        int windowW, windowH, pixelW, pixelH;
        int x, y;
        glm::vec2 expected;
    };
    // In the last row the scale is 1080 / 540 = 2: x becomes 270 * 2 = 540, and y is flipped and
    // scaled to (960 - 240) * 2 = 1440.
    const Case cases[] = {
        {540, 960, 540, 960, 0, 0, {0, 960}},     // top-left corner of the window
        {540, 960, 540, 960, 100, 960, {100, 0}}, // bottom edge
        {540, 960, 540, 960, 270, 480, {270, 480}},
        {540, 960, 1080, 1920, 270, 240, {540, 1440}}, // a high-density display doubles
    };
    for (const Case& c : cases) {
        sink.calls.clear();
        translator.SetSizes(c.windowW, c.windowH, c.pixelW, c.pixelH);
        // The down has to come first, since an up without a down is not passed on.
        EXPECT_TRUE(translator.Handle(Button(SDL_MOUSEBUTTONDOWN, c.x, c.y)));
        EXPECT_TRUE(translator.Handle(Motion(c.x, c.y)));
        EXPECT_TRUE(translator.Handle(Button(SDL_MOUSEBUTTONUP, c.x, c.y)));
        ASSERT_EQ(sink.calls.size(), 3u);
        EXPECT_EQ(sink.calls[0], std::make_pair('d', c.expected)) << c.x << "," << c.y;
        EXPECT_EQ(sink.calls[1], std::make_pair('m', c.expected));
        EXPECT_EQ(sink.calls[2], std::make_pair('u', c.expected));
    }
}

TEST_F(InputTranslatorTest, OtherButtonsAndTouchMadeMouseEventsAreIgnored) {
    EXPECT_FALSE(translator.Handle(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(translator.Handle(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(translator.Handle(Motion(5, 5, SDL_TOUCH_MOUSEID)));
    // The downs above were refused and must not count as a press, so this left-button up has
    // nothing to end.
    EXPECT_FALSE(translator.Handle(Button(SDL_MOUSEBUTTONUP, 5, 5))) << "an up without a down";
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(InputTranslatorTest, OnlyTheFirstFingerPoints) {
    translator.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    translator.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)); // a second finger
    translator.Handle(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    translator.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    translator.Handle(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    EXPECT_TRUE(translator.FingerDown());
    translator.Handle(Finger(SDL_FINGERUP, 7, 1.0f, 1.0f));
    EXPECT_FALSE(translator.FingerDown());
    // Finger 7 goes down at (0.5, 0.25), which gives x = 0.5 * 540 = 270 and y = (1 - 0.25) * 960
    // = 720. Finger 8 leaves no trace, and its lifting does not end the gesture.
    const std::vector<std::pair<char, glm::vec2>> expected{
        {'d', {270, 720}}, {'m', {270, 480}}, {'u', {540, 0}}};
    EXPECT_EQ(sink.calls, expected);
    // After the first finger lifts, the next one to touch points.
    translator.Handle(Finger(SDL_FINGERDOWN, 9, 0, 0));
    EXPECT_EQ(sink.calls.back(), std::make_pair('d', glm::vec2(0, 960)));
}

TEST_F(InputTranslatorTest, KeysMapToGameKeysAndEscapeIsBack) {
    int back = 0;
    auto sub = Input::BackPressed().Subscribe([&] { ++back; });
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, Key::Escape},   {SDLK_AC_BACK, Key::Escape}, {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return}, {SDLK_SPACE, Key::Space},    {SDLK_1, Key::Alpha1},
        {SDLK_2, Key::Alpha2},        {SDLK_3, Key::Alpha3},       {SDLK_KP_4, Key::Alpha4},
        {SDLK_F12, Key::F12}};
    for (const Case& c : cases) {
        EXPECT_TRUE(translator.Handle(KeyEvent(SDL_KEYDOWN, c.sdl)));
        EXPECT_TRUE(Input::GetKey(c.key)) << c.sdl;
        EXPECT_TRUE(translator.Handle(KeyEvent(SDL_KEYUP, c.sdl)));
        EXPECT_FALSE(Input::GetKey(c.key)) << c.sdl;
    }
    // Two rows of the table map to Escape, the Escape key and Android's back key, and each press
    // raises the event once.
    EXPECT_EQ(back, 2);
    EXPECT_FALSE(translator.Handle(KeyEvent(SDL_KEYDOWN, SDLK_q)));
    // Auto-repeat is not a press.
    translator.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    translator.Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
    translator.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    // Only the fresh press adds to the two from the table. The repeat arrives after the key-up and
    // must not mark the key as held either.
    EXPECT_EQ(back, 3);
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTranslatorTest, CloseQuitsAndResizeIsPassedOn) {
    std::vector<std::pair<int, int>> sizes;
    translator.SetResizeHandler([&](int w, int h) { sizes.emplace_back(w, h); });
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For a size change SDL puts the new width in data1 and the new height in data2.
    resize.window.data1 = 600;
    resize.window.data2 = 800;
    EXPECT_TRUE(translator.Handle(resize));
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{600, 800}}));
    EXPECT_FALSE(rt.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(translator.Handle(quit));
    // The translator was never handed rt, yet its quit request has to reach this Runtime.
    EXPECT_TRUE(rt.QuitRequested());
}

} // namespace
} // namespace Engine::Testing
