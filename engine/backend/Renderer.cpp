/*
 * Draws the scene with OpenGL 3.3, one frame per RenderFrame call. Each enabled camera draws its
 * opaque and then its transparent meshes into a render texture or the screen, may have a global
 * texture copied over the result, and afterwards the screen passes run on top. Programs, meshes,
 * textures and render targets are created on first use and cached. Multisampled buffers are drawn
 * into first and resolved into single-sampled ones before anything reads them. The GL context must
 * be current in every call that reaches GL, including the destructor, and a second renderer cannot
 * be created while one exists.
 */
#include "engine/backend/Renderer.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/display/Camera.h"
#include "engine/display/Light.h"
#include "engine/display/MeshRenderer.h"
#include "engine/display/QualitySettings.h"
#include "engine/display/RenderSettings.h"
#include "engine/display/RenderTexture.h"
#include "engine/display/Shader.h"
#include "engine/display/ShaderVariantCollection.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace Engine {

namespace {

// Set by the constructor and cleared by the destructor; it enforces the single instance and serves
// Current().
Renderer* g_current = nullptr;

// Must equal the size of the uLightDirection and uLightColor arrays in the Lit fragment shader.
constexpr int kMaxLights = 4;

// Positions go to world space first, because the fragment stage needs them for the eye direction
// and the fog distance. Normals have their own matrix, so non-uniform scaling does not tilt them.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Ambient plus a diffuse term per light scales the base color; highlights and emission are added
// unscaled. Light directions point the way the light travels, hence the minus: a light going
// (0,-1,0) on a normal (0,1,0) gives a diffuse of 1. The shader does not normalize them. Fog grows
// linearly with distance from the camera: with a range of 10 to 50, a point 30 away is mixed half
// with the fog color.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _Emission;
uniform float _Specular;
uniform float _Shininess;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 base = _Color;
#ifdef TEXTURE
    base *= texture(_MainTex, vUv);
#endif
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 light = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = -uLightDirection[i];
        float diffuse = max(dot(n, toLight), 0.0);
        light += uLightColor[i] * diffuse;
        if (_Specular > 0.0 && diffuse > 0.0) {
            vec3 h = normalize(toLight + toEye);
            specular += uLightColor[i] * _Specular * pow(max(dot(n, h), 0.0), max(_Shininess, 1.0));
        }
    }
    vec3 color = base.rgb * light + specular + _Emission.rgb;
#ifdef FOG
    float fog = clamp((length(uCameraPosition - vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, fog);
#endif
    fragColor = vec4(color, base.a);
}
)";

// The material's color and optional texture without any lighting, with the same fog formula as
// Lit. The lighting uniforms are missing here, so their locations come out as -1.
const char* const kUnlitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 color = _Color;
#ifdef TEXTURE
    color *= texture(_MainTex, vUv);
#endif
#ifdef FOG
    float fog = clamp((length(uCameraPosition - vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color.rgb = mix(color.rgb, uFogColor, fog);
#endif
    fragColor = color;
}
)";

// One triangle that covers the viewport, made from the vertex index alone.
const char* const kBlitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUv);
}
)";

// Positions are pixels with the origin at the bottom left and y upwards. On a 1280x720 screen
// (0,0) maps to clip (-1,-1) and (640,360) to (0,0).
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Color and texture are multiplied, so a white texture leaves the vertex color alone, and a
// texture that is white with coverage in alpha takes on its tint.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(_MainTex, vUv);
}
)";

// One built-in shader. The pointers refer to string literals, and program entries keep a pointer
// to the table row, so the table must outlive the renderer.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// These names are what Entry and WarmUp match; a material that names something else is not drawn.
const std::array<ShaderSource, 4> kShaders{{
    {"Lit", kMeshVertex, kLitFragment},
    {"Unlit", kMeshVertex, kUnlitFragment},
    {"Blit", kBlitVertex, kBlitFragment},
    {"UI", kUiVertex, kUiFragment},
}};

const ShaderSource* FindShader(std::string_view name) {
    for (const ShaderSource& s : kShaders)
        if (name == s.name) return &s;
    return nullptr;
}

