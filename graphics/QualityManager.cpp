/*
 * Picks a quality level, from the stored preference or else the device score, and applies it to
 * the engine. InitManager reads the level first, because the table lookup and the frame rate
 * depend on it, and then hands the camera to the image effects. QualityDependent components find
 * the manager through the published contract and switch their heavy parts on every change signal,
 * judging by the engine's current level.
 */
#include "graphics/QualityManager.h"

#include "graphics/ImageEffects.h"

#include "common/App.h"
#include "engine/core/Awaitable.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/QualitySettings.h"
#include "engine/platform/Devices.h"
#include "engine/services/Preferences.h"
#include "messaging/VellumLog.h"

#include <sstream>

namespace Vellum::GameGraphics {

using Vellum::Utils::VellumLog;

void QualityManager::OnEnable() {
    _contract = Quillon::Common::Contract<CQM>::Get(this, "");
    // Published for the rest of the run: it leaves only with the manager itself.
    _publication.Publish(Quillon::Common::Modules::All(), _contract, [this, contract = _contract](bool on) {
        // The callback holds its own reference to the contract; when called with false it empties
        // the slot, so contract readers don't keep a pointer to a destroyed manager.
        contract->QualityManager.SetValue(on ? this : nullptr);
    });
}

void QualityManager::OnDestroy() {
    _lifetimeDisposables.Clear();
    _publication.Withdraw();
}

Quality QualityManager::RecommendedLevel() {
    const double score = Engine::Devices::DeviceScore().Score();
    // A score of 0 counts as no measurement and falls back to the lowest level.
    if (score == 0) {
        VellumLog::Log("Can't calculate Device Rating");
        return Quality::Low;
    }
    std::ostringstream text;
    text << "Device Rating: " << score;
    VellumLog::Log(text.str());
    // Limits are inclusive and tested upwards, so they must ascend: with the defaults 20 gives
    // Low, 45 Medium, 60 High and 90.5 Ultra.
    if (score <= _lowMaxScores) return Quality::Low;
    if (score <= _mediumMaxScores) return Quality::Medium;
    if (score <= _highMaxScores) return Quality::High;
    return Quality::Ultra;
}

void QualityManager::SelectEngineLevel() {
    const std::string name(QualityName(_quality));
    // Matched by name, so the engine's list may be ordered differently from the enum.
    const int index = Engine::QualitySettings::IndexOf(name);
    if (index < 0) {
        VellumLog::LogError("No engine quality level named \"" + name +
                            "\"; the quality settings stay as they are");
        return;
    }
    Engine::QualitySettings::SetQualityLevel(index);
}

void QualityManager::ReadLevel() {
    Engine::IPreferenceStore& prefs = Engine::Preferences::Store();
    if (prefs.HasKey(QualityFileName)) {
        const int stored = prefs.GetInt(QualityFileName);
        // A stored number outside the four levels is treated as no choice yet.
        if (stored >= 0 && stored <= 3) {
            _quality = static_cast<Quality>(stored);
        } else {
            // The unusable number is overwritten, so the next run reads a valid level.
            _quality = RecommendedLevel();
            prefs.SetInt(QualityFileName, static_cast<int>(_quality));
            prefs.Save();
        }
    } else {
        _quality = RecommendedLevel();
        prefs.SetInt(QualityFileName, static_cast<int>(_quality));
        prefs.Save();
    }
    // The engine level must change before the signal: QualityDependent::Setup reads it from inside
    // the handler.
    SelectEngineLevel();
    _onQualityChanged.Execute();
}

void QualityManager::ApplyGraphicSettings() {
    // A table already loaded, or given through SetQualityConfig, is kept and the file is not read.
    if (!_qualityConfig) {
        Engine::ContentIssues issues;
        _qualityConfig = QualityConfig::Load(_qualityConfigPath, issues);
        if (!_qualityConfig) {
            for (const auto& issue : issues)
                VellumLog::LogError(issue.ToString());
            _qualityConfig = QualityConfig::Defaults();
        }
    }
    // Points into the map held by _qualityConfig, so it is valid only while that table stays in
    // place. A level without an entry gives null and leaves frame rate and VSync untouched.
    _currentQualityData = _qualityConfig->Find(_quality);
    if (!_currentQualityData) return;
    VellumLog::LogFormat("Target frame rate: {0}",
                         std::string(TargetFpsName(_currentQualityData->GeneralTargetFps)));
    Engine::FrameRate::SetTarget(static_cast<int>(_currentQualityData->GeneralTargetFps));
    Engine::QualitySettings::SetVSyncCount(0);
}

void QualityManager::InitManager() {
    ReadLevel();
    ApplyGraphicSettings();
    VellumLog::Log("Quality level: " + std::string(QualityName(_quality)));
    if (auto* camera = _qualityCamera.Get()) {
        // Added only when missing, so a repeated InitManager does not stack a second component.
        // The signal follows, when listeners can already find the component and the applied
        // settings.
        if (!camera->GetComponent<ImageEffects>()) camera->AddComponent<ImageEffects>();
        QualityCameraReady().Execute(camera);
    }
}

void QualityManager::SetQuality(Quality quality) {
    _quality = quality;
    Engine::IPreferenceStore& prefs = Engine::Preferences::Store();
    prefs.SetInt(QualityFileName, static_cast<int>(quality));
    prefs.Save();
    SelectEngineLevel();
    _onQualityChanged.Execute();
}

void QualityManager::Describe(Engine::TypeBuilder<QualityManager>& t) {
    t.Field("lowMaxScores", &QualityManager::_lowMaxScores)
        .Field("mediumMaxScores", &QualityManager::_mediumMaxScores)
        .Field("highMaxScores", &QualityManager::_highMaxScores)
        .Field("qualityCamera", &QualityManager::_qualityCamera)
        .Field("qualityConfig", &QualityManager::_qualityConfigPath);
}

// The static local is created on first use and shared by all managers, so listeners can subscribe
// before any manager exists.
Engine::Signal<Engine::GameObject*>& QualityManager::QualityCameraReady() {
    static Engine::Signal<Engine::GameObject*> signal;
    return signal;
}

} // namespace Vellum::GameGraphics

