/*
 * Feeds key and pointer reports to Input and checks what comes out: key states per frame, a back
 * event and calls on a pointer sink. Input is static, so the fixture resets it on both sides of a
 * test and nothing left pressed reaches the next one. Key states are sampled inside frames that
 * the HeadlessDriver steps on the Runtime, while the back and pointer tests read the result
 * straight after a report, with no frame between.
 */
#include "engine/display/Input.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

struct RecordingSink : IPointerSink {
    std::vector<std::string> calls;
    void PointerDown(glm::vec2 p) override { calls.push_back("down " + Text(p)); }
    void PointerMove(glm::vec2 p) override { calls.push_back("move " + Text(p)); }
    void PointerUp(glm::vec2 p) override { calls.push_back("up " + Text(p)); }
    static std::string Text(glm::vec2 p) {
        // The cast drops the fraction, so (10.0, 20.0) becomes "10,20" and calls can be compared
        // as plain text.
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

class InputTest : public ::testing::Test {
protected:
    InputTest() { Input::Reset(); }
    ~InputTest() override { Input::Reset(); }
    Runtime rt;
    // Declared after rt because it is built on it; members are destroyed in reverse order, so the
    // driver goes first.
    HeadlessDriver driver{rt};
};

TEST_F(InputTest, KeyIsDownForOneFrameWhetherReportedInsideOrBetweenFrames) {
    std::vector<std::string> seen;
    auto hook = rt.AddFrameHook(FrameHook::Input, [&] {
        // The reports come before the same frame's Update, so the press in frame 2 shows in the
        // second sample and the release in frame 4 in the fourth.
        if (rt.FrameCount() == 2) Input::ReportKeyDown(Key::Space);
        if (rt.FrameCount() == 4) Input::ReportKeyUp(Key::Space);
    });
    auto update = rt.EveryFrame(FramePhase::Update, [&] {
        // Three digits per frame: went down, is held, went up. "010" in frame 3 is a key still
        // held after its one down frame.
        seen.push_back(std::to_string(Input::GetKeyDown(Key::Space)) +
                       std::to_string(Input::GetKey(Key::Space)) +
                       std::to_string(Input::GetKeyUp(Key::Space)));
    });
    driver.RunFrames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"000", "110", "010", "001", "000"}));

    // Reported between frames: down in the next frame, not in the one that ended.
    Input::ReportKeyDown(Key::Alpha3);
    EXPECT_FALSE(Input::GetKeyDown(Key::Alpha3));
    bool downInNext = false;
    auto check = rt.EveryFrame(FramePhase::Update, [&] { downInNext = Input::GetKeyDown(Key::Alpha3); });
    driver.Frame();
    EXPECT_TRUE(downInNext);
}

TEST_F(InputTest, EscapeRaisesBackOncePerPressAndHeldKeysDoNotRepeat) {
    int back = 0;
    auto sub = Input::BackPressed().Subscribe([&] { ++back; });
    Input::ReportKeyDown(Key::Escape);
    Input::ReportKeyDown(Key::Escape); // auto-repeat
    // Return is a fresh press but not a back key, so the count stays at 1.
    Input::ReportKeyDown(Key::Return);
    EXPECT_EQ(back, 1);
    Input::ReportKeyUp(Key::Escape);
    Input::ReportKeyDown(Key::Escape);
    EXPECT_EQ(back, 2);
}

TEST_F(InputTest, PointerEventsReachTheSinkAndTheState) {
    RecordingSink sink;
    Input::ReportPointerMove({5, 5}); // no sink yet: only the state changes
    Input::SetPointerSink(&sink);
    Input::ReportPointerDown({10, 20});
    EXPECT_TRUE(Input::IsPointerPressed());
    Input::ReportPointerMove({11, 22});
    Input::ReportPointerUp({12, 24});
    EXPECT_FALSE(Input::IsPointerPressed());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(12, 24));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"down 10,20", "move 11,22", "up 12,24"}));
    // The sink is a local passed by plain pointer, so it is detached here; the next report must
    // leave its three recorded calls as they are.
    Input::SetPointerSink(nullptr);
    Input::ReportPointerDown({1, 1});
    EXPECT_EQ(sink.calls.size(), 3u);
}

} // namespace
} // namespace Engine::Testing
