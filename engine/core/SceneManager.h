#pragma once

#include "engine/reactive/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

// A scene load or unload in progress. Progress rises to 0.9 over a few frames and holds there
// while activation is not allowed; once allowed, a later frame finishes it: the scene's
// objects come alive, IsDone turns true and Completed is raised.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    Scene* GetScene() const { return _scene; }
    Signal<Unit>& Completed() { return _completed; }

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    Kind _kind = Kind::Load;
    int _buildIndex = -1;
    LoadSceneMode _mode = LoadSceneMode::Additive;
    int _steps = 0;
    long _readyFrame = -1;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    Scene* _scene = nullptr;
    Signal<Unit> _completed;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scenes of the build (by index, 0 first) and the loaded scenes of the current runtime.
class SceneManager {
public:
    // Adds a scene to the build; the builder fills a new scene with its objects. Returns the
    // build index. A name already in the build is replaced.
    static int AddToBuild(const std::string& name, SceneBuilder builder);
    static void ClearBuild();
    static int BuildIndexOf(const std::string& name); // -1 when absent
    static int SceneCountInBuild();

    // Loads at once. Single mode unloads every other scene but the persistent one.
    static Scene& LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene& LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    static void UnloadScene(Scene& scene);

    // An empty scene made at run time.
    static Scene& CreateScene(const std::string& name);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static std::vector<Scene*> LoadedScenes(); // persistent scene last
    static Scene& PersistentScene();

    static Signal<Scene*>& SceneLoaded();
    static Signal<Scene*>& SceneUnloaded();

    // Runs pending loads and unloads; called by the runtime at the start of each frame.
    static void Advance(long frame);

private:
    static Scene& BuildScene(int buildIndex, LoadSceneMode mode);
};

} // namespace Engine
