#include "app/autoplay/QuizReader.h"

#include "app/autoplay/BotHand.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/fight/QuestionInfo.h"

namespace QuizBrawl::Autoplay {

QuizView ReadQuiz() {
    using Vellum::HyperCasualTemplate::Infos::QuestionInfo;
    QuizView view;
    for (QuestionInfo* quiz : Engine::GameObject::FindObjectsOfType<QuestionInfo>()) {
        view = QuizView{};
        view.present = true;
        view.answers = {quiz->button1.Get(), quiz->button2.Get(), quiz->button3.Get(), quiz->button4.Get()};
        if (const Engine::Text* text = quiz->questionText.Get()) view.question = text->GetText();
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            Engine::Button* button = view.answers[static_cast<std::size_t>(i)];
            if (!button) {
                all = false;
                continue;
            }
            if (button->GetGameObject().CompareTag(QuestionInfo::RightTag)) view.right = i;
            all = all && Pressable(*button);
        }
        view.answerable = all;
        if (view.answerable) return view;
    }
    return view;
}

} // namespace QuizBrawl::Autoplay
