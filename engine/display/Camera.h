#pragma once

#include "engine/core/Component.h"
#include "engine/display/Ray.h"
#include "engine/display/RenderTexture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective view of the scene from its object's transform. The camera looks along the
// transform's forward (+Z) with its up (+Y); view space is left-handed: x right, y up, z
// forward, so a point's view z is its distance in front of the camera. Viewport coordinates
// run 0..1 from the bottom-left corner of the target; screen coordinates are pixels of the
// target (the Screen unless a render texture is set) from the same corner.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera on an active object tagged "MainCamera", searching the
    // loaded scenes in order, depth-first; nullptr when there is none.
    static Camera* Main();
    // Enabled cameras on active objects, by depth (lowest, drawn first, first); equal depths
    // keep scene order.
    static std::vector<Camera*> AllCameras();
    // Rises whenever a camera becomes live, stops being live or changes depth, so a renderer
    // can keep AllCameras() from one frame to the next until it changes.
    static std::uint64_t LiveSetVersion();

    // Vertical field of view in degrees, in (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    // 0 < near < far.
    void SetClipPlanes(float nearPlane, float farPlane);

    // Draw order among cameras; higher draws later, on top.
    float Depth() const { return _depth; }
    void SetDepth(float depth);

    // Renders into this texture instead of the screen; nullptr for the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

    // Bit n set: objects on layer n are drawn.
    // A camera that copies a global shader texture (Shader::SetGlobalTexture) over its target
    // (or the screen) after drawing; empty for none. Image effects draw the 3D view small and
    // have such a camera bring it to the screen.
    const std::string& CopyFromGlobal() const { return _copyFromGlobal; }
    void SetCopyFromGlobal(std::string globalTextureName) { _copyFromGlobal = std::move(globalTextureName); }

    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    // `layer` in 0..31.
    bool RendersLayer(int layer) const;

    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    // RGBA, each 0..1; used when clearing to a solid color.
    const glm::vec4& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const glm::vec4& rgba) { _background = rgba; }

    // Size of what the camera draws into.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const; // OpenGL clip space: depth -1..1
    glm::mat4 CameraToWorldMatrix() const;

    // x, y: viewport position; z: distance in front of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // x, y: pixels; z: distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at viewport (x, y) and distance z in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // From the near plane at a pixel (z ignored) away from the camera.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    float _depth = 0.0f;
    std::shared_ptr<RenderTexture> _target;
    std::uint32_t _cullingMask = ~std::uint32_t{0};
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    std::string _copyFromGlobal;
    glm::vec4 _background{0.19f, 0.30f, 0.47f, 1.0f};
};

} // namespace Engine
