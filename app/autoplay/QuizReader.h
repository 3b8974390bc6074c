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

// Reads the live quiz panel (the active QuestionInfo). Which answer is right comes from the
// "Right" tag the quiz puts on that button for the round (QuestionInfo::RightTag, the mark the
// computer opponent picks by), never from the question tables: the bot knows as much as the
// computer opponent, and decides with its own draw whether to use it.
QuizView ReadQuiz();

} // namespace QuizBrawl::Autoplay
