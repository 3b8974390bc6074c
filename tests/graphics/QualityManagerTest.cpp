/*
 * Checks how a device score becomes a quality level and how that level is stored, applied and
 * announced. InitManager rates the device, or takes the level already stored, then selects the
 * engine level of the same name and sets the frame rate; later changes go through SetQuality.
 * Preferences, engine levels, device score and modules are reached through static calls, so the
 * fixture resets them and cases with several managers clean up in between. Separate cases cover
 * errors in the JSON table and the one-time shader warm-up.
 */
#include "graphics/QualityManager.h"
#include "common/App.h"
#include "engine/core/Engine.h"
#include "engine/display/QualitySettings.h"
#include "engine/platform/Devices.h"
#include "engine/platform/ScriptedDeviceScore.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Preferences.h"
#include "graphics/ShadersWarmUp.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Vellum::GameGraphics;
using Vellum::Utils::VellumLog;

namespace {
// Collects what the log facade writes while its development output is on.
struct FacadeLog {
    // Declared before the subscription so that it is destroyed after it. The callback holds this,
    // so the object must stay where it was built and not be copied or moved.
    std::vector<std::string> lines;
    Subscription sub =
        Debug::MessageReceived().Subscribe([this](const LogMessage& m) { lines.push_back(m.Text); });
    // Messages still reach the subscriber while the ordinary output is off, so the lines are
    // collected without being printed.
    FacadeLog() {
        VellumLog::SetDevelopmentOutput(true);
        Debug::SetOutputEnabled(false);
    }
    ~FacadeLog() {
        VellumLog::SetDevelopmentOutput(false);
        Debug::SetOutputEnabled(true);
    }
    // Matches a whole line, not a part of one.
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};
} // namespace

class QualityManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty store makes each case begin as a first start, where the score is actually used.
        Preferences::SetStore(std::make_unique<MemoryPreferenceStore>());
        QualitySettings::ResetToDefaults();
        // Differs from the 30 that Low sets, so a check for 30 cannot pass on a leftover value.
        FrameRate::SetTarget(-1);
    }
    void TearDown() override {
        Devices::ResetToHeadless();
        QualitySettings::ResetToDefaults();
        Quillon::Common::Modules::All().Unregister(typeid(CQM));
    }
    QualityManager* Make(double score) {
        Devices::SetDeviceScore(std::make_unique<ScriptedDeviceScore>(score));
        auto* m = GameObject::Create("Quality")->AddComponent<QualityManager>();
        // Up to 20 is Low, above that up to 45 Medium, up to 90 High, and beyond that Ultra.
        // InitManager is left to the caller, so a case can prepare or look at things first.
        m->_lowMaxScores = 20;
        m->_mediumMaxScores = 45;
        m->_highMaxScores = 90;
        m->SetQualityConfig(QualityConfig::Defaults());
        return m;
    }
    Runtime rt;
};

TEST_F(QualityManagerTest, ScoreBandsHaveInclusiveUpperBounds) {
    struct Case {
        double score;
        Quality expected;
    };
    // A limit belongs to the band below it: 20 is Low and 20.5 Medium, 90 is High and 90.01 Ultra.
    for (const Case c : {Case{0, Quality::Low}, Case{20, Quality::Low}, Case{20.5, Quality::Medium},
                         Case{45, Quality::Medium}, Case{90, Quality::High}, Case{90.01, Quality::Ultra}}) {
        // The level saved in the round before would otherwise win over the new score.
        Preferences::SetStore(std::make_unique<MemoryPreferenceStore>());
        QualityManager* m = Make(c.score);
        m->InitManager();
        EXPECT_EQ(m->GetQuality(), c.expected) << "score " << c.score;
        // The level is stored as its enum number; the fallback of -1 would show that nothing was
        // stored.
        EXPECT_EQ(Preferences::Store().GetInt("qualitySettings", -1), static_cast<int>(c.expected));
        EXPECT_EQ(QualitySettings::CurrentName(), QualityName(c.expected));
        GameObject::DestroyImmediate(&m->GetGameObject());
        Quillon::Common::Modules::All().Unregister(typeid(CQM));
    }
}

