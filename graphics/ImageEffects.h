#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/display/Camera.h"
#include "engine/display/RenderTexture.h"
#include "engine/reactive/Disposable.h"
#include "graphics/CQM.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

// Renders the 3D view at the size the quality level asks for and brings it to the screen:
// the main camera draws into "Main Camera RT", and the camera on this object, which draws
// nothing itself, copies that texture to the screen after it and publishes it to shaders as
// input sampler 0 ("_InputSampler0", with "_InputSampler0Size" = (w, h, 1/w, 1/h)).
class ImageEffects : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> MainCamera;
    bool mainCameraEnabled = true;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Initialize();
    void ReleaseTargetTexture();
    static Engine::Color NormalizeColor(const Engine::Color& c);

    const std::shared_ptr<Engine::RenderTexture>& MainCameraTexture() const { return _mainCameraRT; }
    glm::vec2 ScreenSize() const { return _screenSize; }

    static void Describe(Engine::TypeBuilder<ImageEffects>& t);

private:
    void SetInputSampler(int index, Engine::RenderTexture* texture);
    void Clear();

    std::shared_ptr<Engine::RenderTexture> _mainCameraRT;
    Engine::Camera* _imageEffectsCamera = nullptr;
    Engine::Ref<Engine::Camera> _prevMainCamera;
    glm::vec2 _screenSizeOrigin{0};
    glm::vec2 _screenSize{0};
    std::vector<std::shared_ptr<Engine::RenderTexture>> _tempRT;
    std::vector<std::pair<std::string, std::string>> _inputSamplerCache;
    Vellum::GameGraphics::IQualityManager* qualityManager = nullptr;
    bool _subscribed = false;
    Engine::SubscriptionBag _lifetime;
};

// Developer tool: the space key pauses and resumes the game, the return key saves a PNG of
// the screen ("Screen<n>_<w>x<h>_<seconds>.png", n from 2 on).
class Screenshot : public Engine::Component {
public:
    int counter = 1;
    bool paused = false;
    void Update() override;
    // Where shots are saved (the working folder by default).
    std::string folder = ".";
    // Set by the desktop backend: saves the last frame as a PNG; false when it cannot.
    static std::function<bool(const std::string& path)>& Saver();
};

// Developer tool: shows the objects of a collection one at a time (a photo set), and makes a
// camera that renders into a texture of its own.
class RenderToTexture : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> _targetCamera;
    glm::vec2 _textureSize{256, 256};
    Engine::Ref<Engine::Camera> _photoCam;
    Engine::Ref<Engine::GameObject> _camObject;
    std::shared_ptr<Engine::RenderTexture> _renderTexture;
    std::string _filePath;
    std::string _fileName;
    Engine::Ref<Engine::GameObject> _collection;
    bool _nameFilesAccordingToObjectsNames = true;
    std::string _customCollectionShotNameWithIterator;
    bool _overrideExistingFiles = true;

    // Shows each child of the collection in turn; the names it would give the shots, in order.
    Engine::Awaitable<> TakeCollectionShots();
    void CreatePhotoCam();
    void TakePhoto() {}
    void TakePhoto(const std::string& /*customFileName*/) {}
    const std::vector<std::string>& ShotNames() const { return _shotNames; }

    static void Describe(Engine::TypeBuilder<RenderToTexture>& t);

private:
    std::vector<std::string> _shotNames;
};
