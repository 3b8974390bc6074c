/*
 * Renders the main camera into a texture whose size depends on the quality level, and lets a
 * second camera copy that texture to its own output. Enabling waits for the quality manager; each
 * level change then rebuilds the texture, and LateUpdate keeps both cameras in step and publishes
 * the texture to shaders. The texture is shared between this component and the main camera, so it
 * is detached from the camera before it is dropped. The two tools at the end are separate: one
 * pauses the game and saves screenshots, the other photographs the children of a collection one by
 * one.
 */
#include "graphics/ImageEffects.h"

#include "common/App.h"
#include "common/extensions/Utils.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Input.h"
#include "engine/display/QualitySettings.h"
#include "engine/display/Screen.h"
#include "engine/display/Shader.h"
#include "messaging/VellumLog.h"

#include <cmath>
#include <cstdio>

using Vellum::GameGraphics::CQM;
using Vellum::GameGraphics::GeneralDownsample;

void ImageEffects::OnEnable() {
    _imageEffectsCamera = GetComponent<Engine::Camera>();
    // The component is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, but captures stay in the lambda object, which is gone when this statement ends.
    // Adding the task to _lifetime ties the wait to the enabled state.
    [](ImageEffects* self) -> Engine::Awaitable<> {
        auto cqm = co_await Quillon::Common::Modules::All().ResolveAsync<CQM>();
        // The contract can resolve before its manager is set, so null values are skipped until a
        // real one arrives.
        auto* manager = co_await cqm->QualityManager.AsStream().Where([](auto* m) { return m != nullptr; });
        self->qualityManager = manager;
        if (!self->_subscribed) {
            self->_subscribed = true;
            self->_lifetime.Add(manager->OnQualityChanged().Subscribe([self] { self->Initialize(); }));
        }
        // The signal reports changes only, so the level already in force has to be applied by
        // hand.
        self->Initialize();
    }(this)
                                  .AddTo(_lifetime);
}

// The texture goes first, then the subscription. Resetting the flag lets the next OnEnable
// subscribe again; without it, later quality changes would go unheard.
void ImageEffects::OnDisable() {
    Clear();
    _lifetime.Clear();
    _subscribed = false;
}

void ImageEffects::Clear() {
    ReleaseTargetTexture();
    // The shader globals were given a raw pointer in SetInputSampler, so they must forget it
    // before the reset below can free the texture.
    if (_mainCameraRT) Engine::Shader::ForgetTexture(_mainCameraRT.get());
    _mainCameraRT.reset();
}

void ImageEffects::ReleaseTargetTexture() {
    // Detaches only our own texture; a target that other code has since given the camera is left
    // alone.
    if (Engine::Camera* main = MainCamera.Get();
        main && _mainCameraRT && main->TargetTexture() == _mainCameraRT)
        main->SetTargetTexture(nullptr);
}

// Rebuilds everything for the current quality level, starting from Clear so that no camera keeps
// the old texture. Without quality data it goes on at full size.
void ImageEffects::Initialize() {
    Clear();
    const Vellum::GameGraphics::QualityData* data =
        qualityManager ? qualityManager->CurrentQualityData() : nullptr;
    if (data && !data->PostProcessEnabled) {
        // The main camera draws straight to the screen.
        if (_imageEffectsCamera) _imageEffectsCamera->SetEnabled(false);
        SetEnabled(false);
        return;
    }
    if (!MainCamera) MainCamera = Engine::Camera::Main();
    Engine::Camera* main = MainCamera.Get();
    if (!main) return;
    // The full size is taken once and every level is scaled from it, so reductions do not add up.
    // From 540 x 960, Downsample2x2 gives 270 x 480, and a later switch to Downsample4x4 gives 135
    // x 240, not a quarter of the halved size.
    if (_screenSizeOrigin == glm::vec2(0))
        _screenSizeOrigin = glm::vec2(Engine::Screen::Width(), Engine::Screen::Height());
    _screenSize = _screenSizeOrigin;
    if (data) {
        if (data->GeneralDownsample == GeneralDownsample::Downsample4x4) _screenSize *= 0.25f;
        if (data->GeneralDownsample == GeneralDownsample::Downsample2x2) _screenSize *= 0.5f;
    }
    // An anti-aliasing setting of 0 still needs one sample per pixel.
    const int samples = std::max(1, Engine::QualitySettings::AntiAliasing());
    _mainCameraRT = std::make_shared<Engine::RenderTexture>(
        static_cast<int>(_screenSize.x), static_cast<int>(_screenSize.y), 24, samples, "Main Camera RT");
    main->SetTargetTexture(_mainCameraRT);
    _prevMainCamera = main;
    if (_imageEffectsCamera) {
        // With an empty culling mask and no clearing, this camera draws no objects of its own; its
        // picture is the copy of the global texture that LateUpdate sets as sampler 0.
        _imageEffectsCamera->SetCullingMask(0);
        _imageEffectsCamera->SetClearFlags(Engine::CameraClearFlags::Nothing);
        _imageEffectsCamera->SetCopyFromGlobal("_InputSampler0");
    }
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    Vellum::Utils::VellumLog::Log("ImageEffects initialized.");
}