// With null data the storage is allocated but its contents are undefined, which is why TargetFor
// clears new targets. The texture stays bound on the active unit. No mipmaps exist, so the min
// filter must be set to one that needs none, or GL treats the texture as incomplete.
GLuint MakeTexture(int width, int height, const void* rgba, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Anything but 16 or 32 gets 24 bits. Callers deal with 0, meaning no depth buffer, before coming
// here.
GLenum DepthFormat(int bits) {
    switch (bits) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 32:
        return GL_DEPTH_COMPONENT32F;
    default:
        return GL_DEPTH_COMPONENT24;
    }
}

int MaxSamples() {
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

} // namespace

// One shader with one set of keywords, plus the uniform locations looked up once. A location of -1
// means that the program lacks the uniform.
struct Renderer::ProgramEntry {
    const ShaderSource* source;
    unsigned keywords;
    std::unique_ptr<GlProgram> program; // null when compiling failed
    std::uint64_t stamp = 0;            // camera pass whose shared uniforms are set
    GLint model = -1, viewProjection = -1, normalMatrix = -1, cameraPosition = -1, ambient = -1,
          lightCount = -1, lightDirection = -1, lightColor = -1, fogColor = -1, fogRange = -1, color = -1,
          mainTex = -1, screenSize = -1;
    // Uniforms that materials or globals may fill by name.
    std::vector<const GlProgram::Uniform*> floats, vectors;
};

