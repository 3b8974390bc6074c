#pragma once

#include <array>
#include <string>

namespace Engine {
class Button;
}

namespace QuizBrawl::Autoplay {

// The quiz panel as the bot sees it.
struct QuizView {
    bool present = false;    // a quiz panel is up in the scene
    bool answerable = false; // all four answers can be tapped now
    std::array<Engine::Button*, 4> answers{};
    // 0 … 3: the button holding the right answer; -1 while none is marked.
    int right = -1;
    std::string question;
};

// The scene tag the quiz puts on the button of the current right answer (and takes off when
// the round ends). It is the quiz's published mark: the computer opponent picks by it too.
inline constexpr const char* RightAnswerTag = "Right";

// Reads the live quiz panel (the active QuestionInfo). Which answer is right comes from the
// "Right" tag on its button, never from the question tables: the bot knows as much as the
// computer opponent, and decides with its own draw whether to use it.
QuizView ReadQuiz();

} // namespace QuizBrawl::Autoplay