// Runs after the frame's updates, so the effects camera takes the main camera's final position and
// rotation. It also notices when MainCamera has been replaced and moves the texture over.
void ImageEffects::LateUpdate() {
    Engine::Camera* main = MainCamera.Get();
    if (main) {
        GetTransform().SetPosition(main->GetTransform().Position());
        GetTransform().SetRotation(main->GetTransform().Rotation());
    }
    // What the engine does just before the effects camera renders.
    if (main != _prevMainCamera.Get()) {
        // The old camera may have been destroyed or given another target; only one that still
        // draws into our texture is reset.
        if (Engine::Camera* previous = _prevMainCamera.Get();
            previous && previous->TargetTexture() == _mainCameraRT)
            previous->SetTargetTexture(nullptr);
        if (main) main->SetTargetTexture(_mainCameraRT);
        _prevMainCamera = main;
    }
    if (!main || !_imageEffectsCamera) return;
    // One step above the main camera, so that the copy is made after the picture it reads has been
    // drawn.
    _imageEffectsCamera->SetDepth(main->Depth() + 1);
    _imageEffectsCamera->SetFieldOfView(main->FieldOfView());
    SetInputSampler(0, _mainCameraRT.get());
    _tempRT.clear();
    main->SetEnabled(mainCameraEnabled);
}

// Publishes a texture and its size under names built from the index. Index 2 on an empty cache
// creates the names for 0, 1 and 2. A null texture is published too, but the size vector then
// keeps its last value.
void ImageEffects::SetInputSampler(int index, Engine::RenderTexture* texture) {
    // The names are made once per index.
    while (static_cast<int>(_inputSamplerCache.size()) <= index) {
        const std::string i = std::to_string(_inputSamplerCache.size());
        _inputSamplerCache.emplace_back("_InputSampler" + i, "_InputSampler" + i + "Size");
    }
    const auto& [textureName, sizeName] = _inputSamplerCache[static_cast<std::size_t>(index)];
    Engine::Shader::SetGlobalTexture(textureName, texture);
    if (texture) {
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        // Holds the size and its reciprocal, so shaders can step by one texel without dividing:
        // 200 x 100 gives (200, 100, 0.005, 0.01).
        Engine::Shader::SetGlobalVector(sizeName, glm::vec4(w, h, 1.0f / w, 1.0f / h));
    }
}

// Divides by the mean of the three channels, which keeps the hue and brings the mean to 1: (0.2,
// 0.4, 0.6) has mean 0.4 and becomes (0.5, 1, 1.5). Channels can exceed 1, and alpha is always 1.
Engine::Color ImageEffects::NormalizeColor(const Engine::Color& c) {
    const float m = (c.r + c.g + c.b) / 3.0f;
    // A mean near zero cannot be divided by, so black gives white, the neutral factor.
    if (std::fabs(m) < 1e-6f) return Engine::Color(1, 1, 1, 1);
    return Engine::Color(c.r / m, c.g / m, c.b / m, 1);
}

void ImageEffects::Describe(Engine::TypeBuilder<ImageEffects>& t) {
    t.Field("mainCamera", &ImageEffects::MainCamera)
        .Field("mainCameraEnabled", &ImageEffects::mainCameraEnabled);
}

// Returns the one shared function by reference, so assigning to the result installs a saver. It is
// empty until then, which Update tests before calling it.
std::function<bool(const std::string& path)>& Screenshot::Saver() {
    static std::function<bool(const std::string&)> saver;
    return saver;
}