// GL copy of one mesh, keyed by the mesh's address. The weak owner does not keep the mesh alive,
// and the version tells when the data has to be uploaded again.
struct Renderer::GpuMesh {
    std::weak_ptr<Mesh> owner;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

// GL side of one render texture. With multisampling, drawing goes to the msaa buffers and Resolve
// copies the color into the texture that shaders sample; without it the msaa names stay 0 and
// drawing goes straight to fbo.
struct Renderer::GpuTarget {
    RenderTexture* texture = nullptr;
    GLuint fbo = 0, color = 0, depth = 0;             // what is sampled
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0; // drawn into when multisampled
    int width = 0, height = 0;
};

Renderer::Renderer(int screenWidth, int screenHeight)
    : _screenWidth(screenWidth), _screenHeight(screenHeight) {
    if (g_current) throw std::logic_error("A renderer exists already");
    if (screenWidth <= 0) throw std::invalid_argument("screenWidth");
    if (screenHeight <= 0) throw std::invalid_argument("screenHeight");
    // Set only after the arguments are checked, so a rejected size does not block a later attempt.
    g_current = this;
    // Multiplying by white changes nothing, so this pixel stands in wherever a texture is absent
    // or cannot be loaded.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = MakeTexture(1, 1, white, false);
    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes, as in Blit.
    glGenVertexArrays(1, &_emptyVao);
    _cameras.reserve(8);
    // Both hooks capture this, so the destructor has to remove them.
    ShaderVariantCollection::SetWarmUpHook([this](ShaderVariantCollection& c) { WarmUp(c); });
    RenderTexture::SetReleaseHook([this](RenderTexture& t) { ReleaseTarget(t); });
}

Renderer::~Renderer() {
    // The hooks go first, so that nothing calls back into a renderer that is half torn down.
    _frameHook.Dispose();
    ShaderVariantCollection::SetWarmUpHook({});
    RenderTexture::SetReleaseHook({});
    for (auto& target : _targets) {
        // A render texture may outlive the renderer; a handle left in place would point to freed
        // memory.
        target->texture->SetNativeHandle(0);
        DestroyTarget(*target);
    }
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    for (auto& [path, id] : _textures)
        if (id != _white) glDeleteTextures(1, &id);
    glDeleteTextures(1, &_white);
    glDeleteVertexArrays(1, &_emptyVao);
    if (_screenFbo) {
        glDeleteFramebuffers(1, &_screenFbo);
        glDeleteRenderbuffers(1, &_screenColor);
        glDeleteRenderbuffers(1, &_screenDepth);
    }
    // Deletes the GL programs now, as part of this teardown, instead of later with the members.
    _programs.clear();
    g_current = nullptr;
}

Renderer* Renderer::Current() {
    return g_current;
}

void Renderer::Attach(Runtime& runtime) {
    // Keeping the subscription in a member lets the destructor end it before the captured this
    // becomes invalid.
    _frameHook = runtime.AddFrameHook(FrameHook::Render, [this] { RenderFrame(); });
}

void Renderer::SetScreenSize(int width, int height) {
    if (width <= 0) throw std::invalid_argument("width");
    if (height <= 0) throw std::invalid_argument("height");
    // No GL work happens here; the multisampled buffer is rebuilt at the start of the next frame.
    _screenWidth = width;
    _screenHeight = height;
}

// ---- programs -----------------------------------------------------------------------------

unsigned Renderer::ParseKeywords(std::string_view variant, std::string* unknown) {
    // Words are separated by any number of spaces, in any order: "FOG  TEXTURE GLOW" sets both
    // bits and adds "GLOW" to unknown. A trailing space yields an empty word, which is skipped.
    // Several unknown words are joined with single spaces.
    unsigned bits = 0;
    std::size_t i = 0;
    while (i < variant.size()) {
        while (i < variant.size() && variant[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < variant.size() && variant[j] != ' ')
            ++j;
        const std::string_view word = variant.substr(i, j - i);
        if (word == "TEXTURE")
            bits |= kTexture;
        else if (word == "FOG")
            bits |= kFog;
        else if (!word.empty() && unknown)
            *unknown += (unknown->empty() ? "" : " ") + std::string(word);
        i = j;
    }
    return bits;
}

// Finds or builds the program for a shader and keyword set; null only when no shader has that
// name. Entries are held by unique_ptr, so returned pointers stay valid while the list grows.
Renderer::ProgramEntry* Renderer::Entry(std::string_view shader, unsigned keywords) {
    for (auto& entry : _programs)
        if (entry->keywords == keywords && shader == entry->source->name) return entry.get();
    const ShaderSource* source = FindShader(shader);
    if (!source) return nullptr;
    auto entry = std::make_unique<ProgramEntry>();
    entry->source = source;
    entry->keywords = keywords;
    std::vector<std::string> defines;
    if (keywords & kTexture) defines.emplace_back("TEXTURE");
    if (keywords & kFog) defines.emplace_back("FOG");
    try {
        entry->program = std::make_unique<GlProgram>(source->name, source->vertex, source->fragment, defines);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        // A failed build is kept with a null program, so the error is logged once and not in every
        // frame. Callers must check program as well as the entry.
        _programs.push_back(std::move(entry));
        return _programs.back().get();
    }
    const GlProgram& p = *entry->program;
    entry->model = p.Location("uModel");
    entry->viewProjection = p.Location("uViewProjection");
    entry->normalMatrix = p.Location("uNormalMatrix");
    entry->cameraPosition = p.Location("uCameraPosition");
    entry->ambient = p.Location("uAmbient");
    entry->lightCount = p.Location("uLightCount");
    entry->lightDirection = p.Location("uLightDirection");
    entry->lightColor = p.Location("uLightColor");
    entry->fogColor = p.Location("uFogColor");
    entry->fogRange = p.Location("uFogRange");
    entry->color = p.Location("_Color");
    entry->mainTex = p.Location("_MainTex");
    entry->screenSize = p.Location("uScreenSize");
    for (const GlProgram::Uniform& u : p.Uniforms()) {
        // A leading underscore marks values that materials fill in by name; names with "u" belong
        // to the renderer. _Color and _MainTex are left out because they have their own locations
        // above.
        if (u.name.empty() || u.name[0] != '_' || u.name == "_Color" || u.name == "_MainTex") continue;
        // The pointers lead into the program's own uniform list, which does not change after
        // construction and lives as long as the entry.
        if (u.type == GL_FLOAT) entry->floats.push_back(&u);
        if (u.type == GL_FLOAT_VEC4) entry->vectors.push_back(&u);
    }
    // glUniform acts on the program in use. The sampler is tied to unit 0 once here, and the draw
    // code binds its textures there.
    glUseProgram(p.Id());
    if (entry->mainTex >= 0) glUniform1i(entry->mainTex, 0);
    _programs.push_back(std::move(entry));
    return _programs.back().get();
}

const GlProgram* Renderer::Program(std::string_view shader, unsigned keywords) {
    ProgramEntry* entry = Entry(shader, keywords);
    // Null covers both an unknown shader and one that did not compile.
    return entry ? entry->program.get() : nullptr;
}

std::size_t Renderer::ProgramCount() const {
    // Entries kept only to remember a failed compile are not counted.
    return static_cast<std::size_t>(std::count_if(_programs.begin(), _programs.end(),
                                                  [](const auto& e) { return e->program != nullptr; }));
}

// Compiles the listed variants ahead of time so that the first draw does not stall. An unknown
// shader is skipped with a warning and unknown keywords are dropped, but a variant that does not
// compile throws and ends the run.
void Renderer::WarmUp(const ShaderVariantCollection& collection) {
    for (const ShaderVariant& v : collection.Variants()) {
        if (!FindShader(v.shader)) {
            Debug::LogWarning("Shader warm-up of \"" + collection.Name() + "\": no shader named \"" +
                              v.shader + "\"");
            continue;
        }
        std::string unknown;
        const unsigned bits = ParseKeywords(v.variant, &unknown);
        if (!unknown.empty())
            Debug::LogWarning("Shader warm-up of \"" + collection.Name() + "\": " + v.shader +
                              " has no keywords \"" + unknown + "\"");
        if (!Program(v.shader, bits))
            throw std::runtime_error("Shader " + v.shader + " \"" + v.variant + "\" does not compile");
    }
}

// ---- resources ----------------------------------------------------------------------------

Renderer::GpuMesh& Renderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    // Creates an empty entry, with vao 0, for a mesh not seen before. References into the map
    // survive growth but not PruneMeshes, which erases entries.
    GpuMesh& gpu = _meshes[mesh.get()];
    // A mesh that died and whose address was reused is a different mesh.
    const bool sameOwner =
        !gpu.owner.expired() && !gpu.owner.owner_before(mesh) && !mesh.owner_before(gpu.owner);
    // The version check catches edits to a mesh that is still alive. When the owner or the version
    // differs, the existing GL objects are kept and filled again.
    if (gpu.vao != 0 && sameOwner && gpu.version == mesh->Version()) return gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    gpu.owner = mesh;
    gpu.version = mesh->Version();
    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Uvs();
    // Shared between uploads so that its memory is reused; the contents matter only until
    // glBufferData has copied them.
    _scratch.clear();
    _scratch.reserve(p.size() * 8);
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Normals and uvs may be fewer than the positions; the missing ones become an upward
        // normal and uv (0,0).
        const glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < t.size() ? t[i] : glm::vec2(0.0f);
        _scratch.insert(_scratch.end(), {p[i].x, p[i].y, p[i].z, normal.x, normal.y, normal.z, uv.x, uv.y});
    }
    // The vertex array records the element buffer binding and the attribute pointers, so it must
    // be bound before they are set.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, uv at 24. The slots
    // match the layout locations in the mesh vertex shader.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    gpu.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    return gpu;
}