// Compares the engine's level index, not the manager's Quality value.
bool QualityDependent::IsHighQuality() const {
    return Engine::QualitySettings::GetQualityLevel() >= _minQualityIndex;
}

void QualityDependent::OnEnable() {
    // Subscriptions last until OnDestroy, not OnDisable, so enabling again must not add a second
    // one.
    if (_subscribed) return;
    _subscribed = true;
    // The object is passed as a parameter because a coroutine keeps its parameters across
    // suspension, while captures would die with this temporary lambda.
    [](QualityDependent* self) -> Engine::Awaitable<> {
        auto cqm = co_await Quillon::Common::Modules::All().ResolveAsync<Vellum::GameGraphics::CQM>();
        // The manager may come later than its contract.
        auto* manager = co_await cqm->QualityManager.AsStream().Where([](auto* m) { return m != nullptr; });
        self->_subscriptions.Add(manager->OnQualityChanged().Subscribe([self] { self->Setup(); }));
    }(this)
                                      .AddTo(_subscriptions);
}

void QualityDependent::Setup() {
    const bool on = IsHighQuality();
    if (auto* script = _heavyScript.Get()) script->SetEnabled(on);
    for (auto& ref : _heavyObjects)
        if (auto* go = ref.Get()) go->SetActive(on);
}

void QualityDependent::Describe(Engine::TypeBuilder<QualityDependent>& t) {
    t.Field("minQualityIndex", &QualityDependent::_minQualityIndex)
        .Field("heavyScript", &QualityDependent::_heavyScript)
        .Field("heavyObjects", &QualityDependent::_heavyObjects);
}
