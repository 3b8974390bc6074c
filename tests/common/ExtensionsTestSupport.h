/*
 * Shared helpers for the extension tests: a random source that replays queued numbers, and a
 * recorder that collects engine log messages while it is in scope. Both keep what they received in
 * public members, which a test reads after the call it checks.
 */
#pragma once

#include "common/extensions/RandomSource.h"
#include "engine/core/Debug.h"
#include "messaging/VellumLog.h"

#include <deque>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A random source that answers from a script and records what it was asked.
class ScriptedRandom final : public Quillon::Common::Extensions::IRandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> ints) : Ints(ints) {}

    int Range(int min, int max) override {
        // Recorded before the queue is looked at, so a request that ends in the exception is still
        // listed. The scripted value is returned without comparing it to min and max.
        IntRequests.emplace_back(min, max);
        if (Ints.empty()) throw std::logic_error("the script has no integer draw left");
        const int value = Ints.front();
        Ints.pop_front();
        return value;
    }
    float Range(float min, float max) override {
        FloatRequests.emplace_back(min, max);
        if (Floats.empty()) throw std::logic_error("the script has no real draw left");
        const float value = Floats.front();
        Floats.pop_front();
        return value;
    }

    std::deque<int> Ints;
    std::deque<float> Floats;
    std::vector<std::pair<int, int>> IntRequests;
    std::vector<std::pair<float, float>> FloatRequests;
};

// Records engine log messages, with the log facade's development output open so its lines
// arrive too; engine output goes to a string.
class RecordedLog {
public:
    // The old setting is read before the body changes it, so the destructor can put it back.
    RecordedLog() : _previous(Vellum::Utils::VellumLog::DevelopmentOutput()) {
        Engine::Debug::SetOutputStream(&_sink);
        Vellum::Utils::VellumLog::SetDevelopmentOutput(true);
        _subscription = Engine::Debug::MessageReceived().Subscribe(
            [this](const Engine::LogMessage& m) { Messages.push_back(m); });
    }
    ~RecordedLog() {
        // The subscription goes first because its callback writes to Messages. The stream pointer
        // is cleared before _sink is destroyed.
        _subscription.Dispose();
        Vellum::Utils::VellumLog::SetDevelopmentOutput(_previous);
        Engine::Debug::SetOutputStream(nullptr);
    }
    // The callback holds this object's address and the engine holds that of _sink, so a copy could
    // not take over either.
    RecordedLog(const RecordedLog&) = delete;
    RecordedLog& operator=(const RecordedLog&) = delete;

    std::vector<std::string> Texts(Engine::LogType type) const {
        std::vector<std::string> out;
        for (const auto& m : Messages)
            if (m.Type == type) out.push_back(m.Text);
        return out;
    }
    void Reset() { Messages.clear(); }

    std::vector<Engine::LogMessage> Messages;

private:
    bool _previous;
    std::ostringstream _sink;
    Engine::Subscription _subscription;
};
