#include "common/App.h"
#include "common/modules/DevToDevHelper.h"
#include "common/modules/NetworkManager.h"
#include "common/modules/OfflineBonusX.h"
#include "common/modules/SocialController.h"
#include "common/modules/VibrationsManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/CurlWebRequest.h"
#include "engine/platform/Devices.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/ScriptedUptimeClock.h"
#include "engine/platform/ScriptedWebRequest.h"
#include "messaging/VellumLog.h"
#include "tests/engine/platform/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Engine;
using namespace Quillon::Common;
using Vellum::Utils::VellumLog;

namespace {

// Collects what the log facade writes while its development output is on.
struct DevLog {
    // Declared before the subscription, so it exists before the first message can arrive and is
    // destroyed after the subscription. The callback captures this, so a DevLog has to stay where
    // it was built.
    std::vector<std::string> lines;
    Subscription sub =
        Debug::MessageReceived().Subscribe([this](const LogMessage& m) { lines.push_back(m.Text); });
    // Muting the engine's own output does not stop MessageReceived, so the lines are still
    // collected while the console stays quiet.
    DevLog() {
        VellumLog::SetDevelopmentOutput(true);
        Debug::SetOutputEnabled(false);
    }
    // Sets fixed values rather than those found on entry, so two DevLog objects should not
    // overlap.
    ~DevLog() {
        VellumLog::SetDevelopmentOutput(false);
        Debug::SetOutputEnabled(true);
    }
    // Matches whole lines only; a line with extra text is not counted.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

class DeviceModulesTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto* type :
             {&typeid(CVibrationsManager), &typeid(CNetworkManager), &typeid(COfflineBonusX)})
            Modules::All().Unregister(*type);
        Devices::ResetToHeadless();
    }
    template <class T>
    T* Make(const std::function<void(T&)>& setup = {}) {
        auto* go = GameObject::Create(typeid(T).name());
        // The object stays inactive while the component is added and set up, so the module finds
        // its config in place when it starts on SetActive(true).
        go->SetActive(false);
        auto* c = go->AddComponent<T>();
        if (setup) setup(*c);
        go->SetActive(true);
        return c;
    }
    Runtime rt;
    // Declared after the Runtime it refers to, so it is destroyed first. One frame is 1/60 s
    // unless a test changes the delta.
    HeadlessDriver driver{rt, 1.0 / 60.0};
};

// ---- vibrations

struct VibrationFixture {
    RecordingHaptics* haptics;
    VibrationsManager* manager;
    std::shared_ptr<CVibrationsManager> contract;
};

TEST_F(DeviceModulesTest, VibrationsHonourTheSettingTheConfigAndTheMinimumGap) {
    auto recording = std::make_unique<RecordingHaptics>();
    // Devices takes ownership on the next line, so the raw pointer is kept to read the recorded
    // calls.
    auto* haptics = recording.get();
    Devices::SetHaptics(std::move(recording));
    auto* manager = Make<VibrationsManager>([](VibrationsManager& m) {
        VibrationsConfig config;
        // Ids 0 and 3 have entries; id 7, used further down, has none.
        config.Vibrations = {{0, "button"}, {3, "strong"}};
        m.SetConfig(config);
        m._enableLog = true;
    });
    auto contract = Modules::All().Resolve<CVibrationsManager>();
    ASSERT_TRUE(contract);
    EXPECT_TRUE(contract->VibrationsEnabled.Value());
    DevLog log;

    contract->PlayVibration.Execute(0);
    contract->PlayVibration.Execute(3); // same frame: the clock has not moved
    ASSERT_EQ(haptics->Calls().size(), 1u);
    EXPECT_DOUBLE_EQ(haptics->Calls()[0].request.seconds, 0.010);
    EXPECT_FLOAT_EQ(haptics->Calls()[0].request.amplitude, 10.0f / 255.0f);
    // Two requests gave one pulse, yet id 3 has its log line: the gap holds back the pulse, not
    // the message.
    EXPECT_EQ(log.Count("Played #id = 3# vibration clip."), 1);

    // 30 frames at 1/60 s make 0.5 s, long enough for the gap to have passed.
    for (int i = 0; i < 30; ++i)
        driver.Frame();
    contract->PlayVibration.Execute(0); // 0.5 s later
    EXPECT_EQ(haptics->Calls().size(), 2u);

    contract->PlayVibration.Execute(7);
    EXPECT_EQ(log.Count("There is no config data for #id = 7# vibration."), 1);
    // The first request for id 7 shares its frame with a pulse, where the gap alone could have
    // silenced it. The repeat comes two frames, about 33 ms, later.
    driver.Frame();
    driver.Frame();
    contract->PlayVibration.Execute(7);
    EXPECT_EQ(haptics->Calls().size(), 2u) << "an id without an entry pulses nothing";

    // Dropping the earlier lines makes the empty check below cover only the time the setting is
    // off.
    log.lines.clear();
    contract->VibrationsEnabled.SetValue(false);
    driver.Frame();
    contract->PlayVibration.Execute(0);
    // With vibrations on, id 7 logs a missing entry. No line here means the setting is checked
    // before the config is searched.
    contract->PlayVibration.Execute(7);
    contract->PlayVibrate.Execute();
    EXPECT_EQ(haptics->Calls().size(), 2u);
    EXPECT_TRUE(log.lines.empty()) << "switched off: no pulse and no log line";

    contract->VibrationsEnabled.SetValue(true);
    contract->CanVibrate.SetValue(false);
    contract->PlayVibrate.Execute(); // the default vibration ignores the second gate
    ASSERT_EQ(haptics->Calls().size(), 3u);
    EXPECT_EQ(haptics->Calls()[2].request.source, HapticSource::Vibrate);
    EXPECT_EQ(log.Count("Played \"vibrate\" clip."), 1);
    contract->CanVibrate.SetValue(true);
    (void)manager;
}

