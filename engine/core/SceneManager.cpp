/*
 * Keeps a process-wide table of scene builders and turns its entries into live scenes inside the
 * current Runtime, which owns the loaded scenes and the queue of async operations. Immediate
 * loads, and queued loads once their turn comes, end in BuildScene; unloads end in UnloadScene,
 * which a Single load also calls for the scenes already listed. Advance works on the front of the
 * queue, one operation per call. The table must be filled before scenes are loaded from it, and
 * loading, unloading and lookups need a current Runtime.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {
struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};
// A function-local static is created on first use, so scenes can be added even while other files'
// globals are still being initialised.
std::vector<BuildEntry>& Build() {
    static std::vector<BuildEntry> build;
    return build;
}
constexpr int kLoadSteps = 3; // frames to reach 0.9
} // namespace

int SceneManager::AddToBuild(const std::string& name, SceneBuilder builder) {
    auto& build = Build();
    for (std::size_t i = 0; i < build.size(); ++i) {
        if (build[i].name == name) {
            // Replacing in place keeps the index stable: with "menu" at 0 and "game" at 1, adding
            // "menu" again returns 0 and "game" stays at 1.
            build[i].builder = std::move(builder);
            return static_cast<int>(i);
        }
    }
    build.push_back({name, std::move(builder)});
    return static_cast<int>(build.size()) - 1;
}

void SceneManager::ClearBuild() {
    Build().clear();
}

int SceneManager::BuildIndexOf(const std::string& name) {
    auto& build = Build();
    for (std::size_t i = 0; i < build.size(); ++i)
        if (build[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::SceneCountInBuild() {
    return static_cast<int>(Build().size());
}

static int CheckedIndex(const std::string& name) {
    const int index = SceneManager::BuildIndexOf(name);
    if (index < 0) throw std::invalid_argument("sceneName: no scene \"" + name + "\" in the build");
    return index;
}

Scene& SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return BuildScene(CheckedIndex(name), mode);
}

Scene& SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) throw std::invalid_argument("sceneBuildIndex");
    return BuildScene(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return LoadSceneAsync(CheckedIndex(name), mode);
}

// Only queues the request; the index is checked here so that a bad one throws at the caller, not
// later inside a frame. The caller and the queue share ownership of the operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) throw std::invalid_argument("sceneBuildIndex");
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Load;
    op->_buildIndex = buildIndex;
    op->_mode = mode;
    Runtime::Current().PendingSceneOps().push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (scene.IsPersistent()) throw std::invalid_argument("scene: the persistent scene cannot be unloaded");
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Unload;
    op->_scene = &scene;
    scene._unloading = true;
    Runtime::Current().PendingSceneOps().push_back(op);
    return op;
}

void SceneManager::UnloadScene(Scene& scene) {
    if (scene.IsPersistent()) throw std::invalid_argument("scene: the persistent scene cannot be unloaded");
    Runtime& rt = Runtime::Current();
    auto& scenes = rt.Scenes();
    // The lookup runs again after the roots are destroyed, so no iterator into the scene list is
    // held across DestroyImmediate.
    auto find = [&] {
        return std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == &scene; });
    };
    if (find() == scenes.end()) return;
    // Objects go first, then the scene itself; notifications see an empty, unloaded scene.
    for (GameObject* root : scene.RootObjects())
        GameObject::DestroyImmediate(root);
    scene._live = false;
    auto it = find();
    // Ownership moves to a local so that SceneUnloaded handlers still get a valid pointer; the
    // scene is freed on return, and handlers must not keep it.
    auto owned = std::move(*it);
    scenes.erase(it);
    if (rt.ActiveScene() == &scene) rt.SetActiveScene(scenes.empty() ? nullptr : scenes.front().get());
    SceneUnloaded().Execute(owned.get());
}

Scene& SceneManager::BuildScene(int buildIndex, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    if (mode == LoadSceneMode::Single) {
        // UnloadScene erases from the runtime's list, so the scenes are copied out before the
        // loop.
        std::vector<Scene*> others;
        for (auto& s : rt.Scenes())
            others.push_back(s.get());
        for (Scene* s : others)
            UnloadScene(*s);
    }
    const auto& entry = Build().at(static_cast<std::size_t>(buildIndex));
    // The scene is listed, and perhaps active, before its builder runs: lookups by name find it
    // while IsLoaded is still false.
    rt.Scenes().push_back(std::make_unique<Scene>(entry.name, buildIndex));
    Scene& scene = *rt.Scenes().back();
    if (mode == LoadSceneMode::Single || !rt.ActiveScene()) rt.SetActiveScene(&scene);
    // Build with the scene not yet live, so every object exists before the first Awake.
    if (entry.builder) {
        try {
            entry.builder(scene);
        } catch (...) {
            // A failing builder does not abort the load; the scene goes live with whatever objects
            // were made before the exception.
            Debug::LogException(std::current_exception());
        }
    }
    // Must precede the refresh, because objects of a scene that is not live do not count as active
    // in the hierarchy.
    scene._live = true;
    for (GameObject* root : scene.RootObjects())
        root->RefreshActivation();
    SceneLoaded().Execute(&scene);
    return scene;
}

// The new scene is live at once and SceneLoaded is not raised. It becomes active only when no
// other scene is.
Scene& SceneManager::CreateScene(const std::string& name) {
    Runtime& rt = Runtime::Current();
    if (GetSceneByName(name)) throw std::invalid_argument("sceneName: a scene \"" + name + "\" is loaded");
    rt.Scenes().push_back(std::make_unique<Scene>(name, -1));
    Scene& scene = *rt.Scenes().back();
    scene._live = true;
    if (!rt.ActiveScene()) rt.SetActiveScene(&scene);
    return scene;
}

Scene* SceneManager::GetActiveScene() {
    return Runtime::Current().ActiveScene();
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (scene.IsPersistent()) throw std::invalid_argument("scene: the persistent scene cannot be active");
    Runtime::Current().SetActiveScene(&scene);
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : Runtime::Current().Scenes())
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : Runtime::Current().Scenes())
        if (s->BuildIndex() == buildIndex) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    Runtime& rt = Runtime::Current();
    std::vector<Scene*> out;
    for (auto& s : rt.Scenes())
        out.push_back(s.get());
    // The runtime holds the persistent scene apart from its scene list, so it is added by hand.
    out.push_back(&rt.PersistentScene());
    return out;
}

Scene& SceneManager::PersistentScene() {
    return Runtime::Current().PersistentScene();
}

Signal<Scene*>& SceneManager::SceneLoaded() {
    static Signal<Scene*> signal;
    return signal;
}

Signal<Scene*>& SceneManager::SceneUnloaded() {
    static Signal<Scene*> signal;
    return signal;
}

void SceneManager::Advance(long frame) {
    auto& ops = Runtime::Current().PendingSceneOps();
    if (ops.empty()) return;
    // One operation at a time, in the order they were asked for.
    auto op = ops.front();
    // An unload finishes in a single call, with no progress steps and no regard for the activation
    // flag.
    if (op->_kind == AsyncOperation::Kind::Unload) {
        ops.erase(ops.begin());
        if (op->_scene) UnloadScene(*op->_scene);
        op->_scene = nullptr;
        op->_progress = 1;
        op->_done = true;
        op->_completed.Execute();
        return;
    }
    // With 3 steps, progress reads 0.3, 0.6 and then 0.9 on successive calls.
    if (op->_steps < kLoadSteps) {
        ++op->_steps;
        // The hold value is exactly 0.9: callers compare with it to release the hold.
        op->_progress = op->_steps == kLoadSteps ? 0.9f : 0.9f * static_cast<float>(op->_steps) / kLoadSteps;
        if (op->_steps == kLoadSteps) op->_readyFrame = frame;
        return;
    }
    // A load that reaches 0.9 on frame 12 is built on frame 13 at the earliest. While activation
    // is held back it stays at the front, so every later operation waits behind it.
    if (!op->_allowActivation || frame <= op->_readyFrame) return;
    // Removed before building, so a load that throws is not tried again on the next frame; the
    // local pointer keeps the operation alive.
    ops.erase(ops.begin());
    op->_scene = &BuildScene(op->_buildIndex, op->_mode);
    op->_progress = 1;
    op->_done = true;
    op->_completed.Execute();
}

} // namespace Engine
