/*
 * Exercises a static log facade that writes through the engine log and keeps recent engine
 * messages in a buffer. Writing depends on the development switch, while buffering depends on a
 * handler subscribed to the engine log and on a type filter. The fixture calls Init before each
 * test, which creates the holder object and subscribes the handler. Some tests therefore log
 * through the facade to check writing, and others log straight to Debug to check the buffer.
 */
#include "LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

using namespace Engine;
using Vellum::Utils::VellumLog;

namespace {
// A named exception class lets the tests check that the logged text carries the class name and not
// only the message.
struct FaultyConfig : std::runtime_error {
    FaultyConfig() : std::runtime_error("broken") {}
};

class VellumLogTest : public ::testing::Test {
protected:
    // The fixture's Runtime member already exists when this runs, so Init has a live engine in
    // which to create its holder object.
    void SetUp() override {
        VellumLog::Init();
        Debug::SetOutputStream(&sink);
    }
    // The stream pointer is cleared before the sink member is destroyed. Output and filter are
    // reached through static calls, so they are set back here to keep one test's choice from
    // reaching the next.
    void TearDown() override {
        Debug::SetOutputStream(nullptr);
        Debug::SetOutputEnabled(true);
        VellumLog::SetLogFilter(LogType::Error);
    }
    Runtime rt;
    std::ostringstream sink;
};
} // namespace

TEST_F(VellumLogTest, ShippedFacadeWritesNothingAndBuffersNothing) {
    LogCapture log(/*developmentOutput=*/false);
    VellumLog::Log("m");
    VellumLog::Log(42);
    VellumLog::LogWarning("w");
    VellumLog::LogError("x");
    VellumLog::LogError("x", nullptr);
    VellumLog::LogErrorFormat("Invalid transition type {0}", 7);
    VellumLog::LogException(FaultyConfig());
    // Exceptions can be logged from the object itself or from an exception_ptr, and both forms
    // must stay silent in this mode.
    VellumLog::LogException(std::make_exception_ptr(FaultyConfig()));
    EXPECT_TRUE(log.Messages.empty());
    EXPECT_EQ(VellumLog::CurrentMessages().Count(), 0);
    EXPECT_FALSE(Debug::OutputEnabled()) << "Init switches the engine log's output off";
}

TEST_F(VellumLogTest, DevelopmentOutputWritesEachOperationThroughTheEngineLog) {
    LogCapture log;
    EXPECT_TRUE(Debug::OutputEnabled()) << "the development output opens the engine log's output too";
    // Each case holds a call, so the loop can clear the capture first and then tie exactly one
    // message to that call.
    struct Case {
        std::function<void()> call;
        LogType type;
        std::string text;
    };
    const Case cases[] = {
        {[] { VellumLog::Log("QueueOnTaskDone LoadSceneTask"); }, LogType::Log,
         "QueueOnTaskDone LoadSceneTask"},
        {[] { VellumLog::Log(2.5); }, LogType::Log, "2.5"},
        {[] { VellumLog::LogWarning("No PopupFX for X", nullptr); }, LogType::Warning, "No PopupFX for X"},
        {[] { VellumLog::LogError("No CanvasScaler found"); }, LogType::Error, "No CanvasScaler found"},
        {[] { VellumLog::LogFormat("Target frame rate: {0}", "Fps60"); }, LogType::Log,
         "Target frame rate: Fps60"},
        {[] { VellumLog::LogWarningFormat("No sprite with key: {0}", std::string("coin")); },
         LogType::Warning, "No sprite with key: coin"},
        {[] {
             VellumLog::LogErrorFormat("Shaders {0} with variants {1} were warmed. ({2} ms)", 3, 12, 1.25);
         },
         LogType::Error, "Shaders 3 with variants 12 were warmed. (1.25 ms)"},
    };
    for (const Case& c : cases) {
        // Reset empties both the recorded messages and the output text, so the size check and the
        // text search see this case alone.
        log.Reset();
        c.call();
        ASSERT_EQ(log.Messages.size(), 1u) << c.text;
        EXPECT_EQ(log.Messages[0].Type, c.type) << c.text;
        EXPECT_EQ(log.Messages[0].Text, c.text);
        EXPECT_NE(log.Output().find(c.text), std::string::npos) << "written to the output: " << c.text;
    }
}

TEST_F(VellumLogTest, ExceptionTextNamesTheThrownClass) {
    LogCapture log;
    VellumLog::LogException(FaultyConfig());
    VellumLog::LogException(std::make_exception_ptr(FaultyConfig()));
    ASSERT_EQ(log.Messages.size(), 2u);
    for (const auto& m : log.Messages) {
        EXPECT_EQ(m.Type, LogType::Exception);
        // The text is searched and not compared whole, so anything around the class name, such as
        // a namespace prefix, does not matter.
        EXPECT_NE(m.Text.find("FaultyConfig: broken"), std::string::npos) << m.Text;
    }
}

TEST_F(VellumLogTest, BufferKeepsTheNewest100ErrorsNewestOnTop) {
    // The loop logs 101 errors, e0 to e100, one more than the buffer holds. e0 drops off the
    // bottom, which leaves e100 on top and e1 last. The errors go straight to Debug because the
    // facade writes nothing while development output is off.
    for (int i = 0; i <= 100; ++i)
        Debug::LogError("e" + std::to_string(i));
    const auto& buffer = VellumLog::CurrentMessages();
    ASSERT_EQ(buffer.Count(), 100);
    EXPECT_EQ(buffer.Peek().Condition, "e100");
    EXPECT_EQ(buffer.Peek().Type, LogType::Error);
    EXPECT_FALSE(buffer.Peek().StackTrace.empty());
    EXPECT_EQ(buffer.ToArray().back().Condition, "e1");
}

