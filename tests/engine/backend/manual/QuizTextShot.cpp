// Opens the desktop window on a quiz round's texts (a 90-character question and four
// 24-character answers, wrapped and fitted to their boxes), runs briefly and saves the last
// frame: quiz_text_shot OUT.png [SECONDS]
#include "QuizTextScene.h"
#include "engine/backend/Desktop.h"
#include "engine/core/Engine.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [SECONDS]\n", argv[0]);
        return 2;
    }
    Engine::Runtime runtime;
    Engine::DesktopOptions options;
    Engine::UiScreen::SetSize(options.width, options.height);
    QuizTextScene::Build();
    options.seconds = argc > 2 ? std::atof(argv[2]) : 0.5;
    options.screenshotPath = argv[1];
    return Engine::RunDesktop(runtime, options);
}
