// Opens the desktop window on the showcase (the ring and its UI), runs for a while and saves
// the last frame: showcase_shot OUT.png [SECONDS] [CLICKS]
// With CLICKS, the Play button is clicked that many times through the platform input path
// (Input::ReportPointer*) during the run, so the title shows "Fight! x CLICKS".
#include "app/showcase/ShowcaseUi.h"
#include "engine/backend/Desktop.h"
#include "engine/core/Engine.h"
#include "engine/display/Input.h"
#include "engine/ui/Ui.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace Engine;

// Presses and releases the pointer over the Play button on alternate frames.
class Clicker : public Component {
public:
    explicit Clicker(int clicks) : _clicks(clicks) {}
    void Update() override {
        if (_clicks <= 0) return;
        GameObject* button = GameObject::FindInScenes("ShowcaseCanvas/PlayButton");
        if (!button) return;
        const glm::vec2 at = RectTransformOf(*button).WorldRect().Center();
        if (!_down) {
            Input::ReportPointerDown(at);
        } else {
            Input::ReportPointerUp(at);
            --_clicks;
        }
        _down = !_down;
    }

private:
    int _clicks;
    bool _down = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [SECONDS] [CLICKS]\n", argv[0]);
        return 2;
    }
    Runtime runtime;
    SceneManager::AddToBuild("showcase", QuizBrawl::BuildShowcase);
    SceneManager::LoadScene("showcase");
    GameObject::Create("Clicker")->AddComponent<Clicker>(argc > 3 ? std::atoi(argv[3]) : 0);
    DesktopOptions options;
    options.seconds = argc > 2 ? std::atof(argv[2]) : 1.0;
    options.screenshotPath = argv[1];
    options.title = "Quiz Brawl";
    const int status = RunDesktop(runtime, options);
    std::printf("frames: %ld\n", runtime.FrameCount());
    return status;
}
