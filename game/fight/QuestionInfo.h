#pragma once

#include "common/BaseInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/fight/ButtonArrows.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Infos {

// The info on the quiz panel: the question table, the panel's labels and buttons and the
// countdown.
class QuestionInfo : public Quillon::Common::BaseInfo<QuestionInfo> {
public:
    std::vector<std::string> terms;
    std::vector<std::string> table;
    std::vector<std::string> questions;
    std::vector<std::string> rightAnswer;
    std::vector<std::string> wrongAnswer;
    Engine::Ref<Engine::Text> questionText;
    Engine::Ref<Engine::Text> button1Text;
    Engine::Ref<Engine::Text> button2Text;
    Engine::Ref<Engine::Text> button3Text;
    Engine::Ref<Engine::Text> button4Text;
    Engine::Ref<Engine::Button> button1;
    Engine::Ref<Engine::Button> button2;
    Engine::Ref<Engine::Button> button3;
    Engine::Ref<Engine::Button> button4;
    Engine::Ref<ButtonArrows> button1Arrows;
    Engine::Ref<ButtonArrows> button2Arrows;
    Engine::Ref<ButtonArrows> button3Arrows;
    Engine::Ref<ButtonArrows> button4Arrows;
    // The table has been loaded; while set, enabling the info does not reload it.
    bool firstStart = false;
    Engine::Ref<Engine::Button> rightButton;
    std::vector<Engine::Ref<Engine::GameObject>> activeArrows;
    Engine::Ref<Engine::Text> timeText;
    float timeValue = 0;
    bool stopTimer = false;
    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Managers::CGame> _game;

    static void Describe(Engine::TypeBuilder<QuestionInfo>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
