/*
 * Makes the display components and their mesh files known to the data layer. RegisterDisplayTypes
 * first passes the game's store to RegisterDisplayContent, then describes the enums, MeshRenderer,
 * Camera and Light to the type registry as named properties. RegisterDisplayContent can also be
 * called alone with another store; it adds the mesh loaders and a check that test-loads the files
 * of the mesh folder.
 */
#include "engine/display/DisplayTypes.h"

#include "engine/data/CheckAssets.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Camera.h"
#include "engine/display/DisplayFieldTraits.h"
#include "engine/display/Light.h"
#include "engine/display/MeshRenderer.h"

namespace Engine {

void RegisterDisplayTypes(TypeRegistry& registry) {
    // Asset fields of these components load through the game's store.
    RegisterDisplayContent(Resources::Store());
    // MeshRenderer stands for the whole set, since everything below is registered along with it; a
    // second call with the same registry stops here. The content registration above comes before
    // this test and runs on every call.
    if (registry.Find<MeshRenderer>()) return;
    registry.RegisterEnum<CameraClearFlags>("Engine.CameraClearFlags",
                                            {{"Skybox", CameraClearFlags::Skybox},
                                             {"SolidColor", CameraClearFlags::SolidColor},
                                             {"Depth", CameraClearFlags::Depth},
                                             {"Nothing", CameraClearFlags::Nothing}});
    registry.RegisterEnum<LightType>("Engine.LightType", {{"Directional", LightType::Directional}});

    registry.Register<MeshRenderer>("Engine.MeshRenderer")
        .Property("mesh", &MeshRenderer::GetMesh, &MeshRenderer::SetMesh)
        .Property("material", &MeshRenderer::GetMaterial, &MeshRenderer::SetMaterial);
    // Near and far form one property because SetClipPlanes needs 0 < near < far for the pair.
    // Going from 0.3..1000 to 2000..5000 one value at a time would pass through near 2000 with far
    // 1000. The culling mask travels as an int with the same bits, so the default mask of all
    // layers reads as -1 and converts back to all 32 bits set.
    registry.Register<Camera>("Engine.Camera")
        .Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Property<glm::vec2>(
            "clipPlanes", [](const Camera& c) { return glm::vec2(c.NearClipPlane(), c.FarClipPlane()); },
            [](Camera& c, glm::vec2 planes) { c.SetClipPlanes(planes.x, planes.y); })
        .Property("depth", &Camera::Depth, &Camera::SetDepth)
        .Property<int>(
            "cullingMask", [](const Camera& c) { return static_cast<int>(c.CullingMask()); },
            [](Camera& c, int mask) { c.SetCullingMask(static_cast<std::uint32_t>(mask)); })
        .Property("clearFlags", &Camera::ClearFlags, &Camera::SetClearFlags)
        .Property<Color>(
            "backgroundColor",
            [](const Camera& c) {
                // The camera stores a glm::vec4 while the property is a Color, so getter and
                // setter convert component by component, alpha included.
                const glm::vec4& v = c.BackgroundColor();
                return Color(v.r, v.g, v.b, v.a);
            },
            [](Camera& c, Color color) {
                c.SetBackgroundColor({color.r, color.g, color.b, color.a});
            })
        .Property("copyFromGlobal", &Camera::CopyFromGlobal, &Camera::SetCopyFromGlobal);
    registry.Register<Light>("Engine.Light")
        .Property("type", &Light::Type, &Light::SetType)
        .Property("color", &Light::Color, &Light::SetColor)
        .Property("intensity", &Light::Intensity, &Light::SetIntensity);
}

void RegisterDisplayContent(ResourceStore& store) {
    // One loader serves both extensions; Mesh::Load receives the full file path and so can tell
    // the formats apart.
    auto load = [](const std::filesystem::path& file) { return Mesh::Load(file); };
    store.RegisterLoader<Mesh>(".json", load);
    store.RegisterLoader<Mesh>(".obj", load);
    // The check works on the store it is handed as s and captures nothing, so it holds no
    // reference to the store passed in here.
    RegisterAssetFolderCheck(AssetFolderCheck{
        "meshes", "meshes",
        [](ResourceStore& s, const std::vector<std::string>& files, ContentIssues& issues) {
            for (const auto& path : files) {
                // The extension includes its dot and is compared case-sensitively, so "Head.OBJ"
                // is reported as not a mesh.
                const auto extension = std::filesystem::path(path).extension();
                if (extension == ".md") continue; // notes beside the meshes
                if (extension != ".json" && extension != ".obj") {
                    AddUnique(issues, ContentIssue{s.DisplayName(path), "", "not a mesh (.json or .obj)"});
                    continue;
                }
                // Loads the mesh only to see whether it can be read, and discards it. Catching
                // inside the loop keeps one bad file from ending the check of the others.
                try {
                    (void)Mesh::Load(s.Root() / path);
                } catch (const ContentError& e) {
                    // The reader names the file as it was opened; name it as the check does.
                    AddUnique(issues, ContentIssue{s.DisplayName(path), e.Path(), e.Message()});
                } catch (const std::invalid_argument& e) {
                    // This exception carries only a message, so the issue names the file and
                    // leaves the position within it empty.
                    AddUnique(issues, ContentIssue{s.DisplayName(path), "",
                                                   std::string("not a usable mesh: ") + e.what()});
                }
            }
        }});
}

} // namespace Engine
