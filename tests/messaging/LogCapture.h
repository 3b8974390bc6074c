/*
 * Records engine log messages and output text for a test, and puts the facade's development switch
 * back afterwards. The constructor redirects the output, sets the switch and subscribes; Messages
 * then fills as code logs, and the tests read it directly or through Texts and Output.
 */
#pragma once

#include "engine/core/Debug.h"
#include "messaging/VellumLog.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// Opens the log facade's development output for the life of the object and records every
// engine log message; the engine's own output goes to a string instead of stderr.
class LogCapture {
public:
    // The old switch value is read in the initializer list, before the body overwrites it.
    explicit LogCapture(bool developmentOutput = true)
        : _previousDevelopment(Vellum::Utils::VellumLog::DevelopmentOutput()) {
        Engine::Debug::SetOutputStream(&_sink);
        Vellum::Utils::VellumLog::SetDevelopmentOutput(developmentOutput);
        _subscription = Engine::Debug::MessageReceived().Subscribe(
            [this](const Engine::LogMessage& m) { Messages.push_back(m); });
    }
    // The subscription ends first, since its callback writes into Messages through this object.
    // The stream is detached before _sink is destroyed, so the engine keeps no pointer to it.
    ~LogCapture() {
        _subscription.Dispose();
        Vellum::Utils::VellumLog::SetDevelopmentOutput(_previousDevelopment);
        Engine::Debug::SetOutputStream(nullptr);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : Messages)
            out.push_back(m.Text);
        return out;
    }
    std::vector<std::string> Texts(Engine::LogType type) const {
        std::vector<std::string> out;
        for (const auto& m : Messages)
            if (m.Type == type) out.push_back(m.Text);
        return out;
    }
    std::string Output() const { return _sink.str(); }
    void Reset() {
        Messages.clear();
        _sink.str("");
    }

    std::vector<Engine::LogMessage> Messages;

private:
    bool _previousDevelopment;
    std::ostringstream _sink;
    Engine::Subscription _subscription;
};