TEST_F(VellumLogTest, FilterCapturesTypesUpToItsNumberAndExceptionsAlways) {
    struct Case {
        LogType filter;
        LogType message;
        bool captured;
    };
    // The cases imply the order Error, Assert, Warning, Log: a filter admits its own type and
    // those before it. A Warning filter therefore takes Assert but not Log. Exception passes even
    // the narrowest filter, Error.
    const Case cases[] = {
        {LogType::Error, LogType::Error, true},     {LogType::Error, LogType::Assert, false},
        {LogType::Error, LogType::Warning, false},  {LogType::Error, LogType::Log, false},
        {LogType::Error, LogType::Exception, true}, {LogType::Warning, LogType::Assert, true},
        {LogType::Warning, LogType::Warning, true}, {LogType::Warning, LogType::Log, false},
        {LogType::Log, LogType::Log, true},
    };
    for (const Case& c : cases) {
        // Clearing first keeps a message captured by an earlier case out of this case's count.
        VellumLog::Clear();
        VellumLog::SetLogFilter(c.filter);
        Debug::Write(c.message, "probe");
        EXPECT_EQ(VellumLog::CurrentMessages().Count(), c.captured ? 1 : 0)
            << "filter " << LogTypeName(c.filter) << ", message " << LogTypeName(c.message);
    }
}

TEST_F(VellumLogTest, HandlerIsSubscribedAtMostOnceAndLeavesWithTheComponent) {
    VellumLog::SetHandlingEnabled(true);
    // Enabling twice must not subscribe twice; a second subscription would buffer the single error
    // below as two messages.
    VellumLog::SetHandlingEnabled(true);
    Debug::LogError("once");
    EXPECT_EQ(VellumLog::CurrentMessages().Count(), 1);
    VellumLog::SetHandlingEnabled(false);
    EXPECT_FALSE(VellumLog::HandlingEnabled());
    Debug::LogError("ignored");
    EXPECT_EQ(VellumLog::CurrentMessages().Count(), 1);

    // Handling is switched on again so that destroying the holder has a live subscription to end.
    // The count stays at 1 because neither disabling nor destroying empties the buffer, and the
    // last error is not captured.
    VellumLog::SetHandlingEnabled(true);
    auto* holder = GameObject::FindInScenes("VellumLog [Created in runtime]");
    ASSERT_NE(holder, nullptr);
    GameObject::DestroyImmediate(holder);
    EXPECT_FALSE(VellumLog::HandlingEnabled());
    Debug::LogError("after destroy");
    EXPECT_EQ(VellumLog::CurrentMessages().Count(), 1);
}

TEST_F(VellumLogTest, InitMakesOnePersistentHolder) {
    // SetUp has already called Init, so this is the second call; it must reuse the existing holder
    // and not add another.
    VellumLog::Init();
    auto* holder = GameObject::FindInScenes("VellumLog [Created in runtime]");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->GetScene()->IsPersistent());
    EXPECT_NE(holder->GetComponent<VellumLog>(), nullptr);
    int holders = 0;
    for (auto* root : GameObject::AllRoots())
        holders += root->Name() == "VellumLog [Created in runtime]";
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(VellumLog::LogFilter(), LogType::Error);
    EXPECT_TRUE(VellumLog::HandlingEnabled());
}

TEST_F(VellumLogTest, DevelopmentSwitchAfterInitTogglesTheEngineOutput) {
    VellumLog::SetDevelopmentOutput(true);
    EXPECT_TRUE(Debug::OutputEnabled());
    VellumLog::SetDevelopmentOutput(false);
    EXPECT_FALSE(Debug::OutputEnabled());
}

TEST_F(VellumLogTest, RemoveAllAndClearEmptyTheBuffer) {
    for (const char* text : {"keep", "drop", "keep", "drop"})
        Debug::LogError(text);
    // From the top the buffer reads drop, keep, drop, keep. Removing the matches leaves two keep
    // entries with one of them on top.
    VellumLog::RemoveAll([](const VellumLog::Message& m) { return m.Condition == "drop"; });
    ASSERT_EQ(VellumLog::CurrentMessages().Count(), 2);
    EXPECT_EQ(VellumLog::CurrentMessages().Peek().Condition, "keep");
    // Without a predicate every message goes, the same result as Clear gives further down.
    VellumLog::RemoveAll(nullptr);
    EXPECT_EQ(VellumLog::CurrentMessages().Count(), 0);
    Debug::LogError("x");
    VellumLog::Clear();
    EXPECT_EQ(VellumLog::CurrentMessages().Count(), 0);
}

TEST(VellumLogMessage, TextAndColourByType) {
    struct Case {
        LogType type;
        std::string text;
    };
    // A value outside the named types, here 9, is shown as a gray Log message.
    const Case cases[] = {
        {LogType::Error, "<color=red>[Error] boom : at A</color>"},
        {LogType::Assert, "<color=gray>[Assert] boom : at A</color>"},
        {LogType::Warning, "<color=yellow>[Warning] boom : at A</color>"},
        {LogType::Log, "<color=gray>[Log] boom : at A</color>"},
        {LogType::Exception, "<color=red>[Exception] boom : at A</color>"},
        {static_cast<LogType>(9), "<color=gray>[Log] boom : at A</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ((VellumLog::Message{c.type, "boom", "at A"}.ToColoredString()), c.text);
    // The separator stays even when the stack trace is empty, so the text ends in a colon and a
    // space.
    EXPECT_EQ((VellumLog::Message{LogType::Warning, "w", ""}.ToString()), "[Warning] w : ");
}