TEST_F(QualityManagerTest, FirstStartRatesLaterStartsReuseTheStoredLevel) {
    FacadeLog log;
    QualityManager* first = Make(30);
    first->InitManager();
    EXPECT_EQ(first->GetQuality(), Quality::Medium);
    EXPECT_TRUE(log.Has("Device Rating: 30"));
    EXPECT_TRUE(log.Has("Quality level: Medium"));
    EXPECT_TRUE(log.Has("Target frame rate: Fps30"));
    // Manager and contract go while the preference store stays, which is what a second start would
    // find.
    GameObject::DestroyImmediate(&first->GetGameObject());
    Quillon::Common::Modules::All().Unregister(typeid(CQM));
    // Lines from the first start would otherwise mix with those of the second.
    log.lines.clear();
    QualityManager* second = Make(500); // a faster device now: the stored choice still holds
    second->InitManager();
    EXPECT_EQ(second->GetQuality(), Quality::Medium);
    EXPECT_FALSE(log.Has("Device Rating: 500"));
}

TEST_F(QualityManagerTest, NoScoreMeansLowWithTheMessage) {
    FacadeLog log;
    QualityManager* m = Make(0);
    m->InitManager();
    EXPECT_EQ(m->GetQuality(), Quality::Low);
    // A score of 0 falls in the Low band in any case, so it is this message that shows it was
    // taken as no score.
    EXPECT_TRUE(log.Has("Can't calculate Device Rating"));
}

TEST_F(QualityManagerTest, SetQualityStoresAndSelectsButDoesNotReapplyTheFrameRate) {
    QualityManager* m = Make(10); // Low: 30 fps, half-size rendering
    m->InitManager();
    ASSERT_NE(m->CurrentQualityData(), nullptr);
    EXPECT_EQ(FrameRate::Target(), 30);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
    int changes = 0;
    auto sub = m->OnQualityChanged().Subscribe([&] { ++changes; });
    m->SetQuality(Quality::Ultra);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Preferences::Store().GetInt("qualitySettings"), 3);
    EXPECT_EQ(QualitySettings::CurrentName(), "Ultra");
    // The store and the engine level have moved on to Ultra, number 3, but the frame rate and the
    // current data still hold what InitManager set for Low.
    EXPECT_EQ(FrameRate::Target(), 30);
    EXPECT_EQ(m->CurrentQualityData()->GeneralDownsample, GeneralDownsample::Downsample2x2);
}

TEST_F(QualityManagerTest, MissingEngineLevelIsAnErrorAndChangesNothing) {
    FacadeLog log;
    // With two engine levels there is no match for Ultra, which a score of 1000 leads to. Level 1
    // is selected beforehand so that staying put can be told from falling back to 0.
    QualitySettings::SetLevels({{"Low", 0, 1}, {"Medium", 0, 1}});
    QualitySettings::SetQualityLevel(1);
    QualityManager* m = Make(1000);
    m->InitManager();
    // The manager still reports the rated level; it is the engine's own level that stays as it
    // was.
    EXPECT_EQ(m->GetQuality(), Quality::Ultra);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(log.Has("No engine quality level named \"Ultra\"; the quality settings stay as they are"));
}

