#pragma once

// A quiz round's texts as a phone screen shows them: one question of 90 characters in its
// panel and four answers of 24 characters in a 2 x 2 grid of buttons, authored in canvas
// units for a 1080-pixel-wide screen and scaled to the screen's width. Used by the layout
// test and by the quiz_text_shot tool, which saves what the window shows.
#include "engine/display/Screen.h"
#include "engine/ui/Ui.h"

#include <array>
#include <string>

namespace QuizTextScene {

inline const std::string kQuestion =
    "Which planet in our solar system spins fastest, finishing one full day in about ten hours?";
inline const std::array<std::string, 4> kAnswers = {"Jupiter, king of planets", "Mercury, nearest the Sun",
                                                    "Neptune, the windy world", "Mars, the dusty red one."};

struct Texts {
    Engine::Text* question = nullptr;
    std::array<Engine::Text*, 4> answers{};
};

// An object placed by its lower-left corner and size in canvas units.
inline Engine::GameObject* Box(const std::string& name, Engine::GameObject* parent, Engine::UiRect at) {
    Engine::GameObject* object = Engine::CreateUiObject(name, parent);
    auto& rt = Engine::RectTransformOf(*object);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({at.x, at.y});
    rt.SetSizeDelta({at.width, at.height});
    return object;
}

inline Engine::Text* Label(Engine::GameObject* parent, const std::string& text, int size, int minSize) {
    Engine::GameObject* object = Engine::CreateUiObject("Text", parent);
    Engine::RectTransformOf(*object).Stretch({24, 16}, {-24, -16}); // padding inside the box
    auto* label = object->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetLineSpacing(1.1f);
    label->SetBestFit(true);
    label->SetMinFontSize(minSize);
    label->SetColor({0.12f, 0.1f, 0.2f, 1.0f});
    return label;
}

// Builds the canvas at the current screen size (the canvas is 1080 units wide).
inline Texts Build() {
    using namespace Engine;
    GameObject* canvasObject = CreateUiObject("QuizCanvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>()->SetScaleFactor(static_cast<float>(Screen::Width()) / 1080.0f);
    GameObject* background = CreateUiObject("Background", canvasObject);
    RectTransformOf(*background).Stretch();
    background->AddComponent<Image>()->SetColor({0.16f, 0.2f, 0.38f, 1.0f});

    Texts texts;
    GameObject* panel = Box("Question", canvasObject, {60, 1180, 960, 440});
    panel->AddComponent<Image>()->SetColor({0.97f, 0.95f, 0.88f, 1.0f});
    texts.question = Label(panel, kQuestion, 64, 32);

    const UiRect cells[] = {
        {60, 640, 465, 260}, {555, 640, 465, 260}, {60, 340, 465, 260}, {555, 340, 465, 260}};
    for (std::size_t i = 0; i < kAnswers.size(); ++i) {
        GameObject* button = Box("Answer" + std::to_string(i + 1), canvasObject, cells[i]);
        button->AddComponent<Image>()->SetColor({1.0f, 0.8f, 0.3f, 1.0f});
        button->AddComponent<Button>();
        texts.answers[i] = Label(button, kAnswers[i], 60, 28);
    }
    return texts;
}

} // namespace QuizTextScene