TEST_F(DeviceModulesTest, ASteadyStreamOfCloseRequestsStaysSilentAfterItsFirstPulse) {
    auto recording = std::make_unique<RecordingHaptics>();
    auto* haptics = recording.get();
    Devices::SetHaptics(std::move(recording));
    driver.SetDelta(0.005); // requests 5 ms apart
    Make<VibrationsManager>([](VibrationsManager& m) {
        VibrationsConfig config;
        config.Vibrations = {{0, "button"}};
        m.SetConfig(config);
    });
    auto contract = Modules::All().Resolve<CVibrationsManager>();
    // Twenty requests 5 ms apart span 95 ms from first to last, and only the first reaches the
    // device.
    for (int i = 0; i < 20; ++i) {
        contract->PlayVibration.Execute(0);
        driver.Frame();
    }
    EXPECT_EQ(haptics->Calls().size(), 1u);
}

// ---- network status

TEST_F(DeviceModulesTest, NetworkCheckAlwaysConnectedSendsNothing) {
    auto web = std::make_unique<ScriptedWebRequest>();
    auto* requests = web.get();
    Devices::SetWebRequest(std::move(web));
    Make<NetworkManager>([](NetworkManager& m) {
        m._stateAlwaysConnected = true;
        m.SetConfig({"https://example.invalid/", ""});
    });
    auto contract = Modules::All().Resolve<CNetworkManager>();
    DevLog log;
    EXPECT_EQ(contract->InternetStatus.Value(), InternetStatus::None);
    // The status changes from None to Connected within this call, as no frame runs in the test. A
    // URL is configured, so the empty request list shows that the flag skips the web altogether.
    contract->UpdateConnectionStatus.Execute();
    EXPECT_EQ(contract->InternetStatus.Value(), InternetStatus::Connected);
    EXPECT_EQ(log.Count("[MNetwork]: Connection state always is CONNECTED!!!"), 1);
    EXPECT_TRUE(requests->Requests().empty());
}