void Screenshot::Update() {
    if (Engine::Input::GetKeyDown(Engine::Key::Space)) {
        paused = !paused;
        Engine::Time::SetTimeScale(paused ? 0 : 1);
    }
    if (Engine::Input::GetKeyDown(Engine::Key::Return)) {
        // Counted before saving, so a failed attempt uses up its number too. The first shot at 540
        // x 960 and second 1200 is named Screen1_540x960_1200.png.
        ++counter;
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.0f", Quillon::Common::Misc::Utils::Time::SecondsNow());
        const std::string name = "Screen" + std::to_string(counter) + "_" +
                                 std::to_string(Engine::Screen::Width()) + "x" +
                                 std::to_string(Engine::Screen::Height()) + "_" + seconds + ".png";
        const std::string path = folder.empty() || folder == "." ? name : folder + "/" + name;
        if (Saver() && Saver()(path))
            Engine::Debug::Log("Screenshot " + name + " saved.");
        else
            Engine::Debug::LogWarning("Screenshot " + name + " could not be saved (no window)");
    }
}

// Shows one child at a time, photographs it and hides it again, spread over many frames. All
// children are hidden first so that no shot contains two, and they remain hidden at the end.
Engine::Awaitable<> RenderToTexture::TakeCollectionShots() {
    Engine::GameObject* collection = _collection.Get();
    if (!collection) {
        Engine::Debug::Log("Collection object not set.");
        co_return;
    }
    _shotNames.clear();
    for (Engine::GameObject* child : collection->Children())
        child->SetActive(false);
    Engine::Debug::Log("[RenderToTexture]: Starting to take shots of collection items.");
    int count = 1;
    // The handle is weak because the child may be destroyed during the waits below; it is tested
    // again after them.
    for (Engine::Ref<Engine::GameObject> child : collection->Children()) {
        if (!child) continue;
        child->SetActive(true);
        // Ten ticks, and at least a later frame, for the object to show.
        for (int i = 0; i < 10; ++i)
            co_await Engine::Wait::NextFrame();
        if (!child) continue;
        // Without object names, a base name of "Item" gives "Item(1)", "Item(2)" and so on.
        // Skipped children do not use up a number.
        _shotNames.push_back(_nameFilesAccordingToObjectsNames
                                 ? child->Name()
                                 : _customCollectionShotNameWithIterator + "(" + std::to_string(count) + ")");
        TakePhoto(_shotNames.back());
        child->SetActive(false);
        for (int i = 0; i < 10; ++i)
            co_await Engine::Wait::NextFrame();
        ++count;
    }
    Engine::Debug::Log("[RenderToTexture]: All collection items were shot.");
}

// Replaces the photo camera with a fresh copy of the target camera's view, drawing into its own
// texture. The old camera and texture go first, so without a target camera none is left.
void RenderToTexture::CreatePhotoCam() {
    if (Engine::GameObject* old = _camObject.Get()) Engine::GameObject::Destroy(old);
    _renderTexture.reset();
    Engine::Camera* target = _targetCamera.Get();
    if (!target) return;
    auto* copy = Engine::GameObject::Create("Photo Camera", &GetGameObject());
    copy->GetTransform().SetPosition(target->GetTransform().Position());
    copy->GetTransform().SetRotation(target->GetTransform().Rotation());
    auto* camera = copy->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(target->FieldOfView());
    camera->SetCullingMask(target->CullingMask());
    _renderTexture = std::make_shared<Engine::RenderTexture>(
        static_cast<int>(_textureSize.x), static_cast<int>(_textureSize.y), 16, 1, "Photo RT");
    camera->SetTargetTexture(_renderTexture);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    // Zero alpha leaves the background of the photo transparent.
    camera->SetBackgroundColor(glm::vec4(0, 0, 0, 0));
    _camObject = copy;
    _photoCam = camera;
}

void RenderToTexture::Describe(Engine::TypeBuilder<RenderToTexture>& t) {
    t.Field("targetCamera", &RenderToTexture::_targetCamera)
        .Field("textureSize", &RenderToTexture::_textureSize)
        .Field("collection", &RenderToTexture::_collection)
        .Field("nameFilesAccordingToObjectsNames", &RenderToTexture::_nameFilesAccordingToObjectsNames)
        .Field("customCollectionShotNameWithIterator",
               &RenderToTexture::_customCollectionShotNameWithIterator)
        .Field("overrideExistingFiles", &RenderToTexture::_overrideExistingFiles)
        .Field("filePath", &RenderToTexture::_filePath)
        .Field("fileName", &RenderToTexture::_fileName);
}