TEST_F(QualityManagerTest, ContractIsRegisteredOnEnableAndDependentsFollowChanges) {
    QualityManager* m = Make(10);
    // Resolved before InitManager, because enabling the component is enough to register the
    // contract.
    auto cqm = Quillon::Common::Modules::All().Resolve<CQM>();
    ASSERT_NE(cqm, nullptr);
    EXPECT_EQ(cqm->QualityManager.Value(), m);
    auto* heavyObject = GameObject::Create("Crowd");
    auto* dependent = GameObject::Create("Dependent")->AddComponent<QualityDependent>();
    dependent->_heavyObjects.push_back(heavyObject);
    HeadlessDriver driver(rt);
    m->InitManager(); // Low: index 0
    driver.Frame();   // its first frame runs Setup
    EXPECT_FALSE(heavyObject->ActiveSelf());
    // No frame runs between SetQuality and the checks, so the dependent has to react within the
    // call. High is index 2 and reaches the default, which turns the object on.
    m->SetQuality(Quality::Medium); // index 1: still below the default 2
    EXPECT_FALSE(heavyObject->ActiveSelf());
    m->SetQuality(Quality::High);
    EXPECT_TRUE(heavyObject->ActiveSelf());
}

TEST_F(QualityManagerTest, QualityTableErrorsNameFileAndPath) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // Each JSON holds one mistake, so one issue is expected and its whole text can be compared.
    // The path goes as deep as the fault: the dictionary for a missing level, the entry for an
    // unknown one, the field for a bad value. The Epic case lists all four real levels so that no
    // missing-level issue joins in.
    const Case cases[] = {
        {R"({"qualitySettingsDict": {"Low": {}, "Medium": {}, "High": {}}})",
         "q.json: qualitySettingsDict: no entry for the level \"Ultra\""},
        {R"({"qualitySettingsDict": {"Low": {"GeneralTargetFps": "Fps90"}, "Medium": {}, "High": {}, "Ultra": {}}})",
         "q.json: qualitySettingsDict.Low.GeneralTargetFps: expected one of Fps30, Fps60, got \"Fps90\""},
        {R"({"qualitySettingsDict": {"Epic": {}, "Low": {}, "Medium": {}, "High": {}, "Ultra": {}}})",
         "q.json: qualitySettingsDict.Epic: unknown quality level \"Epic\" (Low, Medium, High, Ultra)"},
    };
    for (const auto& c : cases) {
        ContentIssues issues;
        // One error is enough to give no table at all, not a partly filled one.
        EXPECT_FALSE(QualityConfig::FromJson(c.json, "q.json", issues).has_value());
        ASSERT_EQ(issues.size(), 1u) << c.json;
        EXPECT_EQ(issues[0].ToString(), c.expected);
    }
}

TEST(ShadersWarmUp, WarmsOnceAndLogsTheCounts) {
    Runtime rt;
    FacadeLog log;
    int compiled = 0;
    ShaderVariantCollection::SetWarmUpHook([&](ShaderVariantCollection&) { ++compiled; });
    auto* go = GameObject::Create("Shaders");
    // The object stays inactive until its collection is filled, because activating it is what
    // starts the warm-up.
    go->SetActive(false);
    auto* helper = go->AddComponent<MShadersWarmUpHelper>();
    helper->Shaders = std::make_shared<ShaderVariantCollection>("Game");
    // Two different shaders with three variants between them, which are the counts in the log line
    // below.
    helper->Shaders->Add("Lit", "");
    helper->Shaders->Add("Lit", "FOG");
    helper->Shaders->Add("Unlit", "");
    go->SetActive(true);
    EXPECT_EQ(compiled, 1);
    ASSERT_FALSE(log.lines.empty());
    // Just the start of the line is compared; what follows the bracket is left open.
    EXPECT_EQ(log.lines.back().rfind("Shaders 2 with variants 3 were warmed. (", 0), 0u) << log.lines.back();
    auto contract = Quillon::Common::Modules::All().Resolve<CShadersWarmUpHelper>();
    ASSERT_NE(contract, nullptr);
    contract->WarmUp.Execute(); // already warm: nothing
    EXPECT_EQ(compiled, 1);
    // The hook refers to the local counter, so it is removed before that goes out of scope.
    ShaderVariantCollection::SetWarmUpHook(nullptr);
}