// Frees the GL copies of meshes that no longer exist. Nothing tells the renderer when a mesh dies,
// so this sweep looks for expired owners.
void Renderer::PruneMeshes() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        glDeleteVertexArrays(1, &it->second.vao);
        it = _meshes.erase(it);
    }
}

GLuint Renderer::TextureFor(const std::string& path) {
    if (const auto it = _textures.find(path); it != _textures.end()) return it->second;
    // A file that cannot be loaded is cached as white, so it is not read again for every draw.
    GLuint id = _white;
    if (const auto image = _images.Get(path))
        id = MakeTexture(image->width, image->height, image->rgba.data(), true);
    _textures.emplace(path, id);
    return id;
}

Renderer::GpuTarget& Renderer::TargetFor(RenderTexture& texture) {
    // The handle is the address of the GpuTarget. Targets are held by unique_ptr, so that address
    // stays the same when the list grows. Creating a target changes the framebuffer binding, so
    // callers bind what they need afterwards.
    if (texture.NativeHandle() != 0) return *reinterpret_cast<GpuTarget*>(texture.NativeHandle());
    auto target = std::make_unique<GpuTarget>();
    GpuTarget& t = *target;
    t.texture = &texture;
    t.width = texture.Width();
    t.height = texture.Height();
    t.color = MakeTexture(t.width, t.height, nullptr, true);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // A request above the driver's limit is lowered: 8 samples on hardware that allows 4 gives 4.
    const int samples = std::min(texture.AntiAliasing(), MaxSamples());
    // With multisampling the depth test runs in the msaa framebuffer, so the one that receives the
    // resolve needs color only.
    if (texture.DepthBits() > 0 && samples <= 1) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(texture.DepthBits()), t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("Render texture \"" + texture.Name() + "\": framebuffer incomplete");
    if (samples > 1) {
        glGenFramebuffers(1, &t.msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
        glGenRenderbuffers(1, &t.msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
        if (texture.DepthBits() > 0) {
            glGenRenderbuffers(1, &t.msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthFormat(texture.DepthBits()),
                                             t.width, t.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("Render texture \"" + texture.Name() + "\": multisampled framebuffer incomplete");
    }
    // A new target starts black rather than with whatever the memory held.
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo ? t.msaaFbo : t.fbo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Carries the black into the sampled texture too, so reading it before the first draw is well
    // defined.
    Resolve(&t);
    texture.SetNativeHandle(reinterpret_cast<std::uintptr_t>(&t));
    _targets.push_back(std::move(target));
    return t;
}

GLuint Renderer::ColorTextureOf(RenderTexture& texture) {
    return TargetFor(texture).color;
}

void Renderer::DestroyTarget(GpuTarget& t) {
    // Names that were never created are 0, and GL ignores those when deleting.
    const GLuint fbos[2] = {t.fbo, t.msaaFbo};
    const GLuint rbs[3] = {t.depth, t.msaaColor, t.msaaDepth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &t.color);
}

void Renderer::ReleaseTarget(RenderTexture& texture) {
    const auto it =
        std::find_if(_targets.begin(), _targets.end(), [&](const auto& t) { return t->texture == &texture; });
    if (it == _targets.end()) return;
    DestroyTarget(**it);
    // With the handle back at 0, a later use of the same texture builds a new target.
    texture.SetNativeHandle(0);
    _targets.erase(it);
}

// ---- frame --------------------------------------------------------------------------------

void Renderer::UpdateScreenBuffer() {
    int samples = QualitySettings::AntiAliasing();
    // 0 stands for no multisampling: a setting of 0 or 1 becomes 0, and 8 with a limit of 4
    // becomes 4.
    samples = samples > 1 ? std::min(samples, MaxSamples()) : 0;
    if (samples == _screenSamples && _screenFboWidth == _screenWidth && _screenFboHeight == _screenHeight)
        return;
    if (_screenFbo) {
        glDeleteFramebuffers(1, &_screenFbo);
        glDeleteRenderbuffers(1, &_screenColor);
        glDeleteRenderbuffers(1, &_screenDepth);
        _screenFbo = _screenColor = _screenDepth = 0;
    }
    // Recorded before anything is built, so a configuration the driver rejects is not tried again
    // each frame, only after the size or the sample count changes.
    _screenSamples = samples;
    _screenFboWidth = _screenWidth;
    _screenFboHeight = _screenHeight;
    // _screenFbo stays 0, which is GL's name for the window's framebuffer, so BindScreen then
    // draws straight into it.
    if (samples == 0) return;
    glGenFramebuffers(1, &_screenFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
    glGenRenderbuffers(1, &_screenColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _screenColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _screenWidth, _screenHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _screenColor);
    glGenRenderbuffers(1, &_screenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _screenDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, _screenWidth,
                                     _screenHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _screenDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogWarning("Multisampled screen buffer unavailable; drawing without anti-aliasing");
        glDeleteFramebuffers(1, &_screenFbo);
        glDeleteRenderbuffers(1, &_screenColor);
        glDeleteRenderbuffers(1, &_screenDepth);
        _screenFbo = _screenColor = _screenDepth = 0;
    }
}

void Renderer::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
    glViewport(0, 0, _screenWidth, _screenHeight);
}

// Binds the buffer to draw into, with null meaning the screen. The result goes to Resolve after
// drawing; it is null for the screen, which RenderFrame resolves itself.
Renderer::GpuTarget* Renderer::Bind(RenderTexture* texture) {
    if (!texture) {
        BindScreen();
        return nullptr;
    }
    GpuTarget& t = TargetFor(*texture);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo ? t.msaaFbo : t.fbo);
    glViewport(0, 0, t.width, t.height);
    return &t;
}

void Renderer::Resolve(GpuTarget* t) {
    if (!t || !t->msaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->fbo);
    // Resolving a multisampled buffer requires source and destination rectangles of equal size.
    // Depth is not copied.
    glBlitFramebuffer(0, 0, t->width, t->height, 0, 0, t->width, t->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves the window's framebuffer bound, so whoever draws next must bind a target first.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::RenderFrame() {
    _stats = {};
    ++_frames;
    UpdateScreenBuffer();
    // The camera list is fetched again only when the set of live cameras has changed.
    if (_cameraVersion != Camera::LiveSetVersion()) {
        _cameras = Camera::AllCameras();
        _cameraVersion = Camera::LiveSetVersion();
    }
    bool screenDrawn = false;
    for (Camera* camera : _cameras) {
        if (!camera->IsActiveAndEnabled()) continue;
        RenderCamera(*camera);
        // The copy comes after the camera's own drawing because it covers the whole target. A name
        // with no global texture behind it copies nothing.
        const bool copied = !camera->CopyFromGlobal().empty() &&
                            BlitGlobal(camera->CopyFromGlobal(), camera->TargetTexture().get());
        // A screen camera that names a global texture counts only if the copy took place; if no
        // camera counts, the screen is cleared to black below.
        screenDrawn |= camera->TargetTexture() == nullptr && (copied || camera->CopyFromGlobal().empty());
    }
    BindScreen();
    if (!screenDrawn) {
        // Nothing drew the screen this frame; do not show stale memory.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The state screen passes can rely on at the start: no depth test, no culling, alpha blending
    // on, screen bound.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _screenPasses.Execute();
    // A pass may have left another framebuffer or viewport bound.
    BindScreen();
    if (_screenFbo) {
        // The multisampled screen is resolved into the window only now, so the screen passes are
        // anti-aliased too.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _screenFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, _screenWidth, _screenHeight, 0, 0, _screenWidth, _screenHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Walking all meshes every frame would be wasteful; at 60 frames a second this runs every 10
    // seconds.
    if (_frames % 600 == 0) PruneMeshes();
    // An error that repeats frame after frame is logged once; a frame without one resets
    // _lastError, so it is logged again if it comes back.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && error != _lastError)
        Debug::LogWarning("OpenGL reported error 0x" + [error] {
            char text[16];
            std::snprintf(text, sizeof text, "%04X", error);
            return std::string(text);
        }());
    _lastError = error;
}

void Renderer::RenderCamera(Camera& camera) {
    ++_stats.cameras;
    // A new stamp makes each program receive this camera's shared values on its first use in the
    // pass.
    ++_passStamp;
    GpuTarget* target = Bind(camera.TargetTexture().get());
    const glm::vec4& bg = camera.BackgroundColor();
    switch (camera.ClearFlags()) {
    // No sky is drawn: Skybox clears to the background color just as SolidColor does.
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        // The depth mask also applies to glClear; with it off, the old depth values would stay.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    // Matrices act on column vectors, so the view applies first and the projection second.
    _viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    _cameraPosition = camera.GetTransform().Position();
    _lightCount = 0;
    for (Light* light : Light::Live()) {
        // The first four directional lights in the live list are used and the rest are ignored.
        if (_lightCount == kMaxLights) break;
        if (light->Type() != LightType::Directional) continue;
        _lightDirections[_lightCount] = light->Direction();
        _lightColors[_lightCount] = light->Color() * light->Intensity();
        ++_lightCount;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque meshes come first and write depth, so that transparent ones behind them are hidden by
    // the depth test.
    DrawRenderers(camera, false);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, and an opaque target stays at 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against depth but do not write it, so they cannot cut holes
    // into one another.
    glDepthMask(GL_FALSE);
    DrawRenderers(camera, true);
    // Depth writing and the clockwise winding are restored because the drawing above changes both.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    Resolve(target);
}

// Draws the meshes of one pass, opaque or transparent, that the camera's mask lets through.
// RenderCamera must have bound the target and set the matrices, the lights and the pass stamp.
void Renderer::DrawRenderers(const Camera& camera, bool transparent) {
    const std::uint32_t mask = camera.CullingMask();
    const bool fog = RenderSettings::FogEnabled();
    const glm::vec3 ambient = RenderSettings::AmbientColor();
    const ProgramEntry* bound = nullptr;
    for (MeshRenderer* renderer : MeshRenderer::Live()) {
        if (!renderer->IsDrawable()) continue;
        const int layer = renderer->Layer();
        // Bit n of the mask admits layer n: mask 8 admits layer 3 only. The range is checked first
        // because shifting a 32-bit value by 32 or more is undefined.
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) continue;
        const Material& material = *renderer->GetMaterial();
        // The material color's alpha alone decides the pass, so one call draws what the other
        // leaves out. Alpha in the texture plays no part.
        if ((material.Color().a < 1.0f) != transparent) continue;
        const std::shared_ptr<Mesh>& mesh = renderer->GetMesh();
        if (mesh->Indices().empty()) continue;

        const unsigned keywords = (material.HasTexture() ? kTexture : 0u) | (fog ? kFog : 0u);
        ProgramEntry* entry = Entry(material.ShaderName(), keywords);
        if (!entry || !entry->program) continue;
        if (entry != bound) {
            glUseProgram(entry->program->Id());
            bound = entry;
            // Uniforms stay with their program, so view, lights and fog are sent once per program
            // and camera, even if the loop switches between programs or the second pass uses them
            // again.
            if (entry->stamp != _passStamp) {
                entry->stamp = _passStamp;
                // GL ignores location -1, so Unlit, which has no lighting uniforms, can take the
                // same calls as Lit.
                glUniformMatrix4fv(entry->viewProjection, 1, GL_FALSE, glm::value_ptr(_viewProjection));
                glUniform3fv(entry->cameraPosition, 1, glm::value_ptr(_cameraPosition));
                glUniform3fv(entry->ambient, 1, glm::value_ptr(ambient));
                glUniform1i(entry->lightCount, _lightCount);
                if (_lightCount > 0) {
                    glUniform3fv(entry->lightDirection, _lightCount, glm::value_ptr(_lightDirections[0]));
                    glUniform3fv(entry->lightColor, _lightCount, glm::value_ptr(_lightColors[0]));
                }
                if (fog) {
                    const glm::vec3 fogColor = RenderSettings::FogColor();
                    glUniform3fv(entry->fogColor, 1, glm::value_ptr(fogColor));
                    glUniform2f(entry->fogRange, RenderSettings::FogStart(), RenderSettings::FogEnd());
                }
            }
        }

        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of
        // (2,1,1) gives the factors (0.5,1,1). The fragment shader normalizes the result.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(entry->model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(entry->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(entry->color, 1, glm::value_ptr(material.Color()));
        // Named values: the material's own, else a global vector, else a neutral default.
        for (const GlProgram::Uniform* u : entry->floats)
            glUniform1f(u->location, material.GetFloat(u->name, u->name == "_Shininess" ? 32.0f : 0.0f));
        for (const GlProgram::Uniform* u : entry->vectors) {
            const glm::vec4 v =
                material.HasVector(u->name) ? material.GetVector(u->name) : Shader::GetGlobalVector(u->name);
            glUniform4fv(u->location, 1, glm::value_ptr(v));
        }
        // Selected before TextureFor runs, since loading a new texture binds it to whichever unit
        // is active.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, material.HasTexture() ? TextureFor(material.TexturePath()) : _white);
        // A mirroring scale turns the corner order around.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);

        // Uploads the mesh now if it is new or has changed, so edits made before this draw are
        // visible in it.
        const GpuMesh& gpu = MeshFor(mesh);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
        _stats.triangles += gpu.indexCount / 3;
    }
}

// ---- copies -------------------------------------------------------------------------------

void Renderer::Blit(RenderTexture& source, RenderTexture* destination) {
    // Reading a texture while drawing into it is undefined in GL.
    if (destination == &source) throw std::invalid_argument("destination");
    ProgramEntry* entry = Entry("Blit", 0);
    if (!entry || !entry->program) return;
    // Fetched before the destination is bound, because creating the source's target would change
    // the framebuffer binding.
    const GLuint color = TargetFor(source).color;
    GpuTarget* target = Bind(destination);
    // The triangle must cover every pixel unchanged whatever state the last draw left, so depth,
    // culling and blending are off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(entry->program->Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glBindVertexArray(_emptyVao);
    // The vertex shader turns the indices 0, 1 and 2 into (-1,-1), (3,-1) and (-1,3), a triangle
    // that contains the whole viewport; what lies outside is clipped.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    Resolve(target);
    if (!destination) BindScreen();
}

bool Renderer::BlitGlobal(std::string_view name, RenderTexture* destination) {
    RenderTexture* source = Shader::GetGlobalTexture(name);
    // A missing global texture is not an error; the caller learns from false that nothing was
    // copied.
    if (!source) return false;
    Blit(*source, destination);
    return true;
}

Subscription Renderer::AddScreenPass(std::function<void()> pass) {
    if (!pass) throw std::invalid_argument("pass");
    // The pass runs in each frame after the cameras, for as long as the returned subscription is
    // held.
    return _screenPasses.Subscribe(std::move(pass));
}

void Renderer::ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = _screenWidth;
    height = _screenHeight;
    // Four bytes per pixel, so 1280x720 takes 3,686,400 bytes. GL returns the bottom row first.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Reads the window's back buffer, where RenderFrame puts the resolved image. Call it before
    // the buffers are swapped, as the back buffer is undefined afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

} // namespace Engine