// Runs frames with a short real pause, as a window's loop would, so worker answers arrive.
void RunUntil(HeadlessDriver& driver, const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame, so one that already holds runs none. Running out
    // of frames is not reported, so callers must check the result themselves. Game time follows
    // the driver's delta and not the sleep: 180 frames are 3 s of game time but may take only a
    // fraction of that in real time.
    for (int i = 0; i < maxFrames && !done(); ++i) {
        driver.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(DeviceModulesTest, NetworkCheckAgainstALoopbackServer) {
    // Only /ok succeeds; every other path, /down included, gets a 503.
    Engine::Testing::LoopbackHttpServer server([](const std::string& path) {
        if (path == "/ok") return Engine::Testing::HttpReply{200, "fine", {}};
        return Engine::Testing::HttpReply{503, "", {}};
    });
    Devices::SetWebRequest(std::make_unique<CurlWebRequest>());
    auto* manager = Make<NetworkManager>([&](NetworkManager& m) {
        m._timeout = 3;
        m.SetConfig({server.Url("/ok"), server.Url("/down")});
    });
    auto contract = Modules::All().Resolve<CNetworkManager>();
    contract->UpdateConnectionStatus.Execute();
    // Waits for any status other than None, so a wrong answer fails the next check at once instead
    // of using up all the frames.
    RunUntil(
        driver, [&] { return contract->InternetStatus.Value() != InternetStatus::None; }, 2000);
    EXPECT_EQ(contract->InternetStatus.Value(), InternetStatus::Connected);

    // The alternative page fails: every frame retries until the 3 s limit, then not reachable.
    manager->_wwwForChinese = true;
    // The status is still Connected from the first check, so waiting for NotReachable cannot be
    // satisfied by an old value.
    const double start = Time::GameTime();
    contract->UpdateConnectionStatus.Execute();
    RunUntil(
        driver, [&] { return contract->InternetStatus.Value() == InternetStatus::NotReachable; }, 2000);
    EXPECT_EQ(contract->InternetStatus.Value(), InternetStatus::NotReachable);
    EXPECT_NEAR(Time::GameTime() - start, 3.0, 2.0 / 60.0);
    // One request to each page would make two paths, so a third can only come from a retry.
    EXPECT_GT(server.Paths().size(), 2u) << "a failed request is retried within the check";
}

TEST_F(DeviceModulesTest, NetworkCheckWithoutAnswersRestartsOnRequestAndRepeatsAfterTheDelay) {
    auto web = std::make_unique<ScriptedWebRequest>(); // no answers: every request fails
    auto* requests = web.get();
    Devices::SetWebRequest(std::move(web));
    Make<NetworkManager>([](NetworkManager& m) {
        m._timeout = 3;
        m._autoCheckDelay = 10;
        m.SetConfig({"https://example.invalid/", ""});
    });
    auto contract = Modules::All().Resolve<CNetworkManager>();
    // Negative means no failure has been reported yet; game time is never below zero.
    double notReachableAt = -1;
    Subscription sub = contract->InternetStatus.SubscribeChanges([&](InternetStatus s) {
        if (s == InternetStatus::NotReachable) notReachableAt = Time::GameTime();
    });
    contract->UpdateConnectionStatus.Execute();
    // The small margin absorbs rounding from adding up 1/60 s steps, which could otherwise cost
    // one more frame.
    RunUntil(
        driver, [&] { return Time::GameTime() >= 1.0 - 1e-9; }, 200);
    // A second request cancels the running check and starts afresh: the result comes 3 s later.
    contract->UpdateConnectionStatus.Execute();
    RunUntil(
        driver, [&] { return notReachableAt >= 0; }, 400);
    // Without the restart the failure would come at 3 s, counted from the first request.
    EXPECT_NEAR(notReachableAt, 1.0 + 3.0, 2.0 / 60.0);
    EXPECT_GT(requests->Requests().size(), 3u) << "a failed request is retried on the next frame";
    // The requests run on a worker thread, so a request reaches the stand-in a few frames after
    // the check sends it when the machine is busy: nothing may arrive before the delay has
    // passed, and the next check must have sent one soon after.
    RunUntil(
        driver, [&] { return Time::GameTime() >= 4.5 - 1e-9; }, 60);
    // The failure came at about 4 s, so by 4.5 s the first check's late requests have had time to
    // arrive. Once they are cleared, the next one recorded belongs to the repeated check, due at
    // 14 s, which is about 570 frames away and well inside the limit of 1200.
    requests->ClearRequests();
    RunUntil(
        driver, [&] { return !requests->Requests().empty(); }, 1200);
    // The lower bound allows a frame and a half of rounding; the upper one leaves half a second
    // for the worker thread to deliver the request.
    EXPECT_GE(Time::GameTime(), 4.0 + 10.0 - 1.5 / 60.0) << "the next check starts 10 s after a failure";
    EXPECT_LE(Time::GameTime(), 4.0 + 10.0 + 0.5) << "the next check starts 10 s after a failure";
}

TEST_F(DeviceModulesTest, NetworkCheckWithZeroTimeoutIsNotReachableAtOnce) {
    // Nothing here sets _timeout, so its default applies, and the result must be there when
    // Execute returns, without a frame.
    Make<NetworkManager>([](NetworkManager& m) { m.SetConfig({"https://example.invalid/", ""}); });
    auto contract = Modules::All().Resolve<CNetworkManager>();
    contract->UpdateConnectionStatus.Execute();
    EXPECT_EQ(contract->InternetStatus.Value(), InternetStatus::NotReachable);
}

// ---- offline bonus

TEST_F(DeviceModulesTest, OfflineBonusCases) {
    auto clock = std::make_unique<ScriptedUptimeClock>();
    auto* uptime = clock.get();
    Devices::SetUptimeClock(std::move(clock));
    auto* bonus = Make<OfflineBonusX>([](OfflineBonusX& b) { b.SetConfig(OfflineBonusConfig{}); });
    auto contract = Modules::All().Resolve<COfflineBonusX>();
    ASSERT_TRUE(contract);
    struct Case {
        const char* what;
        std::int64_t nowMs;
        float lastPlay;
        float rate;
        float expected;
    };
    const float start = 1000;
    // The clock is in milliseconds, the last play time in seconds. At 1'301'000 ms the absence is
    // 1301 - 1000 = 301 s, and at rate 2 that gives 602, while 300 s exactly gives nothing. Ten
    // days are 864000 s but count as 3 * 86400 = 259200. After a reboot the clock reads 10 s,
    // earlier than the last play, so the bonus is 0.
    for (const Case c : {
             Case{"never recorded", 5'000'000, 0, 1, 0},
             Case{"exactly the minimum absence", 1'300'000, start, 2, 0},
             Case{"one second more", 1'301'000, start, 2, 602},
             Case{"ten days count as three", 1'000'000 + 864'000'000, start, 1, 259200},
             Case{"after a reboot", 10'000, start, 1, 0}, Case{"negative rate", 2'000'000, start, -1, 0},
             Case{"halves round to even", 1'301'500, start, 1, 302}, // 1301.5 s reads as 1302
         }) {
        uptime->Set(c.nowMs);
        // No case expects -1, so a callback that never runs shows up as a failure.
        float got = -1;
        contract->GenerateBonus.Execute({c.lastPlay, c.rate, [&](float a) { got = a; }});
        EXPECT_FLOAT_EQ(got, c.expected) << c.what;
        double gotDouble = -1;
        contract->GenerateBonusDouble.Execute({c.lastPlay, c.rate, [&](double a) { gotDouble = a; }});
        EXPECT_DOUBLE_EQ(gotDouble, c.expected) << c.what;
    }
    // Rounding halves up would give 1301 here, which the 1301.5 s case in the table could not
    // reveal.
    uptime->Set(1'300'500); // 1300.5 s: halves go to the even neighbour
    EXPECT_FLOAT_EQ(COfflineBonusX::GetCurrentTime(), 1300.0f);

    OfflineBonusConfig capped;
    capped.limitMaxBonusAmount = true;
    capped.maxBonusAmount = 50.5f;
    // The new config applies to the running module from the next request on. The absence is 2000 -
    // 1000 = 1000 s at rate 1, so 1000 is cut to 50.5 and then rounded down to 50.
    bonus->SetConfig(capped);
    uptime->Set(2'000'000);
    float got = -1;
    contract->GenerateBonus.Execute({start, 1, [&](float a) { got = a; }});
    EXPECT_FLOAT_EQ(got, 50) << "capped, then rounded down";
}

// ---- outside-service settings

TEST_F(DeviceModulesTest, SocialControllerIsOnePerRunAndSurvivesSceneChanges) {
    auto* first = Make<SocialController>();
    EXPECT_EQ(SocialController::Instance(), first);
    EXPECT_EQ(first->IronSourceBannerSizeX, 320);
    EXPECT_EQ(first->_ironSourceBannerPosition, SocialController::SCIronSourceBannerPosition::BOTTOM);
    auto* second = Make<SocialController>();
    // Taken before the frame that destroys the object: a Ref then reads as false, where a raw
    // pointer would dangle.
    Ref<GameObject> secondObject = &second->GetGameObject();
    driver.Frame();
    EXPECT_FALSE(secondObject) << "a second one destroys its own object";
    EXPECT_EQ(SocialController::Instance(), first);
    // The persistent scene is what carries the object through scene changes.
    EXPECT_TRUE(first->GetGameObject().GetScene()->IsPersistent());
}

TEST_F(DeviceModulesTest, LevelHooksLogOnlyWhenAskedAndNeverAnIdentifier) {
    DevLog log;
    // LogToConsole is static and outlives the test, so it is set explicitly here and switched off
    // again before the final check.
    DevToDevHelper::Track::LogToConsole = false;
    DevToDevHelper::Track::LevelStart(3);
    EXPECT_TRUE(log.lines.empty());
    DevToDevHelper::Track::LogToConsole = true;
    DevToDevHelper::Track::LevelStart(3);
    DevToDevHelper::Track::LevelWin(3);
    DevToDevHelper::Track::LevelFail(4);
    DevToDevHelper::Track::PlayerLevel(4);
    DevToDevHelper::Track::LogToConsole = false;
    // Comparing the whole list also catches an extra line, a changed order or any text beyond the
    // level number.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[DevToDev] Level_start: 3", "[DevToDev] Level_win: 3",
                                                   "[DevToDev] Level_fail: 4", "[DevToDev] PlayerLevel: 4"}));
}

} // namespace
