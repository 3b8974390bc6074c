/*
 * Builds the showcase's 3D view in code: a floor, a wrestling ring with two fighters, a light and
 * a camera. Part creates each child object with its mesh and transform, and Paint makes the
 * materials. The ring's parts are placed in the ring's local space, with heights derived from
 * kMatTop and side positions from kHalf, so those two constants keep posts, pads, ropes and
 * fighters lined up. Meshes and some materials are shared between parts, so changing a shared one
 * later changes each part that uses it.
 */
#include "app/showcase/ShowcaseScene.h"

#include "engine/core/GameObject.h"
#include "engine/display/Camera.h"
#include "engine/display/Light.h"
#include "engine/display/MeshRenderer.h"
#include "engine/display/RenderSettings.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>
#include <string>

namespace QuizBrawl {

using namespace Engine;

namespace {

// Position and angles are relative to the parent, so moving the ring or a fighter carries its
// parts along.
GameObject* Part(GameObject* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, const glm::vec3& position,
                 const glm::vec3& eulerDegrees = glm::vec3(0.0f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalEulerAngles(eulerDegrees);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

// With specular at 0 neither highlight value is set, and the material keeps its own defaults for
// both.
std::shared_ptr<Material> Paint(const std::string& name, const glm::vec3& rgb, float specular = 0.0f) {
    auto material = std::make_shared<Material>(name, glm::vec4(rgb, 1.0f));
    if (specular > 0) {
        material->SetFloat("_Specular", specular);
        material->SetFloat("_Shininess", 24.0f);
    }
    return material;
}

} // namespace

void BuildShowcaseScene(Scene& scene) {
    RenderSettings::SetAmbientColor({0.22f, 0.22f, 0.28f});
    RenderSettings::SetFogEnabled(true);
    // The same colour as the camera's background, so the far floor fades into the backdrop instead
    // of ending in a visible edge.
    RenderSettings::SetFogColor({0.08f, 0.09f, 0.14f});
    RenderSettings::SetFogRange(14.0f, 45.0f);

    GameObject* floor = GameObject::CreateIn(scene, "Floor");
    floor->AddComponent<MeshRenderer>(Mesh::Plane(120.0f, 120.0f, 6), Paint("Floor", {0.25f, 0.26f, 0.30f}));

    constexpr float kHalf = 2.8f;   // half the distance between posts
    constexpr float kMatTop = 1.0f; // height of the mat
    GameObject* ring = GameObject::CreateIn(scene, "Ring");
    // The box is 0.95 high and centred at 0.475, so it stands on the floor and reaches up to 0.95.
    Part(ring, "Apron", Mesh::Box({6.2f, kMatTop - 0.05f, 6.2f}), Paint("Apron", {0.10f, 0.16f, 0.45f}),
         {0, (kMatTop - 0.05f) * 0.5f, 0});
    // A slab 0.1 thick centred at 0.95 spans 0.9 to 1.0: its top lies exactly at kMatTop, and it
    // sinks 0.05 into the apron so no gap shows.
    Part(ring, "Mat", Mesh::Box({6.0f, 0.1f, 6.0f}), Paint("Mat", {0.86f, 0.84f, 0.78f}),
         {0, kMatTop - 0.05f, 0});

    const auto post = Mesh::Cylinder(0.12f, 1.7f, 16);
    const auto pad = Mesh::Box({0.3f, 1.2f, 0.3f});
    const auto steel = Paint("Steel", {0.72f, 0.74f, 0.78f}, 0.6f);
    // Matched with corners by index, which puts red and blue on opposite corners, (-2.8, -2.8) and
    // (2.8, 2.8). The vec2's y is used as world z.
    const std::array<std::shared_ptr<Material>, 4> padColors{
        Paint("RedCorner", {0.85f, 0.12f, 0.10f}), Paint("NeutralCorner", {0.92f, 0.92f, 0.92f}),
        Paint("BlueCorner", {0.12f, 0.25f, 0.90f}), Paint("NeutralCorner", {0.92f, 0.92f, 0.92f})};
    const std::array<glm::vec2, 4> corners{glm::vec2(-kHalf, -kHalf), glm::vec2(kHalf, -kHalf),
                                           glm::vec2(kHalf, kHalf), glm::vec2(-kHalf, kHalf)};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 c = corners[static_cast<std::size_t>(i)];
        // Half the post's 1.7 height is added to the mat's, so it stands on the mat and ends at
        // 2.7.
        Part(ring, "Post" + std::to_string(i), post, steel, {c.x, kMatTop + 0.85f, c.y});
        // The factor 0.96 pulls the pad's centre from 2.8 to 2.688 on both axes, so it covers the
        // post's inner side.
        Part(ring, "Pad" + std::to_string(i), pad, padColors[static_cast<std::size_t>(i)],
             {c.x * 0.96f, kMatTop + 0.8f, c.y * 0.96f});
    }

    // Three ropes on each side: cylinders laid along X (front and back) or Z (sides).
    const auto rope = Mesh::Cylinder(0.04f, 2.0f * kHalf, 12);
    const std::array<std::shared_ptr<Material>, 3> ropeColors{Paint("RopeLow", {0.80f, 0.10f, 0.10f}, 0.3f),
                                                              Paint("RopeMid", {0.95f, 0.95f, 0.95f}, 0.3f),
                                                              Paint("RopeTop", {0.10f, 0.20f, 0.85f}, 0.3f)};
    for (int level = 0; level < 3; ++level) {
        // Gives heights of 1.45, 1.87 and 2.29, all below the post tops at 2.7.
        const float y = kMatTop + 0.45f + 0.42f * static_cast<float>(level);
        const auto& m = ropeColors[static_cast<std::size_t>(level)];
        const std::string suffix = std::to_string(level);
        // An unrotated cylinder stands upright like the posts; 90 degrees about Z lays it along X,
        // and 90 about X lays it along Z. Its length of 5.6 runs from post centre to post centre.
        Part(ring, "RopeFront" + suffix, rope, m, {0, y, -kHalf}, {0, 0, 90});
        Part(ring, "RopeBack" + suffix, rope, m, {0, y, kHalf}, {0, 0, 90});
        Part(ring, "RopeLeft" + suffix, rope, m, {-kHalf, y, 0}, {90, 0, 0});
        Part(ring, "RopeRight" + suffix, rope, m, {kHalf, y, 0}, {90, 0, 0});
    }

    const auto body = Mesh::Capsule(0.32f, 1.6f, 20, 6);
    const auto head = Mesh::Sphere(0.22f, 20, 12);
    const auto skin = Paint("Skin", {0.93f, 0.72f, 0.56f});
    const std::array<std::pair<glm::vec3, std::shared_ptr<Material>>, 2> fighters{
        std::pair{glm::vec3(-1.1f, 0, 0.3f), Paint("RedTrunks", {0.80f, 0.15f, 0.12f}, 0.2f)},
        std::pair{glm::vec3(1.1f, 0, 0.3f), Paint("BlueTrunks", {0.15f, 0.30f, 0.85f}, 0.2f)}};
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        GameObject* fighter = GameObject::Create(i == 0 ? "RedFighter" : "BlueFighter", ring);
        // The fighter's origin is at its feet on the mat. The body, 1.6 high, is centred 0.8 above
        // it, and the head of radius 0.22 at 1.82 just touches the body's top.
        fighter->GetTransform().SetLocalPosition(fighters[i].first + glm::vec3(0, kMatTop, 0));
        Part(fighter, "Body", body, fighters[i].second, {0, 0.8f, 0});
        Part(fighter, "Head", head, skin, {0, 1.82f, 0});
    }

    GameObject* sun = GameObject::CreateIn(scene, "Sun");
    sun->GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<Light>(glm::vec3(1.0f, 0.96f, 0.88f), 1.1f);

    GameObject* cameraObject = GameObject::CreateIn(scene, "Main Camera");
    cameraObject->SetTag(Camera::kMainCameraTag);
    cameraObject->GetTransform().SetPosition({0.0f, 7.5f, -15.5f});
    // Must follow SetPosition, since the direction is worked out from where the camera stands.
    cameraObject->GetTransform().LookAt({0.0f, 1.2f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(50.0f);
    // The far plane lies well past the fog's end at 45, so geometry is cut off only where the fog
    // already hides it.
    camera->SetClipPlanes(0.3f, 100.0f);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.08f, 0.09f, 0.14f, 1.0f});
}

} // namespace QuizBrawl
