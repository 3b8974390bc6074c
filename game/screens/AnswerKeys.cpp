/*
 * Polls the number keys each frame and passes the first one pressed to the registered QuestionInfo
 * panels, stopping at the panel that accepts the tap.
 */
#include "game/screens/AnswerKeys.h"

#include "common/Infos.h"
#include "engine/display/Input.h"
#include "game/fight/QuestionInfo.h"
#include "gui/ButtonPress.h"

#include <array>

namespace Vellum::HyperCasualTemplate::Gui {

void AnswerKeys::Update() {
    using Engine::Key;
    static constexpr std::array<Key, 4> keys{Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!Engine::Input::GetKeyDown(keys[i])) continue;
        auto* infos = Quillon::Common::Infos::Instance();
        if (!infos) return;
        for (auto* quiz : infos->GetInfosOfType<Infos::QuestionInfo>()) {
            const std::array<Engine::Button*, 4> buttons{quiz->button1.Get(), quiz->button2.Get(),
                                                         quiz->button3.Get(), quiz->button4.Get()};
            // Key and button share the index: Alpha3 is index 2, button3. An empty button or a
            // press that returns false moves on to the next panel.
            if (auto* button = buttons[i]; button && Vellum::Gui::PressAsTap(*button)) break;
        }
        // One answer per frame, as one finger gives.
        return;
    }
}

} // namespace Vellum::HyperCasualTemplate::Gui
