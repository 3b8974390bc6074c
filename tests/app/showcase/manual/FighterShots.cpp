// Puts the shipped fighters in the showcase ring, poses them and saves one frame, for looking
// at the figures and their motion:
//   fighter_shots OUT.png STATE SECONDS [YAW]     every fighter in a row, SECONDS into STATE
//   fighter_shots OUT.png --fight A B STATE [S]   A (mirrored, as the player's) and B face each
//                                                 other as in a fight; A plays STATE (a strike
//                                                 at its impact; "Dying" for S seconds)
// "Dying" runs the fall: at the clip's death event the animator stops and the body parts are
// thrown sideways for half a second, then fall on the mat; the frame is taken 2.5 s later.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
//       build/tests/app/showcase/fighter_shots idle.png Idle 0.4
#include "app/ContentTypes.h"
#include "app/showcase/ShowcaseScene.h"
#include "engine/animation/Animator.h"
#include "engine/backend/Desktop.h"
#include "engine/core/Engine.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Engine;

double EventTime(const Animator& animator, const std::string& state, const std::string& function) {
    const AnimatorLayer& layer = animator.Controller()->Layers()[0];
    const auto& clip = layer.States[static_cast<std::size_t>(layer.FindState(state))].Clip;
    for (const AnimationEvent& e : clip->Events())
        if (e.FunctionName == function) return e.Time;
    return clip->Length();
}

// Holds a fighter at one moment of a state, or plays its death and hands it to physics.
class Poser : public Component {
public:
    Poser(std::string state, double seconds) : _state(std::move(state)), _seconds(seconds) {}

    void Start() override {
        _animator = GetGameObject().Find("Body")->GetComponent<Animator>();
        const AnimatorLayer& layer = _animator->Controller()->Layers()[0];
        const double length = layer.States[static_cast<std::size_t>(layer.FindState(_state))].Length();
        if (_state == "Dying") {
            // The fight shows the dizzy stars as it sends a beaten fighter down.
            if (GameObject* stars = GetGameObject().Find("Body/Hips/Torso/Head/Stars")) stars->SetActive(true);
            _animator->Play(_state, 0, 0);
            _fallAt = Time::GameTime() + EventTime(*_animator, _state, "RagdollEvent");
            return;
        }
        // A negative time stands for the impact of a strike.
        const double at = _seconds < 0 ? EventTime(*_animator, _state, "AttackEvent") : _seconds;
        _animator->Play(_state, 0, std::min(at / length, 1.0));
        _animator->SetSpeed(0);
        // What the strike's chair events do in the fight: the chair comes off the back.
        GameObject* hand = GetGameObject().Find("Body/Hips/Torso/UpperArmR/LowerArmR/HandR/ChairHand");
        GameObject* back = GetGameObject().Find("Body/Hips/Torso/ChairBack");
        if (hand && back && _state.rfind("Kik", 0) == 0) {
            back->SetActive(false);
            hand->SetActive(true);
        }
    }

    void FixedUpdate() override {
        if (_fallAt < 0 || Time::GameTime() < _fallAt) return;
        if (_bodies.empty()) {
            _animator->SetEnabled(false);
            _bodies = GetGameObject().GetComponentsInChildren<Rigidbody>();
            for (Rigidbody* b : _bodies) {
                b->SetKinematic(false);
                b->WakeUp();
            }
        }
        if (Time::GameTime() > _fallAt + 0.5) return;
        for (Rigidbody* b : _bodies) {
            const glm::vec3 v = b->Velocity();
            b->SetVelocity({_throw, std::clamp(v.y, -1.0f, 1.0f), std::clamp(v.z, -2.0f, 2.0f)});
        }
    }

    float _throw = 3.0f;

private:
    std::string _state;
    double _seconds;
    Animator* _animator = nullptr;
    double _fallAt = -1;
    std::vector<Rigidbody*> _bodies;
};

GameObject* Place(const std::string& name, const glm::vec3& at, float yaw, bool mirrored, const std::string& state,
                  double seconds) {
    GameObject* fighter = Instantiate("fighters/" + name + ".json");
    if (!fighter) {
        std::fprintf(stderr, "fighter_shots: fighters/%s.json does not load\n", name.c_str());
        std::exit(1);
    }
    fighter->GetTransform().SetPosition(at);
    fighter->GetTransform().SetEulerAngles({0, yaw, 0});
    if (mirrored) fighter->Find("Body")->GetTransform().SetLocalScale({-1, 1, 1});
    fighter->AddComponent<Poser>(state, seconds)->_throw = mirrored ? -3.0f : 3.0f;
    return fighter;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.png STATE SECONDS [YAW] | OUT.png --fight A B STATE\n", argv[0]);
        return 2;
    }
    Runtime runtime;
    QuizBrawl::RegisterContentTypes(TypeRegistry::Global());
    Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "assets");
    SceneManager::AddToBuild("ring", QuizBrawl::BuildShowcaseScene);
    SceneManager::LoadScene("ring");
    runtime.Step(1.0 / 60);
    for (const char* old : {"Ring/RedFighter", "Ring/BlueFighter"})
        if (GameObject* capsule = GameObject::FindInScenes(old)) GameObject::DestroyImmediate(capsule);
    GameObject* mat = GameObject::Create("MatCollider");
    mat->GetTransform().SetPosition({0, 0.5f, 0});
    mat->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
    // Stands in for ropes that would stop a thrown body: the floor goes on past the apron.
    GameObject* beyond = GameObject::Create("FloorCollider");
    beyond->GetTransform().SetPosition({0, -0.5f, 0});
    beyond->AddComponent<BoxCollider>()->SetSize({40, 1, 40});

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QB_SOURCE_DIR) / "assets/fighters"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());

    GameObject* cameraObject = GameObject::FindWithTag(Camera::kMainCameraTag);
    double seconds = 0.6;
    if (std::strcmp(argv[2], "--fight") == 0) {
        if (argc < 6) return 2;
        const std::string state = argv[5];
        Place(argv[3], {-0.75f, 1.0f, 0.6f}, 100.0f, true, state, -1);
        Place(argv[4], {0.75f, 1.0f, 0.6f}, -100.0f, false, "Idle", 0);
        if (state == "Dying") seconds = argc > 6 ? std::atof(argv[6]) : 3.0;
        if (state == "Dying") {
            // Where the thrown body lands.
            cameraObject->GetTransform().SetPosition({-0.6f, 2.5f, -2.4f});
            cameraObject->GetTransform().LookAt({-2.0f, 1.2f, 0.8f});
        } else {
            cameraObject->GetTransform().SetPosition({0.0f, 2.3f, -3.0f});
            cameraObject->GetTransform().LookAt({0.0f, 1.85f, 0.6f});
        }
    } else {
        const std::string state = argv[2];
        const double at = std::atof(argv[3]);
        const float yaw = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 200.0f;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(names.size() - 1)) * 1.1f;
            Place(names[i], {x, 1.0f, 1.6f}, yaw, false, state, at);
        }
        if (state == "Dying") seconds = at > 0 ? at : 3.0; // for the fall, SECONDS is when to look
        cameraObject->GetTransform().SetPosition({0.0f, 2.3f, -2.3f});
        cameraObject->GetTransform().LookAt({0.0f, 1.95f, 1.6f});
    }
    DesktopOptions options;
    options.width = 960;
    options.height = 640;
    options.seconds = seconds;
    options.screenshotPath = argv[1];
    options.title = "Fighters";
    return RunDesktop(runtime, options);
}
