#pragma once

#include "common/ModulePublication.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Disposable.h"
#include "graphics/CQM.h"
#include "graphics/QualityConfig.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::GameGraphics {

// Chooses the device's quality level once, from its hardware score, stores it, and applies
// it: the engine quality level of the same name, the target frame rate, and the settings the
// image effects read. Reached through CQM in Modules::All().
//
// Shipped score limits (Engine::MachineDeviceScore's scale: work units per millisecond times
// the square root of the CPU count): Low up to 20, Medium up to 45, High up to 90, Ultra above;
// a recent 4-core laptop scores about 60, a 15-core server about 125.
class QualityManager : public Engine::Component, public IQualityManager {
public:
    static constexpr const char* SettingsFileName = "graphicsSettings";
    static constexpr const char* QualityFileName = "qualitySettings";

    Quality GetQuality() const override { return _quality; }
    const QualityData* CurrentQualityData() const override { return _currentQualityData; }
    void InitManager() override;
    void SetQuality(Quality quality) override;
    Engine::Signal<>& OnQualityChanged() override { return _onQualityChanged; }

    void OnEnable() override;
    void OnDestroy() override;
    void Dispose() { _lifetimeDisposables.Clear(); }

    // Uses this table instead of the authored file (tests, tools).
    void SetQualityConfig(QualityConfig config) { _qualityConfig = std::move(config); }
    const std::optional<QualityConfig>& GetQualityConfig() const { return _qualityConfig; }

    static void Describe(Engine::TypeBuilder<QualityManager>& t);

    // Raised by InitManager with the quality camera: the image effects attach there.
    static Engine::Signal<Engine::GameObject*>& QualityCameraReady();

    // Editor-set.
    float _lowMaxScores = 20;
    float _mediumMaxScores = 45;
    float _highMaxScores = 90;
    Engine::Ref<Engine::GameObject> _qualityCamera;
    std::string _qualityConfigPath = "configs/QualityConfig.json";

private:
    Quality RecommendedLevel();
    void ReadLevel();
    void SelectEngineLevel();
    void ApplyGraphicSettings();

    Quality _quality = Quality::Low;
    std::optional<QualityConfig> _qualityConfig;
    QualityData* _currentQualityData = nullptr;
    Engine::Signal<> _onQualityChanged;
    std::shared_ptr<CQM> _contract;
    Engine::SubscriptionBag _lifetimeDisposables;
    Quillon::Common::ModulePublication _publication;
};

} // namespace Vellum::GameGraphics

// Switches costly parts on from a quality level up, and again on every quality change.
class QualityDependent : public Engine::Component {
public:
    bool IsHighQuality() const;
    void OnEnable() override;
    void Start() override { Setup(); }
    void OnDestroy() override { _subscriptions.Clear(); }
    void Setup();

    static void Describe(Engine::TypeBuilder<QualityDependent>& t);

    int _minQualityIndex = 2;
    Engine::Ref<Engine::Component> _heavyScript;
    std::vector<Engine::Ref<Engine::GameObject>> _heavyObjects;

private:
    Engine::SubscriptionBag _subscriptions;
    bool _subscribed = false;
};
