/*
 * Gathers engine log texts and types so that effect tests can count exact messages.
 */
#pragma once

#include "engine/core/Debug.h"
#include "engine/reactive/Disposable.h"
#include "messaging/VellumLog.h"

#include <string>
#include <vector>

namespace EffectsTest {

// Collects the engine log's lines while alive, with the log facade's output switched on.
class LogCapture {
public:
    LogCapture() {
        Vellum::Utils::VellumLog::SetDevelopmentOutput(true);
        // Text and type are pushed together, so equal indexes in the two lists describe the same
        // message.
        _sub = Engine::Debug::MessageReceived().Subscribe([this](const Engine::LogMessage& m) {
            lines.push_back(m.Text);
            types.push_back(m.Type);
        });
    }
    ~LogCapture() { Vellum::Utils::VellumLog::SetDevelopmentOutput(false); }
    int Count(const std::string& text, Engine::LogType type) const {
        int n = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == text && types[i] == type) ++n;
        return n;
    }
    std::vector<std::string> lines;
    std::vector<Engine::LogType> types;

private:
    // Declared after the lists, the subscription is destroyed before them, while the vectors its
    // callback fills still exist.
    Engine::Subscription _sub;
};

} // namespace EffectsTest
